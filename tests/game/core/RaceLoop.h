#pragma once
// A headless race built in code around the shipped levels: every manager of the main scene, the
// player's runner and a pool of code-made templates, with in-memory preferences, analytics and
// attribution. Tests drive it frame by frame and through the real pointer input.
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"

class CanvasManager;
class CameraManager;
class GameManager;
class LevelManager;
class PlayerController;
class Themes;

namespace racetest {

// Registers every type and gives the game fresh input, preferences and in-memory event sinks,
// with content read from the source tree. Both race harnesses start from this.
struct GameServices {
    engine::MemoryAnalytics* analytics = nullptr;
    engine::MemoryAttribution* attribution = nullptr;
};
GameServices FreshGameServices();

class RaceLoop {
public:
    // `levels`: content paths of the level templates; `progress` >= 0 is stored before start.
    explicit RaceLoop(std::vector<std::string> levels, int progress = -1);
    ~RaceLoop();

    engine::World world;
    engine::MemoryAnalytics* analytics = nullptr;
    engine::MemoryAttribution* attribution = nullptr;
    GameManager* gm = nullptr;
    LevelManager* levels = nullptr;
    CameraManager* cameras = nullptr;
    CanvasManager* hud = nullptr;
    PlayerController* player = nullptr;
    std::vector<engine::SceneObject*> cams;  // start, game, final

    static constexpr float kDt = 1.0f / 60.0f;
    void Frames(int n) { world.StepFrames(n, kDt); }
    void Seconds(float s) { world.StepSeconds(s, kDt); }
    // A tap of the primary pointer, read in the next frame.
    void Tap();
    // From creation (or a clearing) to the race: the load, the first tap and the countdown.
    void ToRace();
    // "Level_5 start", ... in order.
    std::vector<std::string> AnalyticsLines() const;
    int StoredProgress() const;
};

}  // namespace racetest
