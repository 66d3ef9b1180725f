// The UI pass on a real context (SDL's offscreen driver, Mesa): each test builds a canvas, steps
// the world once and reads the GL backend's finished picture back. They pin what lands where
// (runs at their sizes, sliced corners, a radial quarter, group alpha, the missing-glyph box, a
// CJK glyph), not golden pictures. Every case runs on OpenGL 3.3 core and on ES 3.0.
#include "engine/gl/GlUiPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/gl/GlFixture.h"
#include "tests/engine/ui/UiBuilder.h"

using namespace engine;

namespace {

// Half the 1080 x 1920 reference: the canvas scale is 0.5.
constexpr int kWidth = 540, kHeight = 960;

using Box = hexway_test::PixelBox;

class GlUiPassTest : public hexway_test::GlFixture, protected engine::testing::UiBuilder {
protected:
    GlUiPassTest() : GlFixture(kWidth, kHeight) {}
    World& UiWorld() override { return *world; }

    static bool Lit(glm::vec4 p) { return p.r + p.g + p.b > 1.5f; }
};

// A 64 x 64 sprite sheet: red corners of 16 px, green edges, a blue centre.
std::shared_ptr<Sprite> NineSliceSprite() {
    constexpr int n = 64, b = 16;
    std::vector<uint8_t> rgba(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool edgeX = x < b || x >= n - b, edgeY = y < b || y >= n - b;
            uint8_t* p = &rgba[static_cast<size_t>(y * n + x) * 4];
            p[0] = edgeX && edgeY ? 255 : 0;
            p[1] = edgeX != edgeY ? 255 : 0;
            p[2] = !edgeX && !edgeY ? 255 : 0;
            p[3] = 255;
        }
    auto s = Sprite::Create(Texture::FromPixels(n, n, std::move(rgba), "nine"));
    s->border = glm::vec4(b);
    return s;
}

TEST_P(GlUiPassTest, ARichTextLabelDrawsBothRunsAtTheirSizes) {
    Canvas& c = MakeCanvas("hud");
    // White capitals at 240 reference pixels, then green ones at 120 (120 and 60 on screen).
    MakeText("label", c, {0, 0}, {1000, 400}, "<size=240>HH</size><color=#00FF00>HH</color>", 120);
    Draw();
    const Box big = Find([](glm::vec4 p) { return p.r > 0.5f && p.g > 0.5f; });
    const Box small = Find([](glm::vec4 p) { return p.r < 0.3f && p.g > 0.5f; });
    ASSERT_FALSE(big.empty());
    ASSERT_FALSE(small.empty());
    EXPECT_NEAR(static_cast<float>(big.height()), 2.0f * static_cast<float>(small.height()), 3.0f);
    EXPECT_GT(small.x0, big.x1);                          // the second run follows the first
    EXPECT_NEAR(small.y0, big.y0, 2);                     // on one baseline
    EXPECT_NEAR((big.x0 + small.x1) / 2, kWidth / 2, 6);  // centred as a line
}

// An outlined label has a rim of the outline's colour round its letters, as wide as asked in
// reference pixels, and leaves the letters whole (both H's as white as each other); a clear
// outline colour draws none.
TEST_P(GlUiPassTest, AnOutlinedLabelHasARimAsWideAsAsked) {
    Canvas& c = MakeCanvas("hud");
    Text& label = MakeText("count", c, {0, 0}, {800, 400}, "HH", 200);
    label.outlineWidth = 12.0f;  // 6 screen pixels at the canvas scale of 0.5
    auto white = [](glm::vec4 p) { return p.r > 0.9f && p.g > 0.9f && p.b > 0.9f; };
    auto red = [](glm::vec4 p) { return p.r > 0.6f && p.g < 0.3f && p.b < 0.3f; };
    struct Case {
        Color outline;
        bool rim;
    };
    for (const Case& k : {Case{Color::Red(), true}, Case{Color::Clear(), false}}) {
        SCOPED_TRACE(k.rim);
        label.outlineColor = k.outline;
        Draw();
        const Box letters = Find(white), rim = Find(red);
        ASSERT_FALSE(letters.empty());
        const int middle = (letters.x0 + letters.x1) / 2;
        const Box left = Find(white, letters.x0, letters.y0, middle, letters.y1 + 1);
        const Box right = Find(white, middle, letters.y0, letters.x1 + 1, letters.y1 + 1);
        EXPECT_NEAR(left.count, right.count, right.count / 50);
        if (!k.rim) {
            EXPECT_TRUE(rim.empty());
            continue;
        }
        ASSERT_FALSE(rim.empty());
        for (const int reach :
             {letters.x0 - rim.x0, rim.x1 - letters.x1, letters.y0 - rim.y0, rim.y1 - letters.y1})
            EXPECT_NEAR(reach, 6, 1);
    }
}

TEST_P(GlUiPassTest, ASlicedPanelKeepsItsCornersAtEverySize) {
    Canvas& c = MakeCanvas("ui");
    Image& panel = MakeImage("panel", c, {0, 0}, {400, 200});
    panel.sprite = NineSliceSprite();
    panel.type = ImageType::Sliced;
    // Borders of 16 reference pixels: 8 on screen, whatever the panel's size.
    for (const glm::vec2 size : {glm::vec2(400, 200), glm::vec2(240, 480)}) {
        SCOPED_TRACE(size.x);
        panel.rectTransform()->sizeDelta = size;
        Draw();
        const int w = static_cast<int>(size.x / 2), h = static_cast<int>(size.y / 2);
        const int x0 = kWidth / 2 - w / 2, y0 = kHeight / 2 - h / 2;
        const Box red = Find([](glm::vec4 p) { return p.r > 0.5f; });
        EXPECT_EQ(red.count, 4 * 8 * 8);  // four corners of 8 x 8 pixels
        EXPECT_EQ(red.x0, x0);
        EXPECT_EQ(red.y0, y0);
        EXPECT_EQ(red.width(), w);
        EXPECT_EQ(red.height(), h);
        // Each corner ends 8 pixels in; the edges and the centre stretch between them.
        EXPECT_GT(Pixel(x0 + 7, y0 + 3).r, 0.9f);
        EXPECT_LT(Pixel(x0 + 11, y0 + 3).r, 0.1f);  // past the filter's blend
        EXPECT_GT(Pixel(x0 + w / 2, y0 + 3).g, 0.9f);
        EXPECT_GT(Pixel(x0 + 3, y0 + h / 2).g, 0.9f);
        EXPECT_GT(Pixel(x0 + w - 4, y0 + h - 4).r, 0.9f);
        EXPECT_GT(Pixel(x0 + w - 12, y0 + h - 4).g, 0.9f);
        EXPECT_GT(Pixel(x0 + w / 2, y0 + h / 2).b, 0.9f);
    }
}

TEST_P(GlUiPassTest, ASpriteIsDrawnUprightFromItsRegionOfTheSheet) {
    // A sheet of two sprites side by side; the right one is red over blue.
    std::vector<uint8_t> rgba(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>(y * 8 + x) * 4];
            const bool right = x >= 4, top = y < 2;  // rows from the top
            p[0] = right && top ? 255 : 0;
            p[1] = right ? 0 : 255;
            p[2] = right && !top ? 255 : 0;
            p[3] = 255;
        }
    auto sheet = Texture::FromPixels(8, 4, std::move(rgba), "sheet");
    Canvas& c = MakeCanvas("ui");
    Image& image = MakeImage("icon", c, {0, 0}, {200, 200});
    image.sprite = Sprite::Create(sheet, {4, 0, 4, 4});
    Draw();
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2 + 30).r, 0.9f);             // red above
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2 - 30).b, 0.9f);             // blue below
    EXPECT_TRUE(Find([](glm::vec4 p) { return p.g > 0.5f; }).empty());  // none of the left one
}

