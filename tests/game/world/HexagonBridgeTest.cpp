// Bridge tiles: the crumble-and-rebuild timeline, and a laid tile in the gap being removed.
#include "game/world/HexagonBridge.h"

#include <gtest/gtest.h>

#include <utility>

#include <map>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/EnemyController.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"
#include "tests/game/support/StepSamples.h"

namespace {

const engine::Color kDefault{0.2f, 0.2f, 0.2f, 1};
const engine::Color kDanger{1, 0.5f, 0, 1};
const engine::Color kCrumble{0.3f, 0.3f, 0.6f, 1};

class HexagonBridgeTest : public ::testing::Test {
protected:
    HexagonBridgeTest() {
        race.settings->bridgeHexagonDisappearingTime = 1.0f;
        race.settings->bridgeRebuildTime = 3;
        race.settings->hexBridgeDefaultColor = kDefault;
        race.settings->hexDangerColor = kDanger;
        race.settings->hexBridgeDisappearingColor = kCrumble;
        engine::SceneObject& o = race.world.CreateObject("runner");
        o.transform().SetPosition({50, 0, 50});
        o.AddComponent<EnemyController>();
        runner = &o.AddComponent<engine::CapsuleCollider>();
        tile = race.grid->SpawnHexagon({0, 0, 0}, true)->GetComponent<HexagonBridge>();
        tile->_renderer->material().SetColor("_Color", kDefault);  // as the level set-up does
        start = tile->transform().position();
    }
    engine::Color Color() const { return tile->_renderer->material().GetColor("_Color"); }
    float Fade() const { return tile->_renderer->material().GetFloat("_Fade"); }
    bool Solid() const { return tile->_meshCollider->enabled() && tile->_boxCollider->enabled(); }
    // Steps to game time `t` (seconds since the runner stepped on).
    void RunTo(double t) {
        while (race.world.time().time - t0 < t - 1e-6) race.world.Step(dt);
    }

    racetest::RaceWorld race;
    engine::Collider* runner = nullptr;
    HexagonBridge* tile = nullptr;
    glm::vec3 start{0};
    const float dt = 0.02f;
    double t0 = 0;
};

// A long course is paved with hundreds of bridge tiles: none of them is visited once a frame.
static_assert((engine::detail::HookMaskOf<HexagonBridge>() &
               (engine::kHookUpdate | engine::kHookFixedUpdate)) == 0);

TEST_F(HexagonBridgeTest, EnableResetsToAWholeTile) {
    EXPECT_EQ(tile->status, HexagonBridge::Status::Idle);
    EXPECT_FLOAT_EQ(Fade(), 1.0f);
    EXPECT_TRUE(Solid());
    EXPECT_NE(tile->_meshCollider.Get(), tile->_boxCollider.Get());
}

TEST_F(HexagonBridgeTest, CrumblesAndRebuildsOnTime) {
    t0 = race.world.time().time;
    tile->OnTriggerEnter(*runner);
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForStartingDisappear);
    tile->OnTriggerEnter(*runner);  // a second runner changes nothing
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForStartingDisappear);

    RunTo(0.52);
    EXPECT_EQ(Color(), kDanger);
    EXPECT_NEAR(tile->transform().position().y, start.y, 1e-5f);

    RunTo(0.96);
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForStartingDisappear);
    RunTo(1.06);
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForDisappearingAnimation);
    EXPECT_TRUE(tile->movementParticle->gameObject().activeSelf());
    EXPECT_TRUE(Solid());

    RunTo(1.44);
    EXPECT_TRUE(Solid());
    RunTo(1.58);
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForRespawn);
    EXPECT_FALSE(Solid());
    EXPECT_NEAR(tile->transform().position().y, start.y - 0.5f, 1e-4f);
    EXPECT_NEAR(Fade(), 0.0f, 1e-5f);
    EXPECT_EQ(Color(), kCrumble);

    RunTo(4.46);
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForRespawn);
    RunTo(4.6);
    EXPECT_EQ(tile->status, HexagonBridge::Status::Idle);  // rising; not yet solid
    EXPECT_FALSE(tile->movementParticle->gameObject().activeSelf());
    EXPECT_FALSE(Solid());
    RunTo(5.1);
    EXPECT_TRUE(Solid());
    EXPECT_NEAR(tile->transform().position().y, start.y, 1e-4f);
    EXPECT_NEAR(Fade(), 1.0f, 1e-5f);
    EXPECT_EQ(Color(), kDefault);

    // Idle again: the next runner starts the next cycle.
    tile->OnTriggerEnter(*runner);
    EXPECT_EQ(tile->status, HexagonBridge::Status::WaitingForStartingDisappear);
}

