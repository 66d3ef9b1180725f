// Game controllers through SDL's virtual joystick: the left stick with its dead zone, the haptic
// presets reaching the rumble motors with the table's strengths, and a controller unplugged.
#include "engine/platform/sdl/SdlControllers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/sdl/SdlRumble.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// Drives Controllers and RumbleHaptics against a virtual SDL game controller, so the tests need no
// hardware. The fixture attaches the device, hands its index to Controllers and opens a second
// handle on it; Stick writes axis values through that handle and the tests read them back with
// LeftStick. Rumble travels the other way: SDL calls RecordRumble, which appends each pair of
// motor strengths to the fixture's vector for the tests to count and compare.
struct RumbleCall {
    Uint16 low, high;
};

// SDL hands back desc.userdata as a bare pointer, so the cast holds only while SetUp stores the
// address of a vector of RumbleCall there. Returning 0 reports success to SDL.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<std::vector<RumbleCall>*>(userdata)->push_back({low, high});
    return 0;
}

class SdlControllersTest : public ::testing::Test {
protected:
    void SetUp() override {
        controllers = std::make_shared<Controllers>();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        // The device keeps this address, so the vector must outlive it; TearDown detaches the
        // device before the fixture's members are destroyed.
        desc.userdata = &rumbles;
        desc.Rumble = RecordRumble;
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device));
        // Added takes a device index, while Removed takes an instance ID, the same split as in
        // SDL's own added and removed events.
        controllers->Added(device);
        ASSERT_EQ(controllers->count(), 1u);
        // The controller's own handle on the same device, to move its virtual stick.
        pad = SDL_GameControllerOpen(device);
        ASSERT_NE(pad, nullptr);
    }
    // gtest runs this even after a failed ASSERT in SetUp, so pad may still be null and device
    // still negative.
    void TearDown() override {
        if (pad) SDL_GameControllerClose(pad);
        controllers.reset();
        if (device >= 0) SDL_JoystickDetachVirtual(device);
    }
    void Stick(Sint16 x, Sint16 y) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(pad);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, y);
        // Virtual axis values reach SDL's joystick state on an update; without this call LeftStick
        // would see the previous position.
        SDL_GameControllerUpdate();
    }

    std::shared_ptr<Controllers> controllers;
    std::vector<RumbleCall> rumbles;
    SDL_GameController* pad = nullptr;
    int device = -1;
};

TEST_F(SdlControllersTest, TheLeftStickReadsUpThePositiveYWithADeadZone) {
    Stick(0, 0);
    EXPECT_EQ(controllers->LeftStick(), glm::vec2(0.0f));
    // 3000 / 32767 is about 0.09 on each axis, or 0.13 as a length, and must still read as exactly
    // zero.
    Stick(3000, -3000);  // a worn stick at rest
    EXPECT_EQ(controllers->LeftStick(), glm::vec2(0.0f));
    Stick(0, -32767);  // pushed away from the player: up the screen
    EXPECT_NEAR(controllers->LeftStick().x, 0.0f, 1e-4f);
    EXPECT_NEAR(controllers->LeftStick().y, 1.0f, 1e-3f);
    Stick(32767, 0);
    EXPECT_NEAR(controllers->LeftStick().x, 1.0f, 1e-3f);
    // Passed on unscaled, two full axes would have a length of about 1.41.
    Stick(32767, 32767);  // a corner stays within length 1
    EXPECT_LE(glm::length(controllers->LeftStick()), 1.0f + 1e-4f);
}

TEST_F(SdlControllersTest, HapticPresetsReachTheMotorsWithTheTablesStrengths) {
    RumbleHaptics haptics(controllers);
    haptics.Play(HapticPreset::LightImpact);
    haptics.Play(HapticPreset::HeavyImpact);
    // None must not reach the motors even as a zero-strength call, so the count stays at two.
    haptics.Play(HapticPreset::None);
    ASSERT_EQ(rumbles.size(), 2u);
    const RumbleStep light = RumbleFor(HapticPreset::LightImpact);
    const RumbleStep heavy = RumbleFor(HapticPreset::HeavyImpact);
    // SDL's strengths run from 0 to 65535 and the table's from 0 to 1; the tolerance absorbs the
    // rounding.
    EXPECT_NEAR(rumbles[0].low / 65535.0f, light.low, 1e-3f);
    EXPECT_NEAR(rumbles[0].high / 65535.0f, light.high, 1e-3f);
    EXPECT_NEAR(rumbles[1].low / 65535.0f, heavy.low, 1e-3f);
    EXPECT_NEAR(rumbles[1].high / 65535.0f, heavy.high, 1e-3f);
    // Heavier presets are stronger and longer.
    EXPECT_GT(heavy.low + heavy.high, light.low + light.high);
    EXPECT_GT(heavy.milliseconds, light.milliseconds);

    haptics.Continuous(1.0f, 1.0f, 0.5f, HapticPreset::MediumImpact);
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_EQ(rumbles[2].low, 0);
    EXPECT_EQ(rumbles[2].high, 65535);
    // Stopping is a rumble call of its own with both strengths at zero, hence a fourth entry.
    haptics.Stop();
    ASSERT_EQ(rumbles.size(), 4u);
    EXPECT_EQ(rumbles[3].low, 0);
    EXPECT_EQ(rumbles[3].high, 0);
}

TEST_F(SdlControllersTest, AnUnpluggedControllerNoLongerSteersOrRumbles) {
    // Pushed fully right first, so that the zero read after the removal cannot come from a centred
    // stick.
    Stick(32767, 0);
    SDL_Joystick* j = SDL_GameControllerGetJoystick(pad);
    // The virtual device stays attached in SDL; only Controllers is told that it has gone.
    controllers->Removed(SDL_JoystickInstanceID(j));
    EXPECT_EQ(controllers->count(), 0u);
    EXPECT_EQ(controllers->LeftStick(), glm::vec2(0.0f));
    EXPECT_FALSE(controllers->Rumble(1.0f, 1.0f, 100));
    EXPECT_TRUE(rumbles.empty());
}

}  // namespace
