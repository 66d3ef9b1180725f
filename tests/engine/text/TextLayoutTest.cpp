// Text laid out into glyph quads from the shared atlas, with the faces the game ships and the
// system's default chain (a Latin face, then a CJK face).
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/content/Resources.h"
#include "engine/text/FontFaces.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Resources::SetContentRoot(HEXWAY_SOURCE_DIR "/content");
    }
    void TearDown() override { Resources::Clear(); }

    static std::vector<TextRun> Runs(const std::string& markup, float size = 40.0f) {
        return ParseRichText(markup, size, Color::White());
    }
    static TextLayoutResult Lay(const std::string& markup, float size = 40.0f,
                                const Font* font = nullptr,
                                glm::vec4 box = {0.0f, 0.0f, 1000.0f, 200.0f},
                                TextAnchor alignment = TextAnchor::UpperLeft) {
        TextLayoutOptions o;
        o.alignment = alignment;
        return LayoutText(Runs(markup, size), font, box, o);
    }
    // Height of the bitmap a glyph draws, pixels.
    static float Height(const GlyphQuad& q) { return q.rect.w; }
};

TEST_F(TextLayoutTest, TheDefaultChainHasALatinFaceThenACjkFace) {
    const std::vector<std::string>& faces = FontFaces::DefaultFaces();
    ASSERT_GE(faces.size(), 2u);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    const int latin = atlas.Face(faces[0]);
    const int cjk = atlas.Face(faces[1]);
    EXPECT_NE(atlas.GlyphIndex(latin, 'A'), 0u);
    EXPECT_NE(atlas.GlyphIndex(cjk, 0x540D), 0u);  // 名
}

