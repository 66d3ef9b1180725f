// The level-complete and level-lost popups: stars and titles, the timing of the continue button,
// the coin reward, the colour tables, the dimming fade and the continue button's tap.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/presentation/FlockBoid.h"
#include "game/presentation/FlockManager.h"
#include "game/ui_kit/CoinsManager.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/LevelLostManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUI::LevelCompleteManager;
using KUI::LevelLostManager;

TEST(LevelCompleteStarsTest, StarsAndTitleForEachRequest) {
    // Title is an index, not a text. Requests 1 to 3 keep their count and take the index one below
    // it, so 3 gives title 2. Zero and the tested values above 3 fall back to one star with title
    // 0.
    struct Case {
        bool starsOn;
        int requested;
        int stars, title;
    };
    const Case cases[] = {
        {true, 0, 1, 0},  {true, 1, 1, 0},  {true, 2, 2, 1},   {true, 3, 3, 2},
        {true, 4, 1, 0},  {true, 5, 1, 0},  {true, -2, -2, 7},  // negative: random title
        {false, 3, 0, 7}, {false, 0, 0, 7},
    };
    for (const Case& c : cases) {
        // The third argument comes back as the title when stars are off or the request is
        // negative. 7 lies outside the indices 0 to 2, so a 7 in the result can only have come
        // from this argument. A negative star count is passed through as it is, as -2 shows.
        const auto got = LevelCompleteManager::ChooseStars(c.starsOn, c.requested, 7);
        EXPECT_EQ(got.stars, c.stars) << c.starsOn << " " << c.requested;
        EXPECT_EQ(got.title, c.title) << c.starsOn << " " << c.requested;
    }
}

class PopupsTest : public KuiWorld {
protected:
    // The managers can be looked up only after Build has created them. A failed ASSERT here makes
    // gtest skip the test body, so tests use popup_ and lost_ without checking them again.
    void SetUp() override {
        KuiWorld::SetUp();
        kit_ = &Build(FullSettings());
        popup_ = Manager<LevelCompleteManager>();
        lost_ = Manager<LevelLostManager>();
        ASSERT_NE(popup_, nullptr);
        ASSERT_NE(lost_, nullptr);
        Step();  // Start: the continue buttons get their handlers
    }
    // Uses activeInHierarchy, so a star that is switched on under an inactive parent does not
    // count as shown.
    int StarsShown() const {
        int n = 0;
        for (const auto& s : popup_->stars) n += s->activeInHierarchy() ? 1 : 0;
        return n;
    }
    KUIPrefabManager* kit_ = nullptr;
    LevelCompleteManager* popup_ = nullptr;
    LevelLostManager* lost_ = nullptr;
};

// One popup serves all the requests in turn, so each show has to undo the last one. Going from 3
// to 5 must drop the row from three stars to one, and the title must change back to "GOOD!".
TEST_F(PopupsTest, ShowPicksStarsAndTitleAndRevealsThemAfterHalfASecond) {
    struct Case {
        int request;
        int stars;
        const char* title;
    };
    for (const Case& c :
         {Case{0, 1, "GOOD!"}, Case{3, 3, "PERFECT!"}, Case{5, 1, "GOOD!"}, Case{2, 2, "GREAT!"}}) {
        kit_->ShowLevelCompleted(c.request);
        EXPECT_EQ(popup_->TXT_title->text, c.title) << c.request;
        EXPECT_TRUE(popup_->container->activeSelf());
        EXPECT_TRUE(popup_->animator->gameObject().activeSelf());
        EXPECT_FALSE(popup_->starsContainer->activeSelf()) << "stars wait for the reveal";
        // The two waits bracket the half second: nothing at 0.45 s, revealed by 0.55 s. Frames
        // advance in fixed steps, so the checks keep 0.05 s clear of the exact moment.
        StepSeconds(0.45f);
        EXPECT_FALSE(popup_->starsContainer->activeSelf());
        StepSeconds(0.1f);
        EXPECT_TRUE(popup_->starsContainer->activeSelf());
        EXPECT_EQ(StarsShown(), c.stars) << c.request;
        kit_->HideLevelCompleted();
        // With coins on, the button is due 3.5 s after the show. 0.55 s have passed, so this wait
        // runs the clock to 4.55 s and no timer is left to fire into the next case.
        StepSeconds(4.0f);  // let the pending button reveal and the closing animation run out
    }
}

