#pragma once
// Lays rich-text runs out as glyph quads from the shared glyph atlas: faces from the font's chain
// (the first face that has a character draws it), kerning between glyphs of one face and size,
// lines broken at line feeds and, when a width is given, wrapped at spaces; each line aligned in
// the box, the block placed in it by the anchor's row. A zero-size box places the text around a
// point by the anchor (world labels). Characters no face has draw as a box, logged once each.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class GlyphAtlas;

struct GlyphQuad {
    glm::vec4 rect{0.0f};  // x, y of the lower-left corner, width, height; pixels, y up
    // Atlas coordinates of the lower-left and upper-right corners (u0, v0, u1, v1), v up from the
    // atlas image's bottom row, as sprite coordinates are.
    glm::vec4 uv{0.0f};
    Color color;
    bool missing = false;  // the box of a character no face has
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // of the laid-out block: widest line, top to the last descender
    int lines = 0;
};

struct TextLayoutOptions {
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // times each line's height
    bool wrap = true;          // at spaces, when the box has a width
    float sizeScale = 1.0f;    // every run's size times this: the pixels of a point
};

// Runs with sizes in pixels, laid out in `box` (x, y, width, height; y up).
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const Font* font,
                            const glm::vec4& box, const TextLayoutOptions& options,
                            GlyphAtlas& atlas);
TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const Font* font,
                            const glm::vec4& box, const TextLayoutOptions& options);

// The code points of UTF-8 text; a malformed sequence gives U+FFFD and reading goes on.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
