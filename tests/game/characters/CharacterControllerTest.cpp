// The runner base: the carried stack, laying tiles over the water, falling in and coming back,
// the crown, and the finish.
#include "game/characters/CharacterController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/EnemyController.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/feedback/VibrationEvents.h"
#include "game/world/FinalPlatform.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"

namespace {

int g_soft = 0;
void CountSoft() {
    ++g_soft;
}

class CharacterControllerTest : public ::testing::Test {
protected:
    CharacterControllerTest() {
        g_soft = 0;
        VibrationEvents::OnSoft.Add(&CountSoft);
        racetest::Water(race.world);
        island = &racetest::Island<Platform>(race.world, {0, 0, 0}, {6, 1, 6});
        race.SetPlaying(true);
    }
    ~CharacterControllerTest() override { VibrationEvents::OnSoft.Remove(&CountSoft); }

    // An opponent left idle, so that the test walks it by hand.
    EnemyController& Runner(const glm::vec3& at, const char* name = "runner") {
        engine::SceneObject& o = race.world.CreateObject(name);
        o.transform().SetPosition(at);
        auto& r = racetest::AddRunnerParts<EnemyController>(race.world, o);
        race.gm->positionsArray.push_back(&r);
        return r;
    }
    void Walk(CharacterController& r, const glm::vec3& step) {
        r.transform().SetPosition(r.transform().position() + step);
        race.world.Step(dt);
    }
    bool Anim(CharacterController& r, const char* name) { return r._animator->GetBool(name); }