TEST_F(PopupsTest, WithCoinsTheButtonComesAtThreeAndAHalfSecondsAndPaysOnce) {
    auto* coins = Manager<KUI::CoinsManager>();
    ASSERT_TRUE(popup_->coinsON);
    EXPECT_EQ(popup_->TXT_coinsToEarn->text, "+50");
    // Empties the record of played sounds, so the check after the show sees that show's sounds
    // alone.
    engine::Audio::NullBackend().Clear();
    kit_->ShowLevelCompleted(3);
    EXPECT_EQ(Played(), (std::vector<std::string>{"win"}));
    engine::SceneObject& button = popup_->ButtonContinue->gameObject();
    EXPECT_FALSE(button.activeSelf());
    // The reward appears with the half-second reveal, long before the coins are added to the
    // total.
    StepSeconds(0.55f);
    EXPECT_TRUE(popup_->reward->activeSelf());
    StepSeconds(2.9f);  // 3.45 s after the show
    EXPECT_FALSE(button.activeSelf());
    // The total is still 0 although the reward has been visible for about 3 s: payment comes
    // together with the button, not with the reward.
    EXPECT_EQ(coins->total(), 0);
    // 3.55 s after the show, just past the 3.5 s mark.
    StepSeconds(0.1f);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(coins->total(), 50);
    // The default of -1 tells a missing key from a stored 0, so 50 proves that the payment was
    // also written to the preferences.
    EXPECT_EQ(engine::Platform::Prefs().GetInt("coins", -1), 50);
    StepSeconds(5.0f);
    EXPECT_EQ(coins->total(), 50) << "the reward is paid once per show";
}

TEST_F(PopupsTest, TheRewardSendsAFlockOfCoinsToTheCoinCounterEachShow) {
    engine::SceneObject& reward = *popup_->reward;
    auto* flock = reward.GetComponent<FlockManager>();
    ASSERT_NE(flock, nullptr);
    // Counts arrivals over both shows and is not cleared between them, so the expected number
    // grows by BoidCount each time.
    int arrived = 0;
    flock->OnBoidDestroy.AddListener([&] { ++arrived; });
    for (int show = 1; show <= 2; ++show) {
        kit_->ShowLevelCompleted(3);
        StepSeconds(0.55f);
        ASSERT_TRUE(reward.activeSelf());
        // Counts only the children that carry a FlockBoid, since the reward object may have other
        // children. In the second show the count must again be BoidCount, not twice that, so the
        // first flock has to be gone by then.
        int sprites = 0;
        for (const engine::Transform* c : reward.transform().children())
            sprites += c->gameObject().GetComponent<FlockBoid>() ? 1 : 0;
        EXPECT_EQ(sprites, flock->BoidCount) << "show " << show;
        StepSeconds(3.0f);
        EXPECT_EQ(arrived, flock->BoidCount * show) << "every coin reached the counter";
        kit_->HideLevelCompleted();
        StepSeconds(2.0f);  // the closing fade ends before the next show
    }
}

