// What a canvas hands to the drawing layer: sprite regions, sliced borders, radial fills, text
// runs, canvas-group alpha and UI-space particles, each in screen pixels.
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Shoelace formula: the modulo joins the last point back to the first, and the absolute value
// makes the winding irrelevant. Fans are in a unit square, so the area is also the fraction of the
// rect shown. An empty polygon gives 0.
float PolygonArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

// Whether a point is inside the fan (triangles from the first point).
bool FanContains(const std::vector<glm::vec2>& fan, const glm::vec2& q) {
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    // Triangle i is made of points 0, i and i + 1. With fewer than three points the loop does not
    // run and nothing is contained.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const glm::vec2 a = fan[0], b = fan[i], c = fan[i + 1];
        // Each cross product tells which side of one edge q lies on.
        const float d1 = cross(b - a, q - a), d2 = cross(c - b, q - b), d3 = cross(a - c, q - c);
        // Mixed signs put q outside the triangle. Requiring only that they agree accepts either
        // winding, and a zero, for a point on an edge, counts as inside.
        const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(RadialFillFanTest, SweepsTheRightPartOfTheRect) {
    // Area alone would accept a sweep of the right size in the wrong place, so each case also
    // names a point on either side of the cut.
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;     // fraction of the rect shown
        glm::vec2 in;   // a point that shows
        glm::vec2 out;  // a point that does not
    };
    // Points are fractions of the rect with y up. Sweeping clockwise from the bottom by 0.125
    // covers the triangle (0.5, 0.5), (0.5, 0), (0, 0): its area is 0.125, it holds (0.3, 0.1) and
    // it leaves out (0.1, 0.3). At a full sweep no point of the rect is hidden, so the outside
    // point is (2, 2).
    const Case cases[] = {
        // From the bottom clockwise: the lower-left quarter first.
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {FillMethod::Radial360, 0, false, 0.25f, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
        {FillMethod::Radial360, 1, true, 0.5f, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {FillMethod::Radial360, 3, true, 0.75f, 0.75f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.9f, 0.1f}, {2.0f, 2.0f}},
        {FillMethod::Radial360, 0, true, 0.125f, 0.125f, {0.3f, 0.1f}, {0.1f, 0.3f}},
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {FillMethod::Radial90, 2, false, 1.0f, 1.0f, {0.1f, 0.1f}, {2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        // Labels a failure with the method in the hundreds, the origin in the tens and the
        // direction in the units.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + c.clockwise);
        const std::vector<glm::vec2> fan =
            RadialFillFan({c.method, c.origin, c.clockwise, c.amount});
        EXPECT_NEAR(PolygonArea(fan), c.area, 1e-4f);
        EXPECT_TRUE(FanContains(fan, c.in));
        EXPECT_FALSE(FanContains(fan, c.out));
    }
    // An amount of zero or NaN must give no points at all, not a fan of zero area.
    EXPECT_TRUE(RadialFillFan({FillMethod::Radial360, 0, true, 0.0f}).empty());
    EXPECT_TRUE(RadialFillFan({FillMethod::Radial360, 0, true, std::nanf("")}).empty());
}

class UiDrawListTest : public UiFixture {
protected:
    // Steps the world once and returns what the null backend recorded for the canvas. Clearing
    // first means the single recorded canvas comes from this step. The reference points into the
    // backend and the next call clears it, so the tests fetch a new one after each change.
    const CanvasFrame& Frame() {
        Graphics::NullBackend().Clear();
        world.Step(0.016f);
        EXPECT_EQ(Graphics::NullBackend().canvases.size(), 1u);
        return Graphics::NullBackend().canvases.back();
    }
    // Makes a sprite on an opaque white 256 x 128 RGBA sheet. The rect is x, y, width and height
    // in texture pixels.
    static std::shared_ptr<Sprite> SheetSprite(glm::vec4 rect, glm::vec4 border = glm::vec4(0)) {
        auto tex = Texture::FromPixels(256, 128, std::vector<uint8_t>(256 * 128 * 4, 255), "sheet");
        auto s = Sprite::Create(tex, rect);
        s->border = border;
        return s;
    }
};

TEST_F(UiDrawListTest, ASpriteDrawsItsRegionOfTheTextureAndAFillCutsIt) {
    Canvas& canvas = MakeCanvas("c");
    Image& image = MakeImage("icon", canvas, {0, 0}, {400, 200});
    image.sprite = SheetSprite({64, 32, 128, 64});
    {
        const UiDraw& d = Frame().draws.at(0);
        EXPECT_EQ(d.texture, image.sprite->texture.get());
        EXPECT_EQ(d.mode, UiImageMode::Simple);
        // The region runs from 64 to 64 + 128 = 192 of 256 pixels across and from 32 to 96 of 128
        // up, so both axes span 0.25 to 0.75.
        EXPECT_FLOAT_EQ(d.uv.x, 0.25f);
        EXPECT_FLOAT_EQ(d.uv.y, 0.25f);
        EXPECT_FLOAT_EQ(d.uv.z, 0.75f);
        EXPECT_FLOAT_EQ(d.uv.w, 0.75f);
    }
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    // Origin 1 fills from the right. Half of the region 0.25 to 0.75 is cut away on the left, so
    // the texture coordinates start at 0.5 and the drawn width halves with them.
    image.fillOrigin = 1;
    image.fillAmount = 0.5f;
    {
        const UiDraw& d = Frame().draws.at(0);
        EXPECT_NEAR(d.rect.z, 100.0f, 1e-3f);  // half of 200 screen pixels
        EXPECT_FLOAT_EQ(d.uv.x, 0.5f);         // the right half of the region
        EXPECT_FLOAT_EQ(d.uv.z, 0.75f);
    }
    image.fillMethod = FillMethod::Radial360;
    image.fillAmount = 0.25f;
    {
        const UiDraw& d = Frame().draws.at(0);
        EXPECT_EQ(d.mode, UiImageMode::Radial);
        EXPECT_FLOAT_EQ(d.radial.amount, 0.25f);
        EXPECT_NEAR(d.rect.z, 200.0f, 1e-3f);  // the whole rect; the fan cuts it
        EXPECT_FLOAT_EQ(d.uv.x, 0.25f);
    }
    image.type = ImageType::Simple;
    image.preserveAspect = true;  // a 2:1 sprite in a 2:1 rect: unchanged; in 1:1 letterboxed
    // 200 reference pixels are 100 on screen, and the 2:1 sprite fits as 100 x 50. It stays
    // centred on y 480, which puts its lower edge at 455.
    image.rectTransform()->sizeDelta = {200, 200};
    {
        const UiDraw& d = Frame().draws.at(0);
        EXPECT_NEAR(d.rect.z, 100.0f, 1e-3f);
        EXPECT_NEAR(d.rect.w, 50.0f, 1e-3f);
        EXPECT_NEAR(d.rect.y, 480.0f - 25.0f, 1e-3f);
    }
}

TEST_F(UiDrawListTest, ASlicedImageKeepsItsBorderInScreenPixels) {
    Canvas& canvas = MakeCanvas("c");
    Image& panel = MakeImage("panel", canvas, {0, 0}, {600, 400});
    // The sprite covers the whole sheet, so the border's texture fractions below are simply 40 /
    // 256 and 20 / 128.
    panel.sprite = SheetSprite({0, 0, 256, 128}, {40, 20, 40, 20});
    panel.type = ImageType::Sliced;
    {
        const UiDraw& d = Frame().draws.at(0);
        EXPECT_EQ(d.mode, UiImageMode::Sliced);
        // Reference pixels at the canvas's scale of 0.5.
        EXPECT_NEAR(d.border.x, 20.0f, 1e-4f);
        EXPECT_NEAR(d.border.y, 10.0f, 1e-4f);
        EXPECT_NEAR(d.border.z, 20.0f, 1e-4f);
        EXPECT_NEAR(d.border.w, 10.0f, 1e-4f);
        EXPECT_FLOAT_EQ(d.borderUv.x, 40.0f / 256.0f);
        EXPECT_FLOAT_EQ(d.borderUv.y, 20.0f / 128.0f);
    }
    // Narrower than its two borders: both shrink alike to fit.
    panel.rectTransform()->sizeDelta = {40, 400};
    {
        const UiDraw& d = Frame().draws.at(0);
        // 40 reference pixels are 20 on screen, but the two borders want 20 each. Both are scaled
        // by 20 / 40, which leaves 10 and 10.
        EXPECT_NEAR(d.border.x, 10.0f, 1e-4f);
        EXPECT_NEAR(d.border.z, 10.0f, 1e-4f);
        // Only the drawn border shrinks; the part of the texture it samples stays the same.
        EXPECT_FLOAT_EQ(d.borderUv.x, 40.0f / 256.0f);
    }
    // The image is still set to Sliced here, so the mode is chosen from the border as well as from
    // the type.
    panel.sprite->border = glm::vec4(0.0f);  // nothing to keep: one quad
    EXPECT_EQ(Frame().draws.at(0).mode, UiImageMode::Simple);
}

TEST_F(UiDrawListTest, ALabelHandsOverItsRunsAtScreenSizesWithTheGroupsAlpha) {
    Canvas& canvas = MakeCanvas("c");
    // The group sits on the canvas object and its alpha multiplies into what is drawn below it:
    // both the white run and the red one go from 1 to 0.5.
    canvas.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& rect = MakeRect("label", canvas, {0, 0}, {600, 200});
    Text& text = rect.gameObject().AddComponent<Text>();
    text.text = "1<size=30><color=#FF0000>名</color></size>";
    text.fontSize = 80;
    text.alignment = TextAnchor::MiddleCenter;
    const UiDraw& d = Frame().draws.at(0);
    EXPECT_EQ(d.kind, UiDrawKind::Text);
    ASSERT_EQ(d.runs.size(), 2u);
    EXPECT_EQ(d.runs[0].text, "1");
    EXPECT_FLOAT_EQ(d.runs[0].size, 40.0f);  // 80 reference pixels at a scale of 0.5
    // A size given in a tag is in reference pixels too, so 30 becomes 15.
    EXPECT_FLOAT_EQ(d.runs[1].size, 15.0f);
    EXPECT_EQ(d.runs[1].text, "名");
    EXPECT_FLOAT_EQ(d.runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(d.runs[1].color.r, 1.0f);
    EXPECT_FLOAT_EQ(d.runs[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(d.fontSize, 40.0f);
    EXPECT_EQ(d.alignment, TextAnchor::MiddleCenter);
    EXPECT_NEAR(d.rect.z, 300.0f, 1e-3f);
}

// A label is drawn every frame: its runs are parsed once and kept until its text or style
// changes, and each change shows in the next frame.
TEST_F(UiDrawListTest, ALabelParsesItsRunsOnceAndAgainWhenItsTextOrStyleChanges) {
    Canvas& canvas = MakeCanvas("c");
    RectTransform& rect = MakeRect("label", canvas, {0, 0}, {600, 200});
    Text& text = rect.gameObject().AddComponent<Text>();
    text.text = "1<size=30>名</size>";
    text.fontSize = 80;
    ASSERT_EQ(Frame().draws.at(0).runs.size(), 2u);
    // Remembers where the parsed runs are stored. The same address after another frame shows that
    // the list was kept and not built again.
    const TextRun* parsed = text.runs().data();
    ASSERT_EQ(Frame().draws.at(0).runs.size(), 2u);
    EXPECT_EQ(text.runs().data(), parsed) << "parsed again though nothing changed";

    const Color red = Color::FromBytes(255, 0, 0);
    struct Change {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*apply)(Text&);
        std::string shown;
        float size;  // screen pixels: reference pixels at a scale of 0.5
        Color color;
        bool bold;
    };
    // The changes add up on one label, so the order of the rows matters: the colour row still
    // expects the bold 2 at 10 pixels from the two rows before it, and turning markup off brings
    // the tags back as text without the bold.
    const Change changes[] = {
        {"text", [](Text& t) { t.text = "<b>2</b>"; }, "2", 40.0f, Color::White(), true},
        {"font size", [](Text& t) { t.fontSize = 20; }, "2", 10.0f, Color::White(), true},
        {"colour", [](Text& t) { t.color = Color::FromBytes(255, 0, 0); }, "2", 10.0f, red, true},
        {"markup off", [](Text& t) { t.richText = false; }, "<b>2</b>", 10.0f, red, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(text);
        const UiDraw& d = Frame().draws.at(0);
        ASSERT_EQ(d.runs.size(), 1u);
        EXPECT_EQ(d.runs[0].text, c.shown);
        EXPECT_FLOAT_EQ(d.runs[0].size, c.size);
        EXPECT_EQ(d.runs[0].color, c.color);
        EXPECT_EQ(d.runs[0].bold, c.bold);
        // The shown text has to follow the same change as the drawn runs.
        EXPECT_EQ(text.shownText(), c.shown);
    }
}

TEST_F(UiDrawListTest, ParticlesInsideACanvasAreItemsInItsDrawOrder) {
    Canvas& canvas = MakeCanvas("c");
    MakeImage("back", canvas, {0, 0}, {100, 100});
    // Created between the two images, so the particles must be drawn over the back one and under
    // the front one.
    RectTransform& at = MakeRect("burst", canvas, {100, 0}, {10, 10});
    auto& burst = at.gameObject().AddComponent<ParticleSystem>();
    // Without automatic play, the particles come only from the Emit call below, which keeps the
    // counts exact.
    burst.playOnAwake = false;
    burst.startSize = 20.0f;
    // With no speed the particles stay at the emitter's centre during the step, so their position
    // can be checked.
    burst.startSpeed = 0.0f;
    burst.startColor = Color(1, 1, 0, 0.8f);
    MakeImage("front", canvas, {0, 0}, {100, 100});
    canvas.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    EXPECT_EQ(Frame().draws.size(), 2u);  // no particles yet: no item
    burst.Emit(3);
    const CanvasFrame& f = Frame();
    ASSERT_EQ(f.draws.size(), 3u);
    EXPECT_EQ(f.draws[0].object, "back");
    EXPECT_EQ(f.draws[2].object, "front");
    const UiDraw& d = f.draws[1];
    EXPECT_EQ(d.kind, UiDrawKind::Particles);
    ASSERT_EQ(d.particles.size(), 3u);
    // The screen's centre is x 270, and the offset of 100 reference pixels adds 50.
    EXPECT_NEAR(d.particles[0].position.x, 270.0f + 50.0f, 1e-3f);  // screen pixels
    EXPECT_NEAR(d.particles[0].position.y, 480.0f, 1e-3f);
    EXPECT_NEAR(d.particles[0].size, 10.0f, 1e-3f);  // 20 reference pixels
    // The start alpha of 0.8 times the group's 0.5.
    EXPECT_FLOAT_EQ(d.particles[0].color.a, 0.4f);
}

}  // namespace
