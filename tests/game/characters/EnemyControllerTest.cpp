// The opponent AI: the bridge-to-bridge state machine, the shortcut gamble, the wobble.
#include "game/characters/EnemyController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "engine/Random.h"
#include "engine/World.h"
#include "game/world/Bridge.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"
#include "tests/game/support/StepSamples.h"

namespace {

class EnemyControllerTest : public ::testing::Test {
protected:
    EnemyControllerTest() {
        engine::Random::Seed(7);
        race.settings->EnemySpeed = 4.0f;
        racetest::Water(race.world);
    }
    EnemyController& Opponent(const glm::vec3& at, float aggressiveness, float dumbness,
                              float chaos) {
        engine::SceneObject* o = race.pool->instantiate("enemy");
        EXPECT_NE(o, nullptr);
        o->transform().SetPosition(at);
        auto& e = *o->GetComponent<EnemyController>();
        EnemyStats s;
        s.Aggressiveness = aggressiveness;
        s.Dumbness = dumbness;
        s.Chaos = chaos;
        e.SetStats(s);
        e.Init();
        e._speed = race.settings->EnemySpeed;
        race.gm->positionsArray.push_back(&e);
        // A component's physics steps begin once it has started, in the frame after it went live.
        race.world.Step(dt);
        return e;
    }
    // Puts the opponent at the middle of `bridge` ready to decide, with the probe's results set
    // by hand (the race is not on, so the base update leaves them alone).
    void AtMiddle(EnemyController& e, Bridge& bridge, int tiles) {
        race.SetPlaying(false);
        e.AddHexagons(tiles);
        e.transform().SetPosition(bridge.MidPoint());
        e._controllable = true;
        e._currentBridge = &bridge;
        e.onBridge = true;
        e._target = bridge.bridgePoints[1];
        e.status = EnemyController::Status::RunningToOutBridgePoint;
        e._middleReached = false;
    }

    // Sets the opponent running for a bridge end 40 units up the course.
    void RunTowardFarEnd(EnemyController& e) {
        engine::SceneObject& target = race.world.CreateObject("target");
        target.transform().SetPosition({0, 0, 40});
        e._target = &target;
        e._controllable = true;
        e.status = EnemyController::Status::RunningToInBridgePoint;
    }

