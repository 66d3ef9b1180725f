// The race HUD texts and the opponents' random flag and name.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/core/CanvasManager.h"
#include "game/core/CharacterDataBehaviour.h"
#include "game/core/GameManager.h"

using namespace engine;

namespace {

// A HUD put together by hand, with no scene or content loaded. The HUD is handed the two texts and
// the fonts but not the burst, which is only reachable as a child of the countdown.
class RaceHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& c = world.CreateObject("Countdown");
        countdown = &c.AddComponent<Text>();
        SceneObject& burst = world.CreateObject("Burst", &c.transform());
        particles = &burst.AddComponent<ParticleSystem>();
        // Starts the burst from a known stopped state, so that isPlaying later tells whether
        // hiding the countdown set it off.
        particles->Stop();
        position = &world.CreateObject("Position").AddComponent<Text>();
        hud.countdownText = countdown;
        hud.positionText = position;
        for (int i = 0; i < 4; ++i) {
            fonts.push_back(std::make_shared<Font>());
            fonts.back()->name = "font" + std::to_string(i);
        }
        // The HUD shares these fonts with the fixture, so the tests can compare by pointer which
        // one was picked.
        hud.textFonts = {fonts.begin(), fonts.end()};
    }
    World world;
    // Initialised from world, so it has to stay declared after it: members are built in
    // declaration order.
    CanvasManager& hud = world.CreateObject("Canvas").AddComponent<CanvasManager>();
    Text* countdown = nullptr;
    Text* position = nullptr;
    ParticleSystem* particles = nullptr;
    std::vector<std::shared_ptr<Font>> fonts;
};

// Rank r takes font r - 1, and ranks past the list's four fonts take the last one: rank 2 gives
// font 1, ranks 9 and 12 both give font 3.
TEST_F(RaceHudTest, PositionLabelTextAndFontPerRank) {
    hud.SetPlayerPosition(2);
    EXPECT_EQ(position->text, "<size=73.8>2</size><size=52.2>名</size>");
    struct Case {
        int rank;
        int font;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{9, 3}, Case{12, 3}}) {
        hud.SetPlayerPosition(c.rank);
        EXPECT_EQ(position->font, fonts[static_cast<size_t>(c.font)]) << c.rank;
        EXPECT_EQ(position->text,
                  "<size=73.8>" + std::to_string(c.rank) + "</size><size=52.2>名</size>");
    }
    hud.HidePlayerPosition();
    EXPECT_EQ(position->text, "");
    // Fewer fonts than ranks: no read past the list.
    hud.textFonts.resize(2);
    // Rank 3 would need index 2 of a list that now ends at index 1; the label is left with no
    // font.
    hud.SetPlayerPosition(3);
    EXPECT_EQ(position->font, nullptr);
}

TEST_F(RaceHudTest, CountdownNumberShakesAndHidesWithOrWithoutParticles) {
    hud.UpdateCountdownNumber(3);
    EXPECT_EQ(countdown->text, "3");
    EXPECT_TRUE(world.tweens().IsTweening(countdown->gameObject()));
    // Fifteen steps of 0.02 s, by which time the shake must have finished.
    world.StepSeconds(0.3f, 0.02f);
    EXPECT_FALSE(world.tweens().IsTweening(countdown->gameObject()));
    EXPECT_FLOAT_EQ(countdown->transform().localScale().x, 1.0f);  // the shake ends where it began

    hud.HideCountDownCanvas(false);
    EXPECT_EQ(countdown->text, "");
    EXPECT_FALSE(particles->isPlaying());
    // Puts a number back first, so that the empty text checked after the second hide is that
    // call's own work. The flag decides whether the burst plays as well.
    hud.UpdateCountdownNumber(1);
    hud.HideCountDownCanvas(true);
    EXPECT_EQ(countdown->text, "");
    EXPECT_TRUE(particles->isPlaying());
}

TEST(CharacterDataBehaviourTest, DrawsFlagsAndNamesFromTheirLists) {
    World world;
    // A fixed seed makes the draws below the same on each run.
    Random::Seed(7);
    GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
    // The names come from the race's manager, whereas the flags are held by the runner's own
    // component.
    gm.Names = {"Ana", "Bo", "Cy"};
    SceneObject& runner = world.CreateObject("Runner");
    auto& data = runner.AddComponent<CharacterDataBehaviour>();
    SceneObject& flag = world.CreateObject("Flag", &runner.transform());
    data.FlagRenderer = &flag.AddComponent<MeshRenderer>();
    data.PlayerName = &world.CreateObject("Name", &runner.transform()).AddComponent<TextMesh>();
    for (int i = 0; i < 3; ++i) data.Flags.push_back(std::make_shared<Texture>());

    std::set<std::string> names;
    std::set<const Texture*> flags;
    // Sixty draws from three entries make it very unlikely to miss one: for a given entry the
    // chance is (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        data.SetNewRandomizedName();
        data.SetNewRandomizedFlag();
        names.insert(data.PlayerName->text);
        flags.insert(data.FlagRenderer->material().GetTexture("_MainTex").get());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Ana", "Bo", "Cy"}));
    EXPECT_EQ(flags.size(), 3u);
    // Without this, a null texture could stand in for a missing flag and the count would still be
    // three.
    EXPECT_EQ(flags.count(nullptr), 0u);

    // Empty lists leave the runner as it is.
    data.Flags.clear();
    gm.Names.clear();
    // A marker that is in no list, so any draw that still wrote a name would show.
    data.PlayerName->text = "kept";
    data.SetNewRandomizedName();
    data.SetNewRandomizedFlag();
    EXPECT_EQ(data.PlayerName->text, "kept");
}

}  // namespace
