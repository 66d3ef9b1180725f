// Coins, level label, score and gratification banner.
#include <gtest/gtest.h>

#include <limits>

#include <climits>
#include <memory>

#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/CoinsManager.h"
#include "game/ui_kit/GratificationsManger.h"
#include "game/ui_kit/KUILevelManager.h"
#include "game/ui_kit/KUIScoreManager.h"
#include "tests/TempDir.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUI::GratificationsManger;
using Sentence = GratificationsManger::SENTENCE;

class TalliesTest : public KuiWorld {
protected:
    // Called by each test rather than from SetUp, so that a test can store preferences or change
    // the settings first.
    void BuildKit(std::shared_ptr<KUISettings> s = FullSettings()) {
        kit_ = &Build(std::move(s));
        Step();  // Start: the coins label reads its total
    }
    KUIPrefabManager* kit_ = nullptr;
};

TEST_F(TalliesTest, CoinsStartAtZeroAddStoreAndNeverGoBelowZero) {
    BuildKit();
    auto* coins = Manager<KUI::CoinsManager>();
    kit_->ShowCoinsLabel();
    EXPECT_TRUE(coins->container->gameObject().activeSelf());
    EXPECT_EQ(coins->TM_coins->text, "0");
    engine::Audio::NullBackend().Clear();
    kit_->AddCoins(50);
    EXPECT_EQ(coins->TM_coins->text, "50");
    // The change is stored at once. The default of -1 would show up if the key were missing.
    EXPECT_EQ(engine::Platform::Prefs().GetInt("coins", -1), 50);
    // 50 - 80 would be -30; label and stored value both stop at 0, and the removal still plays its
    // sound.
    kit_->RemoveCoins(80);
    EXPECT_EQ(coins->TM_coins->text, "0");
    EXPECT_EQ(engine::Platform::Prefs().GetInt("coins", -1), 0);
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin_plus", "coin_minus"}));
    // The pulse swells twice and settles at scale one.
    StepSeconds(0.2f);
    EXPECT_GT(coins->TM_coins->transform().localScale().x, 1.0f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(coins->TM_coins->transform().localScale().x, 1.0f);
    kit_->HideCoinsLabel();
    EXPECT_EQ(coins->container->GetComponent<engine::Animator>()->triggerHistory().back(), "hide");
}

TEST_F(TalliesTest, CoinsReadTheStoredTotalBeforeTheirFirstFrame) {
    // Stored before the build, so the manager finds 120 when it first reads its total.
    engine::Platform::Prefs().SetInt("coins", 120);
    BuildKit();
    kit_->ShowCoinsLabel();
    EXPECT_EQ(Manager<KUI::CoinsManager>()->TM_coins->text, "120");
}

// The kit facade shows its lobby in the frame it is built, as the main scene does at launch: the
// label shows the stored total from that first frame, not 0 until the next reward.
TEST_F(TalliesTest, TheLobbyShowsTheStoredCoinsFromTheFirstFrame) {
    engine::Platform::Prefs().SetInt("coins", 120);
    Build(FullSettings(), /*autoShowLobby=*/true);
    auto* coins = Manager<KUI::CoinsManager>();
    ASSERT_NE(coins, nullptr);
    // No Step has run yet: the label must be right from the build alone, and the first frame must
    // not change it.
    EXPECT_TRUE(coins->container->gameObject().activeSelf());
    EXPECT_EQ(coins->TM_coins->text, "120");
    Step();
    EXPECT_EQ(coins->TM_coins->text, "120");
}

// Whatever game code adds or removes, the total stays between 0 and the largest total kept.
TEST_F(TalliesTest, CoinTotalsStayInRange) {
    engine::Platform::Prefs().SetInt("coins", 10);
    BuildKit();
    auto* coins = Manager<KUI::CoinsManager>();
    constexpr int kMax = KUI::CoinsManager::kMaxCoins;
    // Inside this test the name hides the fixture's Step(), so no frame can be advanced by that
    // name here.
    struct Step {
        bool add;
        int n, expected;
    };
    // Each case starts from the total the last one left. From 10, adding -50 gives 0 and removing
    // -5 gives 5. Adding the largest int to 5 would overflow a plain int sum, so it must stop at
    // kMax. Removing kMax leads back to 0, and adding the smallest int stays there.
    for (const Step& s : {Step{true, -50, 0}, Step{false, -5, 5},
                          Step{true, std::numeric_limits<int>::max(), kMax}, Step{true, 100, kMax},
                          Step{false, kMax, 0}, Step{true, std::numeric_limits<int>::min(), 0}}) {
        if (s.add)
            kit_->AddCoins(s.n);
        else
            kit_->RemoveCoins(s.n);
        EXPECT_EQ(coins->total(), s.expected) << (s.add ? "add " : "remove ") << s.n;
        EXPECT_EQ(engine::Platform::Prefs().GetInt("coins", -1), s.expected);
    }
}

TEST_F(TalliesTest, LevelLabelShowsTheStoredNumberAndUpgradesShowNextTime) {
    BuildKit();
    auto* level = Manager<KUI::KUILevelManager>();
    EXPECT_FLOAT_EQ(level->textLevel->color.a, 0.0f) << "starts invisible";
    // Nothing is stored yet, so the label starts from its default of 1.
    kit_->ShowLevelLabel();
    EXPECT_EQ(level->textLevel->text, "1");
    // Two upgrades take the stored level from 1 to 3 while the label keeps its old text.
    kit_->AddUpgradeLevelLabel();
    kit_->AddUpgradeLevelLabel();
    EXPECT_EQ(engine::Platform::Prefs().GetInt("KUILevel", -1), 3);
    EXPECT_EQ(level->textLevel->text, "1") << "an upgrade shows at the next show";
    kit_->ShowLevelLabel();
    EXPECT_EQ(level->textLevel->text, "3");
    // Unlike an upgrade, a reset changes the visible text at once as well as the stored number.
    kit_->ResetLevelLabel();
    EXPECT_EQ(level->textLevel->text, "1");
    EXPECT_EQ(engine::Platform::Prefs().GetInt("KUILevel", -1), 1);
}

TEST_F(TalliesTest, LevelLabelTakesItsColourFromTheTable) {
    auto s = FullSettings();
    s->LevelLabel_color = KUI::KUILevel::COLOR_LEVEL::PURPLE;
    BuildKit(s);
    auto* level = Manager<KUI::KUILevelManager>();
    // PURPLE is entry 5 of the table. Alpha is 0 because the label has not been shown yet.
    EXPECT_EQ(level->textLevel->color, level->colorsText[5].WithAlpha(0.0f));
}

TEST_F(TalliesTest, ScoreStartsOverAtEveryShowAndListensOnlyWhileEnabled) {
    BuildKit();
    auto* score = Manager<KUI::KUIScoreManager>();
    // The score hears the raised actions and the facade's AddPoints alike: 3 + 4 = 7.
    KUIActions::ShowScoreAction.Raise();
    KUIActions::AddScoreAction.Raise(3);
    kit_->AddPoints(4);
    EXPECT_EQ(score->points(), 7);
    EXPECT_EQ(score->textLevel->text, "7");
    // While disabled, the label must miss the show action too, which would otherwise have set the
    // score back to 0.
    score->SetEnabled(false);
    KUIActions::AddScoreAction.Raise(3);
    kit_->AddPoints(4);
    KUIActions::ShowScoreAction.Raise();
    EXPECT_EQ(score->points(), 7) << "a disabled label hears none of its actions";
    // Enabling keeps the old score, so 7 + 1 + 1 = 9. If it had subscribed a second time, each
    // point would count twice and give 11.
    score->SetEnabled(true);
    KUIActions::AddScoreAction.Raise(1);
    kit_->AddPoints(1);
    EXPECT_EQ(score->points(), 9) << "each action reaches it once again";
    // Showing the level label through the facade also starts the score over.
    kit_->ShowLevelLabel();
    EXPECT_EQ(score->points(), 0);
}

class GratificationsTest : public TalliesTest {
protected:
    void SetUp() override {
        TalliesTest::SetUp();
        BuildKit();
        banner_ = Manager<GratificationsManger>();
        ASSERT_NE(banner_, nullptr);
    }
    // Which banner is up; -1 for none. Banners switch themselves off after their animation.
    std::vector<Sentence> Shown() {
        std::vector<Sentence> out;
        const std::pair<engine::Image*, Sentence> banners[] = {
            {banner_->greatGO.Get(), Sentence::GOOD},
            {banner_->fantasticGO.Get(), Sentence::FANTASTIC},
            {banner_->awesomeGO.Get(), Sentence::AWESOME},
            {banner_->bravoGO.Get(), Sentence::BRAVO},
            {banner_->completedGO.Get(), Sentence::COMPLETED}};
        for (const auto& [img, s] : banners)
            if (img->gameObject().activeSelf()) out.push_back(s);
        return out;
    }
    // Collects the banner raised by each call, then waits until it has gone. Without the wait, the
    // next call would find the old banner still active and record it twice.
    std::vector<Sentence> Cycle(int calls) {
        std::vector<Sentence> seen;
        for (int i = 0; i < calls; ++i) {
            kit_->ShowCicledCratification();
            for (Sentence s : Shown()) seen.push_back(s);
            StepSeconds(1.5f);  // the banner's animation takes it away
            EXPECT_TRUE(Shown().empty());
        }
        return seen;
    }
    GratificationsManger* banner_ = nullptr;
};

TEST_F(GratificationsTest, TheCycleWrapsOnTheListsLength) {
    using S = Sentence;
    // Five entries in the list, so the sixth call wraps round to GOOD.
    EXPECT_EQ(Cycle(6),
              (std::vector<S>{S::GOOD, S::FANTASTIC, S::AWESOME, S::BRAVO, S::COMPLETED, S::GOOD}));
    // Six calls left the cycle past its start, so it is set back before the next list is tried.
    banner_->ResetCicle();
    // Three entries make the cycle three long, but the banners still come in the fixed order GOOD,
    // FANTASTIC, AWESOME; BRAVO is never shown.
    banner_->gratificationSentences = {S::BRAVO, S::BRAVO, S::BRAVO};  // entries do not matter
    EXPECT_EQ(Cycle(6), (std::vector<S>{S::GOOD, S::FANTASTIC, S::AWESOME, S::GOOD, S::FANTASTIC,
                                        S::AWESOME}));
    // With an empty list the cycle stays on GOOD, whereas a random pick shows no banner.
    banner_->gratificationSentences.clear();
    EXPECT_EQ(Cycle(2), (std::vector<S>{S::GOOD, S::GOOD}));
    kit_->ShowRandomGratification();
    EXPECT_TRUE(Shown().empty()) << "nothing to pick from";
}

TEST_F(GratificationsTest, CompletedAndRandomBannersPlayTheirParticles) {
    ASSERT_TRUE(banner_->particlesOn());
    kit_->ShowCompletedGratification();
    EXPECT_EQ(Shown(), (std::vector<Sentence>{Sentence::COMPLETED}));
    EXPECT_TRUE(banner_->particles[0]->isPlaying());
    // Lets the completed banner switch itself off, or Shown would list it next to the random one.
    StepSeconds(1.5f);
    // A single entry makes the random choice predictable.
    banner_->gratificationSentences = {Sentence::AWESOME};
    kit_->ShowRandomGratification();
    EXPECT_EQ(Shown(), (std::vector<Sentence>{Sentence::AWESOME}));
}

TEST_F(GratificationsTest, ParticlesOffShowBannersAlone) {
    banner_->SetSettings(KUI::Gratifications::COLOR_GRATIFICATIONS::RED,
                         KUI::Gratifications::PARTICLES_GRATIFICATIONS::NO);
    kit_->ShowGratification(Sentence::BRAVO);
    EXPECT_EQ(Shown(), (std::vector<Sentence>{Sentence::BRAVO}));
    // Gives the particles a few frames in which they would start if the setting were ignored.
    StepSeconds(0.1f);
    EXPECT_FALSE(banner_->particles[0]->isPlaying());
}

TEST_F(GratificationsTest, ASpriteSetIsChosenByColourAndAMissingOneKeepsTheAuthoredSprites) {
    auto sprite = [](const char* n) { return engine::Sprite::Create(nullptr, glm::vec4(0), n); };
    KUI::GratificationResources red;
    red.color = KUI::Gratifications::COLOR_GRATIFICATIONS::RED;
    red.great = sprite("great");
    red.amazing = sprite("amazing");
    red.awesome = sprite("awesome");
    red.bravo = sprite("bravo");
    red.completed = sprite("completed");
    // Only RED has a sprite set, so the request for WHITE_BLUE below finds no match and must leave
    // the sprites alone.
    banner_->gratificationResources = {red};
    banner_->greatGO->sprite = sprite("authored");
    banner_->SetSettings(KUI::Gratifications::COLOR_GRATIFICATIONS::WHITE_BLUE,
                         KUI::Gratifications::PARTICLES_GRATIFICATIONS::YES);
    EXPECT_EQ(banner_->greatGO->sprite->name, "authored");
    banner_->SetSettings(KUI::Gratifications::COLOR_GRATIFICATIONS::RED,
                         KUI::Gratifications::PARTICLES_GRATIFICATIONS::YES);
    EXPECT_EQ(banner_->greatGO->sprite->name, "great");
    // The names differ between the two sides: the set's amazing sprite goes to the fantastic
    // banner.
    EXPECT_EQ(banner_->fantasticGO->sprite->name, "amazing");
    EXPECT_EQ(banner_->awesomeGO->sprite->name, "awesome");
    EXPECT_EQ(banner_->bravoGO->sprite->name, "bravo");
    EXPECT_EQ(banner_->completedGO->sprite->name, "completed");
    // Choosing sprites does not move the cycle.
    EXPECT_EQ(banner_->cycle(), 0);
}

}  // namespace
}  // namespace kui_test