    racetest::RaceWorld race;
    Platform* island = nullptr;
    const float dt = 1.0f / 60.0f;
};

TEST_F(CharacterControllerTest, AddHexagonsStacksAlongThePivot) {
    EnemyController& r = Runner({0, 0, 0});
    r.AddHexagons(0);
    r.AddHexagons(-3);
    EXPECT_EQ(r.CurrentHexagons(), 0);
    r.HexPivot->transform().SetRotation(engine::EulerToQuat({90, 0, 0}));  // up is now world -z
    r.AddHexagons(3);
    ASSERT_EQ(r.CurrentHexagons(), 3);
    const glm::vec3 pivot = r.HexPivot->transform().position();
    const glm::vec3 up = r.HexPivot->transform().up();
    for (int k = 0; k < 3; ++k) {
        engine::SceneObject& tile = *r._hexStack[static_cast<size_t>(k)];
        EXPECT_EQ(tile.transform().parent(), &r.HexPivot->transform());
        const glm::vec3 expected = pivot + up * (0.03f * static_cast<float>(k));
        EXPECT_NEAR(glm::distance(tile.transform().position(), expected), 0.0f, 1e-5f) << k;
        EXPECT_EQ(tile.transform().localRotation(), glm::quat(1, 0, 0, 0));
    }
    race.world.Step(dt);
    EXPECT_TRUE(Anim(r, "bringing"));
    r.RemoveTopHexagon();
    EXPECT_EQ(r.CurrentHexagons(), 2);
    r.CleanHexagons();
    EXPECT_EQ(r.CurrentHexagons(), 0);
    EXPECT_EQ(r.HexPivot->transform().childCount(), 0);
    r.RemoveTopHexagon();  // empty: nothing happens
    race.world.Step(dt);
    EXPECT_FALSE(Anim(r, "bringing"));
}

TEST_F(CharacterControllerTest, TwoTilesLayStandLayFall) {
    EnemyController& r = Runner({0, 0, 2.5f});
    race.world.StepFrames(2, dt);  // starts, then stands on the island
    EXPECT_TRUE(r.onPlatform);
    EXPECT_EQ(r._lastPlatform.Get(), island);
    r.AddHexagons(2);
    const size_t laidBefore = race.gm->placedHexagons.size();

    // Out over the water (well inside a cell): the first frame lays one tile.
    Walk(r, {0, 0, 0.9f});
    EXPECT_TRUE(r.onPlane);
    EXPECT_FALSE(r.onSomeGround);
    ASSERT_TRUE(r.hex);
    EXPECT_EQ(r.CurrentHexagons(), 1);
    EXPECT_TRUE(Anim(r, "placing"));
    EXPECT_EQ(race.gm->placedHexagons.size(), laidBefore + 1);
    engine::SceneObject* first = r.hex.Get();

    // Next frame: it stands on that tile and lays nothing.
    race.world.Step(dt);

    EXPECT_TRUE(r.onSomeGround);
    EXPECT_FALSE(r.hex);
    EXPECT_EQ(r.CurrentHexagons(), 1);

    // Walk on until it is off that tile: the last tile is laid, "placing" false.
    int frames = 0;
    while (!r.hex && frames++ < 60) Walk(r, {0, 0, 0.05f});
    ASSERT_TRUE(r.hex);
    EXPECT_NE(r.hex.Get(), first);
    EXPECT_EQ(r.CurrentHexagons(), 0);
    EXPECT_FALSE(Anim(r, "placing"));
    EXPECT_FALSE(r._falling);

    // And off the last one: it falls.
    frames = 0;
    while (!r._falling && frames++ < 60) Walk(r, {0, 0, 0.05f});
    ASSERT_TRUE(r._falling);
    EXPECT_EQ(g_soft, 1);
    EXPECT_FALSE(r._collider->enabled());
    race.world.Step(dt);
    EXPECT_TRUE(Anim(r, "float"));
    EXPECT_EQ(race.gm->placedHexagons.size(), laidBefore + 2);
}

// A runner on an island that stands on another one takes the nearer (the upper, newer one) as
// its last island, and the lower one once it walks off the upper.
TEST_F(CharacterControllerTest, OnAnIslandAboveAnotherTheNearerIsTheLastIsland) {
    Platform& upper = racetest::Island<Platform>(race.world, {2, 0.5f, 2}, {2, 0.5f, 2});
    EnemyController& r = Runner({2, 0.5f, 2});
    race.world.StepFrames(2, dt);
    EXPECT_TRUE(r.onPlatform);
    EXPECT_EQ(r._lastPlatform.Get(), &upper);
    r.transform().SetPosition({-2, 0, -2});
    race.world.StepFrames(2, dt);
    EXPECT_TRUE(r.onPlatform);
    EXPECT_EQ(r._lastPlatform.Get(), island);
}

TEST_F(CharacterControllerTest, FallSplashesOnceAndRespawnsOnTheLastIsland) {
    EnemyController& r = Runner({0, 0, 2.5f});
    race.world.StepFrames(2, dt);          // starts, then stands on the island
    r.transform().SetPosition({0, 0, 5});  // out over the water, no tiles
    const int splashReady = race.pool->ReadyCount(race.pool->IndexByTag("splash"));
    race.world.Step(dt);
    ASSERT_TRUE(r._falling);
    const double fellAt = race.world.time().time;

    int splashFrames = 0;
    bool splashedAboveMinusOne = false;
    while (r._falling) {
        const bool before = r._splashed;
        race.world.Step(dt);
        if (!before && r._splashed) {
            ++splashFrames;
            splashedAboveMinusOne = r.splash->transform().position().y > -1.0f;
        }
        ASSERT_LT(race.world.time().time - fellAt, 2.0) << "never came back";
    }
    EXPECT_EQ(splashFrames, 1);
    EXPECT_FALSE(splashedAboveMinusOne);
    EXPECT_NEAR(race.world.time().time - fellAt, 0.8, 2 * dt);
    const glm::vec3 p = r.transform().position();
    EXPECT_NEAR(p.x, island->transform().position().x, 1e-4f);
    EXPECT_NEAR(p.z, island->transform().position().z, 1e-4f);
    EXPECT_NEAR(p.y, island->transform().position().y + 2.0f, 0.05f);
    EXPECT_TRUE(r._collider->enabled());
    EXPECT_FALSE(r._splashed);
    EXPECT_EQ(r.CurrentHexagons(), 0);
    EXPECT_EQ(race.pool->ReadyCount(race.pool->IndexByTag("splash")), splashReady);
    EXPECT_FLOAT_EQ(r._animator->GetFloat("IdleFloat"), 0.0f);
    // It lands on the island and stands there.
    race.Run(1.5f, dt);
    EXPECT_NEAR(r.transform().position().y, 0.0f, 0.05f);
    EXPECT_FALSE(r._falling);
}

TEST_F(CharacterControllerTest, NothingButBringingOutsideTheRace) {
    EnemyController& r = Runner({0, 0, 5});  // over water, no tiles
    race.SetPlaying(false);
    r.AddHexagons(1);
    race.Run(0.5f, dt);
    EXPECT_FALSE(r._falling);
    EXPECT_EQ(r.CurrentHexagons(), 1);
    EXPECT_TRUE(Anim(r, "bringing"));
    EXPECT_FALSE(r.Crown->activeSelf());
}

TEST_F(CharacterControllerTest, CrownFollowsTheLeader) {
    EnemyController& a = Runner({0, 0, 0}, "a");
    EnemyController& b = Runner({1, 0, 0}, "b");
    race.world.Step(dt);
    EXPECT_TRUE(a.Crown->activeSelf());
    EXPECT_FALSE(b.Crown->activeSelf());
    std::swap(race.gm->positionsArray[0], race.gm->positionsArray[1]);
    race.world.Step(dt);
    EXPECT_FALSE(a.Crown->activeSelf());
    EXPECT_TRUE(b.Crown->activeSelf());
    a.Init();
    EXPECT_FALSE(a.Crown->activeSelf());
}

class FinishTest : public CharacterControllerTest {
protected:
    FinishTest() {
        final = &racetest::FinishIsland(race.world, {0, 0, 20}, {10, 1, 10});
        finishVolume = final->gameObject()
                           .transform()
                           .Find("Finish")
                           ->gameObject()
                           .GetComponent<engine::Collider>();
        engine::SceneObject& inputObject = race.world.CreateObject("Input");
        input = &inputObject.AddComponent<InputManager>();
    }
    FinalPlatform* final = nullptr;
    engine::Collider* finishVolume = nullptr;
    InputManager* input = nullptr;
};

TEST_F(FinishTest, FirstThreeGoToTheirPlacesTheFourthIsIgnored) {
    std::vector<EnemyController*> runners;
    for (int i = 0; i < 4; ++i) {
        // The fourth stands well aside, out of the way of the others' walk to their places.
        runners.push_back(&Runner({i < 3 ? static_cast<float>(i) - 2.0f : 4.5f, 0, 17}));
        runners.back()->AddHexagons(3);
        runners.back()->_controllable = true;
    }
    for (EnemyController* r : runners) r->OnTriggerEnter(*finishVolume);
    ASSERT_EQ(race.gm->podium.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(race.gm->podium[static_cast<size_t>(i)].Get(), runners[static_cast<size_t>(i)]);
        EXPECT_TRUE(runners[static_cast<size_t>(i)]->Finish());
        EXPECT_FALSE(runners[static_cast<size_t>(i)]->_controllable);
        EXPECT_EQ(runners[static_cast<size_t>(i)]->CurrentHexagons(), 0);
    }
    EXPECT_FALSE(runners[3]->Finish());
    EXPECT_TRUE(runners[3]->_controllable);
    EXPECT_EQ(runners[3]->CurrentHexagons(), 3);
    // A finished runner ignores further finish volumes.
    runners[0]->OnTriggerEnter(*finishVolume);
    EXPECT_EQ(race.gm->podium.size(), 3u);

    race.Run(1.5f, dt);
    engine::SceneObject* places[3] = {final->firstPlace.Get(), final->secondPlace.Get(),
                                      final->thirdPlace.Get()};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 p = runners[static_cast<size_t>(i)]->transform().position();
        const glm::vec3 q = places[i]->transform().position();
        EXPECT_NEAR(p.x, q.x, 1e-3f) << i;
        EXPECT_NEAR(p.z, q.z, 1e-3f) << i;
    }
    EXPECT_NEAR(runners[3]->transform().position().z, 17.0f, 1e-3f);
}

