// Whole level cycles in the shipped main scene: the bot taps to start, races and presses the
// result popups' real buttons. Who finishes first is decided here, by putting the winners into
// the finish volume, so that the cycle does not hang on how well the bot races.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/GameTypes.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/core/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/feedback/SoundSet.h"
#include "game/presentation/AutoplayBot.h"
#include "game/ui_kit/PauseManager.h"
#include "game/world/FinalPlatform.h"
#include "tests/game/support/MainSceneTest.h"

namespace {

using Status = GameManager::Status;

class RaceCycleTest : public racetest::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        if (HasFatalFailure()) return;
        bot = &AddBot(results);
    }

    // The centre of the current level's finish volume.
    glm::vec3 FinishPoint() {
        FinalPlatform* finish = gm().finalPlatform.Get();
        if (!finish) return glm::vec3(0.0f);
        for (auto* c : finish->GetComponentsInChildren<engine::Collider>())
            if (c->CompareTag("Finish")) return c->bounds().center;
        return finish->transform().position();
    }
    // Lets the race run for a moment, then sends the player over the finish line.
    void PlayerWins() {
        ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 20.0f));
        RunUntil([] { return false; }, 2.0f);
        if (gm().status == Status::Playing)
            PlayerController::Instance->transform().SetPosition(FinishPoint());
    }
    int Pref(const char* key) { return engine::Platform::Prefs().GetInt(key, -1); }
    std::vector<std::string> Progressions() const {
        std::vector<std::string> out;
        for (const auto& e : services.analytics->events)
            out.push_back(e.name + " " + engine::ToString(e.status));
        return out;
    }

    game::AutoplayBot* bot = nullptr;
    std::vector<game::RaceResult> results;
};

TEST_F(RaceCycleTest, WinLoseAndWinAgainThroughThePopups) {
    const int coins0 = engine::Platform::Prefs().GetInt("coins", 0);

    // 1. Level 1, won; the bot presses the level-complete popup's button.
    PlayerWins();
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }, 20.0f));
    EXPECT_TRUE(results[0].won);
    EXPECT_EQ(results[0].level, 1);
    EXPECT_EQ(Pref("level_progress"), 1);  // stored before the popup shows
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 30.0f));
    EXPECT_EQ(LevelManager::Instance()->Current(), 1);
    EXPECT_EQ(Pref("KUILevel"), 2);
    const int coins1 = engine::Platform::Prefs().GetInt("coins", 0);
    EXPECT_GT(coins1, coins0);

    // 2. Level 2: the three opponents reach the finish first.
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 10.0f));
    for (EnemyController* e : world->FindObjectsOfType<EnemyController>())
        e->transform().SetPosition(FinishPoint());
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }, 10.0f));
    EXPECT_FALSE(results[1].won);
    EXPECT_EQ(results[1].level, 2);
    EXPECT_EQ(Pref("level_progress"), 1);  // a loss stores nothing
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 30.0f));
    EXPECT_EQ(LevelManager::Instance()->Current(), 1);  // the same level again
    EXPECT_EQ(Pref("KUILevel"), 2);

    // 3. Level 2 again, won this time.
    PlayerWins();
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }, 20.0f));
    EXPECT_TRUE(results[2].won);
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 30.0f));
    EXPECT_EQ(Pref("level_progress"), 2);
    EXPECT_EQ(Pref("KUILevel"), 3);
    EXPECT_GT(engine::Platform::Prefs().GetInt("coins", 0), coins1);

    EXPECT_EQ(Progressions(),
              (std::vector<std::string>{"Level_1 start", "Level_1 complete", "Level_2 start",
                                        "Level_2 fail", "Level_2 start", "Level_2 complete"}));
    ASSERT_EQ(services.attribution->events.size(), 2u);
    EXPECT_EQ(services.attribution->events[0].name, "af_level_achieved");
    EXPECT_EQ(services.attribution->events[0].values.at("af_level"), "1");
    EXPECT_EQ(services.attribution->events[1].values.at("af_level"), "2");
    EXPECT_EQ(services.analytics->initializeCount, 1);
}

}  // namespace

