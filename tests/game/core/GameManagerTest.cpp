// The level cycle of the game manager: load, first tap, countdown, race, result, next level.
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "game/characters/EnemyController.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/core/CanvasManager.h"
#include "game/core/LevelManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/world/FinalPlatform.h"
#include "tests/game/core/RaceLoop.h"

using Status = GameManager::Status;

namespace {

const std::vector<std::string> kThree = {"levels/level_01", "levels/level_02", "levels/level_03"};

std::vector<EnemyController*> Opponents(racetest::RaceLoop& r) {
    return r.world.FindObjectsOfType<EnemyController>();
}

// What the runner's finish trigger does: onto the podium, then the flag.
void Finish(racetest::RaceLoop& r, CharacterController& c) {
    r.gm->UpdatePodium(c);
    c.SetFinish(true);
}

TEST(GameManagerTest, TheFirstFramesLoadTheStoredLevelAndWaitForTheTap) {
    racetest::RaceLoop r(kThree);
    EXPECT_EQ(r.gm->status, Status::Undefined);
    EXPECT_FALSE(r.gm->Names.empty());  // read from the shipped "gamertags"
    r.Frames(1);                        // Start, then the clearing in the first Update
    EXPECT_EQ(r.gm->status, Status::StartingLevel);
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::WaitingForTap);
    r.Frames(2);  // the level is instantiated and set up two frames after the request
    ASSERT_TRUE(r.gm->finalPlatform);
    EXPECT_EQ(r.gm->positionsArray.size(), 4u);
    EXPECT_FALSE(r.gm->bridgeHexagons.empty());
    EXPECT_EQ(Opponents(r).size(), 3u);
    EXPECT_EQ(r.player->CurrentHexagons(), 20);
    EXPECT_TRUE(r.cams[0]->activeSelf());
    // Waiting: nothing happens without a tap.
    r.Seconds(2.0f);
    EXPECT_EQ(r.gm->status, Status::WaitingForTap);
    EXPECT_TRUE(r.analytics->events.empty());
}

TEST(GameManagerTest, TapStartsTheCountdownThreeSecondsToTheRace) {
    racetest::RaceLoop r(kThree);
    r.Frames(6);
    r.Tap();
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::CountDown);
    EXPECT_TRUE(r.cams[1]->activeSelf());
    EXPECT_FALSE(r.cams[0]->activeSelf());
    EXPECT_EQ(r.hud->countdownText->text, "3");
    r.Seconds(1.0f);
    EXPECT_EQ(r.hud->countdownText->text, "2");
    r.Tap();  // taps during the countdown do nothing
    r.Seconds(1.0f);
    EXPECT_EQ(r.hud->countdownText->text, "1");
    EXPECT_FALSE(r.player->_controllable);
    r.Seconds(1.05f);
    EXPECT_EQ(r.gm->status, Status::Playing);
    EXPECT_EQ(r.hud->countdownText->text, "");
    EXPECT_TRUE(r.player->_controllable);
    EXPECT_FALSE(InputManager::Instance()->_inhibit);
    for (EnemyController* e : Opponents(r)) EXPECT_NE(e->status, EnemyController::Status::Idle);
    EXPECT_EQ(r.AnalyticsLines(), std::vector<std::string>{"Level_1 start"});
    // Taps during the race change nothing either; the rank label is written each frame.
    r.Tap();
    r.Frames(2);
    EXPECT_EQ(r.gm->status, Status::Playing);
    EXPECT_NE(r.hud->positionText->text.find("</size><size=52.2>名</size>"), std::string::npos);
}

TEST(GameManagerTest, ThirdAfterTwoOpponentsIsAWin) {
    racetest::RaceLoop r(kThree, 4);
    r.ToRace();
    ASSERT_EQ(r.gm->status, Status::Playing);
    auto opponents = Opponents(r);
    Finish(r, *opponents[0]);
    Finish(r, *opponents[1]);
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::Playing);
    Finish(r, *r.player);  // the podium now holds three, but the win test comes first
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::EndLevel);
    EXPECT_EQ(r.StoredProgress(), 5);
    EXPECT_EQ(r.AnalyticsLines(), (std::vector<std::string>{"Level_5 start", "Level_5 complete"}));
    ASSERT_EQ(r.attribution->events.size(), 1u);
    EXPECT_EQ(r.attribution->events[0].name, "af_level_achieved");
    EXPECT_EQ(r.attribution->events[0].values,
              (std::map<std::string, std::string>{{"af_level", "5"}}));
    EXPECT_TRUE(r.cams[2]->activeSelf());
    EXPECT_FALSE(r.cams[1]->activeSelf());
    EXPECT_TRUE(InputManager::Instance()->_inhibit);
    EXPECT_EQ(r.hud->positionText->text, "");
    for (const auto& light : r.gm->finalPlatform->lights) EXPECT_TRUE(light->activeSelf());

    // Dismissing the popup: 0.5 s later the next index (5) is cleared and loaded.
    KUIActions::HideLevelCompleteAction.Raise();
    r.Seconds(0.45f);
    EXPECT_EQ(r.gm->status, Status::EndLevel);
    r.Seconds(0.1f);
    r.Frames(3);
    EXPECT_EQ(r.levels->Current(), 5);
    EXPECT_TRUE(r.gm->podium.empty());
    EXPECT_TRUE(r.cams[0]->activeSelf());
    EXPECT_FALSE(r.cams[2]->activeSelf());
}

