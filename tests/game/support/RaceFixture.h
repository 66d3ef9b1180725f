#pragma once
// A headless world with what the course and the runners need: a game manager holding a Settings
// asset, a pool with the five pools the race uses (built from templates made in code), and a grid.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/GameManager.h"
#include "game/core/Settings.h"

class CharacterController;
class EnemyController;
class PlayerController;
class Platform;
class StartPlatform;
class Spawner;
class Bridge;
class FinalPlatform;
class GridManager;
class PoolManager;

namespace racetest {

struct Templates {
    engine::SceneObject* hexagon = nullptr;
    engine::SceneObject* hexagonBridge = nullptr;
    engine::SceneObject* hexagonObject = nullptr;
    engine::SceneObject* enemy = nullptr;
    engine::SceneObject* splash = nullptr;
};

// Builds the tile, runner and splash templates as the content does.
Templates MakeTemplates(engine::World& world);
// A runner hierarchy (pivot, crown, spawn effect, body) with component R on its root.
template <class R>
R& AddRunnerParts(engine::World& world, engine::SceneObject& root);

// The water surface: a solid box on layer "Plane" whose top is at y = 0.
engine::SceneObject& Water(engine::World& world, float size = 400.0f);
// An island on layer "Platform" whose top is at y = 0, with Platform (or P) on it.
template <class P = Platform>
P& Island(engine::World& world, const glm::vec3& center, const glm::vec3& size);
// A bridge between two handles (tagged "bridgePoint"), with its path trigger on layer "Bridge".
Bridge& MakeBridge(engine::World& world, const glm::vec3& a, const glm::vec3& b);
// A finish island: the Finish trigger and three places.
FinalPlatform& FinishIsland(engine::World& world, const glm::vec3& center, const glm::vec3& size);

// A spawner standing at `at`: trigger volume, pile container and announcing effect.
Spawner& MakeSpawner(engine::World& world, const glm::vec3& at, bool cumulative = false);

// The small test course, along +z: a start island with four spawn points, a bridge to a middle
// island that holds a spawner, a second bridge to the finish island.
struct TestLevel {
    StartPlatform* start = nullptr;
    Platform* middle = nullptr;
    FinalPlatform* finish = nullptr;
    Bridge* first = nullptr;
    Bridge* second = nullptr;
    Spawner* spawner = nullptr;
};
class RaceWorld;
TestLevel BuildTestLevel(RaceWorld& race);

class RaceWorld {
public:
    explicit RaceWorld(int poolSize = 40);
    // With the pools' templates made by `make` in this world (the bundled content's, say)
    // instead of the code-made ones.
    RaceWorld(int poolSize, const std::function<Templates(engine::World&)>& make);
    ~RaceWorld();

    engine::World world;
    std::shared_ptr<Settings> settings;
    GameManager* gm = nullptr;
    PoolManager* pool = nullptr;
    GridManager* grid = nullptr;
    Templates templates;

    void SetPlaying(bool playing);
    // Takes the roster's opponents from the pool and puts them on the start platform's spawn
    // points, as the level set-up does (stats, colours, Init, starting tiles, not controllable,
    // speed); the player too when there is one. Fills positionsArray and finalPlatform.
    std::vector<EnemyController*> SetUpRunners(const TestLevel& level,
                                               const std::vector<EnemyStats>& roster,
                                               PlayerController* player);
    // Sorts positionsArray nearest to the finish first, as the game manager does each frame.
    void Rank();
    // Ends a runner's fall at once, as its way back would (standing, collider on, splash back in
    // the pool), for code that takes runners off the course mid-race.
    void StandUp(CharacterController& runner);
    // Paves every bridge inside the x-z window with bridge tiles, as the level set-up does: a ray
    // 3 units down onto "Bridge" from 1 unit above each cell's reference point.
    int PaveBridges(const glm::vec2& minXZ, const glm::vec2& maxXZ);
    // Steps frames of `dt` until `seconds` of game time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f) { world.StepSeconds(seconds, dt); }

private:
    void Build(int poolSize);
};

}  // namespace racetest
