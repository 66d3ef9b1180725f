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

namespace {

// --- Levels that cannot be built ------------------------------------------------------------

// A template that does not build is reported once and skipped: never raced, never scored, and
// the stored progress stays where it was. The cycle goes on with the next level.
TEST(GameManagerTest, ALevelThatCannotBeBuiltIsSkippedOnceNeverRaced) {
    engine::LogCapture log;
    racetest::RaceLoop r({"levels/level_01", "levels/no_such_level", "levels/level_02"}, 1);
    r.ToRace();
    EXPECT_EQ(r.gm->status, Status::Playing);
    EXPECT_EQ(r.levels->Current(), 2);
    EXPECT_TRUE(r.gm->LevelReady());
    EXPECT_FALSE(r.player->Finish());
    EXPECT_EQ(r.StoredProgress(), 1);
    EXPECT_EQ(r.AnalyticsLines(), std::vector<std::string>{"Level_3 start"});
    int skipped = 0;
    for (const auto& l : log.Lines())
        skipped += l.text.find("cannot be built") != std::string::npos;
    EXPECT_EQ(skipped, 1);
    EXPECT_FALSE(r.gm->NothingToPlay());
}

// With nothing that can be built the cycle stops after one error line instead of waiting for a
// level for ever; a tap starts nothing.
TEST(GameManagerTest, NothingThatCanBeBuiltStopsTheCycle) {
    const std::vector<std::vector<std::string>> sets = {
        {}, {"levels/no_such_level"}, {"levels/no_such_level", "levels/missing_too"}};
    for (const auto& set : sets) {
        engine::LogCapture log;
        racetest::RaceLoop r(set);
        r.Frames(10);
        EXPECT_TRUE(r.gm->NothingToPlay()) << set.size();
        EXPECT_EQ(r.gm->status, Status::Undefined) << set.size();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nothing to play")) << set.size();
        r.Tap();
        r.Seconds(4.0f);
        EXPECT_TRUE(r.analytics->events.empty()) << set.size();
    }
}

// --- Every runner starts every level in the state of the first one --------------------------

// The pause menu's restart in the middle of a race, with the player's runner falling in and an
// opponent half-way through a shortcut decision: the level starts over and nobody carries
// anything into it. Analytics reports the given-up attempt as failed.
TEST(GameManagerTest, RestartStartsTheLevelOverWithEveryRunnerAfresh) {
    racetest::RaceLoop r(kThree);
    r.ToRace();
    const glm::vec3 spawn = r.player->transform().position();
    r.Seconds(0.5f);
    // Off the start island over open water, without tiles: the runner falls in.
    r.player->CleanHexagons();
    r.player->transform().SetPosition(spawn + glm::vec3(40, 0, 0));
    r.Frames(3);
    ASSERT_TRUE(r.player->_falling);
    for (EnemyController* e : Opponents(r)) {
        e->_middleReached = true;
        e->_falling = true;
        if (e->_collider) e->_collider->SetEnabled(false);
    }
    KUIActions::RestartLevelAction.Raise();
    r.Frames(1);
    EXPECT_EQ(r.gm->status, Status::StartingLevel);
    EXPECT_EQ(r.AnalyticsLines(), (std::vector<std::string>{"Level_1 start", "Level_1 fail"}));
    EXPECT_EQ(r.StoredProgress(), -1);

    // Through the new countdown the player's runner stays on its spawn point, its old fall
    // abandoned; the opponents come back from the pool as new.
    r.ToRace();
    EXPECT_EQ(r.levels->Current(), 0);
    EXPECT_FALSE(r.player->_falling);
    EXPECT_TRUE(r.player->_collider->enabled());
    EXPECT_NEAR(glm::distance(r.player->transform().position(), spawn), 0.0f, 0.3f);
    for (EnemyController* e : Opponents(r)) {
        EXPECT_FALSE(e->_middleReached);
        EXPECT_FALSE(e->_falling);
        EXPECT_TRUE(e->_collider->enabled());
        EXPECT_TRUE(e->reachedBridgePoints.empty());
    }
    EXPECT_EQ(r.AnalyticsLines(),
              (std::vector<std::string>{"Level_1 start", "Level_1 fail", "Level_1 start"}));
    // Once the race is decided the restart does nothing: the popup leads on.
    auto opponents = Opponents(r);
    for (EnemyController* e : opponents) Finish(r, *e);
    r.Frames(1);
    ASSERT_EQ(r.gm->status, Status::EndLevel);
    KUIActions::RestartLevelAction.Raise();
    r.Frames(2);
    EXPECT_EQ(r.gm->status, Status::EndLevel);
}

// A runner standing in the finish volume when the next level's finish appears there (the
// player walked in after the three opponents and lost) has not finished the next level: before
// the race is on a finish volume counts for nobody.
TEST(GameManagerTest, AFinishVolumeCountsOnlyWhileTheRaceIsOn) {
    racetest::RaceLoop r(kThree);
    r.ToRace();
    FinalPlatform* finish = r.gm->finalPlatform.Get();
    ASSERT_NE(finish, nullptr);
    engine::Collider* volume = nullptr;
    for (auto* c : finish->GetComponentsInChildren<engine::Collider>())
        if (c->CompareTag("Finish")) volume = c;
    ASSERT_NE(volume, nullptr);
    for (Status s : {Status::WaitingForTap, Status::CountDown, Status::EndLevel,
                     Status::LevelLoading, Status::StartingLevel}) {
        const Status keep = r.gm->status;
        r.gm->status = s;
        r.player->OnTriggerEnter(*volume);
        r.gm->status = keep;
        EXPECT_FALSE(r.player->Finish()) << static_cast<int>(s);
        EXPECT_TRUE(r.gm->podium.empty()) << static_cast<int>(s);
    }
    r.player->OnTriggerEnter(*volume);
    EXPECT_TRUE(r.player->Finish());
}

}  // namespace