TEST(GameManagerTest, ThreeOpponentsFirstLoseInThatFrameAndTheLevelIsReplayed) {
    racetest::RaceLoop r(kThree, 4);
    r.ToRace();
    auto opponents = Opponents(r);
    Finish(r, *opponents[0]);
    Finish(r, *opponents[1]);
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::Playing);
    Finish(r, *opponents[2]);
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::EndLevel);
    EXPECT_EQ(r.StoredProgress(), 4);  // nothing stored
    EXPECT_EQ(r.AnalyticsLines(), (std::vector<std::string>{"Level_5 start", "Level_5 fail"}));
    EXPECT_TRUE(r.attribution->events.empty());
    EXPECT_EQ(r.player->CurrentHexagons(), 0);
    EXPECT_TRUE(InputManager::Instance()->_inhibit);
    EXPECT_FALSE(r.player->_animator->GetBool("bringing"));
    EXPECT_TRUE(r.cams[1]->activeSelf());  // the game camera stays after a loss
    r.Tap();                               // taps at the end of the level do nothing
    r.Frames(2);
    EXPECT_EQ(r.gm->status, Status::EndLevel);

    KUIActions::HideLevelLostAction.Raise();
    r.Seconds(0.55f);
    r.ToRace();
    EXPECT_EQ(r.levels->Current(), 4);
    EXPECT_EQ(r.AnalyticsLines(),
              (std::vector<std::string>{"Level_5 start", "Level_5 fail", "Level_5 start"}));
    EXPECT_EQ(Opponents(r).size(), 3u);  // the old ones went back to the pool, three new ones
}

TEST(GameManagerTest, ProgressBeyondTheTemplatesWrapsTheTemplateNotTheName) {
    racetest::RaceLoop r(kThree, 7);
    r.ToRace();
    EXPECT_EQ(r.levels->Current(), 7);
    // Template 1 is level_02 ("Level 2 ...").
    ASSERT_TRUE(r.levels->levelManagerPrefab->InstantiatedLevel);
    EXPECT_EQ(r.levels->levelManagerPrefab->InstantiatedLevel->name.rfind("Level 2", 0), 0u);
    EXPECT_EQ(r.AnalyticsLines(), std::vector<std::string>{"Level_8 start"});
}

TEST(GameManagerTest, AHideActionDuringTheRaceStillReloads) {
    racetest::RaceLoop r(kThree);
    r.ToRace();
    KUIActions::HideLevelLostAction.Raise();
    r.Seconds(0.55f);
    EXPECT_NE(r.gm->status, Status::Playing);
    r.Frames(4);
    EXPECT_EQ(r.gm->status, Status::WaitingForTap);
}

TEST(GameManagerTest, SortRanksBySquaredDistanceToTheFinishInPlace) {
    racetest::RaceLoop r(kThree);
    r.ToRace();
    const glm::vec3 f = r.gm->finalPlatform->transform().position();
    auto& list = r.gm->positionsArray;
    ASSERT_EQ(list.size(), 4u);
    const float offsets[4] = {30, 5, 20, 10};
    for (size_t i = 0; i < 4; ++i)
        list[i]->transform().SetPosition(f - glm::vec3(0, 0, offsets[i]));
    auto before = list;
    auto& same = r.gm->Sort(list);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list[0], before[1]);
    EXPECT_EQ(list[1], before[3]);
    EXPECT_EQ(list[2], before[2]);
    EXPECT_EQ(list[3], before[0]);
}

TEST(GameManagerTest, MissingNamesFallBackToDefaultsWithAnError) {
    engine::LogCapture log;
    racetest::RaceLoop r(kThree);
    ASSERT_FALSE(r.gm->Names.empty());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "gamertags"));
    engine::World w;
    engine::Resources::SetContentRoot("/nonexistent-hexway-content");
    auto& gm = w.CreateObject("GM").AddComponent<GameManager>();
    EXPECT_FALSE(gm.Names.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "gamertags"));
}

}  // namespace
