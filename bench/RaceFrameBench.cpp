// One frame of a race, simulation only: four runners on the test course, 1,000 tiles laid on the
// water and 300 bridge tiles, all live (Update, physics, triggers, tweens). Goal: <= 170 us.
#include <benchmark/benchmark.h>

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

void BM_RaceFrame(benchmark::State& state) {
    engine::Random::Seed(5);
    CourseLayers::Declare();
    racetest::RaceWorld race(64);
    race.settings->EnemySpeed = 3.0f;
    racetest::TestLevel level = racetest::BuildTestLevel(race);
    // Tiles laid on the water beside the course, and bridge tiles up to 300 in all.
    int laid = 0;
    for (int row = 0; laid < 1000; ++row)
        for (int col = 0; col < 40 && laid < 1000; ++col, ++laid)
            race.gm->placedHexagons.push_back(race.grid->SpawnHexagon(
                {20.0f + 0.866f * static_cast<float>(col), 0, 0.75f * static_cast<float>(row)},
                false));
    for (int i = static_cast<int>(race.gm->bridgeHexagons.size()); i < 300; ++i)
        race.gm->bridgeHexagons.push_back(race.grid->SpawnHexagon(
            {-20.0f - 0.866f * static_cast<float>(i % 15), 0, 0.75f * static_cast<float>(i / 15)},
            true));
    engine::SceneObject& playerObject = race.world.CreateObject("Player");
    auto& player = racetest::AddRunnerParts<PlayerController>(race.world, playerObject);
    const std::vector<EnemyStats> roster(3);
    auto start = [&] {
        std::vector<EnemyController*> opponents = race.SetUpRunners(level, roster, &player);
        race.SetPlaying(true);
        for (EnemyController* e : opponents) e->StartAI();
        return opponents;
    };
    std::vector<EnemyController*> opponents = start();
    race.world.StepSeconds(2.0f, 1.0f / 60.0f);  // past the laid tiles' first second

    int frames = 0;
    for (auto _ : state) {
        race.world.Step(1.0f / 60.0f);
        race.Rank();
        if (++frames % 600 == 0) {
            // Keep the race going: the runners go back to the start instead of idling on the
            // podium.
            state.PauseTiming();
            for (EnemyController* e : opponents) {
                race.StandUp(*e);
                e->StopAI();
                race.pool->destroy(e->gameObject());
            }
            race.gm->podium.clear();
            opponents = start();
            state.ResumeTiming();
        }
    }
    state.counters["laid"] = static_cast<double>(race.gm->placedHexagons.size());
    state.counters["bridge"] = static_cast<double>(race.gm->bridgeHexagons.size());
    state.counters["runners"] = static_cast<double>(race.gm->positionsArray.size());
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
