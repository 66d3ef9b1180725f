// The demo scene as shipped: its panel drives every element through the facade, tapped through
// the event system.
#include "game/ui_kit/demo/KUIDemoManager.h"

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/content/ContentLoader.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/KUILevelManager.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/ProgressbarManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUIDemo::KUIDemoManager;

// LoadDemo() has to come first in a test, as demo_ is null until then. Tests that want their own
// settings call Build() before it.
class KUIDemoManagerTest : public KuiWorld {
protected:
    void LoadDemo() {
        LoadSceneWithoutErrors("kui_demo");
        demo_ = world_->FindObjectOfType<KUIDemoManager>();
        ASSERT_NE(demo_, nullptr);
    }
    // Reads the button object's own switch, so a parent that is switched off does not make this
    // false.
    bool Up(const engine::Ref<engine::Button>& b) const { return b->gameObject().activeSelf(); }
    KUIDemoManager* demo_ = nullptr;
};

TEST_F(KUIDemoManagerTest, SecondaryButtonsWaitForTheirElement) {
    LoadDemo();
    EXPECT_EQ(world_->targetFrameRate, 60);
    for (auto* b : {&demo_->BT_PB_add, &demo_->BT_PB_reset, &demo_->BT_PB_hide, &demo_->BT_Lev_hide,
                    &demo_->BT_Lev_reset, &demo_->BT_Lev_add})
        EXPECT_FALSE(Up(*b));
    StepSeconds(1.5f);  // let the lobby's tutorial become dismissable
    // This tap is spent on dismissing the tutorial, which is why the bar buttons are checked only
    // after the second one.
    Tap(*demo_->BT_PB_show);
    StepSeconds(1.5f);
    Tap(*demo_->BT_PB_show);  // the first tap went to the tutorial's background button
    EXPECT_TRUE(Up(demo_->BT_PB_add));
    EXPECT_TRUE(Up(demo_->BT_PB_reset));
    EXPECT_TRUE(Up(demo_->BT_PB_hide));
    auto* bar = Manager<KUI::ProgressbarManager>();
    ASSERT_NE(bar, nullptr);
    // Five taps have to give 25, and 25 has to fill the bar completely (fillAmount 1.0).
    for (int i = 0; i < 5; ++i) Tap(*demo_->BT_PB_add);
    StepSeconds(0.5f);
    EXPECT_EQ(bar->score(), 25);
    EXPECT_FLOAT_EQ(bar->progressImageFill->fillAmount, 1.0f);
    Tap(*demo_->BT_PB_hide);
    EXPECT_FALSE(Up(demo_->BT_PB_add));
}

TEST_F(KUIDemoManagerTest, LevelUpgradeShowsTheNewNumberAtOnce) {
    LoadDemo();
    StepSeconds(1.5f);
    Tap(*demo_->BT_Lev_show);  // taken by the tutorial
    StepSeconds(1.5f);
    Tap(*demo_->BT_Lev_show);
    ASSERT_TRUE(Up(demo_->BT_Lev_add));
    auto* level = Manager<KUI::KUILevelManager>();
    EXPECT_EQ(level->textLevel->text, "1");
    // There is no wait between this tap and the check: the label has to read "2" by the time Tap()
    // returns.
    Tap(*demo_->BT_Lev_add);
    EXPECT_EQ(level->textLevel->text, "2");
    Tap(*demo_->BT_Lev_reset);
    EXPECT_EQ(level->textLevel->text, "1");
}

TEST_F(KUIDemoManagerTest, WithoutAProgressBarTheBarButtonsStayHidden) {
    auto s = FullSettings();
    s->ProgressBar_type = KUI::Progressbar::TYPE::NULL_;
    // With no tutorial in the way, the single tap below reaches the show button itself, so buttons
    // that stay hidden are due to the missing bar.
    s->tutorialType = KUI::Tutorial::TYPE::NULL_;
    Build(s);  // the first facade wins: the scene's own facade removes itself
    LoadDemo();
    Tap(*demo_->BT_PB_show);
    EXPECT_FALSE(Up(demo_->BT_PB_add));
    EXPECT_FALSE(Up(demo_->BT_PB_hide));
}

TEST_F(KUIDemoManagerTest, TheCompleteButtonShowsOneToThreeStars) {
    auto s = FullSettings();
    s->tutorialType = KUI::Tutorial::TYPE::NULL_;
    Build(s);
    LoadDemo();
    auto* popup = Manager<KUI::LevelCompleteManager>();
    // A fixed seed makes the four rounds repeatable; the checks still accept any count from 1 to
    // 3.
    engine::Random::Seed(3);
    for (int i = 0; i < 4; ++i) {
        Tap(*demo_->BT_LVC);
        StepSeconds(0.6f);
        int shown = 0;
        // Unlike Up(), this also needs the star's parents to be active, so stars under a hidden
        // popup count as 0 and fail the lower bound.
        for (const auto& star : popup->stars) shown += star->activeInHierarchy() ? 1 : 0;
        EXPECT_GE(shown, 1);
        EXPECT_LE(shown, 3);
        // Hiding the popup and waiting gives every round its own show to count.
        popup->Hide();
        StepSeconds(4.0f);
    }
}

}  // namespace
}  // namespace kui_test