    racetest::RaceWorld race;
    const float dt = 1.0f / 60.0f;
};

TEST_F(EnemyControllerTest, EnableDrawsANewWobbleAndForgetsReachedEnds) {
    EnemyController& e = Opponent({0, 0, 0}, 0.5f, 0.5f, 0.5f);
    EXPECT_GE(e.frequency, 0.2f);
    EXPECT_LE(e.frequency, 0.4f);
    EXPECT_GE(e.phase, 0.0f);
    EXPECT_LE(e.phase, 6.2832f);
    EXPECT_GE(e.maxAmplitude, 0.3f);
    EXPECT_LE(e.maxAmplitude, 1.0f);
    EXPECT_EQ(e.status, EnemyController::Status::Idle);
    e.StartAI();
    EXPECT_TRUE(e._controllable);
    EXPECT_EQ(e.status, EnemyController::Status::Starting);
    EXPECT_EQ(e.status0, EnemyController::Status::Idle);
    e.StopAI();
    EXPECT_FALSE(e._controllable);
    EXPECT_EQ(e.status, EnemyController::Status::Starting);
}

TEST_F(EnemyControllerTest, ShortcutArithmetic) {
    // Two bridges whose midpoints are 12 apart; the second lies further along the course.
    Bridge& current = racetest::MakeBridge(race.world, {0, 0, 0}, {0, 0, 10});
    Bridge& ahead = racetest::MakeBridge(race.world, {12, 0, 0.5f}, {12, 0, 10.5f});
    ASSERT_NEAR(glm::distance(current.MidPoint(), ahead.MidPoint()), std::sqrt(144.0f + 0.25f),
                1e-4f);
    struct Case {
        int tiles;
        float dumbness;
        bool takes;
    };
    // Needed: gap x 1.5 = 18.01 tiles (the gap is a little over 12).
    const Case cases[] = {{10, 0.5f, true}, {10, 0.0f, false}, {18, 0.0f, false},
                          {19, 0.0f, true}, {0, 1.0f, true},   {0, 0.9f, false}};
    for (const Case& c : cases) {
        EnemyController& e = Opponent({0, 0, 0}, 1.0f, c.dumbness, 0.0f);
        AtMiddle(e, current, c.tiles);
        race.world.Step(dt);
        EXPECT_TRUE(e._middleReached);
        if (c.takes) {
            EXPECT_EQ(e.status, EnemyController::Status::RunningToMidBridgePoint)
                << c.tiles << " tiles, dumbness " << c.dumbness;
            EXPECT_EQ(e.status0, EnemyController::Status::RunningToOutBridgePoint);
            EXPECT_EQ(e.temp_target, ahead.MidPoint());
        } else {
            EXPECT_EQ(e.status, EnemyController::Status::RunningToOutBridgePoint)
                << c.tiles << " tiles, dumbness " << c.dumbness;
        }
        race.pool->destroy(e.gameObject());
        race.gm->positionsArray.clear();
    }
}

TEST_F(EnemyControllerTest, OnlyBridgesFurtherAlongAreShortcutTargets) {
    Bridge& current = racetest::MakeBridge(race.world, {0, 0, 0}, {0, 0, 10});
    racetest::MakeBridge(race.world, {2, 0, -1}, {2, 0, 9});    // nearer, but behind
    racetest::MakeBridge(race.world, {-2, 0, 0}, {-2, 0, 10});  // nearer, level
    Bridge& far = racetest::MakeBridge(race.world, {0, 0, 30}, {0, 0, 40});
    EnemyController& e = Opponent({0, 0, 0}, 1.0f, 1.0f, 0.0f);
    AtMiddle(e, current, 60);
    race.world.Step(dt);
    ASSERT_EQ(e.status, EnemyController::Status::RunningToMidBridgePoint);
    EXPECT_EQ(e.temp_target, far.MidPoint());
}

TEST_F(EnemyControllerTest, DecidesOncePerCrossingAndOnlyNearTheMiddle) {
    Bridge& current = racetest::MakeBridge(race.world, {0, 0, 0}, {0, 0, 10});
    racetest::MakeBridge(race.world, {5, 0, 10}, {5, 0, 20});
    EnemyController& e = Opponent({0, 0, 0}, 0.0f, 1.0f, 0.0f);  // never gambles
    AtMiddle(e, current, 60);
    e.transform().SetPosition(current.MidPoint() + glm::vec3(0, 0, -2.5f));  // not there yet
    e._speed = 0.0f;
    race.world.Step(dt);
    EXPECT_FALSE(e._middleReached);
    // Near a corner of the box: farther than 2 in a straight line, but within 2 on each axis.
    e.transform().SetPosition(current.MidPoint() + glm::vec3(1.99f, 0, -1.99f));
    race.world.Step(dt);
    EXPECT_TRUE(e._middleReached);
    EXPECT_EQ(e.status, EnemyController::Status::RunningToOutBridgePoint);
}

TEST_F(EnemyControllerTest, NothingAheadStandsStill) {
    // An island whose only bridge leads back: the opponent arrived and has nowhere to go.
    Platform& island = racetest::Island<Platform>(race.world, {0, 0, 10}, {8, 1, 8});
    racetest::MakeBridge(race.world, {0, 0, 0}, {0, 0, 7});
    island.gameObject().SetActive(false);  // relist the bridge ends made after it
    island.gameObject().SetActive(true);
    ASSERT_EQ(island.bridgePoints.size(), 1u);
    EnemyController& e = Opponent({0, 0, 7}, 0.0f, 0.0f, 0.0f);
    race.SetPlaying(true);
    race.world.Step(dt);
    ASSERT_EQ(e._lastPlatform.Get(), &island);
    e._controllable = true;
    e._target = island.bridgePoints[0];
    e.reachedBridgePoints.push_back(e._target);
    e.status = EnemyController::Status::EvaluatingTarget;
    e.status0 = EnemyController::Status::RunningToOutBridgePoint;
    const glm::vec3 at = e.transform().position();
    race.Run(1.0f, dt);
    EXPECT_EQ(e.status, EnemyController::Status::EvaluatingTarget);
    EXPECT_NEAR(glm::distance(e.transform().position(), at), 0.0f, 1e-3f);
    EXPECT_FALSE(e._animator->GetBool("run"));
}

TEST_F(EnemyControllerTest, ChaosZeroRunsStraightChaosWobbles) {
    race.SetPlaying(false);
    for (float chaos : {0.0f, 1.0f}) {
        EnemyController& e = Opponent({0, 0, 0}, 0.0f, 0.0f, chaos);
        e.maxAmplitude = 1.0f;
        RunTowardFarEnd(e);
        float widest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            race.world.Step(dt);
            widest = std::max(widest, std::fabs(e.transform().position().x));
        }
        EXPECT_TRUE(e._animator->GetBool("run"));
        if (chaos == 0.0f) {
            EXPECT_NEAR(widest, 0.0f, 1e-4f);
            // 2 s at 4 units per second, moved in the physics steps: within one step of 1/60 s
            // (a new runner's first physics step comes after its Start).
            EXPECT_NEAR(e.transform().position().z, 8.0f, 4.0f / 60.0f + 0.01f);
        } else {
            EXPECT_GT(widest, 0.05f);
        }
        race.pool->destroy(e.gameObject());
        race.gm->positionsArray.clear();
    }
}

