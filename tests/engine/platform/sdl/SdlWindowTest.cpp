// The window opens at the asked size with a GL context that draws, desktop core or OpenGL ES.
#include "engine/platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>

#include "tests/engine/platform/sdl/GlContextFixture.h"

using namespace engine::sdl;
using hexway_test::OpenTestContext;
using hexway_test::TestWindowConfig;

namespace {

// Opens windows through the shared test helper and judges them by their effect: the sizes they
// report, the kind of GL context, and a pixel cleared and read back. A refused open returns null
// and leaves its reason in the error string, which the checks print or search. The last test
// checks the GL fixture itself, with its default configuration.
struct SizeCase {
    int width, height;
    bool gles;
};

TEST(SdlWindowTest, OpensAtTheAskedSizeWithAContextThatClearsAndReadsBack) {
    const SizeCase cases[] = {{540, 960, false}, {320, 200, false}, {540, 960, true}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.gles ? " es" : " core"));
        std::string error;
        auto window = OpenTestContext(TestWindowConfig(c.width, c.height, c.gles), error);
        ASSERT_NE(window, nullptr) << error;
        EXPECT_EQ(window->WindowSize(), glm::ivec2(c.width, c.height));
        EXPECT_EQ(window->DrawableSize(), glm::ivec2(c.width, c.height));
        EXPECT_EQ(window->IsGles(), c.gles);
        EXPECT_EQ(epoxy_is_desktop_gl(), !c.gles);
        // At least OpenGL ES 3.0 or desktop 3.3, written as two digits.
        EXPECT_GE(window->GlVersion(), c.gles ? 30 : 33);

        glViewport(0, 0, c.width, c.height);
        glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        unsigned char pixel[4] = {};
        // GL counts from the bottom-left, so this is the top-right pixel, the last one inside the
        // asked size.
        glReadPixels(c.width - 1, c.height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(pixel[0], 255);
        // 0.5 * 255 is 127.5, so a driver may store 127 or 128.
        EXPECT_NEAR(pixel[1], 128, 1);
        EXPECT_EQ(pixel[2], 0);
        window->SwapBuffers();
    }
}

TEST(SdlWindowTest, MultisamplingAskedForOpensWithOrWithoutIt) {
    auto config = TestWindowConfig(64, 64);
    config.msaaSamples = 4;
    std::string error;
    auto window = OpenTestContext(config, error);
    ASSERT_NE(window, nullptr) << error;
    // A driver may offer no multisampling or more samples than asked, but a count between, such as
    // 2, fails.
    EXPECT_TRUE(window->MsaaSamples() == 0 || window->MsaaSamples() >= 4) << window->MsaaSamples();
}

TEST(SdlWindowTest, ASizeThatIsNotPositiveIsRefusedWithTheReason) {
    std::string error;
    // One zero side is enough for a refusal, and the message must quote the size as asked.
    EXPECT_EQ(OpenTestContext(TestWindowConfig(0, 960), error), nullptr);
    EXPECT_NE(error.find("0x960"), std::string::npos) << error;
}

class GlContextFixtureTest : public hexway_test::GlContextFixture {};

TEST_F(GlContextFixtureTest, GivesACurrentHiddenContext) {
    // This class does not override Config, so the fixture's own size applies.
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(128, 128));
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
}

}  // namespace