TEST_F(TextLayoutTest, TheRankLabelDrawsItsDigitAndItsCjkSuffix) {
    // Each rank font names its Latin face and the CJK fallback; no glyph is a missing box.
    for (const char* path : {"fonts/rank_1", "fonts/rank_2", "fonts/rank_3", "fonts/rank_4"}) {
        SCOPED_TRACE(path);
        const auto font = Resources::Load<Font>(path);
        ASSERT_TRUE(font);
        LogCapture log;
        const TextLayoutResult r = Lay("1名", 60.0f, font.get());
        ASSERT_EQ(r.quads.size(), 2u);
        for (const GlyphQuad& q : r.quads) EXPECT_FALSE(q.missing);
        EXPECT_GT(r.quads[1].rect.z, r.quads[0].rect.z);  // the ideograph is wider than a digit
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(TextLayoutTest, RunsDrawAtTheirOwnSizesAndColours) {
    const TextLayoutResult r = Lay("<size=80>HH</size><color=red>HH</color>", 40.0f);
    ASSERT_EQ(r.quads.size(), 4u);
    // The same letter at twice the size is twice as tall, give or take a pixel of hinting.
    EXPECT_NEAR(Height(r.quads[0]), 2.0f * Height(r.quads[2]), 2.0f);
    EXPECT_NEAR(Height(r.quads[1]), Height(r.quads[0]), 0.01f);
    EXPECT_EQ(r.quads[0].color, Color::White());
    EXPECT_EQ(r.quads[2].color, Color::FromBytes(255, 0, 0));
    // One baseline: both sizes stand on the same line.
    EXPECT_NEAR(r.quads[0].rect.y, r.quads[2].rect.y, 1.0f);
    EXPECT_GT(r.quads[2].rect.x, r.quads[1].rect.x + r.quads[1].rect.z - 1.0f);
}

TEST_F(TextLayoutTest, AGlyphNoFaceHasIsABoxLoggedOnce) {
    LogCapture log;
    const std::string privateUse = "\xF4\x8F\xBF\xBD";  // U+10FFFD
    const TextLayoutResult r = Lay("A" + privateUse + privateUse, 40.0f);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_FALSE(r.quads[0].missing);
    EXPECT_TRUE(r.quads[1].missing);
    EXPECT_TRUE(r.quads[2].missing);
    EXPECT_GT(r.quads[1].rect.z, 10.0f);
    EXPECT_GT(r.quads[1].rect.w, 20.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("U+10FFFD"));
    // The box is an outline: its atlas pixels are set at the edge and clear in the middle.
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    const GlyphQuad& q = r.quads[1];
    const int x0 = static_cast<int>(std::lround(q.uv.x * GlyphAtlas::kSize));
    const int y0 = static_cast<int>(std::lround((1.0f - q.uv.w) * GlyphAtlas::kSize));
    const int w = static_cast<int>(q.rect.z), h = static_cast<int>(q.rect.w);
    auto at = [&](int x, int y) {
        return atlas.pixels()[size_t(y0 + y) * GlyphAtlas::kSize + size_t(x0 + x)];
    };
    EXPECT_EQ(at(0, h / 2), 255);
    EXPECT_EQ(at(w - 1, h / 2), 255);
    EXPECT_EQ(at(w / 2, 0), 255);
    EXPECT_EQ(at(w / 2, h / 2), 0);
}

TEST_F(TextLayoutTest, KerningPullsAPairTogether) {
    // A line's width is its advances plus the kerning between them.
    const float pair = Lay("AV", 60.0f).size.x;
    const float alone = Lay("A", 60.0f).size.x + Lay("V", 60.0f).size.x;
    EXPECT_LT(pair, alone - 1.0f);
    // Kerning belongs to one face and size: across a size change there is none.
    const float mixed = Lay("A<size=90>V</size>", 60.0f).size.x;
    const float mixedAlone = Lay("A", 60.0f).size.x + Lay("V", 90.0f).size.x;
    EXPECT_NEAR(mixed, mixedAlone, 0.01f);
}

TEST_F(TextLayoutTest, GlyphsAtTheirRasterSizeLandOnWholePixels) {
    // The sizes the HUD and the popups use on a 540 x 960 and a 1080 x 1920 screen.
    for (const float size : {30.0f, 60.0f, 110.0f, 220.0f}) {
        SCOPED_TRACE(size);
        const int raster = GlyphAtlas::RasterSize(size);
        EXPECT_NEAR(static_cast<float>(raster), size, size * 0.04f);
        const TextLayoutResult r = Lay("l", static_cast<float>(raster));
        ASSERT_EQ(r.quads.size(), 1u);
        const GlyphQuad& q = r.quads[0];
        EXPECT_FLOAT_EQ(q.rect.x, std::round(q.rect.x));
        EXPECT_FLOAT_EQ(q.rect.y, std::round(q.rect.y));
        // One texel per pixel: the quad is as many pixels as its atlas region.
        EXPECT_NEAR(q.rect.z, (q.uv.z - q.uv.x) * GlyphAtlas::kSize, 1e-3f);
        EXPECT_NEAR(q.rect.w, (q.uv.w - q.uv.y) * GlyphAtlas::kSize, 1e-2f);
    }
    EXPECT_EQ(GlyphAtlas::RasterSize(13.4f), 13);
    EXPECT_EQ(GlyphAtlas::RasterSize(101.0f), 100);
    EXPECT_EQ(GlyphAtlas::RasterSize(5000.0f), 512);
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineAndTheBlockInTheBox) {
    const glm::vec4 box{100.0f, 50.0f, 600.0f, 400.0f};
    struct Case {
        TextAnchor anchor;
        float lineX;   // where the line starts, as a fraction of the free width
        float blockY;  // where the block's bottom sits, as a fraction of the free height
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.0f, 1.0f},   {TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {TextAnchor::LowerRight, 1.0f, 0.0f},  {TextAnchor::UpperCenter, 0.5f, 1.0f},
        {TextAnchor::MiddleRight, 1.0f, 0.5f}, {TextAnchor::LowerLeft, 0.0f, 0.0f},
    };
    const TextLayoutResult base = Lay("Hi", 40.0f, nullptr, box);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const TextLayoutResult r = Lay("Hi", 40.0f, nullptr, box, c.anchor);
        ASSERT_EQ(r.quads.size(), base.quads.size());
        const float dx = r.quads[0].rect.x - base.quads[0].rect.x;
        const float dy = r.quads[0].rect.y - base.quads[0].rect.y;
        EXPECT_NEAR(dx, (box.z - r.size.x) * c.lineX, 1.0f);
        EXPECT_NEAR(dy, -(box.w - r.size.y) * (1.0f - c.blockY), 1.0f);
    }
}

TEST_F(TextLayoutTest, LinesBreakAtLineFeedsAndWrapAtSpaces) {
    EXPECT_EQ(Lay("one\ntwo").lines, 2);
    EXPECT_EQ(Lay("one\n\nthree").lines, 3);
    const TextLayoutResult narrow = Lay("one two three", 40.0f, nullptr, {0, 0, 120, 400});
    EXPECT_EQ(narrow.lines, 3);
    EXPECT_LE(narrow.size.x, 120.0f);
    // A single word wider than the box overflows rather than being cut.
    const TextLayoutResult word = Lay("PERFECT!", 40.0f, nullptr, {0, 0, 60, 400});
    EXPECT_EQ(word.lines, 1);
    EXPECT_GT(word.size.x, 60.0f);
    // Lower lines stand lower.
    const TextLayoutResult two = Lay("a\nb");
    ASSERT_EQ(two.quads.size(), 2u);
    EXPECT_LT(two.quads[1].rect.y, two.quads[0].rect.y - 30.0f);
}

TEST_F(TextLayoutTest, AZeroSizeBoxPlacesTheTextAroundAPointByItsAnchor) {
    TextLayoutOptions o;
    o.alignment = TextAnchor::MiddleCenter;
    o.wrap = false;
    const TextLayoutResult r = LayoutText(Runs("Name"), nullptr, {0, 0, 0, 0}, o);
    ASSERT_FALSE(r.quads.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const GlyphQuad& q : r.quads) {
        lo = std::min(lo, q.rect.x);
        hi = std::max(hi, q.rect.x + q.rect.z);
    }
    EXPECT_NEAR(lo + hi, 0.0f, 4.0f);  // centred on the point
}

TEST_F(TextLayoutTest, BoldRunsDrawHeavierGlyphs) {
    const TextLayoutResult r = Lay("l<b>l</b>", 40.0f);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_GT(r.quads[1].rect.z, r.quads[0].rect.z);
}

TEST_F(TextLayoutTest, Utf8DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"A", {'A'}},
        {"\xE5\x90\x8D", {0x540D}},
        {"\xC3\xA9z", {0xE9, 'z'}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE5\x90", {0xFFFD, 0xFFFD}},  // cut short
        {"\xFFx", {0xFFFD, 'x'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.text;
}

// What the renderer uploads after each change: the rows of the glyphs added since it last looked,
// with their padding; nothing when none was added; every row after the atlas starts over.
TEST_F(TextLayoutTest, TheChangedRowsAreTheNewGlyphsRowsWithTheirPadding) {
    GlyphAtlas atlas;
    const int face = atlas.Face(FontFaces::DefaultFaces()[0]);
    ASSERT_GE(face, 0);
    int first = -1, last = -1;
    atlas.ChangedRows(0, first, last);
    EXPECT_EQ(first, last) << "a new atlas has nothing to upload";
    const AtlasGlyph a = atlas.Glyph(face, atlas.GlyphIndex(face, 'A'), 40);
    ASSERT_GT(a.rect.w, 0);
    atlas.ChangedRows(0, first, last);
    EXPECT_EQ(first, a.rect.y - GlyphAtlas::kPadding);
    EXPECT_EQ(last, a.rect.y + a.rect.w + GlyphAtlas::kPadding);
    const uint64_t seen = atlas.revision();
    atlas.Glyph(face, atlas.GlyphIndex(face, 'A'), 40);  // already there
    atlas.ChangedRows(seen, first, last);
    EXPECT_EQ(first, last);
    // Taller than the first shelf: a shelf of its own below it.
    const AtlasGlyph b = atlas.Glyph(face, atlas.GlyphIndex(face, 'B'), 120);
    ASSERT_GT(b.rect.y, a.rect.y + a.rect.w);
    atlas.ChangedRows(seen, first, last);
    EXPECT_EQ(first, b.rect.y - GlyphAtlas::kPadding);
    EXPECT_EQ(last, b.rect.y + b.rect.w + GlyphAtlas::kPadding);
    const uint64_t beforeClear = atlas.revision();
    atlas.Clear();
    atlas.ChangedRows(beforeClear, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, GlyphAtlas::kSize);
}

TEST_F(TextLayoutTest, AFullAtlasStartsOverAndKeepsDrawing) {
    GlyphAtlas atlas;
    const int face = atlas.Face(FontFaces::DefaultFaces()[0]);
    ASSERT_GE(face, 0);
    LogCapture log;
    // Capitals and digits at the largest raster size take more than the atlas holds.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const char c : letters) {
        const AtlasGlyph g = atlas.Glyph(face, atlas.GlyphIndex(face, uint32_t(c)), 512);
        EXPECT_GT(g.rect.z, 0) << c;
    }
    EXPECT_GE(atlas.resets(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
