// The filling bar's arithmetic and the dotted bar's cycle, driven through the facade.
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/DotProgressbarManager.h"
#include "game/ui_kit/ProgressbarManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUI::DotProgressbarManager;
using KUI::ProgressbarManager;

class FillingBarTest : public KuiWorld {
protected:
    void SetUp() override {
        KuiWorld::SetUp();
        kit_ = &Build(FullSettings());
        bar_ = Manager<ProgressbarManager>();
        ASSERT_NE(bar_, nullptr);
    }
    float Fill() const { return bar_->progressImageFill->fillAmount; }
    float SpikeX() const { return bar_->particleTransform->transform().localPosition().x; }
    // Waits for the fill tween to finish, with 0.05 s to spare, and returns the fill it ended on.
    float Settle() {
        StepSeconds(bar_->speedPointsAnimation + 0.05f);
        return Fill();
    }
    KUIPrefabManager* kit_ = nullptr;
    ProgressbarManager* bar_ = nullptr;
};

TEST_F(FillingBarTest, TwentyFiveInStepsOfFiveFillsInFiveCallsAndIgnoresASixth) {
    kit_->ShowProgressBar(25);
    EXPECT_TRUE(bar_->container->activeSelf());
    // The spike starts at spikeStart and covers the horizontal distance between the two markers in
    // proportion to the fill.
    const float start = bar_->spikeStart().x;
    const float path = std::fabs(bar_->endPointSpike->transform().localPosition().x -
                                 bar_->startPointSpike->transform().localPosition().x);
    ASSERT_GT(path, 0.0f);
    for (int i = 1; i <= 5; ++i) {
        kit_->AddPoints(5);
        // Each call adds 5/25 = 0.2, so after the third the fill is 0.6 and the spike is at 60% of
        // its path.
        EXPECT_NEAR(Settle(), 0.2f * i, 1e-5f) << i;
        EXPECT_NEAR(SpikeX(), start + path * 0.2f * i, 1e-3f) << i;
    }
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(bar_->score(), 25);
    // A sixth call must not even start a tween, which is checked before any time passes.
    kit_->AddPoints(5);
    EXPECT_FALSE(world_->tweens().IsTweening(*bar_->progressImageFill)) << "a full bar is left";
    EXPECT_FLOAT_EQ(Settle(), 1.0f);
}

TEST_F(FillingBarTest, OvershootFillsExactlyAndTheSpikeStopsAtTheEnd) {
    kit_->ShowProgressBar(25);
    // 30 points against a target of 25: the score stops at 25 and the fill at 1, so the spike
    // cannot run past its end marker.
    kit_->AddPoints(30);
    EXPECT_FLOAT_EQ(Settle(), 1.0f);
    EXPECT_EQ(bar_->score(), 25);
    EXPECT_NEAR(SpikeX(), bar_->endPointSpike->transform().localPosition().x, 1e-3f);
}

TEST_F(FillingBarTest, TheSpikeEmitsOnlyWhileItTravels) {
    kit_->ShowProgressBar(10);
    engine::ParticleSystem& spike = *bar_->particles[0];
    EXPECT_FALSE(spike.isEmitting());
    kit_->AddPoints(3);
    // Two frames are enough to start the tween without finishing it.
    Step(2);
    EXPECT_TRUE(spike.isEmitting());
    Settle();
    EXPECT_FALSE(spike.isEmitting());
}

TEST_F(FillingBarTest, ResetEmptiesWithAnAnimationUnlessAlreadyEmpty) {
    kit_->ShowProgressBar(25);
    // The bar is still empty, so this reset must start no tween.
    kit_->ResetProgressBar();
    EXPECT_FALSE(world_->tweens().IsTweening(*bar_->progressImageFill));
    kit_->AddPoints(10);
    Settle();
    // The fill stands at 10/25 = 0.4 here. Score and spike go back at once, while the fill takes
    // the length of a tween to reach 0.
    kit_->ResetProgressBar();
    EXPECT_TRUE(world_->tweens().IsTweening(*bar_->progressImageFill));
    EXPECT_EQ(bar_->score(), 0);
    EXPECT_FLOAT_EQ(SpikeX(), bar_->spikeStart().x);
    EXPECT_FLOAT_EQ(Settle(), 0.0f);
}

TEST_F(FillingBarTest, ANewTargetKeepsTheOldFillUntilPointsArrive) {
    kit_->ShowProgressBar(10);
    kit_->AddPoints(5);
    Settle();
    // Showing again drops the old score but leaves the fill at 5/10 = 0.5. The next 2 points give
    // 2/20 = 0.1; had the old 5 still counted, it would be 7/20 = 0.35.
    kit_->ShowProgressBar(20);  // never reset
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    kit_->AddPoints(2);
    Step(2);
    EXPECT_LT(Fill(), 0.5f) << "tweens down from the old fill";
    EXPECT_NEAR(Settle(), 0.1f, 1e-5f);
}

