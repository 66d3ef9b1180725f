// SDL's events as the engine reads them: one primary pointer from the left mouse button or the
// first touch, in drawable pixels from the bottom-left; focus and minimising as a pause state;
// the keys the app maps; the window closing.
#include "engine/platform/sdl/SdlEventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "tests/engine/platform/sdl/GlContextFixture.h"

using namespace engine;
using engine::sdl::EventPump;
using engine::sdl::Key;

namespace {

// Feeds hand-built SDL events through SDL's own queue into EventPump and checks what arrives in
// Input and in the handlers. The tests go through Frame, which pushes the events, pumps them and
// steps the World once before Input is read. Pauses, quits and keys are collected by handlers that
// the fixture installs. Mouse and window events carry the fixture window's ID, because the pump
// ignores window events meant for another one. The height matters throughout: SDL counts y from
// the top and Input from the bottom, so expected positions are kHeight minus the event's y.
constexpr int kWidth = 540, kHeight = 960;

class SdlEventPumpTest : public hexway_test::GlContextFixture {
protected:
    // Replaces the base fixture's own size, so that the drawable matches the numbers the pointer
    // tests compute with.
    sdl::WindowConfig Config() const override {
        return hexway_test::TestWindowConfig(kWidth, kHeight);
    }
    void SetUp() override {
        GlContextFixture::SetUp();
        // Input is static state shared by the tests in this process, so it is cleared both before
        // and after each one.
        Input::Reset();
        world = std::make_unique<World>();
        pump = std::make_unique<EventPump>(*window, nullptr);
        handlers.onPause = [this](bool p) { pauses.push_back(p); };
        handlers.onQuit = [this] { ++quits; };
        handlers.onKey = [this](Key k) { keys.push_back(k); };
        // Opening the window can queue events of its own, such as shown or focus events. They are
        // dropped so that the first Frame sees what it pushed and pauses starts empty.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Undone in the reverse order of SetUp: the pump was built on the window, so it goes before
    // the base class tears down.
    void TearDown() override {
        pump.reset();
        world.reset();
        Input::Reset();
        GlContextFixture::TearDown();
    }

    // Pushes the events through SDL's own queue, pumps them and steps one frame.
    void Frame(const std::vector<SDL_Event>& events) {
        // Copied because SDL_PushEvent takes a non-const pointer. It returns 1 when the event is
        // queued, 0 when a filter drops it and a negative number on error. A failed ASSERT leaves
        // Frame but not the test that called it.
        for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        pump->Pump(handlers);
        world->Step(1.0f / 60.0f);
    }
    // Motion and button events are different members of the SDL_Event union, so just the one that
    // fits the type is filled. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL
    // made from a touch.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                    Uint32 which = 0) const {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->id();
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->id();
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Touch positions are fractions of the window from 0 to 1, with y growing downwards, unlike
    // the pixels that Mouse takes.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event WindowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = what;
        return e;
    }
    // The zeroed repeat field makes this a first press rather than an auto-repeat.
    static SDL_Event KeyDown(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }

    std::unique_ptr<World> world;
    std::unique_ptr<EventPump> pump;
    sdl::EventHandlers handlers;
    std::vector<bool> pauses;
    std::vector<Key> keys;
    int quits = 0;
};

TEST_F(SdlEventPumpTest, PressDragReleaseIsOnePointerInPixelsFromTheBottomLeft) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // 200 down from the top of 960 is 760 up from the bottom.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, kHeight - 200));

    // With two motions in one frame the later one decides the position, and the press edge of the
    // frame before is gone.
    Frame({Mouse(SDL_MOUSEMOTION, 150, 260), Mouse(SDL_MOUSEMOTION, 180, 300)});
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(180, kHeight - 300));

    // The right button and a second left press while held are not pointers of their own.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
           Mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(180, kHeight - 300));

    // No motion comes before this release, so the new position, 960 - 310 = 650 from the bottom,
    // has to come from the release event itself.
    Frame({Mouse(SDL_MOUSEBUTTONUP, 190, 310)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(190, kHeight - 310));

    // Moving with no button held moves no pointer.
    Frame({Mouse(SDL_MOUSEMOTION, 5, 5)});
    EXPECT_EQ(Input::mousePosition(), glm::vec2(190, kHeight - 310));
}

TEST_F(SdlEventPumpTest, TheFirstTouchIsThePointerAndASecondOneIsIgnored) {
    Frame({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 0.75 of the way down is 0.25 of the way up, which gives (135, 240).
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.25f * kWidth, 0.25f * kHeight));

    // SDL's mouse copy of the touch, and a second finger coming and going.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f),
           Finger(SDL_FINGERUP, 8, 0.8f, 0.8f), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)});
    // Finger 7 still owns the pointer: neither the copied mouse press nor finger 8 going up ended
    // it, and its own motion puts it at (270, 480).
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.5f * kWidth, 0.5f * kHeight));

    Frame({Finger(SDL_FINGERUP, 7, 0.5f, 0.0f)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // A touch y of 0 is the top edge, which becomes the full height of 960.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(0.5f * kWidth, kHeight));
}

TEST_F(SdlEventPumpTest, FocusAndMinimisingPauseOnceAndReleaseAHeldPointer) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 100)});
    ASSERT_TRUE(Input::GetMouseButton(0));

    // Two reasons to pause in one frame give a single onPause(true). The held pointer gets its
    // release although no button-up event was pushed.
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(pauses, std::vector<bool>({true}));
    EXPECT_TRUE(pump->paused());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // Back only once both are undone.
    Frame({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    // Restoring undoes the minimising alone; the focus is still lost, so no resume is reported
    // yet.
    EXPECT_EQ(pauses, std::vector<bool>({true}));
    Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(pauses, std::vector<bool>({true, false}));
    EXPECT_FALSE(pump->paused());

    // Another window's events are not ours.
    SDL_Event other = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Were this taken for the fixture's window, a third entry would be added to pauses.
    other.window.windowID = window->id() + 100;
    Frame({other});
    EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(SdlEventPumpTest, KeysAndClosingReachTheirHandlers) {
    SDL_Event repeat = KeyDown(SDLK_F12);
    repeat.key.repeat = 1;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Nine events give five keys and two quits: Escape and the Back key both become Key::Back, the
    // repeated F12 and the unmapped a are dropped, and the window's close and SDL_QUIT each call
    // onQuit.
    Frame({KeyDown(SDLK_ESCAPE), KeyDown(SDLK_AC_BACK), KeyDown(SDLK_F11), KeyDown(SDLK_F12),
           repeat, KeyDown(SDLK_a), KeyDown(SDLK_F3), WindowEvent(SDL_WINDOWEVENT_CLOSE), quit});
    EXPECT_EQ(keys, std::vector<Key>(
                        {Key::Back, Key::Back, Key::Fullscreen, Key::Screenshot, Key::DebugView}));
    EXPECT_EQ(quits, 2);

    std::vector<sdl::PadButton> buttons;
    // Frame passes handlers to each Pump call, so a handler set this late still takes effect in
    // the next frame.
    handlers.onPadButton = [&](sdl::PadButton b) { buttons.push_back(b); };
    auto button = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = which;
        return e;
    };
    Frame({button(SDL_CONTROLLER_BUTTON_A), button(SDL_CONTROLLER_BUTTON_B),
           button(SDL_CONTROLLER_BUTTON_START)});
    // Button B was pushed as well but must not be reported.
    EXPECT_EQ(buttons, std::vector<sdl::PadButton>({sdl::PadButton::A, sdl::PadButton::Start}));
}

}  // namespace