TEST_F(PopupsTest, WithoutCoinsTheButtonComesAtHalfASecondAndNoCoinsMove) {
    // Changed after the build but before the show, so it is the show that must read the flag. The
    // button then follows the half-second reveal instead of waiting until 3.5 s.
    popup_->coinsON = false;
    kit_->ShowLevelCompleted(1);
    engine::SceneObject& button = popup_->ButtonContinue->gameObject();
    StepSeconds(0.45f);
    EXPECT_FALSE(button.activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(popup_->reward->activeSelf());
    EXPECT_EQ(Manager<KUI::CoinsManager>()->total(), 0);
}

TEST_F(PopupsTest, TappingContinueFadesHidesAndTellsTheGame) {
    // The events take an object and a member function, so the counts live in a small local struct.
    struct Counter {
        int fades = 0, hides = 0;
        void Fade() { ++fades; }
        void Hide() { ++hides; }
    } counter;
    // These events are static and outlive the test, while counter is a local. Both handlers have
    // to come off again before it goes out of scope.
    Korvel::FadeScreen::FadeScreenManager::OnFade.Add(&counter, &Counter::Fade);
    KUIActions::HideLevelCompleteAction.Add(&counter, &Counter::Hide);
    kit_->ShowLevelCompleted(2);
    // Past the 3.5 s at which the button appears, so there is an active button to tap. Clearing
    // the sounds afterwards drops "win" and leaves only what the tap plays.
    StepSeconds(4.0f);
    engine::Audio::NullBackend().Clear();
    Tap(*popup_->ButtonContinue);
    Korvel::FadeScreen::FadeScreenManager::OnFade.Remove(&counter, &Counter::Fade);
    KUIActions::HideLevelCompleteAction.Remove(&counter, &Counter::Hide);
    EXPECT_EQ(counter.fades, 1);
    EXPECT_EQ(counter.hides, 1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"bt_big"}));
    // The popup's own Hide ran: the panel fades out and the closing animation switches it off.
    EXPECT_EQ(popup_->animator->triggerHistory().back(), "hide");
    // Longer than the one-second fade, so the panel must have reached zero opacity and the
    // container must be off.
    StepSeconds(1.2f);
    EXPECT_FALSE(popup_->container->activeSelf());
    EXPECT_FLOAT_EQ(popup_->panelBackGround->color.a, 0.0f);
}

TEST_F(PopupsTest, HidingKillsTheRunningFadeAndDimsFromFullOpacity) {
    kit_->ShowLevelCompleted(1);
    // Halfway through the fade-in, so the opacity must lie strictly between 0 and its target. That
    // makes sure the hide below interrupts a fade that is really running.
    StepSeconds(0.5f);
    const float half = popup_->panelBackGround->color.a;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, popup_->opacity);
    kit_->HideLevelCompleted();
    Step();
    // Restarted from `opacity` (not from where the fade-in was), linear over 1 s.
    EXPECT_NEAR(popup_->panelBackGround->color.a, popup_->opacity * (1.0f - kDt), 0.02f);
    // Together with the single step above, slightly more than 0.5 s has passed. The wider
    // tolerance takes up that extra frame.
    StepSeconds(0.5f);
    EXPECT_NEAR(popup_->panelBackGround->color.a, popup_->opacity * 0.5f, 0.03f);
    // Now about 1.1 s after the hide, past the end of the fade-out. Exactly 0 also shows that the
    // interrupted fade-in is not still raising the opacity.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(popup_->panelBackGround->color.a, 0.0f);
}

TEST_F(PopupsTest, LevelLostShowsItsButtonAfterHalfASecondAndReplays) {
    int hides = 0;
    // Holds a pointer to hides, so the count is kept outside the handler object.
    struct H {
        int* n;
        void On() { ++*n; }
    } h{&hides};
    KUIActions::HideLevelLostAction.Add(&h, &H::On);
    engine::Audio::NullBackend().Clear();
    kit_->ShowGameLost();
    EXPECT_EQ(Played(), (std::vector<std::string>{"lost"}));
    engine::SceneObject& button = lost_->ButtonContinue->gameObject();
    // The lost popup has no coin wait: its button is off at 0.45 s and on by 0.55 s.
    StepSeconds(0.45f);
    EXPECT_FALSE(button.activeSelf());
    StepSeconds(0.1f);
    ASSERT_TRUE(button.activeSelf());
    Tap(*lost_->ButtonContinue);
    KUIActions::HideLevelLostAction.Remove(&h, &H::On);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(lost_->animator->triggerHistory().back(), "hide");
}