TEST_F(HexagonBridgeTest, TileLaidInTheGapGoesWhenTheBridgeTileHasRisen) {
    tile->OnTriggerEnter(*runner);
    race.Run(2.0f, dt);
    ASSERT_EQ(tile->status, HexagonBridge::Status::WaitingForRespawn);
    // A runner lays a tile where the bridge tile was; another laid tile stands elsewhere.
    engine::SceneObject* gap = race.grid->SpawnHexagon(start, false);
    engine::SceneObject* elsewhere = race.grid->SpawnHexagon(start + glm::vec3(5, 0, 5), false);
    ASSERT_NE(gap, nullptr);
    race.Run(3.0f, dt);              // rebuild starts at about 4.5 s
    EXPECT_TRUE(gap->activeSelf());  // still there while the tile rises
    race.Run(0.7f, dt);
    EXPECT_TRUE(Solid());
    EXPECT_FALSE(gap->activeSelf());
    EXPECT_TRUE(elsewhere->activeSelf());
}

TEST_F(HexagonBridgeTest, GivenBackMidCycleComesOutWhole) {
    tile->OnTriggerEnter(*runner);
    race.Run(1.8f, dt);
    ASSERT_FALSE(Solid());
    race.pool->destroy(tile->gameObject());
    EXPECT_FALSE(tile->movementParticle->gameObject().activeSelf());
    EXPECT_FALSE(tile->placementParticle->gameObject().activeSelf());
    engine::SceneObject* again = race.grid->SpawnHexagon({0, 0, 0}, true);
    ASSERT_EQ(again, &tile->gameObject());
    EXPECT_EQ(tile->status, HexagonBridge::Status::Idle);
    EXPECT_FLOAT_EQ(Fade(), 1.0f);
    EXPECT_TRUE(Solid());
    EXPECT_EQ(Color(), race.settings->defaultHexColor);
}

// A bridge tile's height and whether it carries runners, after each physics step of its crumble
// and rebuild, counted from the last step before a runner stepped on it; frames of `frameDt`.
racetest::HeightAndThere CrumbleAndRebuildAt(float frameDt) {
    racetest::RaceWorld race;
    race.settings->bridgeHexagonDisappearingTime = 1.0f;
    race.settings->bridgeRebuildTime = 3;
    engine::SceneObject& o = race.world.CreateObject("runner");
    o.transform().SetPosition({50, 0, 50});
    o.AddComponent<EnemyController>();
    engine::Collider& runner = o.AddComponent<engine::CapsuleCollider>();
    auto* tile = race.grid->SpawnHexagon({0, 0, 0}, true)->GetComponent<HexagonBridge>();
    race.Run(0.26f, frameDt);  // the runner comes part-way into a frame
    const double t0 = race.world.time().fixedTime;
    tile->OnTriggerEnter(runner);
    racetest::HeightAndThere samples;
    while (race.world.time().fixedTime - t0 < 5.5) {
        race.world.Step(frameDt);
        samples[racetest::StepsSince(race.world, t0)] = {
            tile->transform().position().y,
            tile->_meshCollider->enabled() && tile->_boxCollider->enabled()};
    }
    return samples;
}

TEST(HexagonBridgeFrameRateTest, CrumblesAndRebuildsStepForStepAlikeAt30And144FramesPerSecond) {
    const auto slow = CrumbleAndRebuildAt(1.0f / 30.0f);
    const auto fast = CrumbleAndRebuildAt(1.0f / 144.0f);
    EXPECT_TRUE(racetest::SameAtEveryStep(slow, fast));
    bool sank = false, cameBack = false;
    for (const auto& [step, s] : slow) {
        sank = sank || !s.second;
        cameBack = cameBack || (sank && s.second);
    }
    EXPECT_TRUE(sank);
    EXPECT_TRUE(cameBack);
}

}  // namespace