TEST_F(EnemyControllerTest, NotControllableOrFallingKeepsStillAndKeepsRun) {
    race.SetPlaying(false);
    EnemyController& e = Opponent({0, 0, 0}, 0.0f, 0.0f, 0.0f);
    RunTowardFarEnd(e);
    race.world.StepFrames(2, dt);  // a new runner's first physics step comes after its Start
    ASSERT_TRUE(e._animator->GetBool("run"));
    e._controllable = false;
    e.status = EnemyController::Status::EvaluatingTarget;  // would set "run" false if it moved
    const glm::vec3 at = e.transform().position();
    const glm::quat turn = e.transform().rotation();
    race.world.StepFrames(10, dt);
    EXPECT_TRUE(e._animator->GetBool("run"));
    EXPECT_NEAR(e.transform().position().z, at.z, 1e-4f);
    EXPECT_EQ(e.transform().rotation(), turn);
}

// How near a bridge end counts as arrived is drawn once, when the end is chosen: a draw every
// frame would give the runner more chances at a wide radius the higher the frame rate.
TEST_F(EnemyControllerTest, RunningToABridgeEndDrawsNothingPerFrame) {
    race.SetPlaying(false);
    EnemyController& e = Opponent({0, 0, 0}, 0.0f, 0.0f, 0.0f);
    RunTowardFarEnd(e);
    race.world.StepFrames(2, dt);
    const std::mt19937 before = engine::Random::Generator();
    race.world.StepFrames(60, dt);
    EXPECT_GT(e.transform().position().z, 3.5f);  // it ran meanwhile
    EXPECT_TRUE(engine::Random::Generator() == before);
    EXPECT_FALSE(e._targetReached);
}

// A small course: start island, one bridge to a second island, and a shortcut bridge further on.
struct Course {
    StartPlatform* start;
    Bridge* first;
    Platform* second;
    Bridge* shortcut;
    Platform* far;
};

Course BuildCourse(racetest::RaceWorld& race) {
    Course c{};
    c.start = &racetest::Island<StartPlatform>(race.world, {0, 0, 0}, {8, 1, 8});
    // Off the grid's vertex lines (x = k * 0.433): a probe ray through a corner shared by
    // three tiles can miss them all.
    c.first = &racetest::MakeBridge(race.world, {0.2f, 0, 3}, {0.2f, 0, 15});
    c.second = &racetest::Island<Platform>(race.world, {0, 0, 18}, {8, 1, 8});
    c.shortcut = &racetest::MakeBridge(race.world, {8.2f, 0, 10}, {8.2f, 0, 22});
    c.far = &racetest::Island<Platform>(race.world, {8, 0, 25}, {6, 1, 6});
    for (Platform* p : std::initializer_list<Platform*>{c.start, c.second, c.far}) {
        p->gameObject().SetActive(false);
        p->gameObject().SetActive(true);
    }
    race.PaveBridges({-10, -5}, {15, 30});
    return c;
}

class EnemyCourseTest : public EnemyControllerTest {
protected:
    EnemyCourseTest() {
        const Course c = BuildCourse(race);
        start = c.start;
        first = c.first;
        second = c.second;
        shortcut = c.shortcut;
        far = c.far;
    }
    StartPlatform* start;
    Bridge* first;
    Platform* second;
    Bridge* shortcut;
    Platform* far;
};

