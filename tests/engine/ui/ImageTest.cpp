/*
 * Checks how a filled image is cut down to its fill amount and how an image takes its sprite's
 * size. One test reads the local rectangle straight from the image. Another steps the world once
 * and reads the same cut, now in screen pixels, from the draws the null backend recorded. The
 * fixture's canvas is scaled by 0.5, so expected pixels are half the reference sizes.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"
#include "engine/render/RenderBackend.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

class ImageTest : public UiFixture {};

TEST_F(ImageTest, AFilledImageShowsItsFillAmountFromItsOrigin) {
    Canvas& canvas = MakeCanvas("bar");
    Image& fill = MakeImage("fill", canvas, {0, 0}, {400, 40});  // local x -200..200
    fill.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        UiRect expected;  // local rectangle
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bar spans x -200..200 and y -20..20. A quarter fill is 400 * 0.25 = 100 wide: origin 0
    // keeps -200..-100, origin 1 keeps 100..200. Amounts are held to 0..1, and NaN gives an empty
    // rectangle.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {-200, -20, 100, 40}},
        {FillMethod::Horizontal, 1, 0.25f, {100, -20, 100, 40}},
        {FillMethod::Vertical, 0, 0.5f, {-200, -20, 400, 20}},
        {FillMethod::Vertical, 1, 0.5f, {-200, 0, 400, 20}},
        {FillMethod::Horizontal, 0, 1.5f, {-200, -20, 400, 40}},  // clamped
        {FillMethod::Horizontal, 0, -1.0f, {-200, -20, 0, 40}},
        {FillMethod::Horizontal, 0, nan, {-200, -20, 0, 40}},
        {FillMethod::Radial360, 0, 0.3f, {-200, -20, 400, 40}},  // cut by the shader
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        fill.fillMethod = c.method;
        fill.fillOrigin = c.origin;
        fill.fillAmount = c.amount;
        const UiRect r = fill.visibleLocalRect();
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
    // The loop ends on Radial360, whose rectangle stays whole, so the amount has to reach the
    // shader through visibleFill.
    fill.fillAmount = 0.3f;
    EXPECT_FLOAT_EQ(fill.visibleFill(), 0.3f);
    fill.type = ImageType::Simple;  // only filled images cut themselves
    EXPECT_FLOAT_EQ(fill.visibleFill(), 1.0f);
    EXPECT_FLOAT_EQ(fill.visibleLocalRect().width, 400.0f);
}

TEST_F(ImageTest, TheCanvasDrawsTheVisiblePartInScreenPixels) {
    NullRenderBackend& backend = Graphics::NullBackend();
    // Drops earlier frames, because the canvases are counted below.
    backend.Clear();
    Canvas& canvas = MakeCanvas("bar");
    Image& frame = MakeImage("frame", canvas, {0, 0}, {400, 40});
    Image& fill = MakeImage("fill", frame, {0, 0}, {400, 40});
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.5f;
    fill.color = Color::Green();
    MakeImage("hidden", canvas, {0, 0}, {10, 10}).gameObject().SetActive(false);

    world.Step(0.016f);
    ASSERT_EQ(backend.canvases.size(), 1u);
    const CanvasFrame& f = backend.canvases[0];
    EXPECT_FLOAT_EQ(f.scaleFactor, 0.5f);
    ASSERT_EQ(f.draws.size(), 2u);  // back to front; the inactive one is not drawn
    EXPECT_EQ(f.draws[0].object, "frame");
    EXPECT_EQ(f.draws[1].object, "fill");
    // At scale 0.5 the bar covers x 170..370 and y 470..490 around the centre (270, 480), and half
    // a fill keeps x 170..270.
    const glm::vec4 r = f.draws[1].rect;  // left half of a 200 x 20 px bar centred on screen
    EXPECT_NEAR(r.x, 270.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(r.y, 480.0f - 10.0f, 1e-3f);
    EXPECT_NEAR(r.z, 100.0f, 1e-3f);
    EXPECT_NEAR(r.w, 20.0f, 1e-3f);
    EXPECT_EQ(f.draws[1].color, Color::Green());
}

TEST_F(ImageTest, SetNativeSizeTakesTheSpritesPixels) {
    Canvas& canvas = MakeCanvas("c");
    Image& star = MakeImage("star", canvas, {0, 0}, {10, 10});
    // The size comes from the sprite's own rectangle, 128 x 64, and replaces the 10 x 10 given
    // above.
    star.sprite = Sprite::Create(Texture::FromPath("ui/stars"), {0, 0, 128, 64});
    star.SetNativeSize();
    EXPECT_EQ(star.rectTransform()->size(), glm::vec2(128, 64));
}

}  // namespace