namespace kui_test {
namespace {

TEST_F(TalliesTest, StoredTalliesOutOfRangeGiveTheDefault) {
    hexway_test::TempDir dir;
    dir.Write("prefs.json", R"({"KUILevel": -6, "coins": 2147483647})");
    // The capture has to exist before the Prefs object, because the range errors are logged while
    // the file is loaded, before anything reads a key.
    engine::LogCapture log;
    engine::Platform::SetPrefs(std::make_unique<engine::Prefs>(dir.path() / "prefs.json"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "one line per key";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"KUILevel\" holds -6"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"coins\" holds 2147483647"));
    BuildKit();
    kit_->ShowLevelLabel();
    EXPECT_EQ(Manager<KUI::KUILevelManager>()->textLevel->text, "1");
    // Counts up from the default of 1, not from the stored -6, so 2 is written back.
    kit_->AddUpgradeLevelLabel();
    EXPECT_EQ(engine::Platform::Prefs().GetInt("KUILevel", -1), 2);

    // The stored coins were out of range: the label shows the default from the first frame.
    auto* coins = Manager<KUI::CoinsManager>();
    EXPECT_EQ(coins->total(), 0);
    kit_->ShowCoinsLabel();
    EXPECT_EQ(coins->TM_coins->text, "0");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "reading the coins again logs nothing new";
    // Swaps out the preferences that use the temporary directory while that directory still
    // exists.
    engine::Platform::SetPrefs(nullptr);
}

// At the top the coins stay there instead of wrapping round.
TEST_F(TalliesTest, CoinsSaturateAtTheLargestTotal) {
    engine::Platform::Prefs().SetInt("coins", KUI::CoinsManager::kMaxCoins);
    BuildKit();
    auto* coins = Manager<KUI::CoinsManager>();
    EXPECT_EQ(coins->total(), KUI::CoinsManager::kMaxCoins);
    // A small overshoot and the largest int must both end at the same top value, in the label's
    // total and in storage.
    kit_->AddCoins(49);
    EXPECT_EQ(coins->total(), KUI::CoinsManager::kMaxCoins);
    EXPECT_EQ(engine::Platform::Prefs().GetInt("coins", -1), KUI::CoinsManager::kMaxCoins);
    kit_->AddCoins(INT_MAX);
    EXPECT_EQ(coins->total(), KUI::CoinsManager::kMaxCoins);
    // Removing a negative amount adds coins, but INT_MIN has no positive counterpart in an int. A
    // plain negation would overflow, so the total must simply stay at the top.
    kit_->RemoveCoins(INT_MIN);
    EXPECT_EQ(coins->total(), KUI::CoinsManager::kMaxCoins);
}

}  // namespace
}  // namespace kui_test
