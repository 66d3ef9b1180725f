// A surface texture's mip chain is made on upload: every level down to one texel, each the mean
// of the level above it.
#include "engine/gl/GlTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/engine/platform/sdl/GlContextFixture.h"

namespace {

using engine::gl::GlTexture;
using engine::gl::TextureUse;
using Texel = std::array<int, 4>;

class GlTextureTest : public hexway_test::GlContextFixture,
                      public ::testing::WithParamInterface<bool> {
protected:
    engine::sdl::WindowConfig Config() const override {
        return hexway_test::TestWindowConfig(16, 16, GetParam());
    }
    // The texels of `level`, bottom row first; empty when the level cannot be read.
    static std::vector<Texel> Level(const GlTexture& texture, int level, int width, int height) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(),
                               level);
        std::vector<Texel> texels;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4));
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            for (size_t i = 0; i < rgba.size(); i += 4)
                texels.push_back({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return texels;
    }
};

constexpr Texel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kClearGreen{0, 255, 0, 0};

// `texels` (top row first, as images arrive) as the bytes Upload takes.
std::vector<uint8_t> Pixels(const std::vector<Texel>& texels) {
    std::vector<uint8_t> rgba;
    for (const Texel& t : texels)
        for (const int c : t) rgba.push_back(static_cast<uint8_t>(c));
    return rgba;
}

TEST_P(GlTextureTest, ASurfaceHasEveryLevelEachTheMeanOfTheOneAbove) {
    // 4 x 2: red on the left half, blue on the right.
    const std::vector<uint8_t> rgba = Pixels({kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue});
    GlTexture texture;
    texture.Upload(rgba.data(), 4, 2, TextureUse::Surface);
    EXPECT_EQ(Level(texture, 1, 2, 1), (std::vector<Texel>{kRed, kBlue}));
    EXPECT_EQ(Level(texture, 2, 1, 1), (std::vector<Texel>{{128, 0, 128, 255}}));
}

TEST_P(GlTextureTest, AnOddSideLeavesOutItsLastRowAndColumnAsGlSizesTheLevels) {
    // 3 x 3 with a transparent green last row and column: level 1 is 1 x 1 and the mean of the
    // four red texels at the bottom left (the top row arrives first).
    const std::vector<uint8_t> rgba = Pixels(
        {kClearGreen, kClearGreen, kClearGreen, kRed, kRed, kClearGreen, kRed, kRed, kClearGreen});
    GlTexture texture;
    texture.Upload(rgba.data(), 3, 3, TextureUse::Surface);
    EXPECT_EQ(Level(texture, 1, 1, 1), (std::vector<Texel>{kRed}));
}

TEST_P(GlTextureTest, AOneTexelHighSurfaceHalvesAlongItsWidthOnly) {
    const std::vector<uint8_t> rgba = Pixels({kRed, kBlue, kBlue, kBlue});
    GlTexture texture;
    texture.Upload(rgba.data(), 4, 1, TextureUse::Surface);
    EXPECT_EQ(Level(texture, 1, 2, 1), (std::vector<Texel>{{128, 0, 128, 255}, kBlue}));
    EXPECT_EQ(Level(texture, 2, 1, 1), (std::vector<Texel>{{64, 0, 192, 255}}));
}

INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlTextureTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Es30" : "Core33";
                         });

}  // namespace
