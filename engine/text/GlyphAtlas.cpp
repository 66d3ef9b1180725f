#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/Log.h"

namespace engine {

namespace {
constexpr int kExactUpTo = 48;         // pixel sizes rasterised exactly
constexpr int kStepAbove = 4;          // pixels between the sizes rasterised above that
constexpr int kLargestRaster = 512;    // pixels; larger text is scaled up from this size
constexpr float k26_6 = 1.0f / 64.0f;  // FreeType's 26.6 fixed point to pixels

FT_Library Lib(void* p) {
    return static_cast<FT_Library>(p);
}
}  // namespace

struct GlyphAtlas::FaceData {
    FT_Face face = nullptr;
    int size = 0;  // pixel size currently set on the face
    bool Use(int pixelSize) {
        if (size == pixelSize) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        size = pixelSize;
        return true;
    }
};

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0), rowRevision_(kSize, 0) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) Log::Error("Text: FreeType did not start");
    library_ = lib;
}

GlyphAtlas::~GlyphAtlas() {
    for (auto& f : faces_)
        if (f->face) FT_Done_Face(f->face);
    if (library_) FT_Done_FreeType(Lib(library_));
}

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

int GlyphAtlas::RasterSize(float pixels) {
    const int p = std::max(1, static_cast<int>(std::lround(pixels == pixels ? pixels : 1.0f)));
    if (p <= kExactUpTo) return p;
    return std::min(kLargestRaster, (p + kStepAbove / 2) / kStepAbove * kStepAbove);
}

int GlyphAtlas::Face(const std::string& file) {
    if (auto it = faceByFile_.find(file); it != faceByFile_.end()) return it->second;
    int index = -1;
    FT_Face face = nullptr;
    if (library_ && FT_New_Face(Lib(library_), file.c_str(), 0, &face) == 0) {
        auto data = std::make_unique<FaceData>();
        data->face = face;
        faces_.push_back(std::move(data));
        index = static_cast<int>(faces_.size()) - 1;
    } else {
        Log::Error("Text: cannot open font face " + file);
    }
    faceByFile_[file] = index;
    return index;
}

uint32_t GlyphAtlas::GlyphIndex(int face, uint32_t codepoint) {
    if (face < 0 || face >= static_cast<int>(faces_.size())) return 0;
    return FT_Get_Char_Index(faces_[face]->face, codepoint);
}

FaceMetrics GlyphAtlas::Metrics(int face, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(faces_.size()) || !faces_[face]->Use(pixelSize)) {
        // The missing-glyph box stands on the baseline like a capital.
        const float s = static_cast<float>(pixelSize);
        return {0.8f * s, 0.2f * s, 1.2f * s};
    }
    const FT_Size_Metrics& m = faces_[face]->face->size->metrics;
    return {static_cast<float>(m.ascender) * k26_6, static_cast<float>(-m.descender) * k26_6,
            static_cast<float>(m.height) * k26_6};
}

float GlyphAtlas::Kerning(int face, uint32_t left, uint32_t right, int pixelSize) {
    if (face < 0 || face >= static_cast<int>(faces_.size()) || !left || !right) return 0.0f;
    FaceData& f = *faces_[face];
    if (!FT_HAS_KERNING(f.face) || !f.Use(pixelSize)) return 0.0f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(f.face, left, right, FT_KERNING_UNFITTED, &k) != 0) return 0.0f;
    return static_cast<float>(k.x) * k26_6;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    shelves_.clear();
    std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
    ++revision_;
    std::fill(rowRevision_.begin(), rowRevision_.end(), revision_);
}

void GlyphAtlas::ChangedRows(uint64_t since, int& first, int& last) const {
    first = last = 0;
    for (int y = 0; y < kSize; ++y)
        if (rowRevision_[static_cast<size_t>(y)] > since) {
            if (first == last) first = y;
            last = y + 1;
        }
}

