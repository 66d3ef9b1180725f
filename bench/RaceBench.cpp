// The level change of the race: clearing, load and set-up (with the bridge stencil) of the
// largest shipped level, inside the main scene.
#include <benchmark/benchmark.h>

#include "bench/MainSceneBench.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace {

void BM_LevelChangeLargestLevel(benchmark::State& state) {
    engine::World world;
    if (!bench::LoadMainScene(world, state)) return;
    // Level 8 ("Grand Tour") has the most bridges.
    engine::Platform::Prefs().SetInt("level_progress", 7);
    const float dt = 1.0f / 60.0f;
    world.StepFrames(4, dt);
    GameManager* gm = GameManager::Instance();
    size_t tiles = 0;
    for (auto _ : state) {
        gm->status = GameManager::Status::LevelLoading;
        // Clearing and request; instantiation; announcement with the set-up.
        world.StepFrames(3, dt);
        tiles = gm->bridgeHexagons.size();
    }
    state.counters["bridge_tiles"] = static_cast<double>(tiles);
    state.counters["level"] = LevelManager::Instance()->Current() + 1;
    engine::Resources::Clear();
}
BENCHMARK(BM_LevelChangeLargestLevel)->Unit(benchmark::kMillisecond);

// For comparison: one frame of the same scene while nothing changes (the largest level loaded,
// waiting for the tap), so the share of the level change itself can be told apart.
void BM_IdleFrameLargestLevel(benchmark::State& state) {
    engine::World world;
    if (!bench::LoadMainScene(world, state)) return;
    engine::Platform::Prefs().SetInt("level_progress", 7);
    world.StepFrames(6, 1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    engine::Resources::Clear();
}
BENCHMARK(BM_IdleFrameLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
