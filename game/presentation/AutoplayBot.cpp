#include "game/presentation/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <queue>
#include <utility>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/core/LevelManager.h"
#include "game/level_management/PrefabLevelManager.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/LevelLostManager.h"
#include "game/ui_kit/PauseManager.h"
#include "game/world/Bridge.h"
#include "game/world/FinalPlatform.h"
#include "game/world/HexagonBridge.h"
#include "game/world/Platform.h"
#include "game/world/Spawner.h"

namespace game {

using Status = GameManager::Status;

std::string RaceResult::Line() const {
    char buf[128];
    if (timedOut)
        std::snprintf(buf, sizeof buf, "level %d (template %d): timed out", level, templ);
    else if (won)
        std::snprintf(buf, sizeof buf, "level %d (template %d): won, place %d, %.1f s", level,
                      templ, place, static_cast<double>(seconds));
    else
        std::snprintf(buf, sizeof buf, "level %d (template %d): lost", level, templ);
    return buf;
}

namespace {

glm::vec2 XZ(const glm::vec3& v) {
    return {v.x, v.z};
}

struct Area {
    glm::vec2 min, max;  // x-z
    bool Contains(glm::vec2 p, float slack = 0.05f) const {
        return p.x >= min.x - slack && p.y >= min.y - slack && p.x <= max.x + slack &&
               p.y <= max.y + slack;
    }
    glm::vec2 Clamp(glm::vec2 p, float inset) const {
        glm::vec2 lo = min + glm::vec2(inset), hi = max - glm::vec2(inset);
        lo = glm::min(lo, (min + max) * 0.5f), hi = glm::max(hi, (min + max) * 0.5f);
        return glm::clamp(p, lo, hi);
    }
};

Area AreaOf(const engine::Collider& c) {
    engine::Bounds b = c.bounds();
    return {XZ(b.min()), XZ(b.max())};
}

// The screen point at the middle of a UI element.
glm::vec2 ScreenCenter(const engine::SceneObject& o) {
    if (auto* rt = o.GetComponent<engine::RectTransform>()) return rt->screenRect().center();
    return {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.5f};
}

// Which bridge tiles count as missing: for a plan, any a runner has set going (it will be gone
// by the time the runner gets there); for the next few steps, those already sinking, down or
// still rising (a rising tile carries no runner until it is up), not those just stepped on.
enum class Missing { Soon, Now };

std::vector<glm::vec2> FallenBridgeTiles(const GameManager& gm, Missing which) {
    using S = HexagonBridge::Status;
    std::vector<glm::vec2> out;
    for (const auto& t : gm.bridgeHexagons)
        if (const engine::SceneObject* o = t.Get())
            if (const auto* hb = o->GetComponent<HexagonBridge>()) {
                const bool missing =
                    which == Missing::Soon
                        ? hb->status != S::Idle
                        : hb->status != S::Idle && hb->status != S::WaitingForStartingDisappear;
                const bool rising =
                    which == Missing::Now && hb->_meshCollider && !hb->_meshCollider->enabled();
                if (missing || rising) out.push_back(XZ(o->transform().position()));
            }
    return out;
}

// How many of `tiles` lie along the way between bridge ends e0 and e1.
int TilesAlong(glm::vec2 e0, glm::vec2 e1, const std::vector<glm::vec2>& tiles) {
    constexpr float kBridgeHalfWidth = 1.3f;  // world units either side of the handles' line
    const glm::vec2 d = e1 - e0;
    const float len2 = std::max(glm::dot(d, d), 1e-4f);
    int n = 0;
    for (const glm::vec2& t : tiles) {
        const float k = std::clamp(glm::dot(t - e0, d) / len2, 0.0f, 1.0f);
        if (glm::length(e0 + d * k - t) < kBridgeHalfWidth) ++n;
    }
    return n;
}

// The x-z positions of a bridge's two handles, or none when it lacks them.
std::optional<std::pair<glm::vec2, glm::vec2>> Ends(const Bridge& b) {
    if (b.bridgePoints.size() < 2 || !b.bridgePoints[0] || !b.bridgePoints[1]) return std::nullopt;
    return std::make_pair(XZ(b.bridgePoints[0]->transform().position()),
                          XZ(b.bridgePoints[1]->transform().position()));
}

}  // namespace

void AutoplayBot::HoldForStart() {
    if (pressing_) return;
    engine::Input::Script().Press(JoystickCentre());
    pressing_ = true;
    pressFrame_ = world().FrameCount();
}

glm::vec2 AutoplayBot::JoystickCentre() {
    return {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.3f};
}

void AutoplayBot::ReleasePointer() {
    if (!pressing_) return;
    engine::Input::Script().Release();
    pressing_ = false;
}

void AutoplayBot::Update() {
    GameManager* gm = world().FindObjectOfType<GameManager>();
    if (!gm || timedOut_) return;
    const double now = world().time().time;
    if (now - levelSince_ > levelTimeLimit) {
        ReleasePointer();
        ReportTimeOut();
        return;
    }
    // A press shows from the frame after it was made; a finger that is not down by then was
    // lifted by another tap.
    if (pressing_ && world().FrameCount() > pressFrame_ && !engine::Input::GetMouseButton(0))
        pressing_ = false;
    const Status status = gm->status;
    if (status != lastStatus_) {
        if (status == Status::WaitingForTap) tapped_ = false;
        // A race can be decided in its very first frame, before this bot saw it run.
        if (status != Status::EndLevel) reported_ = false;
        if (status == Status::Playing ||
            (status == Status::EndLevel && lastStatus_ == Status::CountDown)) {
            raceStart_ = now;
            // The countdown ends in the routines of the frame before the first one seen racing.
            countdownEnd_ = now - world().time().deltaTime;
        }
        if (status == Status::Playing) {
            route_.clear();
            routeBridges_.clear();
            plannedFrom_ = nullptr;
            lastPlan_ = -1.0;
            unstick_ = {};
            unstick_.stuckSince = now;
            unstick_.bestToGoal = std::numeric_limits<float>::infinity();
            unstick_.bestSince = now;
            if (PlayerController* p = PlayerController::Instance.Get())
                unstick_.stuckFrom = p->transform().position();
        }
        if (status == Status::EndLevel) {
            ReleasePointer();
            Report(*gm);
            endSince_ = -1.0;
        }
        lastStatus_ = status;
    }
    if (!drive) return;
    switch (status) {
        case Status::WaitingForTap:
            if (!tapped_) {
                engine::Input::Script().Tap(
                    {engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.4f});
                tapped_ = true;
            }
            break;
        case Status::Playing:
            if (openPauseAt >= 0.0f && now - raceStart_ >= openPauseAt) {
                ReleasePointer();
                if (!paused_) paused_ = PressPause();
                break;
            }
            Steer(*gm);
            break;
        case Status::CountDown:
            // The finger goes down during the countdown, as a player's does: the joystick engages
            // where it rests when the race starts, and the first push waits only startReaction.
            HoldForStart();
            break;
        case Status::EndLevel:
            PressContinue();
            break;
        default:
            ReleasePointer();
            break;
    }
}

namespace {

// The level number and template index of the loader's current level.
void LevelOf(RaceResult& r) {
    LevelManager& lm = *LevelManager::Instance();
    // A win has already stored the next index; the level just played is the loader's index.
    r.level = lm.Current() + 1;
    int n = 1;
    if (lm.levelManagerPrefab && lm.levelManagerPrefab->levelSet)
        n = std::max<int>(1,
                          static_cast<int>(lm.levelManagerPrefab->levelSet->levelPrefabs.size()));
    r.templ = ((lm.Current() % n) + n) % n;
}

}  // namespace

void AutoplayBot::ReportTimeOut() {
    timedOut_ = true;
    RaceResult r;
    LevelOf(r);
    r.timedOut = true;
    r.seconds = static_cast<float>(world().time().time - levelSince_);
    if (onResult) onResult(r);
}

void AutoplayBot::Report(GameManager& gm) {
    if (reported_) return;
    reported_ = true;
    levelSince_ = world().time().time;
    RaceResult r;
    LevelOf(r);
    PlayerController* player = PlayerController::Instance.Get();
    r.won = player && player->Finish();
    for (size_t i = 0; i < gm.podium.size(); ++i)
        if (player && gm.podium[i].Get() == player) r.place = static_cast<int>(i) + 1;
    r.seconds = static_cast<float>(world().time().time - raceStart_);
    if (onResult) onResult(r);
}

void AutoplayBot::PressContinue() {
    engine::Button* button = nullptr;
    for (auto* m : world().FindObjectsOfType<KUI::LevelCompleteManager>())
        if (engine::Button* b = m->ButtonContinue.Get(); b && b->isActiveAndEnabled()) button = b;
    for (auto* m : world().FindObjectsOfType<KUI::LevelLostManager>())
        if (engine::Button* b = m->ButtonContinue.Get(); b && b->isActiveAndEnabled()) button = b;
    const double now = world().time().unscaledTime;
    if (!button || !button->interactable) {
        endSince_ = -1.0;
        return;
    }
    if (endSince_ < 0) endSince_ = now;
    if (now - endSince_ < popupPause) return;
    engine::Input::Script().Tap(ScreenCenter(button->gameObject()));
    endSince_ = now + 1.0;  // give the popup a moment to react before tapping again
}

bool AutoplayBot::PressPause() {
    for (auto* m : world().FindObjectsOfType<KUI::PauseManager>())
        for (const auto& b : m->buttonPause)
            if (b && b->isActiveAndEnabled() && b->interactable) {
                engine::Input::Script().Tap(ScreenCenter(b->gameObject()));
                return true;
            }
    return false;
}

void AutoplayBot::Plan(GameManager& gm, const glm::vec3& from3) {
    route_.clear();
    routeBridges_.clear();
    PlayerController* player = PlayerController::Instance.Get();
    FinalPlatform* finish = world().FindObjectOfType<FinalPlatform>();
    if (!player || !finish) return;

    // Areas: the islands, then the finish volume (the goal).
    std::vector<Area> areas;
    std::vector<Platform*> platforms = world().FindObjectsOfType<Platform>();
    for (Platform* p : platforms)
        if (engine::Collider* c = p->_collider.Get()) areas.push_back(AreaOf(*c));
    Area goal{XZ(finish->transform().position()) - glm::vec2(1),
              XZ(finish->transform().position()) + glm::vec2(1)};
    for (engine::Collider* c : finish->GetComponentsInChildren<engine::Collider>())
        if (c->isTrigger && c->CompareTag("Finish")) goal = AreaOf(*c);
    const int goalArea = static_cast<int>(areas.size());
    areas.push_back(goal);
    auto areaOf = [&](glm::vec2 p) {
        for (size_t i = 0; i < areas.size(); ++i)
            if (areas[i].Contains(p)) return static_cast<int>(i);
        return -1;
    };

    // Vertices: where the runner is, the goal, bridge ends and the nearest edge points between
    // islands (shortcut take-offs and landings).
    struct Vertex {
        glm::vec2 p;
        int area;
    };
    std::vector<Vertex> v;
    const glm::vec2 from = XZ(from3);
    v.push_back({from, areaOf(from)});
    v.push_back({goal.Clamp(from, 0.5f), goalArea});
    struct Edge {
        int to;
        float cost;
        float tiles;
    };
    std::vector<std::vector<Edge>> edges;
    auto link = [&](int a, int b, float cost, float tiles) {
        edges.resize(v.size());
        edges[static_cast<size_t>(a)].push_back({b, cost, tiles});
        edges[static_cast<size_t>(b)].push_back({a, cost, tiles});
    };
    // Bridges, each with the share of its tiles that are down or going down: a crumbling bridge
    // costs the wait for its rebuild, so another way is taken when there is one.
    struct BridgeLink {
        int a, b;
        float penalty;
        Bridge* bridge;
    };
    std::vector<BridgeLink> bridgeLinks;
    const std::vector<glm::vec2> brokenTiles = FallenBridgeTiles(gm, Missing::Soon);
    for (Bridge* b : world().FindObjectsOfType<Bridge>()) {
        const auto ends = Ends(*b);
        if (!ends) continue;
        const auto [e0, e1] = *ends;
        const int broken = TilesAlong(e0, e1, brokenTiles);
        const glm::vec2 d = e1 - e0;
        const float len2 = std::max(glm::dot(d, d), 1e-4f);
        v.push_back({e0, areaOf(e0)});
        v.push_back({e1, areaOf(e1)});
        float blockedNear = 0.0f;
        for (const glm::vec2& p : unstick_.blocked) {
            const float k = std::clamp(glm::dot(p - e0, d) / len2, 0.0f, 1.0f);
            if (glm::length(e0 + d * k - p) < 2.5f) blockedNear = unsticking.blockedPenalty;
        }
        bridgeLinks.push_back({static_cast<int>(v.size()) - 2, static_cast<int>(v.size()) - 1,
                               (broken > 0 ? brokenPenalty : 0.0f) + blockedNear, b});
    }
    for (size_t a = 0; a < areas.size(); ++a)
        for (size_t b = 0; b < areas.size(); ++b) {
            if (a == b || static_cast<int>(b) == goalArea) continue;
            // Take-off point on a facing b's centre, and landing on b facing a's.
            glm::vec2 cb = (areas[b].min + areas[b].max) * 0.5f;
            v.push_back({areas[a].Clamp(cb, 0.4f), static_cast<int>(a)});
        }
    edges.assign(v.size(), {});
    std::optional<std::pair<int, int>> onBridge;
    if (v[0].area < 0) {
        float best = 1.5f;
        for (const BridgeLink& l : bridgeLinks) {
            const glm::vec2 e0 = v[static_cast<size_t>(l.a)].p,
                            d = v[static_cast<size_t>(l.b)].p - e0;
            const float k =
                std::clamp(glm::dot(from - e0, d) / std::max(glm::dot(d, d), 1e-4f), 0.0f, 1.0f);
            const float dist = glm::length(e0 + d * k - from);
            if (dist < best) best = dist, onBridge = std::make_pair(l.a, l.b);
        }
    }
    for (const BridgeLink& l : bridgeLinks)
        link(l.a, l.b,
             glm::length(v[static_cast<size_t>(l.a)].p - v[static_cast<size_t>(l.b)].p) + l.penalty,
             0.0f);
    for (size_t a = 0; a < v.size(); ++a)
        for (size_t b = a + 1; b < v.size(); ++b) {
            const float d = glm::length(v[a].p - v[b].p);
            if (a == 0 && v[0].area < 0 && onBridge.has_value()) {
                // On a bridge: its two ends are reached along it, without tiles.
                if (static_cast<int>(b) == onBridge->first ||
                    static_cast<int>(b) == onBridge->second)
                    link(0, static_cast<int>(b), d, 0.0f);
                else
                    link(0, static_cast<int>(b), d * 1.15f, d * tilesPerUnit);
            } else if (v[a].area >= 0 && v[a].area == v[b].area) {
                link(static_cast<int>(a), static_cast<int>(b), d, 0.0f);  // a walk on one island
            } else if (v[a].area != v[b].area && d > 0.01f) {
                // Straight across the water: tiles, and a little extra time for the risk.
                link(static_cast<int>(a), static_cast<int>(b), d * 1.15f, d * tilesPerUnit);
            }
        }

    // Cheapest way to the goal with the tiles in hand; each label keeps its tiles left.
    const float tiles = static_cast<float>(player->CurrentHexagons());
    const size_t n = v.size();
    std::vector<float> best(n, std::numeric_limits<float>::infinity()), left(n, 0.0f);
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    best[0] = 0.0f;
    left[0] = tiles;
    open.push({0.0f, 0});
    while (!open.empty()) {
        auto [cost, at] = open.top();
        open.pop();
        if (cost > best[static_cast<size_t>(at)]) continue;
        if (at == 1) break;
        for (const Edge& e : edges[static_cast<size_t>(at)]) {
            const float remaining = left[static_cast<size_t>(at)] - e.tiles;
            if (e.tiles > 0.0f && remaining < tileMargin) continue;
            const float c = cost + e.cost;
            if (c < best[static_cast<size_t>(e.to)]) {
                best[static_cast<size_t>(e.to)] = c;
                left[static_cast<size_t>(e.to)] = remaining;
                prev[static_cast<size_t>(e.to)] = at;
                open.push({c, e.to});
            }
        }
    }
    std::vector<glm::vec3> path;
    std::vector<engine::Ref<Bridge>> along;
    if (prev[1] >= 0) {
        for (int at = 1; at > 0; at = prev[static_cast<size_t>(at)]) {
            path.push_back(
                glm::vec3(v[static_cast<size_t>(at)].p.x, 0, v[static_cast<size_t>(at)].p.y));
            Bridge* bridge = nullptr;
            for (const BridgeLink& l : bridgeLinks)
                if ((l.a == at && l.b == prev[static_cast<size_t>(at)]) ||
                    (l.b == at && l.a == prev[static_cast<size_t>(at)]))
                    bridge = l.bridge;
            along.emplace_back(bridge);
        }
        std::reverse(path.begin(), path.end());
        std::reverse(along.begin(), along.end());
    } else {
        // Cut off (out of tiles between islands): back to the nearest land, and plan again there.
        float nd = std::numeric_limits<float>::infinity();
        glm::vec2 land = v[1].p;
        for (const Area& ar : areas) {
            const glm::vec2 p = ar.Clamp(from, 0.5f);
            if (glm::length(p - from) < nd) nd = glm::length(p - from), land = p;
        }
        path.push_back(glm::vec3(land.x, 0, land.y));
        along.emplace_back(nullptr);
    }

    // Short of tiles with a pile on this island: fetch it first.
    if (player->CurrentHexagons() < lowTiles) {
        Spawner* nearest = nullptr;
        float nd = std::numeric_limits<float>::infinity();
        for (Spawner* s : world().FindObjectsOfType<Spawner>()) {
            const glm::vec2 sp = XZ(s->transform().position());
            if (s->HexaCount() <= 0 || areaOf(sp) != v[0].area || v[0].area < 0) continue;
            const float d = glm::length(sp - from);
            if (d < nd) nd = d, nearest = s;
        }
        if (nearest) {
            path.insert(path.begin(), nearest->transform().position());
            along.insert(along.begin(), engine::Ref<Bridge>());
        }
    }
    route_ = std::move(path);
    routeBridges_ = std::move(along);
}

bool AutoplayBot::NearBridgeTile(const GameManager& gm, const glm::vec3& pos) const {
    constexpr float kClear = 1.6f;  // world units from a tile's centre: its volume and a runner's
    for (const auto& t : gm.bridgeHexagons)
        if (const engine::SceneObject* o = t.Get();
            o && glm::length(XZ(o->transform().position()) - XZ(pos)) < kClear)
            return true;
    return false;
}

bool AutoplayBot::GapAhead(const PlayerController& player, const glm::vec3& pos) const {
    // Only from an island: on the bridge itself, standing still is what makes tiles fall.
    if (!player.onPlatform || route_.empty()) return false;
    // The bridge walked along to the next point, or to the one after it when the next is the
    // bridge's end close by; once waiting, a little further off, so that the runner does not
    // dither at the edge of the distance.
    constexpr float kNearBridgeEnd = 3.0f, kWaitingNearBridgeEnd = 5.0f;  // world units
    const float near = WaitingForBridge() ? kWaitingNearBridgeEnd : kNearBridgeEnd;
    size_t leg = 0;  // the route point at the bridge's far end
    const Bridge* bridge = routeBridges_.front().Get();
    if (!bridge && routeBridges_.size() > 1 && glm::length(XZ(route_.front()) - XZ(pos)) < near)
        bridge = routeBridges_[leg = 1].Get();
    if (!bridge) return false;
    const auto ends = Ends(*bridge);
    GameManager* gm = world().FindObjectOfType<GameManager>();
    if (!ends || !gm) return false;
    // Only the tiles between the runner and the far end: those behind it are no gap.
    const glm::vec2 far = XZ(route_[leg]);
    const glm::vec2 nearEnd = glm::length(ends->first - far) > glm::length(ends->second - far)
                                  ? ends->first
                                  : ends->second;
    const glm::vec2 span = far - nearEnd;
    const float k = std::clamp(
        glm::dot(XZ(pos) - nearEnd, span) / std::max(glm::dot(span, span), 1e-4f), 0.0f, 1.0f);
    const int fallen = TilesAlong(nearEnd + span * k, far, FallenBridgeTiles(*gm, Missing::Now));
    return fallen > 0 &&
           static_cast<float>(player.CurrentHexagons()) < static_cast<float>(fallen) + tileMargin;
}

bool AutoplayBot::Stuck(const glm::vec3& pos, const glm::vec2& heading, double now) {
    if (now < unstick_.backOffUntil) return true;
    if (unstick_.backOffUntil >= 0.0) {
        // The back-off is over: plan again from wherever it led, and give the new way its time.
        unstick_.backOffUntil = -1.0;
        route_.clear();
        routeBridges_.clear();
        unstick_.stuckFrom = pos;
        unstick_.stuckSince = now;
        return false;
    }
    if (!std::exchange(unstick_.backOffNow, false)) {
        if (glm::length(XZ(pos) - XZ(unstick_.stuckFrom)) > unsticking.stuckDistance) {
            unstick_.stuckFrom = pos;
            unstick_.stuckSince = now;
            return false;
        }
        if (now - unstick_.stuckSince < unsticking.stuckAfter) return false;
    }
    // Stuck twice at one place: the way through it is blocked, take another.
    constexpr float kSamePlace = 2.5f;  // world units
    for (const glm::vec2& p : unstick_.stuckAt)
        if (glm::length(p - XZ(pos)) < kSamePlace) {
            unstick_.blocked.push_back(XZ(pos));
            break;
        }
    unstick_.stuckAt.push_back(XZ(pos));
    // Pushed against a runner, a wall or an edge: step back at an angle, the other side each time.
    const float side = (backOffs_++ % 2 == 0) ? 1.0f : -1.0f;
    const glm::vec2 back = -heading, across(heading.y * side, -heading.x * side);
    const glm::vec2 dir = back + across;
    unstick_.backOff = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec2(0.0f, -1.0f);
    unstick_.backOffUntil = now + unsticking.backOffFor;
    return true;
}

void AutoplayBot::Steer(GameManager& gm) {
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    const double now = world().time().time;
    const glm::vec3 pos = player->transform().position();
    Platform* on = player->_lastPlatform.Get();
    const bool moved = glm::length(XZ(pos) - XZ(lastPos_)) > 3.0f;  // respawned after a fall
    if (route_.empty() || on != plannedFrom_.Get() || moved || now - lastPlan_ > replanEvery) {
        Plan(gm, pos);
        plannedFrom_ = on;
        lastPlan_ = now;
    }
    lastPos_ = pos;
    // Getting nowhere also shows as no new closest approach to the finish for a long while
    // (going to and fro between two plans moves the runner, but not on).
    if (const FinalPlatform* finish = world().FindObjectOfType<FinalPlatform>()) {
        const float toGoal = glm::length(XZ(finish->transform().position()) - XZ(pos));
        if (moved || toGoal < unstick_.bestToGoal - 1.0f) {
            unstick_.bestToGoal = toGoal;
            unstick_.bestSince = now;
        } else if (now - unstick_.bestSince > unsticking.noProgressFor &&
                   unstick_.backOffUntil < 0.0) {
            unstick_.blocked.push_back(XZ(pos));
            unstick_.bestSince = now;
            unstick_.backOffNow = true;
        }
    }
    while (!route_.empty() && glm::length(XZ(route_.front()) - XZ(pos)) < 0.7f) {
        route_.erase(route_.begin());
        routeBridges_.erase(routeBridges_.begin());
    }
    if (route_.empty()) {
        Plan(gm, pos);
        lastPlan_ = now;
        if (route_.empty()) return;
    }
    // A bridge with fallen tiles and too few in hand to lay over them: wait on the island for
    // the rebuild rather than walk into the gap, fall, reappear and walk into it again. The wait
    // is clear of the bridge's tiles, which a runner standing on them would bring down again.
    const bool gap = GapAhead(*player, pos);
    if (!gap) unstick_.waitSince = -1.0;
    glm::vec2 d = XZ(route_.front()) - XZ(pos);
    float len = glm::length(d);
    if (len > 1e-4f) d /= len;
    if (gap &&
        (unstick_.waitSince < 0.0 || now - unstick_.waitSince < unsticking.bridgeWaitLimit)) {
        if (unstick_.waitSince < 0.0) unstick_.waitSince = now;
        // Standing still on purpose is neither being stuck nor getting nowhere.
        unstick_.stuckFrom = pos;
        unstick_.stuckSince = now;
        unstick_.bestSince = now;
        const Platform* island = player->_lastPlatform.Get();
        const glm::vec2 away = island ? XZ(island->transform().position()) - XZ(pos) : glm::vec2(0);
        if (!NearBridgeTile(gm, pos) || glm::length(away) < 0.5f) {
            ReleasePointer();
            return;
        }
        d = glm::normalize(away);
        len = 1.5f;
    } else if (Stuck(pos, d, now)) {
        d = unstick_.backOff;
        len = 1.5f;
    }

    InputManager& input = *InputManager::Instance();
    const float w = static_cast<float>(engine::Input::screenWidth());
    const glm::vec2 centre = JoystickCentre();
    float radius = input._joystickRadius > 0.0f ? input._joystickRadius : 0.15f * w;
    // Game time sums float frame times (s).
    constexpr double kClockSlack = 1e-5;
    if (!pressing_ || now - countdownEnd_ + kClockSlack < startReaction) {
        HoldForStart();
        return;
    }
    // Full deflection, or less on the last stretch so as not to overshoot a small target.
    const float deflection = std::clamp(len / 1.5f, 0.35f, 1.0f);
    engine::Input::Script().Move(centre + d * radius * deflection);
}

}  // namespace game