TEST_F(EnemyCourseTest, CrossesTheBridgeAndPicksTheNextEndAhead) {
    EnemyController& e = Opponent({0, 0, 0}, 0.0f, 0.0f, 0.0f);
    e.AddHexagons(0);
    race.SetPlaying(true);
    e.StartAI();
    race.world.Step(dt);
    EXPECT_EQ(e.status, EnemyController::Status::EvaluatingTarget);
    EXPECT_EQ(e.status0, EnemyController::Status::Starting);
    race.world.Step(dt);
    ASSERT_EQ(e.status, EnemyController::Status::RunningToInBridgePoint);
    EXPECT_EQ(e._target.Get(), first->bridgePoints[0].Get());  // the only end on the start island
    race.Run(8.0f, dt);
    ASSERT_FALSE(e.reachedBridgePoints.empty());
    EXPECT_EQ(e.reachedBridgePoints[0].Get(), first->bridgePoints[0].Get());
    ASSERT_GE(e.reachedBridgePoints.size(), 2u);
    EXPECT_EQ(e.reachedBridgePoints[1].Get(), first->bridgePoints[1].Get());
    EXPECT_EQ(e._lastPlatform.Get(), second);
    // The second island lists only the far end of the first bridge, whose "other end" lies
    // behind: nothing ahead, so it stands at that end.
    EXPECT_EQ(e.status, EnemyController::Status::EvaluatingTarget);
    EXPECT_FALSE(e._falling);
}

TEST_F(EnemyCourseTest, ShortcutWithoutEnoughTilesFallsAndResumesToTheFarEnd) {
    // Dumbness 1 believes 2 tiles + 20 suffice for the 9.4-unit gap; they do not.
    // The bridge tiles it crumbled on the way out are back by the time it returns.
    race.settings->bridgeRebuildTime = 1;
    EnemyController& e = Opponent({0, 0, 0}, 1.0f, 1.0f, 0.0f);
    e.AddHexagons(2);
    race.SetPlaying(true);
    e.StartAI();
    bool tookShortcut = false, fell = false, decidedAgain = false;
    for (int i = 0; i < 60 * 20; ++i) {
        const bool middleBefore = e._middleReached;
        const auto before = e.status;
        race.world.Step(dt);
        if (e.status == EnemyController::Status::RunningToMidBridgePoint) tookShortcut = true;
        if (e._falling) fell = true;
        if (fell && !e._falling && before == EnemyController::Status::RunningToOutBridgePoint &&
            !middleBefore && e._middleReached)
            decidedAgain = true;
        if (fell && e.status == EnemyController::Status::EvaluatingTarget) break;
    }
    EXPECT_TRUE(tookShortcut);
    EXPECT_TRUE(fell);
    EXPECT_FALSE(decidedAgain);
    EXPECT_EQ(e.status0, EnemyController::Status::RunningToOutBridgePoint);
    EXPECT_EQ(e.reachedBridgePoints.back().Get(), first->bridgePoints[1].Get());
    EXPECT_EQ(e.CurrentHexagons(), 0);
}

}  // namespace

