// The autoplay bot's choices: the shorter way on a fork unless its bridge is crumbling, backing
// off when it gets nowhere, the level's time limit, and waiting for a bridge's rebuild.
#include "game/presentation/AutoplayBot.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/characters/PlayerController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/world/HexagonBridge.h"
#include "tests/game/core/RaceLoop.h"
#include "tests/game/support/MainSceneTest.h"
#include "tests/game/support/StepSamples.h"

namespace {

// Level 3 forks at the start: one bridge to an island on the left (x -12), one to the right.
struct Fork {
    racetest::RaceLoop r{{"levels/level_01", "levels/level_02", "levels/level_03"}, 2};
    game::AutoplayBot* bot = nullptr;
    Fork() {
        bot = &r.world.CreateObject("Bot").AddComponent<game::AutoplayBot>();
        r.ToRace();
    }
    // The x of the first bridge end the bot heads for.
    float FirstTurn() {
        r.Frames(2);
        for (const glm::vec3& p : bot->Route())
            if (std::abs(p.x) > 2.0f) return p.x;
        return 0.0f;
    }
};

TEST(AutoplayBotTest, SteersThePlayerThroughTheJoystick) {
    Fork f;
    ASSERT_EQ(f.r.gm->status, GameManager::Status::Playing);
    const glm::vec3 before = f.r.player->transform().position();
    f.r.Seconds(1.0f);
    EXPECT_GT(glm::length(f.r.player->transform().position() - before), 2.0f);
    EXPECT_FALSE(f.bot->Route().empty());
}

TEST(AutoplayBotTest, AvoidsABridgeWhoseTilesAreComingDown) {
    float intact = 0.0f;
    {
        Fork f;
        intact = f.FirstTurn();
        ASSERT_NE(intact, 0.0f);
    }
    Fork f;
    // Every tile on the side the bot would take starts to crumble.
    for (const auto& t : f.r.gm->bridgeHexagons) {
        auto* hb = t->GetComponent<HexagonBridge>();
        if (hb && (t->transform().position().x < 0) == (intact < 0))
            hb->status = HexagonBridge::Status::WaitingForStartingDisappear;
    }
    f.bot->replanEvery = 0.0f;  // plan again at once
    const float chosen = f.FirstTurn();
    EXPECT_NE(chosen, 0.0f);
    EXPECT_NE(chosen < 0, intact < 0) << intact << " then " << chosen;
}

}  // namespace

namespace {

// A runner held in place, as by a wall or a runner it keeps pushing against.
struct Held {
    racetest::RaceLoop r{{"levels/level_01"}, 0};
    game::AutoplayBot* bot = nullptr;
    std::vector<game::RaceResult> results;
    Held() {
        bot = &r.world.CreateObject("Bot").AddComponent<game::AutoplayBot>();
        bot->onResult = [this](const game::RaceResult& res) { results.push_back(res); };
        r.ToRace();
    }
    void HoldFor(float seconds) {
        const glm::vec3 at = r.player->transform().position();
        for (float t = 0; t < seconds; t += racetest::RaceLoop::kDt) {
            r.player->transform().SetPosition(at);
            r.Frames(1);
        }
    }
};

TEST(AutoplayBotTest, NoticesARunnerThatGetsNowhereAndBacksOffAnotherWay) {
    Held h;
    h.HoldFor(h.bot->unsticking.stuckAfter * 0.5f);
    EXPECT_FALSE(h.bot->BackingOff()) << "a moment's stop is not being stuck";
    h.HoldFor(h.bot->unsticking.stuckAfter * 0.5f + 0.1f);
    ASSERT_TRUE(h.bot->BackingOff());
    ASSERT_FALSE(h.bot->Route().empty());
    // The joystick now points away from the way the bot was going.
    const glm::vec3 pos = h.r.player->transform().position();
    const glm::vec2 ahead =
        glm::vec2(h.bot->Route().front().x - pos.x, h.bot->Route().front().z - pos.z);
    h.r.Frames(1);
    const glm::vec2 stick =
        engine::Input::mousePosition() -
        glm::vec2(engine::Input::screenWidth() * 0.5f, engine::Input::screenHeight() * 0.3f);
    EXPECT_LT(glm::dot(glm::normalize(ahead), glm::normalize(stick)), 0.0f);
    // Let go, the back-off ends and the bot plans again from where it is.
    h.r.Seconds(h.bot->unsticking.backOffFor + 0.1f);
    EXPECT_FALSE(h.bot->BackingOff());
    EXPECT_TRUE(h.results.empty());
}

TEST(AutoplayBotTest, ALevelBeyondItsTimeLimitEndsAsTimedOut) {
    Held h;
    h.bot->levelTimeLimit = 5.0;
    h.HoldFor(6.0f);
    ASSERT_EQ(h.results.size(), 1u);
    EXPECT_TRUE(h.results[0].timedOut);
    EXPECT_EQ(h.results[0].Line(), "level 1 (template 0): timed out");
    EXPECT_TRUE(h.bot->TimedOut());
    h.HoldFor(1.0f);
    EXPECT_EQ(h.results.size(), 1u) << "reported once; the bot stops";
}

}  // namespace

