// The facade: what each call reaches depending on which elements the settings build.
#include "game/ui_kit/KUIPrefabManager.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/ui_kit/CoinsManager.h"
#include "game/ui_kit/KUILevelManager.h"
#include "game/ui_kit/KUIScoreManager.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/PauseManager.h"
#include "game/ui_kit/ProgressbarManager.h"
#include "game/ui_kit/TutorialManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUIPrefabManagerTest = KuiWorld;

// FullSettings picks a value for most elements. The level complete colour and coins stay at their
// defaults, yet LevelCompleted and Coins are expected, so those defaults build them.
TEST_F(KUIPrefabManagerTest, BuildsTheSelectedElementsUnderOnePersistentRoot) {
    engine::LogCapture log;
    KUIPrefabManager& kit = Build(FullSettings());
    EXPECT_EQ(KUIPrefabManager::Instance(), &kit);
    // Building the kit must leave the world at 60 frames per second with vertical sync off.
    EXPECT_EQ(world_->targetFrameRate, 60);
    EXPECT_EQ(world_->vSyncCount, 0);
    engine::SceneObject* root = KitRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "KUI");
    EXPECT_EQ(root->scene(), 0) << "the kit survives scene loads";
    EXPECT_EQ(kit.gameObject().scene(), 0);
    // Build order: tutorial, pause, level complete, level lost, coins, bar, level, banner, score.
    std::vector<std::string> names;
    // Only direct children are listed, so the comparison covers both which elements were built and
    // their order.
    for (engine::Transform* c : root->transform().children()) names.push_back(c->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"TutorialTap", "PauseMenu", "LevelCompleted",
                                               "LevelLost", "Coins", "ProgressbarRounded",
                                               "KUILevel", "Gratifications", "KUIScore"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// With a fresh asset, the pause menu and both popups are still built, while the tutorial, bar,
// level label, banner and score stay out. Coins have to be switched off explicitly because their
// default builds them.
TEST_F(KUIPrefabManagerTest, TransparentVariantsAndTheMinimalKit) {
    auto s = std::make_shared<KUISettings>();  // a fresh asset: zeros everywhere
    s->levelCompleteColor = KUI::LevelComplete::COLOR::TRANSPARENT;
    s->LevelLostColor = KUI::LevelLost::COLOR::TRANSPARENT;
    s->levelCompleteCoins = KUI::LevelComplete::COINS::NO;
    Build(s);
    std::vector<std::string> names;
    for (engine::Transform* c : KitRoot()->transform().children())
        names.push_back(c->gameObject().name);
    // TRANSPARENT selects a different template for each popup, which shows in the object's name:
    // LevelCompletedNoPanel instead of LevelCompleted, and LevelLostTransparent instead of
    // LevelLost.
    EXPECT_EQ(names, (std::vector<std::string>{"PauseMenu", "LevelCompletedNoPanel",
                                               "LevelLostTransparent"}));
}

// Asks for 3 stars with the star setting at NO, and follows the number that listeners of the
// action receive.
TEST_F(KUIPrefabManagerTest, StarsOffDeliversZeroStars) {
    auto s = FullSettings();
    s->levelCompleteStars = KUI::LevelComplete::STARS::NO;
    KUIPrefabManager& kit = Build(s);
    struct Spy {
        // Starting at -1 tells a delivered 0 from an action that never arrived.
        int got = -1;
        void On(int n) { got = n; }
    } spy;
    KUIActions::ShowLevelCompleteAction.Add(&spy, &Spy::On);
    kit.ShowLevelCompleted(3);
    // The action outlives this test's local spy, so the spy must be removed before it goes out of
    // scope. Doing it ahead of the ASSERT below means an early return cannot leave it subscribed.
    KUIActions::ShowLevelCompleteAction.Remove(&spy, &Spy::On);
    EXPECT_EQ(spy.got, 0);
    auto* popup = Manager<KUI::LevelCompleteManager>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->starsON) << "SetSettings leaves the authored value with stars off";
    EXPECT_FALSE(Find("Stars")->activeSelf());
}

