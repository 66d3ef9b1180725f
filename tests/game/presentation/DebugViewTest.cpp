// The debug view as shipped in the kit's demo scene: frame-rate counter, result panel and the
// hide-UI button, tapped through the event system.
#include "game/presentation/DebugView.h"

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/Analytics.h"
#include "game/presentation/ToggleHideUI.h"
#include "game/presentation/UIDebugCanvas.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/LevelLostManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

class DebugViewTest : public KuiWorld {
protected:
    void LoadDemo() {
        LoadSceneWithoutErrors("kui_demo");
        view_ = world_->FindObjectOfType<DebugView>();
        ASSERT_NE(view_, nullptr);
        StepSeconds(1.5f);  // the lobby's tutorial becomes dismissable
    }
    engine::Button& PanelButton(const std::string& name) {
        engine::SceneObject* o = FindBelow(view_->gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return *o->GetComponent<engine::Button>();
    }
    static bool Shown(const KUI::KUIPopup* p) { return p && p->container->activeSelf(); }
    DebugView* view_ = nullptr;
};

TEST_F(DebugViewTest, TheCounterShowsTheFrameRate) {
    LoadDemo();
    auto* fps = view_->gameObject().GetComponentInChildren<Analytics>();
    ASSERT_NE(fps, nullptr);
    EXPECT_NEAR(fps->current_fps, 60.0f, 0.5f);
    EXPECT_FALSE(fps->text->text.empty());
}

TEST_F(DebugViewTest, WinAndLoseButtonsBringUpThePopups) {
    LoadDemo();
    Tap(PanelButton("Win"));  // the first tap may go to the tutorial's background
    if (!Shown(Manager<KUI::LevelCompleteManager>())) Tap(PanelButton("Win"));
    EXPECT_TRUE(Shown(Manager<KUI::LevelCompleteManager>()));
    KUIPrefabManager::Instance()->HideLevelCompleted();
    StepSeconds(1.0f);
    Tap(PanelButton("Lose"));
    EXPECT_TRUE(Shown(Manager<KUI::LevelLostManager>()));
}

// The overlay sits in the same top-left corner as the pause button: it must start below it, or
// its counter and panel cover the button.
TEST_F(DebugViewTest, TheOverlayLeavesThePauseButtonUncovered) {
    LoadDemo();
    engine::SceneObject* pause = Find("ButtonPause");
    ASSERT_NE(pause, nullptr);
    const engine::UiRect button = pause->GetComponent<engine::RectTransform>()->screenRect();
    ASSERT_GT(button.width, 0.0f);
    for (const char* part : {"FPS", "Panel"}) {
        engine::SceneObject* o = FindBelow(view_->gameObject(), part);
        ASSERT_NE(o, nullptr) << part;
        const engine::UiRect r = o->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_LT(r.y + r.height, button.y) << part << " reaches up over the pause button";
    }
}

TEST_F(DebugViewTest, SkipWithoutARaceWarnsThatNoCallIsSet) {
    LoadDemo();
    engine::LogCapture log;
    view_->gameObject().GetComponentInChildren<UIDebugCanvas>()->Debug_TriggerSkipLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no call set to Skip Level"));
}

TEST_F(DebugViewTest, HideUIHidesTheDemoAndTheDebugPanelsAndBringsThemBack) {
    LoadDemo();
    engine::SceneObject* demo = world_->Find("DemoPanel");
    engine::SceneObject* hide = world_->Find("ButtonHideUI");
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(hide, nullptr);
    auto& button = *hide->GetComponent<engine::Button>();
    Tap(button);
    if (demo->activeSelf()) Tap(button);  // the first tap may go to the tutorial's background
    EXPECT_FALSE(demo->activeSelf());
    EXPECT_FALSE(view_->gameObject().activeSelf());
    EXPECT_EQ(hide->GetComponent<engine::Image>()->color.a, 0.0f);
    Tap(button);
    EXPECT_TRUE(demo->activeSelf());
    EXPECT_TRUE(view_->gameObject().activeSelf());
    EXPECT_EQ(hide->GetComponent<engine::Image>()->color, engine::Color::White());
}

}  // namespace
}  // namespace kui_test