TEST_F(FillingBarTest, HideClosesAndEmptiesTheBar) {
    kit_->ShowProgressBar(10);
    kit_->AddPoints(5);
    Settle();
    kit_->HideProgressBar();
    EXPECT_EQ(bar_->container->GetComponent<engine::Animator>()->triggerHistory().back(), "out");
    EXPECT_EQ(bar_->score(), 0);
    EXPECT_FLOAT_EQ(Settle(), 0.0f);
}

TEST_F(FillingBarTest, ATargetOfZeroLeavesTheBarEmpty) {
    // A fill of 5/0 has no usable value, so with no target the points are ignored and both fill
    // and score stay at 0.
    kit_->ShowProgressBar(0);
    kit_->AddPoints(5);
    EXPECT_FLOAT_EQ(Settle(), 0.0f);
    EXPECT_EQ(bar_->score(), 0);
}

class DottedBarTest : public KuiWorld {
protected:
    void SetUp() override {
        KuiWorld::SetUp();
        // The type has to be in the settings before Build, which then provides the dotted manager
        // for the lookup below.
        auto s = FullSettings();
        s->ProgressBar_type = KUI::Progressbar::TYPE::DOTTED;
        kit_ = &Build(s);
        bar_ = Manager<DotProgressbarManager>();
        ASSERT_NE(bar_, nullptr);
        // Lit and the tests index five dots, so any other number must stop the test here.
        ASSERT_EQ(bar_->dots.size(), 5u);
    }
    float Scale(int i) const {
        return bar_->dots[static_cast<size_t>(i)]->transform().localScale().x;
    }
    // Gives 1 for a full-size dot, 0 for a vanished one and -1 for one still changing size. A row
    // caught in mid-animation therefore matches neither a lit nor a cleared pattern.
    std::vector<int> Lit() const {
        std::vector<int> v;
        for (int i = 0; i < 5; ++i) v.push_back(Scale(i) > 0.99f ? 1 : (Scale(i) < 0.01f ? 0 : -1));
        return v;
    }
    KUIPrefabManager* kit_ = nullptr;
    DotProgressbarManager* bar_ = nullptr;
};

TEST_F(DottedBarTest, OneDotPerPointWhateverTheAmount) {
    kit_->ShowProgressBar(25);
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(Scale(0), 0.0f) << "the start dot pops in after 0.5 s";
    StepSeconds(0.5f);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0, 0, 0}));
    // The amounts 5 and 1 each light one dot. With the start dot that makes three lit, and dot()
    // gives the index of the last one, 2.
    kit_->AddPoints(5);
    kit_->AddPoints(1);
    StepSeconds(0.5f);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(bar_->dot(), 2);
}

TEST_F(DottedBarTest, TheFifthPointClearsTheRowAndBringsTheStartDotBack) {
    kit_->ShowProgressBar(25);
    StepSeconds(1.0f);
    // The start dot is already lit, so four points fill the row.
    for (int i = 0; i < 4; ++i) kit_->AddPoints(5);
    StepSeconds(0.5f);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 1, 1, 1}));
    kit_->AddPoints(5);  // the fifth point: the row clears from the right
    // The index returns to 0 within the call, while the dots are still to be animated away.
    EXPECT_EQ(bar_->dot(), 0);
    StepSeconds(0.32f);
    EXPECT_LT(Scale(4), 0.01f) << "the last dot goes first";
    EXPECT_GT(Scale(0), 0.5f) << "dot 0 waits 0.4 s";
    StepSeconds(0.45f);  // 0.77 s: every dot is down, dot 0 not yet back
    EXPECT_EQ(Lit(), (std::vector<int>{0, 0, 0, 0, 0}));
    // Reaches 0.82 s, then allows one full tween for dot 0 to grow back and another 0.05 s as
    // margin.
    StepSeconds(0.05f + bar_->speedPointsAnimation + 0.05f);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0, 0, 0}));
    kit_->AddPoints(1);  // counting starts over
    StepSeconds(0.5f);
    EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(DottedBarTest, HideClosesAndShrinksEveryDot) {
    kit_->ShowProgressBar(25);
    StepSeconds(1.0f);
    kit_->AddPoints(1);
    StepSeconds(0.5f);
    kit_->HideProgressBar();
    EXPECT_EQ(bar_->container->GetComponent<engine::Animator>()->triggerHistory().back(), "out");
    // Long enough for every dot to finish shrinking, the unlit ones staying at 0.
    StepSeconds(1.5f);
    EXPECT_EQ(Lit(), (std::vector<int>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace kui_test