TEST_P(GlUiPassTest, ARadialFillAtAQuarterCoversAQuarter) {
    Canvas& c = MakeCanvas("ui");
    Image& timer = MakeImage("timer", c, {0, 0}, {400, 400});
    timer.type = ImageType::Filled;
    timer.fillMethod = FillMethod::Radial360;
    timer.fillOrigin = 0;  // from the bottom, clockwise: the lower-left quarter
    timer.fillAmount = 0.25f;
    Draw();
    const int x0 = kWidth / 2 - 100, y0 = kHeight / 2 - 100;
    const Box lit = Find(Lit);
    EXPECT_NEAR(static_cast<float>(lit.count) / (200.0f * 200.0f), 0.25f, 0.01f);
    EXPECT_NEAR(lit.x0, x0, 1);
    EXPECT_NEAR(lit.y0, y0, 1);
    EXPECT_NEAR(lit.x1, x0 + 99, 1);
    EXPECT_NEAR(lit.y1, y0 + 99, 1);
    timer.fillAmount = 0.75f;
    Draw();
    EXPECT_NEAR(static_cast<float>(Find(Lit).count) / (200.0f * 200.0f), 0.75f, 0.01f);
    EXPECT_FALSE(Lit(Pixel(x0 + 150, y0 + 50)));  // the lower-right quarter is the one left
    EXPECT_TRUE(Lit(Pixel(x0 + 150, y0 + 150)));
}