namespace {

// Once the race is decided the ground rules stop (no tiles laid, no falls), so an opponent still
// on its way stops where it is and stands idle instead of gliding over the water.
TEST_F(EnemyControllerTest, OnceTheRaceIsDecidedAnUnfinishedOpponentStops) {
    race.SetPlaying(false);
    EnemyController& e = Opponent({0, 0, 0}, 0.0f, 0.0f, 0.0f);
    RunTowardFarEnd(e);
    race.world.StepFrames(10, dt);
    ASSERT_TRUE(e._animator->GetBool("run"));
    race.gm->status = GameManager::Status::EndLevel;
    race.world.Step(dt);
    const glm::vec3 at = e.transform().position();
    race.Run(1.0f, dt);
    EXPECT_NEAR(glm::distance(e.transform().position(), at), 0.0f, 1e-4f);
    EXPECT_FALSE(e._controllable);
    EXPECT_FALSE(e._animator->GetBool("run"));
}

// Between the result and the next race an opponent stopped by the result chooses nothing: it used
// to go on to pick a bridge end on its island once per physics step, so a frame rate with more
// steps in the frame before the level's clearing drew more random numbers, and every race after
// it went differently.
TEST_F(EnemyCourseTest, AfterTheResultAStoppedOpponentChoosesNothing) {
    EnemyController& e = Opponent({0, 0, 0}, 0.0f, 0.0f, 0.0f);
    race.SetPlaying(true);
    e.StartAI();
    race.world.StepFrames(10, dt);
    ASSERT_EQ(e._lastPlatform.Get(), start);
    ASSERT_EQ(e.status, EnemyController::Status::RunningToInBridgePoint);
    race.gm->status = GameManager::Status::EndLevel;
    race.world.Step(dt);
    ASSERT_EQ(e.status, EnemyController::Status::Starting) << "stopped by the result";
    // The popup is gone and the next level is on its way: neither racing nor showing a result.
    race.SetPlaying(false);
    const std::mt19937 draws = engine::Random::Generator();
    const engine::SceneObject* target = e._target.Get();
    race.world.StepFrames(5, 1.0f / 30.0f);
    EXPECT_EQ(e.status, EnemyController::Status::Starting);
    EXPECT_EQ(e._target.Get(), target);
    EXPECT_TRUE(engine::Random::Generator() == draws) << "random numbers drawn";
}

// Where an opponent was after each physics step of its run, counted from the start of its AI.
struct RunSample {
    glm::vec3 at{0.0f};
    int tiles = 0;
    bool falling = false;
    EnemyController::Status status = EnemyController::Status::Idle;
};

// A gambling, wobbling opponent on the small course, shown at frames of `frameDt`: it starts after
// a countdown that ends on whichever frame passes 1 s, crosses the first bridge, takes the
// shortcut with too few tiles, lays them, falls in, reappears on the start island and runs on.
std::map<long, RunSample> RunShortcutCourse(float frameDt) {
    engine::Random::Seed(11);
    racetest::RaceWorld race;
    race.settings->EnemySpeed = 4.0f;
    race.settings->bridgeRebuildTime = 1;
    racetest::Water(race.world);
    BuildCourse(race);
    engine::SceneObject* o = race.pool->instantiate("enemy");
    EXPECT_NE(o, nullptr);
    if (!o) return {};
    auto& e = *o->GetComponent<EnemyController>();
    EnemyStats stats;
    stats.Aggressiveness = 1.0f;
    stats.Dumbness = 1.0f;
    stats.Chaos = 0.5f;
    e.SetStats(stats);
    e.Init();
    e._speed = race.settings->EnemySpeed;
    e.AddHexagons(2);
    race.gm->positionsArray.push_back(&e);
    race.SetPlaying(true);
    constexpr float kCountdown = 1.01f;  // s
    race.Run(kCountdown, frameDt);
    e.StartAI();
    const double start = race.world.time().fixedTime;
    constexpr double kRunFor = 10.0;  // s: out, the shortcut, the fall and on to the far end
    std::map<long, RunSample> samples;
    while (race.world.time().fixedTime - start < kRunFor) {
        race.world.Step(frameDt);
        samples[racetest::StepsSince(race.world, start)] = {
            e.transform().position(), e.CurrentHexagons(), e._falling, e.status};
    }
    return samples;
}

TEST(EnemyFrameRateTest, TheSameRunAt30And144FramesPerSecond) {
    const std::map<long, RunSample> slow = RunShortcutCourse(1.0f / 30.0f);
    const std::map<long, RunSample> fast = RunShortcutCourse(1.0f / 144.0f);
    ASSERT_FALSE(slow.empty());
    bool fell = false, laid = false;
    int compared = 0;
    for (const auto& [step, s] : slow) {
        const auto f = fast.find(step);
        if (f == fast.end()) continue;
        ++compared;
        fell = fell || s.falling;
        laid = laid || s.tiles < 2;
        ASSERT_NEAR(glm::distance(s.at, f->second.at), 0.0f, 1e-3f) << "physics step " << step;
        ASSERT_EQ(s.tiles, f->second.tiles) << "physics step " << step;
        ASSERT_EQ(s.falling, f->second.falling) << "physics step " << step;
        ASSERT_EQ(s.status, f->second.status) << "physics step " << step;
    }
    // Both runs were seen at every other step, and the run went through the rules it is about.
    EXPECT_GE(compared, 290);
    EXPECT_TRUE(laid);
    EXPECT_TRUE(fell);
    EXPECT_NE(slow.rbegin()->second.status, EnemyController::Status::Idle);
}

}  // namespace