bool GlyphAtlas::Place(int w, int h, glm::ivec2& at) {
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pw > kSize || ph > kSize) return false;
    // The first shelf tall enough and not much taller, else a new shelf below the last.
    for (Shelf& s : shelves_) {
        if (s.height < ph || s.height > ph + ph / 3 + 2 || s.used + pw > kSize) continue;
        at = {s.used + kPadding, s.y + kPadding};
        s.used += pw;
        return true;
    }
    const int y = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (y + ph > kSize) return false;
    shelves_.push_back({y, ph, pw});
    at = {kPadding, y + kPadding};
    return true;
}

void GlyphAtlas::Blit(const uint8_t* src, int pitch, int w, int h, const glm::ivec2& at) {
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(at.y + row) * kSize + static_cast<size_t>(at.x)],
                    src + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(w));
    ++revision_;
    for (int y = std::max(at.y - kPadding, 0); y < std::min(at.y + h + kPadding, kSize); ++y)
        rowRevision_[static_cast<size_t>(y)] = revision_;
}

AtlasGlyph GlyphAtlas::Glyph(int face, uint32_t glyph, int pixelSize, uint8_t style) {
    pixelSize = std::clamp(pixelSize, 1, kLargestRaster);
    if (face < 0 || face >= static_cast<int>(faces_.size())) {
        face = kMissingFace;
        glyph = 0;
        style = kRegular;
    }
    const auto key = std::make_tuple(face, glyph, pixelSize, style);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph g;
    std::vector<uint8_t> box;
    const uint8_t* src = nullptr;
    int w = 0, h = 0, pitch = 0;
    if (face == kMissingFace) {
        // An outlined box, so that a character no face has is seen rather than skipped.
        const float s = static_cast<float>(pixelSize);
        w = std::max(3, static_cast<int>(std::lround(0.5f * s)));
        h = std::max(4, static_cast<int>(std::lround(0.7f * s)));
        const int line = std::max(1, static_cast<int>(std::lround(s / 16.0f)));
        box.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < line || y < line || x >= w - line || y >= h - line)
                    box[static_cast<size_t>(y) * w + x] = 255;
        src = box.data();
        pitch = w;
        const float side = std::round(0.08f * s);
        g.bearing = {side, static_cast<float>(h)};
        g.advance = static_cast<float>(w) + 2.0f * side;
    } else {
        FaceData& f = *faces_[face];
        FT_GlyphSlot slot = f.face->glyph;
        // Outlines only (some CJK faces carry small bitmaps), so the synthetic styles apply.
        if (!f.Use(pixelSize) ||
            FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
            Log::Error("Text: cannot load glyph " + std::to_string(glyph));
            return Glyph(kMissingFace, 0, pixelSize);
        }
        if (style & kBold) FT_GlyphSlot_Embolden(slot);
        if (style & kItalic) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            Log::Error("Text: cannot rasterise glyph " + std::to_string(glyph));
            return Glyph(kMissingFace, 0, pixelSize);
        }
        const FT_Bitmap& bm = slot->bitmap;
        w = static_cast<int>(bm.width);
        h = static_cast<int>(bm.rows);
        pitch = bm.pitch;
        src = bm.buffer;
        g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        g.advance = static_cast<float>(slot->advance.x) * k26_6;
    }
    if (w > 0 && h > 0 && src) {
        glm::ivec2 at(0);
        if (!Place(w, h, at)) {
            // Full: start over. Text laid out earlier in this frame may show wrong glyphs for
            // one frame; everything asked for again is rasterised anew.
            if (resets_++ == 0) Log::Error("Text: the glyph atlas is full; starting it over");
            Clear();
            if (!Place(w, h, at)) return g;  // larger than the atlas: drawn blank
        }
        // FreeType rows may run bottom-up (negative pitch); start from the top row then.
        const uint8_t* top = pitch < 0 ? src - static_cast<ptrdiff_t>(pitch) * (h - 1) : src;
        Blit(top, pitch, w, h, at);
        g.rect = {at.x, at.y, w, h};
    }
    glyphs_[key] = g;
    return g;
}

}  // namespace engine
