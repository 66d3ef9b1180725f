/*
 * Checks how canvas scale, anchors, pivots and offsets become screen rectangles, and how nested
 * groups fade an image. The fixture's screen is 540 x 960 against a 1080 x 1920 reference, so one
 * reference pixel is half a screen pixel, with y growing upwards. Tests change public fields and
 * then call Apply on one element or Layout on the canvas before reading positions back. Moves can
 * also start from a screen position, in which case the anchored position is worked out from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

TEST(CanvasScalerTest, ScalesFromThePortraitReference) {
    struct Case {
        int w, h;
        float match;
        float expected;
    };
    // Match 0 follows the width and 1 the height: 1080 x 2400 gives 1080 / 1080 = 1 or 2400 / 1920
    // = 1.25. Halfway is the geometric mean, sqrt(1.25) or about 1.118, not the average 1.125.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f}, {540, 960, 0.0f, 0.5f},    {2160, 3840, 1.0f, 2.0f},
        {1080, 2400, 0.0f, 1.0f}, {1080, 2400, 1.0f, 1.25f}, {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {0, 1920, 0.0f, 1.0f},  // no screen yet: unscaled
    };
    CanvasScaler s;
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFactorFor(c.w, c.h), c.expected, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, TheCanvasCoversTheScreenInReferencePixels) {
    Canvas& canvas = MakeCanvas("HUD");
    EXPECT_FLOAT_EQ(canvas.currentScaleFactor(), 0.5f);
    auto* rt = canvas.GetComponent<RectTransform>();
    EXPECT_EQ(rt->size(), glm::vec2(1080, 1920));
    const UiRect screen = rt->screenRect();
    EXPECT_FLOAT_EQ(screen.x, 0.0f);
    EXPECT_FLOAT_EQ(screen.y, 0.0f);
    EXPECT_FLOAT_EQ(screen.width, 540.0f);
    EXPECT_FLOAT_EQ(screen.height, 960.0f);
}

TEST_F(LayoutTest, AnchorsPivotAndAnchoredPositionPlaceElementsOnScreen) {
    Canvas& canvas = MakeCanvas("HUD");
    // Top-right corner, pivot at its own top-right, 20 reference pixels in from both edges.
    RectTransform& pause = MakeRect("pause", canvas, {-20, -20}, {100, 100});
    // The right edge sits at 1080 - 20 = 1060, so the left edge is at 960 reference pixels, or 480
    // on screen.
    pause.anchorMin = pause.anchorMax = pause.pivot = {1, 1};
    pause.Apply();
    UiRect r = pause.screenRect();
    EXPECT_NEAR(r.x, (1080 - 120) * 0.5f, 1e-3f);
    EXPECT_NEAR(r.y, (1920 - 120) * 0.5f, 1e-3f);
    EXPECT_NEAR(r.width, 50.0f, 1e-3f);

    // Stretched along the bottom: anchors span the width, sizeDelta trims 40 from it.
    RectTransform& bar = MakeRect("bar", canvas, {0, 30}, {-40, 60});
    // With the anchors apart in x, the width is 1080 - 40 = 1040. The centred pivot leaves 20
    // reference pixels on each side, which is 10 on screen.
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.Apply();
    EXPECT_EQ(bar.size(), glm::vec2(1040, 60));
    r = bar.screenRect();
    EXPECT_NEAR(r.x, 10.0f, 1e-3f);
    EXPECT_NEAR(r.y, 15.0f, 1e-3f);
    EXPECT_NEAR(r.width, 520.0f, 1e-3f);

    // A child of the bar anchored at its left end.
    RectTransform& dot = MakeRect("dot", bar, {0, 0}, {20, 20});
    // The bar covers y 15..45 on screen, so this anchor is the pixel (10, 30). The dot is 10
    // pixels wide and cannot reach x = 30.
    dot.anchorMin = dot.anchorMax = {0, 0.5f};
    dot.Apply();
    EXPECT_TRUE(dot.ContainsScreenPoint({10.0f, 30.0f}));
    EXPECT_FALSE(dot.ContainsScreenPoint({30.0f, 30.0f}));
}

TEST_F(LayoutTest, SetPositionPutsThePivotOnAScreenPixel) {
    Canvas& canvas = MakeCanvas("InputCanvas");
    RectTransform& knob = MakeRect("knob", canvas, {0, 0}, {80, 80});
    // Takes screen pixels and updates the anchored position at once: (100 - 270) / 0.5 = -340 and
    // (300 - 480) / 0.5 = -360.
    knob.SetPosition({100.0f, 300.0f, 0.0f});
    EXPECT_NEAR(knob.transform().position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(knob.transform().position().y, 300.0f, 1e-3f);
    // The anchored position is in reference pixels from the canvas centre.
    EXPECT_NEAR(knob.anchoredPosition.x, (100.0f - 270.0f) / 0.5f, 1e-3f);
    EXPECT_NEAR(knob.anchoredPosition.y, (300.0f - 480.0f) / 0.5f, 1e-3f);
    canvas.Layout();  // the layout keeps it there
    EXPECT_NEAR(knob.transform().position().x, 100.0f, 1e-3f);
}

TEST_F(LayoutTest, AMoveThroughTheTransformIsKeptAsTheAnchoredPosition) {
    Canvas& canvas = MakeCanvas("InputCanvas");
    RectTransform& ring = MakeRect("ring", canvas, {0, 0}, {80, 80});
    ring.transform().SetPosition({100.0f, 300.0f, 0.0f});  // a screen pixel
    // The transform was moved directly, so Layout must take the new place into anchoredPosition
    // instead of putting the ring back at the centre.
    canvas.Layout();
    EXPECT_NEAR(ring.transform().position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(ring.transform().position().y, 300.0f, 1e-3f);
    EXPECT_NEAR(ring.anchoredPosition.x, (100.0f - 270.0f) / 0.5f, 1e-3f);
    // Later anchored moves start from there.
    ring.SetAnchoredPosition(ring.anchoredPosition + glm::vec2(20.0f, 0.0f));
    // 20 reference pixels are 10 on screen, added to the 100 kept above.
    EXPECT_NEAR(ring.transform().position().x, 110.0f, 1e-3f);
}

TEST_F(LayoutTest, AParentThatChangesSizeMovesItsAnchoredChildren) {
    Canvas& canvas = MakeCanvas("HUD");
    RectTransform& panel = MakeRect("panel", canvas, {0, 0}, {400, 200});
    RectTransform& corner = MakeRect("corner", panel, {0, 0}, {10, 10});
    corner.anchorMin = corner.anchorMax = {1, 1};
    corner.Apply();
    // Local positions are in reference pixels from the panel's centre: half of 400 x 200.
    EXPECT_EQ(glm::vec2(corner.transform().localPosition()), glm::vec2(200, 100));
    panel.sizeDelta = {600, 200};
    // Setting sizeDelta alone moves nothing here; laying out the canvas also places the child,
    // with no Apply on it.
    canvas.Layout();
    EXPECT_EQ(glm::vec2(corner.transform().localPosition()), glm::vec2(300, 100));
}

TEST_F(LayoutTest, AScreenResizeRelaysTheCanvasOut) {
    Canvas& canvas = MakeCanvas("HUD");
    RectTransform& corner = MakeRect("corner", canvas, {0, 0}, {100, 100});
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 0};
    corner.Apply();
    // The screen now matches the reference, so the scale goes from 0.5 to 1 and the corner's width
    // from 50 to 100 pixels.
    Input::SetScreenSize(1080, 1920);
    canvas.Layout();
    const UiRect r = corner.screenRect();
    EXPECT_NEAR(r.x, 0.0f, 1e-3f);
    EXPECT_NEAR(r.y, 0.0f, 1e-3f);
    EXPECT_NEAR(r.width, 100.0f, 1e-3f);
}

TEST_F(LayoutTest, CanvasGroupsMultiplyAlphaUntilOneIgnoresItsParents) {
    Canvas& canvas = MakeCanvas("HUD");
    RectTransform& panel = MakeRect("panel", canvas, {0, 0}, {500, 500});
    auto& outer = panel.gameObject().AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    Image& image = MakeImage("image", panel, {0, 0}, {100, 100});
    image.color = Color(1, 1, 1, 0.8f);
    // 0.8 * 0.5 = 0.4, read without a layout pass. The inner group then halves it to 0.2.
    EXPECT_NEAR(image.drawnColor().a, 0.4f, 1e-6f);
    auto& inner = image.gameObject().AddComponent<CanvasGroup>();
    inner.alpha = 0.5f;
    EXPECT_NEAR(image.drawnColor().a, 0.2f, 1e-6f);
    // The outer 0.5 drops out and the inner one stays: 0.8 * 0.5.
    inner.ignoreParentGroups = true;
    EXPECT_NEAR(image.drawnColor().a, 0.4f, 1e-6f);
    // A disabled group counts for nothing, and neither does its ignore flag, so the outer 0.5
    // applies again.
    inner.SetEnabled(false);
    EXPECT_NEAR(image.drawnColor().a, 0.4f, 1e-6f);
}

}  // namespace
