// The game's start in a real X window (a virtual display of the test's own): the renderer's
// context is made before the window exists and presents into it, and where that context cannot
// be made the window opens with a context of its own and the game starts all the same.
#include <gtest/gtest.h>

#include <string>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"
#include "tests/engine/platform/sdl/XvfbDisplay.h"

namespace {

using hexway_test::CountOf;
using hexway_test::RunHexway;

TEST(WindowStartTest, TheRendererContextMadeBeforeTheWindowOrElseTheWindowsOwnShowsTheGame) {
    hexway_test::XvfbDisplay xvfb;
    if (xvfb.name().empty()) GTEST_SKIP() << "no Xvfb to make an X display with";
    struct Case {
        const char* name;
        const char* env;     // beside the display's
        const char* told;    // the debug line that says which context the window took
        const char* untold;  // and the one it must not hold
    };
    const Case cases[] = {
        {"EGL at hand", "", "the renderer's GL context made before the window in",
         "cannot present into the window"},
        // An EGL loader without any driver: the window's own context (GLX) takes over.
        {"no EGL driver", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl.json",
         "the renderer's own context cannot present into the window (", "made before the window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hexway_test::TempDir dir;
        const auto r = RunHexway(
            "--frames 4 --log-level debug --data-dir " + dir.path().string(),
            "DISPLAY=" + xvfb.name() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " + c.env);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(CountOf(r.output, c.told), 1) << r.output;
        EXPECT_EQ(CountOf(r.output, c.untold), 0) << r.output;
        EXPECT_EQ(CountOf(r.output, "first frame presented"), 1) << r.output;
        EXPECT_EQ(CountOf(r.output, "error"), 0) << r.output;
        EXPECT_NE(r.output.find("ran 4 frames"), std::string::npos) << r.output;
    }
}

}  // namespace
