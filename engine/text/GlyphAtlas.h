#pragma once
// Glyphs rasterised on demand by FreeType into one 8-bit coverage image that the renderer keeps
// as a texture. Glyphs are keyed by face, glyph, pixel size and synthetic style, so text drawn at
// the size it was rasterised at is pixel-exact; sizes above 48 px are rasterised in steps of
// 4 px (TextLayout scales the few per cent between) so that a label whose scale is being tweened
// does not fill the atlas with one size per frame. A glyph no face has is drawn as a box.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct AtlasGlyph {
    // In atlas pixels, rows from the top: x, y, width, height; zero size for blank glyphs.
    glm::ivec4 rect{0};
    // From the pen on the baseline to the bitmap's left edge and top edge (y up), pixels.
    glm::vec2 bearing{0.0f};
    float advance = 0.0f;  // pixels
};

struct FaceMetrics {
    float ascender = 0.0f;    // above the baseline, pixels
    float descender = 0.0f;   // below the baseline, pixels (positive)
    float lineHeight = 0.0f;  // baseline to baseline, pixels
};

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;  // pixels on each side
    // Empty pixels kept around every glyph: a filtered sample half a pixel outside a glyph's
    // rectangle reads none of its neighbours.
    static constexpr int kPadding = 1;
    static constexpr int kMissingFace = -1;
    enum Style : uint8_t { kRegular = 0, kBold = 1, kItalic = 2 };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The atlas the UI and the world labels share.
    static GlyphAtlas& Shared();
    // The pixel size glyphs are rasterised at for text `pixels` high.
    static int RasterSize(float pixels);

    // A face file opened once; -1 (logged once) when FreeType cannot open it.
    int Face(const std::string& file);
    // The face's glyph for a code point; 0 when it has none.
    uint32_t GlyphIndex(int face, uint32_t codepoint);
    FaceMetrics Metrics(int face, int pixelSize);
    // Kerning between two glyphs of one face, pixels (negative pulls the pair together).
    float Kerning(int face, uint32_t left, uint32_t right, int pixelSize);
    // The glyph rasterised at `pixelSize`; face kMissingFace gives the missing-glyph box.
    AtlasGlyph Glyph(int face, uint32_t glyph, int pixelSize, uint8_t style = kRegular);

    // Coverage, kSize x kSize bytes, rows from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever pixels change; the renderer uploads when it differs from its copy's.
    uint64_t revision() const { return revision_; }
    // The rows whose pixels changed after revision `since` (a revision() read before; 0 for all
    // ever written), as [first, last), rows from the top; first == last when none. A glyph's rows
    // count with the padding around it, which a filtered sample at its edge reads. The renderer
    // uploads that band only: the whole atlas is 4 MB, the glyphs a frame adds a few rows.
    void ChangedRows(uint64_t since, int& first, int& last) const;
    // Times the atlas was full and started over (every glyph is rasterised again).
    int resets() const { return resets_; }
    // Forgets every glyph (the faces stay open).
    void Clear();

private:
    struct FaceData;
    bool Place(int w, int h, glm::ivec2& at);
    void Blit(const uint8_t* src, int pitch, int w, int h, const glm::ivec2& at);

    void* library_ = nullptr;  // FT_Library
    std::vector<std::unique_ptr<FaceData>> faces_;
    std::map<std::string, int> faceByFile_;
    std::map<std::tuple<int, uint32_t, int, uint8_t>, AtlasGlyph> glyphs_;
    std::vector<uint8_t> pixels_;
    struct Shelf {
        int y, height, used;
    };
    std::vector<Shelf> shelves_;
    uint64_t revision_ = 1;
    std::vector<uint64_t> rowRevision_;  // kSize: the revision that last wrote each row, 0 none
    int resets_ = 0;
};

}  // namespace engine
