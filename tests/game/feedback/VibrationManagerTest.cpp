// Haptics: the stored switch, the pause menu's toggle and the continuous effect.
#include "game/feedback/VibrationManager.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "game/feedback/VibrationEvents.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/PrintMachineHandler.h"

namespace {

using Kind = engine::NullHaptics::Kind;

class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::Reset();
        auto h = std::make_unique<engine::NullHaptics>();
        // Taken before ownership moves to Platform. The pointer is borrowed and must not be used
        // after TearDown resets Platform.
        haptics = h.get();
        engine::Platform::SetHaptics(std::move(h));
    }
    // Haptics and preferences are reached through Platform's global state, so they are reset on
    // both sides of a test to keep one test's switch from deciding another's result.
    void TearDown() override { engine::Platform::Reset(); }
    VibrationManager& Make() {
        auto& v = world.CreateObject("Vibration").AddComponent<VibrationManager>();
        world.Step(1.0f / 60);  // Start reads the preference
        return v;
    }
    size_t Impacts() const {
        size_t n = 0;
        // Other kinds, such as the continuous effect and its stop, are left out, so a test can
        // check impacts alone.
        for (const auto& c : haptics->calls) n += c.kind == Kind::Impact ? 1 : 0;
        return n;
    }
    engine::NullHaptics* haptics = nullptr;
    engine::World world;
};

TEST_F(VibrationManagerTest, NoManagerMeansNothingHappens) {
    // The events are static and can be raised with no manager in the world; that has to pass
    // silently, with neither a haptic call nor an error.
    engine::LogCapture log;
    VibrationEvents::Soft();
    VibrationEvents::Medium();
    VibrationEvents::Heavy();
    VibrationEvents::LoopStart();
    VibrationEvents::LoopStop();
    EXPECT_TRUE(haptics->calls.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(VibrationManagerTest, TheStoredSwitchDecidesWhetherImpactsPlay) {
    struct Case {
        int stored;  // -1: missing
        bool vibrates;
    };
    // A missing value counts as on, and of the stored values tried just 1 does: 2 turns vibration
    // off, so the test is for equality with 1 and not for non-zero.
    for (const Case& c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        // Clears what the previous case stored, without which the missing case could not be told
        // from a stored one.
        engine::Platform::Prefs().DeleteAll();
        if (c.stored >= 0) engine::Platform::Prefs().SetInt("vibrationIsON", c.stored);
        haptics->calls.clear();
        // A world per case limits the listeners to one manager. If earlier managers lived on, a
        // single Soft event could produce several impacts.
        engine::World w;
        auto& v = w.CreateObject("Vibration").AddComponent<VibrationManager>();
        w.Step(1.0f / 60);
        EXPECT_EQ(v.isVibrationOn, c.vibrates) << c.stored;
        VibrationEvents::Soft();
        // Being an assertion, this also guards the access to calls[0] below, which needs at least
        // one recorded call.
        ASSERT_EQ(Impacts(), c.vibrates ? 1u : 0u) << c.stored;
        if (c.vibrates) {
            EXPECT_EQ(haptics->calls[0].preset, engine::HapticPreset::LightImpact);
        }
    }
}

TEST_F(VibrationManagerTest, PresetsFollowTheirEvents) {
    Make();
    VibrationEvents::Soft();
    VibrationEvents::Medium();
    VibrationEvents::Heavy();
    ASSERT_EQ(haptics->calls.size(), 3u);
    EXPECT_EQ(haptics->calls[0].preset, engine::HapticPreset::LightImpact);
    EXPECT_EQ(haptics->calls[1].preset, engine::HapticPreset::MediumImpact);
    EXPECT_EQ(haptics->calls[2].preset, engine::HapticPreset::HeavyImpact);
}

TEST_F(VibrationManagerTest, TwoTogglesLeaveTheSwitchAndPrintTwice) {
    VibrationManager& v = Make();
    // This flag is static and outlives the test, so it is switched on just for the two clicks and
    // set back by hand afterwards.
    PrintMachineHandler::printON = true;
    engine::LogCapture log;
    KUIActions::ClickVibrationAction.Raise();
    EXPECT_FALSE(v.isVibrationOn);
    // Raised between the two toggles to show that the first one takes effect at once, without a
    // frame or a new read of the preference.
    VibrationEvents::Heavy();
    EXPECT_EQ(Impacts(), 0u);
    KUIActions::ClickVibrationAction.Raise();
    PrintMachineHandler::printON = false;
    EXPECT_TRUE(v.isVibrationOn);
    int prints = 0;
    for (const auto& l : log.Lines())
        prints += l.text == "<color=yellow>VIBRATION:CHANGE STATUS</color>" ? 1 : 0;
    EXPECT_EQ(prints, 2);
    // The toggle changes the manager's flag in memory and writes no preference, so the key must
    // still be missing after two clicks.
    EXPECT_FALSE(engine::Platform::Prefs().HasKey("vibrationIsON")) << "the menu stores it";
}

TEST_F(VibrationManagerTest, TheLoopRunsWhateverTheSwitch) {
    // A stored 0 stops impacts, yet both loop events below must still reach the haptics.
    engine::Platform::Prefs().SetInt("vibrationIsON", 0);
    VibrationManager& v = Make();
    // Set after Start has run, so the intensity has to be read when the loop starts. Sharpness and
    // duration are not set by this test and are checked against fixed values.
    v.loopIntensity = 0.4f;
    engine::LogCapture log;
    VibrationEvents::LoopStart();
    VibrationEvents::LoopStop();
    ASSERT_EQ(haptics->calls.size(), 2u);
    const auto& loop = haptics->calls[0];
    EXPECT_EQ(loop.kind, Kind::Continuous);
    EXPECT_FLOAT_EQ(loop.intensity, 0.4f);
    EXPECT_FLOAT_EQ(loop.sharpness, 0.75f);
    EXPECT_FLOAT_EQ(loop.duration, 1.0f);
    EXPECT_EQ(loop.preset, engine::HapticPreset::HeavyImpact);
    EXPECT_TRUE(loop.fullIntensity);
    EXPECT_EQ(haptics->calls[1].kind, Kind::Stop);
    EXPECT_TRUE(log.Contains("<color=green>vibration loop START!</color>"));
    EXPECT_TRUE(log.Contains("<color=green>vibration loop STOP!</color>"));
}

}  // namespace
