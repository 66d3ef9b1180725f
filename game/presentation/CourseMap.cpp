/*
 * Records where the runners go during a race and paints a top-down picture of the loaded level
 * into a PNG. RunnerTrails samples positions at intervals while a race is on; WriteCourseMap reads
 * the world as it stands at the call, and takes the trails as an optional layer. It first gathers
 * areas and colours to size the image, then paints in layers, later ones over earlier ones: water,
 * islands, finish, bridges, tiles, spawners, trails and runners. Both halves colour a runner
 * through the same helper, so a trail matches its runner's dot.
 */
#include "game/presentation/CourseMap.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/core/GameManager.h"
#include "game/presentation/MapImage.h"
#include "game/world/Bridge.h"
#include "game/world/FinalPlatform.h"
#include "game/world/Platform.h"
#include "game/world/Spawner.h"

namespace game {

namespace {

// Drops the height: world x runs along the picture's first axis and world z along its second.
glm::vec2 XZ(const glm::vec3& v) {
    return {v.x, v.z};
}

// The colour a renderer shows, or `fallback` when it has none set (alpha 0 counts as none).
engine::Color ShownColor(const engine::SceneObject& o, const engine::Color& fallback) {
    if (auto* r = o.GetComponent<engine::MeshRenderer>())
        if (const engine::Material* m = r->drawnMaterial(); m && m->HasProperty("_Color")) {
            // A tint may be partly transparent; alpha is raised to 1 so that the water painted
            // below does not show through.
            engine::Color c = m->GetColor("_Color");
            if (c.a > 0.0f) return engine::Color(c.r, c.g, c.b, 1.0f);
        }
    return fallback;
}

// Enemies carry their own colour; any other runner gets the player colour from the settings, or a
// plain blue when there are no settings or that colour's alpha is 0.
engine::Color RunnerColor(CharacterController& c) {
    if (auto* e = dynamic_cast<EnemyController*>(&c)) return e->stats.color1;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->settings && gm->settings->PlayerColor.a > 0.0f) return gm->settings->PlayerColor;
    return engine::Color(0.2f, 0.4f, 1.0f);
}

}  // namespace

void RunnerTrails::Update() {
    GameManager* gm = world().FindObjectOfType<GameManager>();
    const bool racing = gm && (gm->status == GameManager::Status::Playing ||
                               gm->status == GameManager::Status::EndLevel);
    // Only the step into a race clears the trails, so the last race's stay available after it
    // ends. Setting next_ to 0 lets the first sample be taken in this same frame.
    if (racing && !racing_) {
        trails_.clear();
        next_ = 0.0;
    }
    racing_ = racing;
    if (!racing || world().time().time < next_) return;
    // Counted from now, not from the last due time: a long frame yields one sample, not a burst to
    // catch up.
    next_ = world().time().time + interval;
    for (CharacterController* c : world().FindObjectsOfType<CharacterController>()) {
        auto it = std::find_if(trails_.begin(), trails_.end(),
                               [c](const Trail& t) { return t.runner.Get() == c; });
        if (it == trails_.end()) {
            trails_.push_back({engine::Ref<CharacterController>(c), RunnerColor(*c), {}});
            // push_back may move the vector's storage, so the iterator has to be taken again
            // before it is used.
            it = trails_.end() - 1;
        }
        // A trail has one colour for its whole length, the one its runner had at the latest
        // sample.
        it->color = RunnerColor(*c);
        it->points.push_back(c->transform().position());
    }
}

