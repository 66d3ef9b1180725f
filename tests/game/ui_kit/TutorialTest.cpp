// The tutorial overlay: shown on request, hidden by the first pointer activity but never before
// its minimum showing time in real time.
#include "game/ui_kit/TutorialManager.h"

#include <gtest/gtest.h>

#include "game/ui_kit/PrintMachineHandler.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUI::TutorialManager;

class TutorialTest : public KuiWorld {
protected:
    void SetUp() override {
        KuiWorld::SetUp();
        kit_ = &Build(FullSettings());
        tutorial_ = Manager<TutorialManager>();
        ASSERT_NE(tutorial_, nullptr);
        tutorial_->timeNotInteractable = 2.0f;
        container_ = Find("Container");
        ASSERT_NE(container_, nullptr);
        // The game's time scale does not matter: the overlay counts real time.
        world_->time().timeScale = 0.0f;
    }
    // Real time, frame by frame (game time stands still).
    void StepSeconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }
    bool Visible() const { return container_->activeSelf(); }
    void Tap() {
        engine::Input::Script().Tap({540, 300});
        Step();
    }
    KUIPrefabManager* kit_ = nullptr;
    TutorialManager* tutorial_ = nullptr;
    engine::SceneObject* container_ = nullptr;
};

TEST_F(TutorialTest, AnEarlyTapHidesOnceTheMinimumTimeIsUp) {
    kit_->ShowTutorial();
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(Find("BackgroundButton")->activeSelf());
    StepSeconds(0.5f);
    Tap();  // 0.5 s after the show
    EXPECT_TRUE(tutorial_->triggered());
    EXPECT_TRUE(Visible());
    StepSeconds(0.5f);
    Tap();              // a second tap changes nothing
    StepSeconds(0.9f);  // about 1.95 s after the show
    EXPECT_TRUE(Visible());
    StepSeconds(0.1f);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(Find("BackgroundButton")->activeSelf());
}

TEST_F(TutorialTest, ALateTapHidesInTheSameFrame) {
    kit_->ShowTutorial();
    StepSeconds(3.0f);
    EXPECT_TRUE(Visible());
    Tap();
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(tutorial_->showing());
}

TEST_F(TutorialTest, PointerActivityBeforeTheFirstShowIsTakenAsTheInteraction) {
    Tap();  // the run started less than 2 s ago: the hide is scheduled
    EXPECT_TRUE(tutorial_->triggered());
    StepSeconds(2.5f);
    kit_->ShowTutorial();  // a show re-arms the overlay
    EXPECT_TRUE(Visible());
    EXPECT_FALSE(tutorial_->triggered());
    StepSeconds(2.5f);
    EXPECT_TRUE(Visible()) << "no activity since the show";
    Tap();
    EXPECT_FALSE(Visible());
}

TEST_F(TutorialTest, HoldingThroughAShowHidesWhenTheTimeIsUp) {
    StepSeconds(2.5f);
    engine::Input::Script().Press({540, 300});
    Step();  // taken before the show: hides at once (2.5 s since the start of the run)
    kit_->ShowTutorial();
    Step();  // still held: taken in the first frame after the show
    EXPECT_TRUE(tutorial_->triggered());
    EXPECT_TRUE(Visible());
    StepSeconds(2.1f);
    EXPECT_FALSE(Visible());
    engine::Input::Script().Release();
    Step();
}

TEST_F(TutorialTest, LogLinesGoThroughTheKitsLogger) {
    PrintMachineHandler::printON = true;
    engine::LogCapture log;
    kit_->ShowTutorial();
    StepSeconds(0.5f);
    Tap();
    StepSeconds(2.0f);
    PrintMachineHandler::printON = false;
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "KUI:ACTION:TUTORIAL:show", "<color=red>KUI:TUTORIAL:hide cannot call</color>",
                  "KUI:TUTORIAL:user interacted", "KUI:ACTION:TUTORIAL:hide"}));
}

TEST_F(TutorialTest, DisablingStopsAScheduledHide) {
    kit_->ShowTutorial();
    Tap();
    tutorial_->gameObject().SetActive(false);
    tutorial_->gameObject().SetActive(true);
    StepSeconds(3.0f);
    EXPECT_TRUE(Visible()) << "the pending hide died with the disable";
}

}  // namespace
}  // namespace kui_test
