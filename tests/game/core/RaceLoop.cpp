/*
 * Builds a race in code and drives it without loading the main scene. FreshGameServices first puts
 * the process-wide input, platform and resource state in order, and the RaceLoop constructor then
 * creates the water, pool, grid, cameras, HUD and managers in its world, with the player's runner
 * last. Tests advance that world by frames, through ToRace or their own taps, and read the outcome
 * from the analytics sink and the stored preferences. Since that state is shared by the process,
 * two loops cannot be used side by side.
 */
#include "tests/game/core/RaceLoop.h"

#include "engine/EngineTypes.h"
#include "engine/Layers.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/core/CameraManager.h"
#include "game/core/CanvasManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level_management/SaveManager.h"
#include "game/world/GridManager.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"

namespace racetest {

namespace {

// Each theme has its own water tone and its own blue in the gradient keys (0, 0.1, 0.2, 0.3), so
// the theme in use can be told from its colours.
std::shared_ptr<Themes> FourThemes() {
    auto t = std::make_shared<Themes>();
    const engine::Color tones[4] = {
        {0.1f, 0.2f, 0.3f}, {0.2f, 0.3f, 0.4f}, {0.3f, 0.4f, 0.5f}, {0.4f, 0.5f, 0.6f}};
    for (int i = 0; i < 4; ++i) {
        Theme th;
        th.colorGrad.colorKeys = {{engine::Color(0, 0, 0.1f * i), 0.0f},
                                  {engine::Color(1, 1, 0.1f * i), 1.0f}};
        th.waterTone = tones[i];
        t->themeArray.push_back(th);
    }
    return t;
}

// Three entries, the same number as the enemy templates in the pool below, which may not grow.
std::shared_ptr<EnemiesRoster> ThreeOpponents() {
    auto r = std::make_shared<EnemiesRoster>();
    const engine::Color colors[3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (const auto& c : colors) {
        EnemyStats s;
        s.color1 = c;
        s.color2 = c;
        r->enemies.push_back(s);
    }
    return r;
}

}  // namespace

// The platform is reset before the sinks are installed, so the returned pointers refer to the
// sinks in use. The platform owns them; the pointers must not be deleted or kept past its next
// reset.
GameServices FreshGameServices() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Input::Reset();
    engine::Platform::Reset();
    GameServices out;
    auto a = std::make_unique<engine::MemoryAnalytics>();
    // Taken before the move, after which the unique_ptr is null.
    out.analytics = a.get();
    engine::Platform::SetAnalytics(std::move(a));
    auto at = std::make_unique<engine::MemoryAttribution>();
    out.attribution = at.get();
    engine::Platform::SetAttribution(std::move(at));
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(std::string(HEXWAY_SOURCE_DIR) + "/content");
    return out;
}

RaceLoop::RaceLoop(std::vector<std::string> levelPaths, int progress) {
    const GameServices services = FreshGameServices();
    analytics = services.analytics;
    attribution = services.attribution;
    // Has to follow FreshGameServices, which resets the platform, and precede the managers that
    // may read it. With a negative value the key stays unset.
    if (progress >= 0) engine::Platform::Prefs().SetInt("level_progress", progress);

    engine::SceneObject& water = Water(world);
    water.AddComponent<engine::MeshRenderer>();

    Templates templates = MakeTemplates(world);
    engine::SceneObject& poolObject = world.CreateObject("PoolManager");
    // Kept inactive until the object list is filled, so that activation finds the complete list.
    // The game manager below is set up in the same way.
    poolObject.SetActive(false);
    PoolManager& pool = poolObject.AddComponent<PoolManager>();
    auto entry = [](engine::SceneObject* tpl, const char* tag, int n, bool ext) {
        PoolObject p;
        p.objectTemplate = tpl;
        p.BaseCardinality = n;
        p.Extensible = ext;
        p.tag = tag;
        return p;
    };
    // Each entry gives the template, its tag, the base count and whether the pool may grow beyond
    // it.
    pool.objects = {entry(templates.hexagon, "hexagon", 60, true),
                    entry(templates.hexagonBridge, "hexagonBridge", 200, true),
                    entry(templates.hexagonObject, "hexagonObject", 100, true),
                    entry(templates.enemy, "enemy", 3, false),
                    entry(templates.splash, "splash", 4, true)};
    poolObject.SetActive(true);

    engine::SceneObject& grid = world.CreateObject("Grid");
    grid.AddComponent<engine::Grid>();
    grid.AddComponent<GridManager>();
    world.CreateObject("InputManager").AddComponent<InputManager>();

    // The order matters: the camera manager's list is indexed by view, with the race view second.
    // Only the start view is left active.
    for (const char* n : {"StartCam", "GameCam", "FinalCam"})
        cams.push_back(&world.CreateObject(n));
    cams[1]->SetActive(false);
    cams[2]->SetActive(false);
    cameras = &world.CreateObject("Cameras").AddComponent<CameraManager>();
    for (auto* c : cams) cameras->_cameras.emplace_back(c);

    engine::SceneObject& canvas = world.CreateObject("HUD");
    hud = &canvas.AddComponent<CanvasManager>();
    hud->countdownText =
        &world.CreateObject("Countdown", &canvas.transform()).AddComponent<engine::Text>();
    hud->positionText =
        &world.CreateObject("Position", &canvas.transform()).AddComponent<engine::Text>();

    levels = &world.CreateObject("LevelManager").AddComponent<LevelManager>();
    levels->levelManagerPrefab = std::make_shared<Korvel::LevelManagement::PrefabLevelManager>();
    levels->levelManagerPrefab->levelSet =
        std::make_shared<Korvel::LevelManagement::LevelSetPrefab>();
    levels->levelManagerPrefab->levelSet->levelPrefabs = std::move(levelPaths);

    engine::SceneObject& gmObject = world.CreateObject("GameManager");
    gmObject.SetActive(false);
    gm = &gmObject.AddComponent<GameManager>();
    gm->settings = std::make_shared<Settings>();
    // The player is faster than the opponents, 5 against 4.
    gm->settings->PlayerSpeed = 5.0f;
    gm->settings->EnemySpeed = 4.0f;
    gm->enemiesRoster = ThreeOpponents();
    gm->themes = FourThemes();
    gm->Water = &water;
    gmObject.SetActive(true);

    engine::SceneObject& p = world.CreateObject("Player");
    player = &AddRunnerParts<PlayerController>(world, p);
}

// This body runs before the members are destroyed, so the world still exists while the resources
// are cleared. The platform is left alone; the next FreshGameServices resets it.
RaceLoop::~RaceLoop() {
    engine::Input::Reset();
    engine::Resources::Clear();
}

void RaceLoop::Tap() {
    engine::Input::Script().Tap({540, 700});
}

void RaceLoop::ToRace() {
    // Waits at most 30 frames, half a second at 60 frames a second, and none if the game is
    // already waiting. Running out is not reported, so a test should check the status itself.
    for (int i = 0; i < 30 && gm->status != GameManager::Status::WaitingForTap; ++i) Frames(1);
    Frames(2);
    Tap();
    // The tap is only queued until a frame reads it, so this frame starts the countdown.
    Frames(1);
    // Three seconds of countdown and 0.05 s, about three frames, to be past its end.
    Seconds(3.05f);
}

std::vector<std::string> RaceLoop::AnalyticsLines() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events)
        out.push_back(e.name + " " + engine::ToString(e.status));
    return out;
}

int RaceLoop::StoredProgress() const {
    // Returns -1 when nothing is stored, which keeps that case apart from a stored 0.
    return engine::Platform::Prefs().GetInt("level_progress", -1);
}

}  // namespace racetest
