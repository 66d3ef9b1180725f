#pragma once
// A hidden window with a current GL context, opened through SDL's offscreen driver when no video
// driver is chosen, so GL tests run without a display. Tests of GL code derive from
// GlContextFixture (override Config() for another size or OpenGL ES), or call
// OpenTestContext themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlWindow.h"

namespace hexway_test {

// Tests choose the offscreen driver unless the run asks for another (SDL_VIDEODRIVER=x11 under
// Xvfb, for example).
inline void UseOffscreenVideoUnlessSet() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

inline engine::sdl::WindowConfig TestWindowConfig(int width, int height, bool gles = false) {
    engine::sdl::WindowConfig c;
    c.width = width;
    c.height = height;
    c.title = "hexway test";
    c.resizable = false;
    c.highDpi = false;
    c.hidden = true;
    c.msaaSamples = 0;  // pixel tests read exact colours
    c.vsync = false;
    c.gles = gles;
    return c;
}

inline std::unique_ptr<engine::sdl::Window> OpenTestContext(const engine::sdl::WindowConfig& config,
                                                            std::string& error) {
    UseOffscreenVideoUnlessSet();
    return engine::sdl::Window::Open(config, error);
}

class GlContextFixture : public ::testing::Test {
protected:
    virtual engine::sdl::WindowConfig Config() const { return TestWindowConfig(128, 128); }

    void SetUp() override {
        std::string error;
        window = OpenTestContext(Config(), error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<engine::sdl::Window> window;
};

}  // namespace hexway_test
