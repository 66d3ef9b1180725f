// A whole race on the small test course, headless: three opponents with the roster's default
// traits run from the start island over both bridges (or a shortcut) to the finish, and the
// podium holds them in the order they arrived.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Random.h"
#include "engine/World.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/world/FinalPlatform.h"
#include "game/world/Platform.h"
#include "game/world/Spawner.h"
#include "tests/game/support/RaceFixture.h"

namespace {

struct Outcome {
    std::vector<EnemyController*> finishOrder;
    std::vector<double> finishTimes;
    bool podiumMatches = false;
    int falls = 0;
};

Outcome RunRace(uint32_t seed, float seconds) {
    engine::Random::Seed(seed);
    racetest::RaceWorld race(200);
    race.settings->EnemySpeed = 3.0f;
    racetest::TestLevel level = racetest::BuildTestLevel(race);
    engine::SceneObject& playerObject = race.world.CreateObject("Player");
    auto& player = racetest::AddRunnerParts<PlayerController>(race.world, playerObject);
    std::vector<EnemyController*> opponents =
        race.SetUpRunners(level, std::vector<EnemyStats>(3), &player);
    EXPECT_EQ(opponents.size(), 3u);
    race.world.StepFrames(5, 1.0f / 60.0f);  // settle onto the start island

    race.SetPlaying(true);
    for (EnemyController* e : opponents) e->StartAI();
    Outcome out;
    std::vector<bool> wasFalling(opponents.size(), false);
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < static_cast<int>(seconds / dt); ++frame) {
        race.world.Step(dt);
        race.Rank();
        for (size_t i = 0; i < opponents.size(); ++i) {
            EnemyController* e = opponents[i];
            if (e->_falling && !wasFalling[i]) ++out.falls;
            wasFalling[i] = e->_falling;
            if (e->Finish() && std::find(out.finishOrder.begin(), out.finishOrder.end(), e) ==
                                   out.finishOrder.end()) {
                out.finishOrder.push_back(e);
                out.finishTimes.push_back(race.world.time().time);
            }
        }
        if (out.finishOrder.size() == opponents.size()) break;
    }
    race.world.StepSeconds(2.0f, dt);  // the walk onto the podium places
    out.podiumMatches = race.gm->podium.size() == out.finishOrder.size();
    for (size_t i = 0; out.podiumMatches && i < out.finishOrder.size(); ++i)
        out.podiumMatches = race.gm->podium[i].Get() == out.finishOrder[i];
    if (out.finishOrder.size() == 3) {
        engine::SceneObject* places[3] = {level.finish->firstPlace.Get(),
                                          level.finish->secondPlace.Get(),
                                          level.finish->thirdPlace.Get()};
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 p = out.finishOrder[static_cast<size_t>(i)]->transform().position();
            const glm::vec3 q = places[i]->transform().position();
            EXPECT_NEAR(p.x, q.x, 0.05f) << "place " << i;
            EXPECT_NEAR(p.z, q.z, 0.05f) << "place " << i;
        }
    }
    // The player never moved: it is last in the ranking and not on the podium.
    EXPECT_EQ(race.gm->positionsArray.back().Get(), &player);
    EXPECT_FALSE(player.Finish());
    return out;
}

TEST(HeadlessRaceTest, ThreeOpponentsReachThePodiumInOrder) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        Outcome o = RunRace(seed, 60.0f);
        ASSERT_EQ(o.finishOrder.size(), 3u) << "seed " << seed;
        EXPECT_TRUE(o.podiumMatches) << "seed " << seed;
        EXPECT_LE(o.finishTimes[0], o.finishTimes[1]);
        EXPECT_LE(o.finishTimes[1], o.finishTimes[2]);
    }
}

}  // namespace
