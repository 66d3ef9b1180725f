#pragma once
// The GL backend on a real context (SDL's offscreen driver, Mesa) of a chosen size, once on
// OpenGL 3.3 core and once on ES 3.0 (the test parameter: true for ES), with a world to draw and
// the finished picture read back after each step. Pixel tests pin what colour lands where, not
// golden pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gl/GlShader.h"
#include "engine/input/Input.h"
#include "tests/engine/platform/sdl/GlContextFixture.h"

namespace hexway_test {

// The bounds of the pixels that passed a test.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, y up
    int count = 0;
    bool empty() const { return count == 0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    glm::vec2 center() const {
        return glm::vec2(static_cast<float>(x0 + x1), static_cast<float>(y0 + y1)) * 0.5f;
    }
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
        ++count;
    }
};

class GlFixture : public GlContextFixture, public ::testing::WithParamInterface<bool> {
protected:
    GlFixture(int width, int height) : width_(width), height_(height) {}

    engine::sdl::WindowConfig Config() const override {
        return TestWindowConfig(width_, height_, GetParam());
    }
    void SetUp() override {
        GlContextFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(engine::gl::IsEs(), GetParam());
        engine::RegisterEngineTypes();
        engine::Resources::SetContentRoot(HEXWAY_SOURCE_DIR "/content");
        engine::Input::Reset();
        engine::Input::SetScreenSize(width_, height_);
        engine::gl::GlBackendOptions options;
        options.msaaSamples = 0;  // exact colours at edges are not what these tests look at
        backend = std::make_unique<engine::gl::GlRenderBackend>(options);
        engine::Graphics::SetBackend(backend.get());
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        engine::Graphics::SetBackend(nullptr);
        backend.reset();
        engine::Input::Reset();
        engine::Resources::Clear();
        GlContextFixture::TearDown();
    }

    // Steps the world one frame of `dt` seconds and reads the finished picture.
    void Draw(float dt = 1.0f / 60.0f) {
        world->Step(dt);
        int w = 0, h = 0;
        pixels = backend->ReadPixels(w, h);
        ASSERT_EQ(w, width_);
        ASSERT_EQ(h, height_);
    }
    // The pixel at (x, y), screen pixels from the bottom-left as Camera::WorldToScreenPoint
    // gives them; channels 0-1. Outside the picture: a failure and black.
    glm::vec4 Pixel(int x, int y) const {
        if (x < 0 || x >= width_ || y < 0 || y >= height_) {
            ADD_FAILURE() << "pixel " << x << ", " << y << " is outside the picture";
            return glm::vec4(0.0f);
        }
        const size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) +
                          static_cast<size_t>(x)) *
                         4;
        return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
    }

    // The pixels inside [x0, x1) x [y0, y1), held to the picture, that pass `test`.
    PixelBox Find(const std::function<bool(glm::vec4)>& test, int x0 = 0, int y0 = 0,
                  int x1 = 1 << 30, int y1 = 1 << 30) const {
        PixelBox b;
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x)
                if (test(Pixel(x, y))) b.Add(x, y);
        return b;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    std::unique_ptr<engine::gl::GlRenderBackend> backend;
    std::unique_ptr<engine::World> world;
    std::vector<uint8_t> pixels;

private:
    int width_, height_;
};

// Names the two runs of a GlFixture test "Core33" and "Es30".
inline std::string GlDialectName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Es30" : "Core33";
}

}  // namespace hexway_test