// The player's runner is known by its component, not by what its object is called.
TEST_F(FinishTest, OnlyThePlayerBlocksTheJoystick) {
    EnemyController& r = Runner({0, 0, 17}, "Player");
    r.OnTriggerEnter(*finishVolume);
    EXPECT_TRUE(r.Finish());
    EXPECT_FALSE(input->_inhibit) << "an opponent named \"Player\"";
    engine::SceneObject& o = race.world.CreateObject("You");
    o.transform().SetPosition({1, 0, 17});
    auto& p = racetest::AddRunnerParts<PlayerController>(race.world, o);
    p.OnTriggerEnter(*finishVolume);
    EXPECT_TRUE(p.Finish());
    EXPECT_TRUE(input->_inhibit);
}

TEST_F(FinishTest, OtherVolumesAreNotTheFinish) {
    EnemyController& r = Runner({0, 0, 17});
    engine::SceneObject& other = race.world.CreateObject("volume");
    auto& c = other.AddComponent<engine::CapsuleCollider>();
    r.OnTriggerEnter(c);
    EXPECT_FALSE(r.Finish());
    EXPECT_TRUE(race.gm->podium.empty());
}

}  // namespace

namespace {

// The share of a turn made over a time: a tenth per 1/60 s, and whatever the steps, the same
// share of the way over the same time (two steps of 1/120 s leave what one of 1/60 s leaves).
TEST(TurnShareTest, FollowsTheTimeNotTheNumberOfSteps) {
    EXPECT_NEAR(CharacterController::TurnShare(1.0f / 60.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(CharacterController::TurnShare(0.0f), 0.0f, 1e-6f);
    for (float steps : {2.0f, 2.4f, 0.5f}) {
        const float left =
            std::pow(1.0f - CharacterController::TurnShare(1.0f / (60.0f * steps)), steps);
        EXPECT_NEAR(left, 0.9f, 1e-5f) << steps;
    }
    EXPECT_NEAR(CharacterController::TurnShare(1.0f / 30.0f), 0.19f, 1e-5f);
}

}  // namespace