// The colour tables, on managers built in code with one recognisable sprite per index.
class PopupColoursTest : public ::testing::Test {
protected:
    // The name carries the index, so Sprites("panel", 4) gives panel0 to panel3 and a check on the
    // name shows which entry was picked.
    static std::vector<std::shared_ptr<engine::Sprite>> Sprites(const char* prefix, int n) {
        std::vector<std::shared_ptr<engine::Sprite>> v;
        for (int i = 0; i < n; ++i)
            v.push_back(engine::Sprite::Create(nullptr, glm::vec4(0.0f),
                                               std::string(prefix) + std::to_string(i)));
        return v;
    }
    // A template because both managers have the four members set here. The button's Image sits on
    // the same object as the Button, which lets the tests see the sprite chosen for it. starBase
    // is created for either manager, but only the level-complete test connects it.
    template <class M>
    M& Make() {
        engine::SceneObject& o = world.CreateObject("popup");
        engine::SceneObject& b = world.CreateObject("button", &o.transform());
        button = &b.AddComponent<engine::Button>();
        buttonImage = &b.AddComponent<engine::Image>();
        panel = &world.CreateObject("panel", &o.transform()).AddComponent<engine::Image>();
        starBase = &world.CreateObject("base", &o.transform()).AddComponent<engine::Image>();
        M& m = o.AddComponent<M>();
        m.popUpImage = panel;
        m.ButtonContinue = button;
        m.popupBackgrounds = Sprites("panel", 4);
        m.buttonSprites = Sprites("button", 5);
        return m;
    }
    engine::World world;
    engine::Button* button = nullptr;
    engine::Image *buttonImage = nullptr, *panel = nullptr, *starBase = nullptr;
};

TEST_F(PopupColoursTest, LevelCompleteTable) {
    using C = KUI::LevelComplete::COLOR;
    struct Case {
        C color;
        const char *panel, *base, *button;
    };
    // The indices do not follow the order of the colours: PINK takes panel 3 and GRAY panel 2.
    // TRANSPARENT has the same entries as BLUE, and PINK alone changes the button.
    const Case cases[] = {{C::BLUE, "panel0", "base2", "button4"},
                          {C::GREEN, "panel1", "base0", "button4"},
                          {C::PINK, "panel3", "base2", "button1"},
                          {C::GRAY, "panel2", "base1", "button4"},
                          {C::TRANSPARENT, "panel0", "base2", "button4"}};
    auto& m = Make<LevelCompleteManager>();
    m.starsBaseImage = starBase;
    m.starsBaseSprites = Sprites("base", 3);
    // The same manager takes every colour in turn, so each call must overwrite all three sprites.
    // GRAY, for example, has to bring button4 back after PINK set button1.
    for (const Case& c : cases) {
        m.SetSettings(KUI::LevelComplete::COINS::NO, c.color, KUI::LevelComplete::STARS::NO);
        EXPECT_EQ(panel->sprite->name, c.panel);
        EXPECT_EQ(starBase->sprite->name, c.base);
        EXPECT_EQ(buttonImage->sprite->name, c.button);
    }
    EXPECT_FALSE(m.starsON) << "NO leaves the authored flags alone";
    EXPECT_FALSE(m.coinsON);
}

TEST_F(PopupColoursTest, LevelLostTable) {
    using C = KUI::LevelLost::COLOR;
    struct Case {
        C color;
        const char *panel, *button;
    };
    // ORANGE and PINK share button1 but have different panels; the other three colours use
    // button4.
    const Case cases[] = {{C::BLUE, "panel0", "button4"},
                          {C::ORANGE, "panel1", "button1"},
                          {C::PINK, "panel3", "button1"},
                          {C::GRAY, "panel2", "button4"},
                          {C::TRANSPARENT, "panel0", "button4"}};
    auto& m = Make<LevelLostManager>();
    for (const Case& c : cases) {
        m.SetSettings(c.color);
        EXPECT_EQ(panel->sprite->name, c.panel);
        EXPECT_EQ(buttonImage->sprite->name, c.button);
    }
}

TEST_F(PopupColoursTest, ShortSpriteArraysAreReportedNotReadPastTheirEnd) {
    auto& m = Make<LevelCompleteManager>();
    // Replaces the four sprites from Make, leaving only the indices 0 and 1.
    m.popupBackgrounds = Sprites("panel", 2);  // PINK needs entry 3
    engine::LogCapture log;
    m.SetSettings(KUI::LevelComplete::COINS::NO, KUI::LevelComplete::COLOR::PINK,
                  KUI::LevelComplete::STARS::NO);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popupBackgrounds has no entry 3"));
    // The panel never had a sprite in this test, so null means the failed lookup assigned nothing.
    EXPECT_EQ(panel->sprite, nullptr);
    EXPECT_EQ(buttonImage->sprite->name, "button1") << "the rest of the settings still apply";
}

}  // namespace
}  // namespace kui_test