bool WriteCourseMap(engine::World& world, const std::string& file, const RunnerTrails* trails,
                    float pixelsPerUnit) {
    std::vector<Platform*> islands = world.FindObjectsOfType<Platform>();
    FinalPlatform* finish = world.FindObjectOfType<FinalPlatform>();
    std::vector<Bridge*> bridges = world.FindObjectsOfType<Bridge>();

    // The picture covers every island and bridge end, with a margin of water.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // The corners start at the opposite extremes of float, so the first point sets both.
    auto grow = [&](glm::vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); };
    std::vector<std::pair<glm::vec2, glm::vec2>> islandAreas;
    std::vector<engine::Color> islandColors;
    for (Platform* p : islands) {
        engine::Collider* c = p->_collider.Get();
        // Skipping before either push keeps the two lists the same length; the painting loop pairs
        // them by index.
        if (!c) continue;
        engine::Bounds b = c->bounds();
        islandAreas.emplace_back(XZ(b.min()), XZ(b.max()));
        islandColors.push_back(ShownColor(p->gameObject(), engine::Color(0.85f, 0.75f, 0.55f)));
        grow(XZ(b.min())), grow(XZ(b.max()));
    }
    std::pair<glm::vec2, glm::vec2> finishArea{};
    engine::Color finishColor(0.95f, 0.95f, 0.95f);
    bool haveFinish = false;
    if (finish) {
        if (auto* c = finish->GetComponent<engine::Collider>()) {
            engine::Bounds b = c->bounds();
            finishArea = {XZ(b.min()), XZ(b.max())};
            finishColor = ShownColor(finish->gameObject(), finishColor);
            haveFinish = true;
            grow(XZ(b.min())), grow(XZ(b.max()));
        }
    }
    // Without an area the corners would still hold their float extremes, which give no usable
    // picture size.
    if (islandAreas.empty() && !haveFinish) {
        engine::Log::Error("--map: no level is loaded; nothing to draw into " + file);
        return false;
    }
    // Six units on each side: islands spanning x from -10 to 10 give a picture from -16 to 16.
    lo -= glm::vec2(6.0f), hi += glm::vec2(6.0f);

    MapImage img(lo, hi, pixelsPerUnit);
    engine::Color water(0.12f, 0.42f, 0.66f);
    GameManager* gm = world.FindObjectOfType<GameManager>();
    if (gm && gm->Water)
        if (auto* r = gm->Water->GetComponent<engine::MeshRenderer>())
            if (const engine::Material* m = r->drawnMaterial(); m && m->HasProperty("_DeepWater"))
                water = m->GetColor("_DeepWater"), water.a = 1.0f;
    img.Fill(water);

    for (size_t i = 0; i < islandAreas.size(); ++i)
        img.FillRect(islandAreas[i].first, islandAreas[i].second, islandColors[i]);
    if (haveFinish) {
        img.FillRect(finishArea.first, finishArea.second, finishColor);
        // A chequered band across the finish volume.
        for (engine::Collider* c : finish->GetComponentsInChildren<engine::Collider>()) {
            if (!c->isTrigger || !c->CompareTag("Finish")) continue;
            engine::Bounds b = c->bounds();
            const glm::vec2 a = XZ(b.min()), z = XZ(b.max());
            // Cells are one unit wide and painted where column plus row is even: (0,0) and (1,1)
            // are, (1,0) is not. The min clips the last cells to the volume's edge.
            for (float x = a.x; x < z.x; x += 1.0f)
                for (float y = a.y; y < z.y; y += 1.0f)
                    if ((static_cast<int>(x - a.x) + static_cast<int>(y - a.y)) % 2 == 0)
                        img.FillRect({x, y}, {std::min(x + 1.0f, z.x), std::min(y + 1.0f, z.y)},
                                     engine::Color(1, 1, 1, 0.35f));
        }
    }

    // Bridges: their path, under the tiles that pave them.
    for (Bridge* b : bridges) {
        if (b->bridgePoints.size() < 2 || !b->bridgePoints[0] || !b->bridgePoints[1]) continue;
        img.Line(XZ(b->bridgePoints[0]->transform().position()),
                 XZ(b->bridgePoints[1]->transform().position()), 2.0f,
                 engine::Color(0.45f, 0.3f, 0.2f, 0.6f));
    }
    if (gm) {
        // A tile that is gone or inactive is left out, so the bridge's brown path shows through as
        // a gap.
        for (const auto& t : gm->bridgeHexagons)
            if (engine::SceneObject* o = t.Get(); o && o->activeInHierarchy())
                img.FillHexagon(XZ(o->transform().position()), 0.42f,
                                ShownColor(*o, engine::Color(0.78f, 0.63f, 0.48f)));
        for (const auto& t : gm->placedHexagons)
            if (engine::SceneObject* o = t.Get(); o && o->activeInHierarchy())
                img.FillHexagon(XZ(o->transform().position()), 0.42f,
                                ShownColor(*o, engine::Color(0.5f, 0.65f, 1.0f)));
    }
    for (Spawner* s : world.FindObjectsOfType<Spawner>()) {
        // The smaller disc on top leaves a dark rim 0.3 units wide; bright yellow means the
        // spawner holds tiles, dull means it is empty.
        img.FillCircle(XZ(s->transform().position()), 1.1f, engine::Color(0.15f, 0.15f, 0.15f));
        img.FillCircle(XZ(s->transform().position()), 0.8f,
                       s->HexaCount() > 0 ? engine::Color(1.0f, 0.85f, 0.1f)
                                          : engine::Color(0.6f, 0.55f, 0.4f));
    }

    if (trails) {
        for (const auto& t : trails->Trails()) {
            // Starts at 1 because each segment joins a point to the one before it; a trail of one
            // point draws nothing.
            for (size_t i = 1; i < t.points.size(); ++i)
                img.Line(XZ(t.points[i - 1]), XZ(t.points[i]), 0.25f, t.color);
        }
    }
    for (CharacterController* c : world.FindObjectsOfType<CharacterController>()) {
        // Painted last so that trails and tiles cannot hide where the runners are now.
        img.FillCircle(XZ(c->transform().position()), 0.7f, engine::Color(0, 0, 0));
        img.FillCircle(XZ(c->transform().position()), 0.5f, RunnerColor(*c));
    }
    return img.WritePng(file);
}

}  // namespace game