namespace {

// The real camera follows whichever of the three views is live: during the race it keeps the
// player's runner in the frame as the runner moves up the course.
TEST_F(RaceCycleTest, TheRaceViewFollowsThePlayersRunner) {
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 20.0f));
    RunUntil([] { return false; }, 4.0f);  // long enough for the blend from the start view
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 runner = PlayerController::Instance->transform().position();
    const glm::vec3 screen = cam->WorldToScreenPoint(runner);
    EXPECT_GT(screen.z, 0.0f);  // in front of the camera
    EXPECT_GT(screen.x, 0.0f);
    EXPECT_LT(screen.x, static_cast<float>(cam->pixelWidth()));
    EXPECT_GT(screen.y, 0.0f);
    EXPECT_LT(screen.y, static_cast<float>(cam->pixelHeight()));
    // Behind the runner by the race view's authored offset (the shipped scene's GameCam).
    const auto& views = CameraManager::Instance()->Cameras();
    const auto game = static_cast<size_t>(CameraManager::CameraType::Game);
    ASSERT_GT(views.size(), game);
    const auto* view = views[game]->GetComponent<engine::VirtualCamera>();
    ASSERT_NE(view, nullptr);
    EXPECT_LT(view->followOffset.z, -1.0f);
    EXPECT_NEAR(cam->transform().position().z, runner.z + view->followOffset.z, 1.0f);
}

// The screenshot aid: asked to, the bot stops in the race and opens the pause menu through its
// real button.
TEST_F(RaceCycleTest, TheBotOpensThePauseMenuWhenAsked) {
    bot->openPauseAt = 1.0f;
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 20.0f));
    EXPECT_TRUE(RunUntil([] { return KUI::PauseManager::opened; }, 3.0f));
    EXPECT_EQ(gm().status, Status::Playing);
}

// Every tile the player's runner lays knocks once, with a clip of the shipped "tile" sound;
// the opponents lay theirs silently.
TEST_F(RaceCycleTest, EachTileThePlayerLaysPlaysTheTileSound) {
    const auto sounds = engine::Resources::Load<Korvel::Audio::SoundSet>("KUI/Sounds/KUISounds");
    ASSERT_TRUE(sounds);
    std::set<const engine::AudioClip*> knocks;
    for (const auto& e : sounds->soundsElements)
        if (e.tag == "tile")
            for (const auto& c : e.clips) knocks.insert(c.get());
    ASSERT_GE(knocks.size(), 2u) << "a sound heard several times a second has variants";
    auto tileKnocks = [&] {
        int n = 0;
        for (const engine::AudioPlay& p : engine::Audio::NullBackend().plays)
            if (knocks.count(p.clipRef.get())) ++n;
        return n;
    };

    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::Playing; }, 20.0f));
    const int before = tileKnocks();
    const size_t placed0 = gm().placedHexagons.size();
    // The player's runner, with tiles, hops along the open water behind the start island: it
    // lays a tile wherever it lands off the last one (3 units apart, more than a tile across).
    PlayerController& player = *PlayerController::Instance;
    player.AddHexagons(6);
    const glm::vec3 from = player.transform().position() + glm::vec3(-6.0f, 0.0f, -16.0f);
    int laid = 0;
    for (int k = 0; k < 4; ++k) {
        player.transform().SetPosition(from + glm::vec3(3.0f * static_cast<float>(k), 0, 0));
        Frame();
        if (player.hex) ++laid;
    }
    ASSERT_EQ(laid, 4);
    // An opponent with tiles hops along the water beside them and lays its own.
    EnemyController* opponent = nullptr;
    for (const auto& r : gm().positionsArray)
        if (auto* e = dynamic_cast<EnemyController*>(r.Get()); e && !opponent) opponent = e;
    ASSERT_NE(opponent, nullptr);
    opponent->AddHexagons(4);
    int opponentLaid = 0;
    for (int k = 0; k < 3; ++k) {
        opponent->transform().SetPosition(from + glm::vec3(3.0f * static_cast<float>(k), 0, -6.0f));
        Frame();
        if (opponent->hex) ++opponentLaid;
        if (player.hex) ++laid;
    }
    ASSERT_EQ(opponentLaid, 3);
    // Meanwhile the others race (and the bot may lay the player's last two).
    for (int frame = 0; frame < 1800 && gm().status == Status::Playing; ++frame) {
        Frame();
        if (player.hex) ++laid;
    }
    ASSERT_GT(gm().placedHexagons.size() - placed0, static_cast<size_t>(laid))
        << "the opponents lay tiles too";
    EXPECT_EQ(tileKnocks() - before, laid);
}

}  // namespace