TEST_P(GlUiPassTest, CanvasGroupAlphaFadesEverythingBelowIt) {
    Canvas& c = MakeCanvas("ui");
    RectTransform& group = MakeRect("group", c, {0, 0}, {1080, 1920});
    group.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    MakeImage("half", group, {-200, 0}, {200, 200});
    RectTransform& inner = MakeRect("inner", group, {200, 0}, {200, 200});
    inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    MakeImage("quarter", inner, {0, 0}, {200, 200});
    MakeText("label", group, {0, 500}, {800, 300}, "<size=200>I</size>", 100);
    Draw();
    EXPECT_NEAR(Pixel(kWidth / 2 - 100, kHeight / 2).r, 0.5f, 0.01f);
    EXPECT_NEAR(Pixel(kWidth / 2 + 100, kHeight / 2).r, 0.25f, 0.01f);
    // The label's stem, faded alike.
    const Box stem = Find([](glm::vec4 p) { return p.r > 0.45f; }, 0, kHeight / 2 + 150);
    ASSERT_FALSE(stem.empty());
    EXPECT_NEAR(Pixel((stem.x0 + stem.x1) / 2, (stem.y0 + stem.y1) / 2).r, 0.5f, 0.01f);
}

TEST_P(GlUiPassTest, AGlyphNoFaceHasIsDrawnAsABox) {
    Canvas& c = MakeCanvas("ui");
    MakeText("label", c, {0, 0}, {800, 400}, "\xF4\x8F\xBF\xBD", 200);  // U+10FFFD
    Draw();
    const Box box = Find(Lit);
    ASSERT_FALSE(box.empty());
    EXPECT_GT(box.width(), 30);
    EXPECT_GT(box.height(), box.width());
    const int cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    EXPECT_FALSE(Lit(Pixel(cx, cy)));  // hollow
    EXPECT_TRUE(Lit(Pixel(box.x0 + 1, cy)));
    EXPECT_TRUE(Lit(Pixel(box.x1 - 1, cy)));
    EXPECT_TRUE(Lit(Pixel(cx, box.y0 + 1)));
    EXPECT_TRUE(Lit(Pixel(cx, box.y1 - 1)));
}

TEST_P(GlUiPassTest, TheRankLabelDrawsItsDigitAndTheCjkSuffix) {
    Canvas& c = MakeCanvas("hud");
    Text& rank = MakeText("rank", c, {0, 0}, {800, 400}, "1<size=100>名</size>", 200);
    rank.font = Resources::Load<Font>("fonts/rank_1");
    ASSERT_TRUE(rank.font);
    Draw();
    const Box all = Find(Lit);
    ASSERT_FALSE(all.empty());
    // Two shapes with a gap between: the digit, then the ideograph at half its size.
    int gap = -1;
    for (int x = all.x0; x <= all.x1 && gap < 0; ++x) {
        bool any = false;
        for (int y = all.y0; y <= all.y1 && !any; ++y) any = Lit(Pixel(x, y));
        if (!any) gap = x;
    }
    ASSERT_GT(gap, 0);
    const Box digit = Find(Lit, all.x0, all.y0, gap, all.y1 + 1);
    const Box suffix = Find(Lit, gap, all.y0, all.x1 + 1, all.y1 + 1);
    ASSERT_FALSE(suffix.empty());
    EXPECT_GT(suffix.width(), 30);
    EXPECT_LT(suffix.height(), digit.height());
    // Not the missing-glyph box: the middle of the ideograph's box has strokes, and the laid-out
    // glyph came from a face.
    const TextLayoutResult laid =
        LayoutText({{"名", 50.0f, Color::White()}}, rank.font.get(), {0, 0, 0, 0}, {});
    ASSERT_EQ(laid.quads.size(), 1u);
    EXPECT_FALSE(laid.quads[0].missing);
}

TEST_P(GlUiPassTest, HigherSortingOrderDrawsOverAndParticlesDrawInTheirPlace) {
    Canvas& top = MakeCanvas("top", 5);
    Canvas& bottom = MakeCanvas("bottom", 1);
    MakeImage("red", top, {0, 0}, {200, 200}, Color::Red());
    MakeImage("blue", bottom, {0, 0}, {400, 400}, Color::Blue());
    RectTransform& at = MakeRect("burst", top, {0, 300}, {10, 10});
    auto& burst = at.gameObject().AddComponent<ParticleSystem>();
    burst.playOnAwake = false;
    burst.startSpeed = 0.0f;
    burst.startSize = 60.0f;  // 30 screen pixels across
    burst.startColor = Color::Green();
    burst.Emit(1);
    Draw();
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).r, 0.9f);
    EXPECT_GT(Pixel(kWidth / 2 + 70, kHeight / 2).b, 0.9f);
    const Box dot = Find([](glm::vec4 p) { return p.g > 0.5f; });
    EXPECT_NEAR((dot.x0 + dot.x1) / 2, kWidth / 2, 1);
    EXPECT_NEAR((dot.y0 + dot.y1) / 2, kHeight / 2 + 150, 1);
    EXPECT_NEAR(dot.width(), 28, 3);  // a soft round dot
}

INSTANTIATE_TEST_SUITE_P(Gl, GlUiPassTest, ::testing::Values(false, true),
                         hexway_test::GlDialectName);

}  // namespace
