// The renderer's context made on a thread before the window exists, then given the window: on a
// virtual X display of the test's own.
#include "engine/platform/sdl/X11EglContext.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/sdl/SdlWindow.h"
#include "tests/engine/platform/sdl/GlContextFixture.h"
#include "tests/engine/platform/sdl/XvfbDisplay.h"

using SdlWindow = engine::sdl::Window;
using engine::sdl::X11EglContext;

namespace {

// Checks a GL context that is made on one thread with an offscreen surface and later handed to an
// X window. MakeOnAThread connects, creates, draws and releases; a test then opens a window and
// calls Adopt, which empties the caller's pointer on success and leaves it alone on refusal.
// ServerPixel checks the presented result from outside GL, by asking the X server over a
// connection of its own. ScopedEnv chooses the display and video driver, so it has to be in place
// before the calls that depend on them.
constexpr int kWidth = 64, kHeight = 48;

// Sets an environment variable for the test's length, then puts back what was there.
class ScopedEnv {
public:
    // A null value unsets the variable, which differs from setting it to an empty string. The old
    // value is copied because the pointer from getenv may not survive the setenv that follows.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    // A copy would put the old value back a second time, possibly over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    // Tells a variable that was set but empty from one that was not set, which old_ alone cannot
    // do.
    bool had_ = false;
};

engine::sdl::WindowConfig PlainWindow() {
    engine::sdl::WindowConfig c = hexway_test::TestWindowConfig(kWidth, kHeight);
    c.hidden = false;  // an unmapped window has no pixels to read back
    // SDL makes no context for this window; it gets one through Adopt.
    c.glContext = false;
    return c;
}

// Connected here, then made and cleared red on a thread of its own, as the game's renderer
// thread makes it, and released there.
std::unique_ptr<X11EglContext> MakeOnAThread(std::string& error, unsigned char offscreenRed[4]) {
    std::unique_ptr<X11EglContext> context = X11EglContext::Connect(error);
    if (!context) return nullptr;
    bool made = false;
    // The thread writes made, error and the pixel through references without a lock. That works
    // because this function touches none of them again until join has returned.
    std::thread maker([&] {
        made = context->Create(false, {kWidth, kHeight}, error);
        if (made) {
            glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, offscreenRed);
            // A context can be current on one thread at a time, so it must be let go here before
            // another thread can take it.
            context->ReleaseContext();
        }
        // Runs whether or not Create succeeded, and on this thread itself, since EGL keeps state
        // for each thread.
        X11EglContext::EndThread();
    });
    maker.join();
    // The move must be spelled out: a local is not moved implicitly inside a conditional
    // expression, and a unique_ptr cannot be copied. On failure the context is destroyed on
    // return.
    return made ? std::move(context) : nullptr;
}

// A visual of the display other than `visual`, 0 when it has none.
unsigned long AnotherVisual(const std::string& display, unsigned long visual) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return 0;
    XVisualInfo pattern{};
    int count = 0;
    // VisualNoMask matches every visual, so the zeroed pattern is not compared with anything.
    XVisualInfo* visuals = XGetVisualInfo(connection, VisualNoMask, &pattern, &count);
    unsigned long other = 0;
    for (int i = 0; i < count && other == 0; ++i)
        if (visuals[i].visualid != visual && visuals[i].depth >= 24) other = visuals[i].visualid;
    if (visuals) XFree(visuals);
    XCloseDisplay(connection);
    return other;
}

// The window's pixel at (x, y) from the top-left, as the X server holds it (0xRRGGBB).
unsigned long ServerPixel(const std::string& display, const SdlWindow& window, int x, int y) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout the caller's struct has, so it must be filled
    // in before the call below.
    SDL_VERSION(&info.version);
    // The failure value has bits above the low 24, so it can never equal a pixel masked with
    // 0xffffff, and a failed read cannot pass for a colour.
    if (!SDL_GetWindowWMInfo(window.handle(), &info)) return 0xdeadbeef;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return 0xdeadbeef;
    unsigned long pixel = 0xdeadbeef;
    // XGetImage needs a window that is viewable, with the area on the screen; otherwise X raises
    // an error rather than just returning null. PlainWindow turns hidden off for this.
    if (XImage* image =
            XGetImage(connection, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap)) {
        // A 32-bit pixel can carry alpha or unused bits above the colour, which would spoil the
        // comparison.
        pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return pixel;
}

TEST(X11EglContextTest, OfferedOnlyWhereTheWindowWillBeAnXWindow) {
    struct Case {
        const char* display;  // nullptr: not set
        const char* driver;
        bool offered;
    };
    // The first driver in a list decides: "x11,wayland" is offered and "wayland,x11" is not. Case
    // is ignored, the whole name must match, an empty driver counts as unset and an empty DISPLAY
    // as no display. The test starts no server on :99, so the answer has to come from the
    // variables.
    const Case cases[] = {
        {":99", nullptr, true},
        {":99", "x11", true},
        {":99", "", true},
        {":99", "X11", true},
        {":99", "x11,wayland", true},
        {":99", "offscreen", false},
        {":99", "wayland", false},
        {":99", "wayland,x11", false},
        {":99", "x11foo", false},
        {nullptr, nullptr, false},
        {"", "x11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("DISPLAY=") + (c.display ? c.display : "(unset)") +
                     " SDL_VIDEODRIVER=" + (c.driver ? c.driver : "(unset)"));
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(X11EglContext::Offered(), c.offered);
    }
}

