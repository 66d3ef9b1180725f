#pragma once
// A player that plays the race through the real input path: it taps to start, steers with
// joystick drags and presses the result popup's continue button. It plans over the course's
// islands and bridges, fetches tiles from spawners when it runs short, and cuts across open water
// when it carries enough tiles to make the shortcut pay. It also reports every result.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/GameManager.h"

class Bridge;
class Platform;
class PlayerController;
class Spawner;

namespace game {

struct RaceResult {
    int level = 0;  // 1-based level number (stored progress + 1)
    int templ = 0;  // index of the level template played
    bool won = false;
    bool timedOut = false;  // the level hit the bot's limit of game time without a result
    int place = 0;          // 1-3 when won
    float seconds = 0;      // from the end of the countdown to the result
    std::string Line() const;
};

class AutoplayBot : public engine::Component {
public:
    // Tiles assumed per world unit of open water (the runner lays one per grid cell it crosses).
    float tilesPerUnit = 1.6f;
    // Tiles kept in hand beyond a shortcut's estimate.
    float tileMargin = 4.0f;
    // Below this many tiles the bot fetches a pile from a spawner on its island, when there is one.
    int lowTiles = 8;
    // Extra cost, in world units, of a bridge with tiles down: about the walk of a rebuild's wait.
    float brokenPenalty = 25.0f;
    // Seconds between plans while nothing else calls for one.
    float replanEvery = 3.0f;
    // Seconds between the popup's continue button becoming pressable and the bot's tap.
    float popupPause = 0.6f;
    // Seconds from the end of the countdown to the bot's first push of the stick: a player's
    // reaction, and a start that is the same at every frame rate (a push reaches the runner in
    // the frame after it is made, so without a wait in time a slower frame rate starts later).
    float startReaction = 1.0f / 30.0f;
    // Seconds into the race at which the bot stops, lets go and taps the pause button (a
    // screenshot of the open menu); below 0 it never does.
    float openPauseAt = -1.0f;
    // When the bot counts its runner as stuck or its way as blocked, and how it gets out.
    struct Unsticking {
        // Seconds of game time over which the runner must get somewhere (stuckDistance world
        // units) before the bot counts it as stuck against something.
        float stuckAfter = 2.0f;
        float stuckDistance = 0.75f;
        // Seconds the bot steers away and sideways once stuck, before it plans again.
        float backOffFor = 0.8f;
        // Seconds without coming a unit closer to the finish after which the bot counts its way
        // as blocked where it stands (a crumbled bridge's rebuild takes 5 s, a pile fetched about
        // as long).
        float noProgressFor = 15.0f;
        // Extra cost, in world units, of a way through a place where the runner got stuck twice.
        float blockedPenalty = 60.0f;
        // Seconds the bot waits at a bridge's end for its fallen tiles to rise again, when it has
        // too few tiles in hand to lay over the gap (a rebuild takes about 7 s from the first
        // step); after that it goes anyway.
        float bridgeWaitLimit = 12.0f;
    };
    Unsticking unsticking;
    // Seconds of game time a level may take from its load to its result; beyond it the level
    // ends as timed out. A race takes well under a minute, a lost one a little longer.
    double levelTimeLimit = 240.0;

    // False: the bot only watches and reports (a person plays, or a recording is replayed).
    bool drive = true;

    std::function<void(const RaceResult&)> onResult;
    // True once a level has timed out: the bot stops playing.
    bool TimedOut() const { return timedOut_; }
    // True while the bot steers away from a place where the runner got stuck.
    bool BackingOff() const { return unstick_.backOffUntil >= 0.0; }
    // True while the bot stands at a bridge's end for its fallen tiles to come back.
    bool WaitingForBridge() const { return unstick_.waitSince >= 0.0; }

    void Update() override;

    // For tests and the map: the points the bot is steering through this frame (world x-z).
    const std::vector<glm::vec3>& Route() const { return route_; }

private:
    void Steer(GameManager& gm);
    void Plan(GameManager& gm, const glm::vec3& from);
    void PressContinue();
    // Taps the shown pause menu's pause button; false while there is none to tap.
    bool PressPause();
    void ReleasePointer();
    // Puts the finger down at the joystick's centre (held through the countdown, so that the
    // joystick engages as the race starts).
    void HoldForStart();
    // Where the bot's finger goes down (screen pixels).
    static glm::vec2 JoystickCentre();
    void Report(GameManager& gm);
    void ReportTimeOut();
    // True (with a back-off direction set) when the runner has not got anywhere for a while.
    bool Stuck(const glm::vec3& pos, const glm::vec2& heading, double now);
    // True while the way ahead leads along a bridge with a gap that the tiles in hand cannot
    // fill, and the runner still stands on an island: walking on would be a fall.
    bool GapAhead(const PlayerController& player, const glm::vec3& pos) const;
    // True when a bridge tile is close enough to `pos` for a runner there to set it falling.
    bool NearBridgeTile(const GameManager& gm, const glm::vec3& pos) const;

    GameManager::Status lastStatus_ = GameManager::Status::Undefined;
    bool tapped_ = false;
    bool pressing_ = false;
    uint64_t pressFrame_ = 0;  // the frame the finger went down in
    bool reported_ = false;
    bool paused_ = false;  // the pause button was tapped (openPauseAt); the bot stands still
    double raceStart_ = 0.0;
    double countdownEnd_ = 0.0;  // game time at which the countdown ended (s)
    double endSince_ = -1.0;
    double lastPlan_ = -1.0;
    engine::Ref<Platform> plannedFrom_;
    std::vector<glm::vec3> route_;
    // For each route point, the bridge the runner walks along to reach it, or none.
    std::vector<engine::Ref<Bridge>> routeBridges_;
    glm::vec3 lastPos_{0.0f};
    double levelSince_ = 0.0;  // game time the current level began (or the last result)
    bool timedOut_ = false;
    int backOffs_ = 0;  // alternates the side of the detour, from race to race
    // Where the bot stands in getting unstuck; starts afresh with each race (game times in s).
    struct UnstickState {
        double waitSince = -1.0;    // the wait at a bridge's end began, or -1
        glm::vec3 stuckFrom{0.0f};  // where the runner was at stuckSince
        double stuckSince = 0.0;
        double backOffUntil = -1.0;  // -1 when not backing off
        glm::vec2 backOff{0.0f};     // the back-off's direction (world x-z)
        // Where the runner got stuck (x-z); a place it gets stuck at twice counts as blocked,
        // and ways through it cost blockedPenalty more.
        std::vector<glm::vec2> stuckAt, blocked;
        float bestToGoal = 0.0f;  // closest the runner came to the finish (world units)
        double bestSince = 0.0;
        bool backOffNow = false;  // no progress: back off in the next steer
    } unstick_;
};

}  // namespace game
