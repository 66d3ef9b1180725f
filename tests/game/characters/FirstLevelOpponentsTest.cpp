// The shipped first level with the shipped opponents: all three cross both gaps without falling
// in again and again. The most wobbly one sways up to about 1.8 units either side of its line: a
// 2-wide deck lets it drift off the second gap's bridge, and back at the island's centre without
// tiles it falls in at every try until the tiles behind it have rebuilt.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Random.h"
#include "engine/input/Input.h"
#include "game/characters/EnemyController.h"
#include "game/core/GameManager.h"
#include "tests/game/support/MainSceneTest.h"

namespace {

using Status = GameManager::Status;

// A wobble may take an opponent off a deck once; a course that traps one lets it fall in at
// every try.
constexpr int kFallsAllowed = 1;
constexpr float kRaceSeconds = 60.0f;  // game time the opponents get to finish, seconds

class FirstLevelOpponentsTest : public racetest::MainSceneTest,
                                public ::testing::WithParamInterface<uint32_t> {
protected:
    void BeforeLoad() override { engine::Random::Seed(GetParam()); }
};

TEST_P(FirstLevelOpponentsTest, AllThreeGetAcrossWithoutFallingInAgainAndAgain) {
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 20.0f));
    RunUntil([] { return false; }, 0.1f);
    engine::Input::Script().Tap({540, 700});
    // The player's runner stays at the start: the race ends when the three opponents finish.
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 10.0f));

    struct Falls {
        int count = 0;
        bool falling = false;
    };
    std::map<EnemyController*, Falls> opponents;
    for (const auto& r : gm().positionsArray)
        if (auto* e = dynamic_cast<EnemyController*>(r.Get())) opponents[e] = Falls{};
    ASSERT_EQ(opponents.size(), 3u);

    const bool decided = RunUntil(
        [&] {
            for (auto& [runner, f] : opponents) {
                if (runner->_falling && !f.falling) ++f.count;
                f.falling = runner->_falling;
            }
            return gm().status != Status::Playing;
        },
        kRaceSeconds);
    EXPECT_TRUE(decided) << "the opponents did not finish in " << kRaceSeconds << " s";
    for (const auto& [runner, f] : opponents) {
        SCOPED_TRACE("opponent of Chaos " + std::to_string(runner->stats.Chaos));
        EXPECT_LE(f.count, kFallsAllowed);
        EXPECT_TRUE(runner->Finish());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstLevelOpponentsTest, ::testing::Range(1u, 9u));

}  // namespace
