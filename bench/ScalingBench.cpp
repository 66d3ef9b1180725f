// How the simulation scales: race frames from 500 to 20,000 laid tiles and from 4 to 64 runners,
// the level clearing and the laying of many tiles at once, on the test course. The ratios the
// simulation is held to (scripts/scaling-report prints them from one run):
//   race frame, 20,000 laid tiles / 2,000 (4 runners)          <= 5x
//   level clearing, 20,300 tiles / 2,300                        <= 10x, and 2,300 tiles <= 1 ms
//   laying 20,000 tiles at once / 2,000                         <= 12x
//   race frame, 64 runners / 4 (2,000 laid tiles)               <= 10x
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Random.h"
#include "engine/World.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/world/CourseLayers.h"
#include "game/world/GridManager.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBridgeTiles = 300;  // bridge tiles in all, the course's own and the extra ones
constexpr int kTilesPerRow = 40;
// Seconds after which laid tiles are as a level leaves them: past their first second, their
// placement effects played out.
constexpr float kSettleSeconds = 1.2f;

// The test course with an opponents' pool that grows as needed and room on the start island
// for 64 runners.
struct ScalingCourse {
    racetest::RaceWorld race{64};
    racetest::TestLevel level;
    PlayerController* player = nullptr;
    std::vector<EnemyController*> opponents;

    ScalingCourse() {
        engine::Random::Seed(5);
        CourseLayers::Declare();
        race.settings->EnemySpeed = 3.0f;
        level = racetest::BuildTestLevel(race);
        race.pool->objects[static_cast<size_t>(race.pool->IndexByTag("enemy"))].Extensible = true;
        // A grid of spawn points over the start island (12 x 8) besides its four.
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 10; ++col) {
                engine::SceneObject& p =
                    race.world.CreateObject("spawnPoint", &level.start->transform());
                p.transform().SetPosition({-5.0f + 1.1f * static_cast<float>(col), 0,
                                           -3.0f + 1.1f * static_cast<float>(row)});
                level.start->EnemiesSpawnPoints.push_back(&p);
            }
        for (int i = static_cast<int>(race.gm->bridgeHexagons.size()); i < kBridgeTiles; ++i)
            AddBridgeTile(i);
        engine::SceneObject& playerObject = race.world.CreateObject("Player");
        player = &racetest::AddRunnerParts<PlayerController>(race.world, playerObject);
    }

    // Tiles laid on the water beside the course, in rows as runners lay them.
    void Lay(int tiles) {
        for (int i = 0; i < tiles; ++i)
            race.gm->placedHexagons.push_back(
                race.grid->SpawnHexagon({20.0f + 0.866f * static_cast<float>(i % kTilesPerRow), 0,
                                         0.75f * static_cast<float>(i / kTilesPerRow)},
                                        false));
    }
    // The tile part of the level clearing: every laid and bridge tile back to the pool.
    void ClearTiles(bool bridges) {
        race.pool->destroy(race.gm->placedHexagons);
        race.gm->placedHexagons.clear();
        if (!bridges) return;
        race.pool->destroy(race.gm->bridgeHexagons);
        race.gm->bridgeHexagons.clear();
    }
    // Lays and clears `tiles` once, so that the pool holds every tile a benchmark then lays.
    void StockPool(int tiles) {
        Lay(tiles);
        race.world.Step(kDt);
        ClearTiles(false);
        race.world.Step(kDt);
    }
    // Bridge tile `i` of kBridgeTiles, on a patch west of the course in rows of 15.
    void AddBridgeTile(int i) {
        race.gm->bridgeHexagons.push_back(race.grid->SpawnHexagon(
            {-20.0f - 0.866f * static_cast<float>(i % 15), 0, 0.75f * static_cast<float>(i / 15)},
            true));
    }
    void ReplaceBridgeTiles() {
        for (int i = 0; i < kBridgeTiles; ++i) AddBridgeTile(i);
    }

    void Start(int runners) {
        std::vector<EnemyStats> roster(static_cast<size_t>(runners - 1));
        opponents = race.SetUpRunners(level, roster, player);
        race.SetPlaying(true);
        for (EnemyController* e : opponents) e->StartAI();
    }
    // Back to the start instead of idling on the podium; runners mid-fall are stood up first.
    void Restart(int runners) {
        for (EnemyController* e : opponents) {
            race.StandUp(*e);
            e->StopAI();
            race.pool->destroy(e->gameObject());
        }
        race.gm->podium.clear();
        Start(runners);
    }
};

// The measured parts of the benchmarks below, kept out of line so that a profiler can be told
// to count only them (valgrind --tool=callgrind --toggle-collect='*Measured*'), and each ending
// in a barrier, so that their last call is not a jump that leaves them out of a sampled stack.
[[gnu::noinline]] void MeasuredFrame(ScalingCourse& course) {
    course.race.world.Step(kDt);
    course.race.Rank();
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void MeasuredClearing(ScalingCourse& course) {
    course.ClearTiles(true);
    course.race.world.Step(kDt);
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void MeasuredLaying(ScalingCourse& course, int tiles) {
    course.Lay(tiles);
    course.race.world.Step(kDt);
    benchmark::ClobberMemory();
}

void RaceFrame(benchmark::State& state, int tiles, int runners) {
    ScalingCourse course;
    course.Lay(tiles);
    course.Start(runners);
    course.race.world.StepSeconds(2.0f, kDt);  // past the laid tiles' first second
    int frames = 0;
    for (auto _ : state) {
        MeasuredFrame(course);
        if (++frames % 600 == 0) {
            state.PauseTiming();
            course.Restart(runners);
            state.ResumeTiming();
        }
    }
    state.counters["laid"] = static_cast<double>(course.race.gm->placedHexagons.size());
    state.counters["runners"] = static_cast<double>(course.race.gm->positionsArray.size());
}

void BM_ScalingRaceFrameTiles(benchmark::State& state) {
    RaceFrame(state, static_cast<int>(state.range(0)), 4);
}
BENCHMARK(BM_ScalingRaceFrameTiles)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// One runner (the player, standing) is the frame without opponents: what the course costs.
void BM_ScalingRaceFrameRunners(benchmark::State& state) {
    RaceFrame(state, 2000, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ScalingRaceFrameRunners)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

// Returning every tile of a level to the pool (laid ones and the bridge's, all at rest), and the
// next frame.
void BM_ScalingClearLevel(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    ScalingCourse course;
    course.StockPool(tiles);
    for (auto _ : state) {
        state.PauseTiming();
        course.Lay(tiles);
        course.race.world.StepSeconds(kSettleSeconds, kDt);
        state.ResumeTiming();
        MeasuredClearing(course);
        state.PauseTiming();
        course.ReplaceBridgeTiles();
        course.race.world.Step(kDt);
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles + kBridgeTiles;
}
BENCHMARK(BM_ScalingClearLevel)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Laying many tiles at once from a stocked pool, and the frame that follows.
void BM_ScalingLayTiles(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    ScalingCourse course;
    course.StockPool(tiles);
    for (auto _ : state) {
        MeasuredLaying(course, tiles);
        state.PauseTiming();
        course.ClearTiles(false);
        course.race.world.Step(kDt);
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_ScalingLayTiles)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
