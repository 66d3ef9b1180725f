// Tagged sounds: random clip per tag, exact tag lookup, mute and unmute, edited sets.
#include "game/feedback/SoundManager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/feedback/SoundManagerButtonsTest.h"

namespace {

using Korvel::Audio::SoundManager;
using Korvel::Audio::SoundsElement;
using Korvel::Audio::SoundSet;

// The samples are all zero because no test listens to them; a clip is recognised by its name in
// the recorded plays.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::FromSamples(std::vector<int16_t>(100, 0), 1, 22050, name);
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend and its list of plays are global and outlast a single test, so both are put
        // back here; otherwise counts such as one play would include those of earlier tests.
        engine::Audio::SetBackend(nullptr);
        engine::Audio::NullBackend().Clear();
        set = std::make_shared<SoundSet>();
        // One tag with three clips serves the random choice, and the single-clip tags make the
        // expected clip certain. The last two are the tags the test buttons ask for.
        set->soundsElements = {SoundsElement{{Clip("a"), Clip("b"), Clip("c")}, "coin+"},
                               SoundsElement{{Clip("win")}, "win"},
                               SoundsElement{{Clip("s1")}, "Sound1"},
                               SoundsElement{{Clip("s2")}, "Sound2"}};
        engine::SceneObject& o = world.CreateObject("Sound");
        // Kept inactive until the set is assigned, because a manager that comes alive without one
        // reports an error.
        o.SetActive(false);
        source = &o.AddComponent<engine::AudioSource>();
        manager = &o.AddComponent<SoundManager>();
        manager->soundSet = set;
        o.SetActive(true);
    }
    const std::vector<engine::AudioPlay>& Plays() { return engine::Audio::NullBackend().plays; }

    engine::World world;
    std::shared_ptr<SoundSet> set;
    engine::AudioSource* source = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, EachClipOfATagIsEquallyLikelyWithoutTouchingTheRaceDraws) {
    engine::Random::Seed(7);
    // This is the first draw after seed 7. The generator is then seeded again, so if PlaySound
    // took even one number from it, the draw after the loop would be a later one and differ.
    const float expected = engine::Random::Range(0.0f, 1.0f);
    engine::Random::Seed(7);
    std::map<std::string, int> counts;
    const int n = 3000;
    for (int i = 0; i < n; ++i) manager->PlaySound("coin+");
    // A seeded race plays the same whatever its sounds picked.
    EXPECT_EQ(engine::Random::Range(0.0f, 1.0f), expected);
    ASSERT_EQ(Plays().size(), static_cast<size_t>(n));
    for (const auto& p : Plays()) {
        ++counts[p.clip];
        EXPECT_TRUE(p.oneShot) << "one-shots overlap";
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
    }
    ASSERT_EQ(counts.size(), 3u);
    // With n = 3000 the expected count is 1000 and the tolerance 150, so a clip may be picked
    // between 850 and 1150 times. The slack is needed because the sound picks are not seeded here.
    for (const auto& [clip, c] : counts) EXPECT_NEAR(c, n / 3, n / 20) << clip;
}

TEST_F(SoundManagerTest, AMissingTagIsReportedAndLookupIsCaseSensitive) {
    engine::LogCapture log;
    manager->PlaySound("Win");
    manager->PlaySound("nope");
    EXPECT_TRUE(Plays().empty());
    // A failed lookup must not leave an element behind; neither call has found one so far.
    EXPECT_EQ(manager->lastElement(), nullptr);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(log.Lines()[0].text, "[SoundManager] Tag [Win] not found!");
    EXPECT_EQ(log.Lines()[1].text, "[SoundManager] Tag [nope] not found!");
    manager->PlaySound("win");
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].clip, "win");
}

TEST_F(SoundManagerTest, MutedSoundsStillStartSilentlyAndUnmuteRestoresTheVolume) {
    manager->Mute();
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    manager->PlaySound("win");
    // Muting does not suppress the play: it is still recorded, but with the source's volume of
    // zero.
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.0f);
    manager->Unmute();
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    manager->PlaySound("win");
    EXPECT_FLOAT_EQ(Plays()[1].volume, 1.0f);
}

TEST_F(SoundManagerTest, MuteReachesSoundsAlreadyPlaying) {
    manager->PlaySound("win");
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_FLOAT_EQ(Plays()[0].volume, 1.0f);
    manager->Mute();
    // Plays() returns a reference to the backend's own list, so this reads the same entry again
    // and sees its volume follow the source while the sound is running.
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.0f);  // the sounding clip falls silent at once
    manager->Unmute();
    EXPECT_FLOAT_EQ(Plays()[0].volume, 1.0f);
}

TEST_F(SoundManagerTest, AnEditedSetTakesEffectWithoutARestart) {
    set->soundsElements.push_back(SoundsElement{{Clip("late")}, "late"});
    // The manager is already running with the old tags, and this call is what tells it that the
    // set has changed.
    set->OnValidate();
    manager->PlaySound("late");
    ASSERT_EQ(Plays().size(), 1u);
    manager->gameObject().SetActive(false);  // no longer listening
    set->soundsElements.push_back(SoundsElement{{Clip("later")}, "later"});
    set->OnValidate();
    // The change was announced while the manager was inactive, and becoming active again does not
    // make it read the set anew. It therefore still works from its earlier tags, and "later" is
    // unknown to it although the set contains it.
    manager->gameObject().SetActive(true);
    engine::LogCapture log;
    manager->PlaySound("later");
    EXPECT_TRUE(log.Contains("Tag [later] not found!"));
}

TEST_F(SoundManagerTest, BrokenSetsAreReportedAndTheFirstOfATagIsKept) {
    engine::LogCapture log;
    // Four elements cover three faults: a repeated tag, an empty tag and a tag without clips. The
    // set stays usable, so "x" must still play its first clip.
    set->soundsElements = {SoundsElement{{Clip("first")}, "x"},
                           SoundsElement{{Clip("second")}, "x"},
                           SoundsElement{{Clip("untagged")}, ""}, SoundsElement{{}, "empty"}};
    set->OnValidate();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds tag [x] twice"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a tag"));
    manager->PlaySound("x");
    manager->PlaySound("empty");
    // The single entry comes from "x"; asking for "empty" logs an error and starts nothing.
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].clip, "first");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tag [empty] has no clips"));
}

TEST_F(SoundManagerTest, AManagerMadeOnFirstUseReportsItsMissingSetAndPlaysNothing) {
    // The lookup follows the newer world, which has no manager, so Instance() makes one there
    // instead of returning the fixture's.
    engine::World other;
    engine::LogCapture log;
    SoundManager* made = SoundManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, manager);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no sound set"));
    made->PlaySound("win");
    made->Mute();  // gets a source of its own rather than failing
    EXPECT_TRUE(Plays().empty());
    EXPECT_NE(made->GetComponent<engine::AudioSource>(), nullptr);
}

TEST_F(SoundManagerTest, TestButtonsPlayTheirTwoTags) {
    // The component is given no reference to the manager, so its handlers have to find it
    // themselves.
    auto& buttons =
        world.CreateObject("Buttons").AddComponent<Korvel::Audio::SoundManagerButtonsTest>();
    buttons.Sound1Button();
    buttons.Sound2Button();
    ASSERT_EQ(Plays().size(), 2u);
    EXPECT_EQ(Plays()[0].clip, "s1");
    EXPECT_EQ(Plays()[1].clip, "s2");
}

}  // namespace