// Elements that were not built have no manager and no subscriber, so the facade's calls must pass
// without an error or a side effect.
TEST_F(KUIPrefabManagerTest, CallsToElementsLeftOutDoNothing) {
    auto s = FullSettings();
    s->levelCompleteCoins = KUI::LevelComplete::COINS::NO;
    s->tutorialType = KUI::Tutorial::TYPE::NULL_;
    s->ProgressBar_type = KUI::Progressbar::TYPE::NULL_;
    KUIPrefabManager& kit = Build(s);
    EXPECT_EQ(Manager<KUI::CoinsManager>(), nullptr);
    EXPECT_EQ(Manager<KUI::TutorialManager>(), nullptr);
    EXPECT_FALSE(KUIActions::AddCoinsAction.HasSubscribers());
    EXPECT_FALSE(KUIActions::TutorialShowAction.HasSubscribers());
    engine::LogCapture log;
    kit.ShowCoinsLabel();
    kit.AddCoins(50);
    kit.RemoveCoins(10);
    kit.ShowTutorial();
    // AddCoins(50) and RemoveCoins(10) must not write a coin total when there is no coins element.
    // The missing key shows that nothing was stored.
    EXPECT_FALSE(engine::Platform::Prefs().HasKey("coins"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // No bar, but a score label: points still reach it.
    auto* score = Manager<KUI::KUIScoreManager>();
    ASSERT_NE(score, nullptr);
    kit.AddPoints(5);
    EXPECT_EQ(score->points(), 5);
}

// AddPoints(5) through the facade brings both counters to 5. Raising AddScoreAction with 2 then
// leaves the bar at 5 and takes the score to 7.
TEST_F(KUIPrefabManagerTest, PointsReachBothTheBarAndTheScore) {
    KUIPrefabManager& kit = Build(FullSettings());
    kit.ShowProgressBar(25);
    kit.AddPoints(5);
    EXPECT_EQ(Manager<KUI::ProgressbarManager>()->score(), 5);
    EXPECT_EQ(Manager<KUI::KUIScoreManager>()->points(), 5);
    KUIActions::AddScoreAction.Raise(2);  // the score's own action skips the bar
    EXPECT_EQ(Manager<KUI::ProgressbarManager>()->score(), 5);
    EXPECT_EQ(Manager<KUI::KUIScoreManager>()->points(), 7);
}

// The level label and the score share the facade's show and hide calls, so one call must fade both
// texts.
TEST_F(KUIPrefabManagerTest, LevelLabelCallsAlsoShowAndHideTheScore) {
    KUIPrefabManager& kit = Build(FullSettings());
    auto* score = Manager<KUI::KUIScoreManager>();
    kit.ShowLevelLabel();
    kit.AddPoints(4);
    kit.ShowLevelLabel();  // shows the score again from 0
    // The 4 points added after the first show are gone, because showing the label again restarts
    // the score.
    EXPECT_EQ(score->points(), 0);
    // One second is enough for the fade to finish, so alpha can be compared with its end value
    // instead of one partway through.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(score->textLevel->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Manager<KUI::KUILevelManager>()->textLevel->color.a, 1.0f);
    kit.HideLevelLabel();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(score->textLevel->color.a, 0.0f);
    EXPECT_FLOAT_EQ(Manager<KUI::KUILevelManager>()->textLevel->color.a, 0.0f);
}

// With coins off as well, the pause menu is the only element that has something to show in the
// lobby.
TEST_F(KUIPrefabManagerTest, LobbyWithOnlyThePauseMenuShowsThePauseButton) {
    auto s = std::make_shared<KUISettings>();
    s->levelCompleteCoins = KUI::LevelComplete::COINS::NO;
    Build(s, /*autoShowLobby=*/true);
    EXPECT_TRUE(Find("Menu")->activeInHierarchy());
    // The button is visible but the menu itself has not been opened.
    EXPECT_FALSE(KUI::PauseManager::opened);
    EXPECT_EQ(Manager<KUI::PauseManager>()->indexResources(), 3) << "NULL colour takes set 3";
}

// The second Build runs the facade's Awake while the first kit is alive. Instance and root must
// stay the first one's.
TEST_F(KUIPrefabManagerTest, ASecondFacadeRemovesItselfAndKeepsTheFirstKit) {
    KUIPrefabManager& first = Build(FullSettings());
    engine::SceneObject* root = KitRoot();
    KUIPrefabManager& second = Build(FullSettings());
    EXPECT_EQ(KUIPrefabManager::Instance(), &first);
    EXPECT_EQ(second.manager(), nullptr);
    // The Ref is taken while the object still exists and turns false once it is destroyed. A plain
    // reference could not show that.
    const engine::Ref<engine::SceneObject> secondObject(&second.gameObject());
    Step();
    EXPECT_FALSE(secondObject) << "the copy destroyed its own object";
    EXPECT_EQ(KitRoot(), root);
    // A second kit would have subscribed its own popup and pause menu, raising the count from 2 to
    // 4.
    EXPECT_EQ(KUIActions::ShowLevelCompleteAction.Count(), 2) << "one popup and one pause menu";
}

// Null settings must end in a logged error and no kit, and the pause action without subscribers
// shows that no menu was built.
TEST_F(KUIPrefabManagerTest, MissingSettingsOrTemplatesGiveOneClearLine) {
    engine::LogCapture log;
    Build(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no KUISettings"));
    EXPECT_FALSE(KUIActions::ShowPauseAction.HasSubscribers());
}

}  // namespace
}  // namespace kui_test