TEST(X11EglContextTest, MadeOnAThreadBeforeTheWindowThenPresentsIntoIt) {
    // Declared first so that it is destroyed last: the window and the context close while their
    // display still exists.
    hexway_test::XvfbDisplay xvfb;
    if (xvfb.name().empty()) GTEST_SKIP() << "no Xvfb to make an X display with";
    ScopedEnv display("DISPLAY", xvfb.name().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ASSERT_TRUE(X11EglContext::Offered());

    std::string error;
    unsigned char offscreen[4] = {};
    std::unique_ptr<X11EglContext> context = MakeOnAThread(error, offscreen);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_GE(context->GlVersion(), 33);
    EXPECT_FALSE(context->bound());
    // Before the window the context draws into its offscreen surface.
    EXPECT_EQ(offscreen[0], 255);
    EXPECT_EQ(offscreen[1], 0);

    engine::sdl::WindowConfig config = PlainWindow();
    // An X window's visual is fixed when the window is created, so the context's visual has to be
    // asked for here and not at Adopt.
    config.x11Visual = context->visual();
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(config, error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(window->Adopt(context, error)) << error;
    EXPECT_EQ(context, nullptr);  // the window's now
    EXPECT_GE(window->GlVersion(), 33);
    EXPECT_FALSE(window->IsGles());
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(kWidth, kHeight));

    // Adopt leaves the context current on this thread, so drawing starts without a call to
    // MakeCurrent.
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->SwapBuffers();
    // Waits for the drawing to finish, because ServerPixel reads over another connection that is
    // not ordered with this one.
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Green, not the red of the offscreen clear, shows that the new frame reached the window.
    EXPECT_EQ(ServerPixel(xvfb.name(), *window, kWidth / 2, kHeight / 2), 0x00ff00ul);

    // The context moves between threads as the game's does: released here, current there.
    ASSERT_TRUE(window->ReleaseContext());
    bool currentThere = false;
    std::thread other([&] {
        currentThere = window->MakeCurrent();
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window->SwapBuffers();
        glFinish();
        // Released before the thread ends, so that MakeCurrent can succeed again on the test's
        // thread after the join.
        window->ReleaseContext();
        SdlWindow::EndThread();
        X11EglContext::EndThread();
    });
    other.join();
    EXPECT_TRUE(currentThere);
    // Blue differs from the green presented earlier, so a stale frame would fail.
    EXPECT_EQ(ServerPixel(xvfb.name(), *window, 1, 1), 0x0000fful);
    EXPECT_TRUE(window->MakeCurrent());
}

TEST(X11EglContextTest, AWindowThatIsNotAnXWindowIsRefusedAndTheContextStaysTheCallers) {
    hexway_test::XvfbDisplay xvfb;
    if (xvfb.name().empty()) GTEST_SKIP() << "no Xvfb to make an X display with";
    ScopedEnv display("DISPLAY", xvfb.name().c_str());
    std::string error;
    unsigned char offscreen[4] = {};
    std::unique_ptr<X11EglContext> context = MakeOnAThread(error, offscreen);
    ASSERT_NE(context, nullptr) << error;

    // Set after the context was made on the X display, so that only the window comes from another
    // driver.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    engine::sdl::WindowConfig config = PlainWindow();
    // No pixel of this window is read back, so it can stay hidden.
    config.hidden = true;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(config, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->Adopt(context, error));
    EXPECT_NE(error.find("not an X window (video driver offscreen)"), std::string::npos) << error;
    // A refused Adopt must not have moved the pointer out, nor bound the context to the window.
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->bound());
    EXPECT_TRUE(context->MakeCurrent());  // still whole, on its offscreen surface
    EXPECT_TRUE(context->ReleaseContext());
}

// A context takes only surfaces of its own configuration: an X window of another visual would
// leave it current on nothing.
TEST(X11EglContextTest, AnXWindowOfAnotherVisualIsRefusedAndTheContextStaysTheCallers) {
    hexway_test::XvfbDisplay xvfb;
    if (xvfb.name().empty()) GTEST_SKIP() << "no Xvfb to make an X display with";
    ScopedEnv display("DISPLAY", xvfb.name().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    std::string error;
    unsigned char offscreen[4] = {};
    std::unique_ptr<X11EglContext> context = MakeOnAThread(error, offscreen);
    ASSERT_NE(context, nullptr) << error;
    engine::sdl::WindowConfig config = PlainWindow();
    // The window is on the same display and its visual has 24 bits or more, so the visual's ID is
    // what sets it apart from a window that Adopt would accept.
    config.x11Visual = AnotherVisual(xvfb.name(), context->visual());
    ASSERT_NE(config.x11Visual, 0ul) << "Xvfb offers more than one visual of 24 bits or more";

    std::unique_ptr<SdlWindow> window = SdlWindow::Open(config, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_FALSE(window->Adopt(context, error));
    // The message must name the visual the context needs, not just report a mismatch.
    EXPECT_NE(error.find("is not the context's " + std::to_string(context->visual())),
              std::string::npos)
        << error;
    ASSERT_NE(context, nullptr);
    // The failed Adopt must leave the context usable, so it is made current and released once
    // more.
    EXPECT_TRUE(context->MakeCurrent());
    EXPECT_TRUE(context->ReleaseContext());
}

}  // namespace