namespace {

// The shipped main scene on level 8 (template 7), whose fifth bridge is the only way on from the
// island before it. A runner that arrives there with no tiles while the bridge's first tiles are
// down (its own last crossing, or an opponent's) used to walk into the gap, fall, reappear on the
// island and walk into the same gap again until the level's time ran out (seed 51, level 68).
class BridgeGapTest : public racetest::MainSceneTest {
protected:
    void BeforeLoad() override { engine::Platform::Prefs().SetInt("level_progress", 7); }
    void SetUp() override {
        MainSceneTest::SetUp();
        if (!HasFatalFailure()) bot = &AddBot(results);
    }

    static constexpr glm::vec3 kIsland5{24.0f, 0.0f, 68.0f};  // the island before bridge 5
    static constexpr glm::vec2 kGap{19.3f, 68.6f};  // the first bridge tiles past its edge
    // The island past bridge 5 (x-z, world units).
    static constexpr glm::vec2 kIsland6Min{-0.5f, 79.5f}, kIsland6Max{8.5f, 88.5f};

    game::AutoplayBot* bot = nullptr;
    std::vector<game::RaceResult> results;
};

TEST_F(BridgeGapTest, WithNoTilesInHandTheBotWaitsForTheRebuildInsteadOfFalling) {
    ASSERT_TRUE(RunUntil([&] { return gm().status == GameManager::Status::Playing; }, 20.0f));
    ASSERT_EQ(LevelManager::Instance()->Current(), 7);

    // The player on the island before bridge 5, empty-handed; its last crossing brought the
    // bridge's first tiles down.
    PlayerController& player = *PlayerController::Instance;
    bot->drive = false;
    engine::Input::Script().Release();
    player.CleanHexagons();
    player.transform().SetPosition(kIsland5 + glm::vec3(0, 0.2f, 0));
    int knocked = 0;
    for (const auto& t : gm().bridgeHexagons) {
        const glm::vec3 at = t->transform().position();
        auto* hb = t->GetComponent<HexagonBridge>();
        if (hb && glm::length(glm::vec2(at.x, at.z) - kGap) < 1.6f) {
            hb->OnTriggerEnter(*player._collider);
            ++knocked;
        }
    }
    ASSERT_GE(knocked, 3);
    RunUntil([] { return false; }, 2.0f);  // the knocked tiles sink
    ASSERT_TRUE(player.onPlatform);
    ASSERT_EQ(player.CurrentHexagons(), 0);

    bot->drive = true;
    bool fell = false, waited = false;
    const bool across = RunUntil(
        [&] {
            fell |= player._falling;
            waited |= bot->WaitingForBridge();
            const glm::vec3 p = player.transform().position();
            return p.x > kIsland6Min.x && p.z > kIsland6Min.y && p.x < kIsland6Max.x &&
                   p.z < kIsland6Max.y;
        },
        20.0f);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(fell) << "walked into the bridge's gap";
    EXPECT_TRUE(across) << "still at x " << player.transform().position().x << ", z "
                        << player.transform().position().z;
    EXPECT_TRUE(results.empty());
}

}  // namespace

namespace {

// How far the player's runner has come (world units) when the physics clock reads `steps` steps
// past the end of the countdown, in the shipped main scene played by the bot at frames of `dt`.
float DistanceAfterStartSteps(float dt, long steps) {
    racetest::FreshGameServices();
    engine::Random::Seed(1);
    float covered = -1.0f;
    {
        engine::World world;
        engine::InstallSceneBuilder(world);
        EXPECT_TRUE(engine::LoadScene(world, "main"));
        engine::SceneObject& aids = world.CreateObject("Autoplay");
        world.DontDestroyOnLoad(aids);
        aids.AddComponent<game::AutoplayBot>();
        constexpr float kLimit = 20.0f;  // s of game time to reach the race
        while (GameManager::Instance() == nullptr ||
               GameManager::Instance()->status != GameManager::Status::Playing) {
            if (world.time().time > kLimit) break;
            world.Step(dt);
        }
        PlayerController* player = PlayerController::Instance.Get();
        EXPECT_NE(player, nullptr);
        EXPECT_EQ(GameManager::Instance()->status, GameManager::Status::Playing);
        if (player) {
            // The countdown ended in this frame's routines, after its physics steps.
            const double end = world.time().fixedTime;
            const glm::vec3 from = player->transform().position();
            while (racetest::StepsSince(world, end) < steps) world.Step(dt);
            EXPECT_EQ(racetest::StepsSince(world, end), steps);
            covered = glm::distance(player->transform().position(), from);
        }
    }
    engine::Resources::Clear();
    engine::Input::Reset();
    engine::Platform::Reset();
    return covered;
}

// A push of the stick reaches the runner in the frame after the bot makes it, so a bot that
// pushed in its first racing frame started a frame later at 30 fps than at 60, and half a frame
// sooner at 120: races it only just won or lost at one frame rate went the other way at another.
// It now waits the same game time at every frame rate.
TEST(AutoplayBotStartTest, TheRunnerSetsOffInTheSamePhysicsStepAtEveryFrameRate) {
    constexpr long kSteps = 30;  // physics steps of 1/60 s after the countdown
    const float at60 = DistanceAfterStartSteps(1.0f / 60.0f, kSteps);
    ASSERT_GT(at60, 1.0f) << "the bot set off";
    // A step of the runner's at full speed is about 0.08 units; a start a step apart shows.
    constexpr float kSameStart = 0.02f;  // world units
    for (const float dt : {1.0f / 30.0f, 1.0f / 120.0f, 1.0f / 144.0f})
        EXPECT_NEAR(DistanceAfterStartSteps(dt, kSteps), at60, kSameStart) << "frame time " << dt;
}

}  // namespace
