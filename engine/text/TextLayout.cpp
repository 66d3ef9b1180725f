/*
 * Turns styled text runs into positioned quads in three passes over one flat array of characters.
 * The first decodes each run and gives every character its glyph, advance and kerning from the
 * atlas; the second cuts the array into index ranges, one for each line; the third walks those
 * ranges and emits quads. Lines are stacked downwards from zero first, because the block can be
 * placed in the box only once its height is known.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/text/FontFaces.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// One character placed on a line: its glyph, where the pen goes next, and its run's style.
struct Placed {
    uint32_t glyphIndex = 0;
    int face = GlyphAtlas::kMissingFace;
    AtlasGlyph glyph;
    int raster = 0;  // pixel size the glyph was rasterised at
    uint8_t style = 0;
    float scale = 1.0f;  // text size / raster size
    // In text pixels: advance, kerning and metrics are stored already multiplied by scale.
    float advance = 0.0f;
    float kerning = 0.0f;  // to the character before it
    FaceMetrics metrics;
    Color color;
    bool space = false;
    // A line feed keeps its place in the array without a glyph or advance, so the line ranges
    // cover every character with no gaps.
    bool newline = false;
};

struct Line {
    size_t begin = 0, end = 0;  // into the placed characters
    float width = 0.0f;         // without trailing spaces
    FaceMetrics metrics;
};

// The static set outlives the call, so text laid out every frame reports a character once.
void LogMissing(uint32_t codepoint) {
    static std::set<uint32_t> logged;
    if (!logged.insert(codepoint).second) return;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
    Log::Error(std::string("Text: no font face has a glyph for ") + hex + "; it is drawn as a box");
}

// Upper and left have no test of their own: the layout starts from them, and these four tests move
// the text away.
bool IsAnchorCenter(TextAnchor a) {
    return a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter ||
           a == TextAnchor::LowerCenter;
}
bool IsAnchorRight(TextAnchor a) {
    return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight ||
           a == TextAnchor::LowerRight;
}
bool IsAnchorMiddle(TextAnchor a) {
    return a == TextAnchor::MiddleLeft || a == TextAnchor::MiddleCenter ||
           a == TextAnchor::MiddleRight;
}
bool IsAnchorLower(TextAnchor a) {
    return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter ||
           a == TextAnchor::LowerRight;
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    // Each step consumes at least one byte for the one code point it adds, so the byte count is an
    // upper bound.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes the lead byte announces. Bytes E2 82 AC give extra 2 and cp
        // 0x02, then 0x82, then 0x20AC.
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Checked before the loop so that a sequence cut off by the end of the text is never read
        // past it.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            cp = cp << 6 | (n & 0x3F);
        }
        // Four-byte sequences carry 21 bits and can exceed the Unicode range. Only the lead byte
        // is skipped on failure, so a good character after it survives: E2 41 gives U+FFFD and
        // then 'A'.
        if (!ok || cp > 0x10FFFF) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const Font* font,
                            const glm::vec4& box, const TextLayoutOptions& options) {
    return LayoutText(runs, font, box, options, GlyphAtlas::Shared());
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const Font* font,
                            const glm::vec4& box, const TextLayoutOptions& options,
                            GlyphAtlas& atlas) {
    TextLayoutResult result;
    // In fallback order. A file with a negative index is left out, so the list may be empty; every
    // character then keeps the missing face.
    std::vector<int> faces;
    for (const std::string& file : FontFaces::ChainFor(font))
        if (const int f = atlas.Face(file); f >= 0) faces.push_back(f);

    // Pick a face and a glyph for every character, with its advance and kerning.
    std::vector<Placed> placed;
    FaceMetrics firstMetrics;  // for empty lines: the size of the text where they stand
    bool haveFirst = false;
    for (const TextRun& run : runs) {
        const float size = run.size * options.sizeScale;
        // Written as a negation so that a NaN size is skipped along with zero and negative ones.
        if (!(size > 0.0f)) continue;
        const int raster = GlyphAtlas::RasterSize(size);
        // Makes up for the whole-pixel raster size: text of size 40 rasterised at 32 would get
        // scale 1.25.
        const float scale = size / static_cast<float>(raster);
        const uint8_t style = static_cast<uint8_t>((run.bold ? GlyphAtlas::kBold : 0) |
                                                   (run.italic ? GlyphAtlas::kItalic : 0));
        for (const uint32_t cp : DecodeUtf8(run.text)) {
            // Dropped so that CR LF counts as a single line break.
            if (cp == '\r') continue;
            Placed p;
            p.color = run.color;
            p.scale = scale;
            p.raster = raster;
            p.style = style;
            if (cp == '\n') {
                p.newline = true;
                p.metrics = atlas.Metrics(faces.empty() ? -1 : faces[0], raster);
            } else {
                // A tab takes the space glyph and, through p.space, is also a place to wrap.
                const uint32_t shown = cp == '\t' ? ' ' : cp;
                uint32_t glyph = 0;
                for (const int f : faces)
                    if ((glyph = atlas.GlyphIndex(f, shown)) != 0) {
                        p.face = f;
                        break;
                    }
                if (!glyph) LogMissing(cp);
                p.glyphIndex = glyph;
                // When no face matched, this asks for glyph 0 of kMissingFace, which supplies the
                // box.
                p.glyph = atlas.Glyph(p.face, glyph, raster, style);
                p.metrics = atlas.Metrics(p.face, raster);
                p.advance = p.glyph.advance * scale;
                p.space = shown == ' ';
                // A kerning pair needs both glyphs from the same face, raster size and style. The
                // previous character may belong to an earlier run, since all runs share one array.
                if (!placed.empty()) {
                    const Placed& prev = placed.back();
                    if (!prev.newline && prev.face == p.face && p.face >= 0 &&
                        prev.raster == raster && prev.style == style)
                        p.kerning = atlas.Kerning(p.face, prev.glyphIndex, glyph, raster) * scale;
                }
            }
            p.metrics.ascender *= scale;
            p.metrics.descender *= scale;
            p.metrics.lineHeight *= scale;
            if (!haveFirst) {
                firstMetrics = p.metrics;
                haveFirst = true;
            }
            placed.push_back(p);
        }
    }
    if (placed.empty()) return result;

    // Break into lines: at line feeds, and before a word that would pass the box's width.
    const bool wrap = options.wrap && box.z > 0.0f;
    std::vector<Line> lines;
    Line line;
    float pen = 0.0f;      // x of the pen on the current line
    size_t lastBreak = 0;  // index after the last space of the current line (0: none)
    // Closes the current line before index end and resets the state for the next. The width is
    // summed afresh because a wrap ends the line before the pen's position. The first character's
    // kerning is left out, as its partner is on the line above.
    auto finish = [&](size_t end) {
        line.end = end;
        line.width = 0.0f;
        float x = 0.0f;
        for (size_t i = line.begin; i < end; ++i) {
            x += (i == line.begin ? 0.0f : placed[i].kerning) + placed[i].advance;
            // Moves only at visible characters, so trailing spaces do not shift centred or
            // right-aligned text.
            if (!placed[i].space && !placed[i].newline) line.width = x;
        }
        FaceMetrics m{};
        bool any = false;
        for (size_t i = line.begin; i < end; ++i) {
            // A line feed counts towards the height only when alone on its line; otherwise the
            // first face's metrics could enlarge a line set in another.
            if (placed[i].newline && end - line.begin > 1) continue;
            m.ascender = std::max(m.ascender, placed[i].metrics.ascender);
            m.descender = std::max(m.descender, placed[i].metrics.descender);
            m.lineHeight = std::max(m.lineHeight, placed[i].metrics.lineHeight);
            any = true;
        }
        // The fallback serves a range with no characters, such as the one after a final line feed.
        line.metrics = any ? m : firstMetrics;
        lines.push_back(line);
        line = Line{};
        line.begin = end;
        pen = 0.0f;
        lastBreak = 0;
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        if (p.newline) {
            finish(i + 1);
            continue;
        }
        const float step = (i == line.begin ? 0.0f : p.kerning) + p.advance;
        // Spaces may hang past the edge, and a word with no space before it on its line runs over.
        // With a box 50 wide and characters 10 wide, "aaa bbb" breaks at the second b, where the
        // pen would reach 60; the first line's width is 30.
        if (wrap && !p.space && pen + step > box.z && lastBreak > line.begin) {
            // Copied because finish resets lastBreak.
            const size_t from = lastBreak;
            finish(from);
            // The characters between the break and this one move to the new line, so the pen is
            // measured again from there.
            for (size_t k = from; k < i; ++k)
                pen += (k == from ? 0.0f : placed[k].kerning) + placed[k].advance;
            pen += (i == from ? 0.0f : p.kerning) + p.advance;
            continue;
        }
        pen += step;
        if (p.space) lastBreak = i + 1;
    }
    // Text ending in a line feed gets one more, empty line: "a\n" makes two.
    if (line.begin < placed.size() || lines.empty() || placed.back().newline) finish(placed.size());

    // Stack the lines from the top of the block; then place the block in the box.
    const float spacing = options.lineSpacing > 0.0f ? options.lineSpacing : 1.0f;
    std::vector<float> baselines;
    float top = 0.0f, width = 0.0f, bottom = 0.0f;
    // Offsets from the block's top, y up. Two lines with ascender 8, descender 2 and line height
    // 12 get baselines -8 and -20 and a bottom of -22, so the height is 22. Spacing scales only
    // the step between lines.
    for (const Line& l : lines) {
        const float baseline = top - l.metrics.ascender;
        baselines.push_back(baseline);
        bottom = baseline - l.metrics.descender;
        top -= l.metrics.lineHeight * spacing;
        width = std::max(width, l.width);
    }
    const float height = -bottom;
    // For a box from y 0 to 100 and a block 22 high, the top is 100 for upper, 61 for middle and
    // 22 for lower.
    float blockTop = box.y + box.w;
    if (IsAnchorMiddle(options.alignment))
        blockTop = box.y + (box.w + height) * 0.5f;
    else if (IsAnchorLower(options.alignment))
        blockTop = box.y + height;

    const glm::vec2 atlasSize(static_cast<float>(GlyphAtlas::kSize));
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x = box.x;
        if (IsAnchorCenter(options.alignment))
            x += (box.z - l.width) * 0.5f;
        else if (IsAnchorRight(options.alignment))
            x += box.z - l.width;
        const float baseline = blockTop + baselines[li];
        float lineX = x;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Placed& p = placed[i];
            if (p.newline) continue;
            // Must follow the same first-character rule as finish, or the drawn line would not
            // match the width it was aligned by.
            lineX += i == l.begin ? 0.0f : p.kerning;
            const glm::ivec4 r = p.glyph.rect;
            // Glyphs without a picture and fully transparent ones give no quad but still move the
            // pen below.
            if (r.z > 0 && r.w > 0 && p.color.a > 0.0f) {
                GlyphQuad q;
                // Unscaled glyphs land on whole pixels, as they were rasterised.
                float gx = lineX + p.glyph.bearing.x * p.scale;
                float gy = baseline + p.glyph.bearing.y * p.scale;
                if (p.scale == 1.0f) {
                    gx = std::round(gx);
                    gy = std::round(gy);
                }
                const float w = static_cast<float>(r.z) * p.scale;
                const float h = static_cast<float>(r.w) * p.scale;
                q.rect = {gx, gy - h, w, h};
                // Atlas rows count down from the top while v runs up, so both are flipped: a glyph
                // at r.y 0 has its upper edge at v 1.
                q.uv = {static_cast<float>(r.x) / atlasSize.x,
                        1.0f - static_cast<float>(r.y + r.w) / atlasSize.y,
                        static_cast<float>(r.x + r.z) / atlasSize.x,
                        1.0f - static_cast<float>(r.y) / atlasSize.y};
                q.color = p.color;
                q.missing = p.face == GlyphAtlas::kMissingFace;
                result.quads.push_back(q);
            }
            lineX += p.advance;
        }
    }
    result.size = {width, height};
    result.lines = static_cast<int>(lines.size());
    return result;
}

}  // namespace engine
