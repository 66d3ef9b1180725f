#pragma once
// Coloured, textured triangles and lines built on the CPU each time and drawn with one program:
// the UI (in drawable pixels), the world labels and the debug lines (in world space). Triangles
// sample the batch's texture (premultiplied sprites), the shared glyph atlas (coverage) or draw a
// soft round dot; the program writes premultiplied colour, so callers blend with
// (ONE, ONE_MINUS_SRC_ALPHA). Depth and blending state is the caller's.
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/gl/GlShader.h"

namespace engine {
struct TextLayoutResult;
}

namespace engine::gl {

class GlOverlay {
public:
    // How a vertex is coloured (the fragment shader's branches).
    static constexpr float kModeSprite = 0.0f;  // texture * colour
    static constexpr float kModeAtlas = 1.0f;   // colour * glyph coverage
    static constexpr float kModeDot = 2.0f;  // colour, fading out over the outer fifth (uv -1..1)
    static constexpr float kModeRim = 3.0f;  // a text rim (Rim), drawn with a program of its own

    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;     // GL texture coordinates
        glm::vec4 color;  // premultiplied
        float mode;
        // Rims only: the glyph's box in the atlas (u0, t0, u1, t1), reaching half a texel into
        // its empty border, and the rim's width in atlas units along u and t.
        glm::vec4 glyphBox{0.0f};
        glm::vec2 rimStep{0.0f};
    };

    // A GL context must be current.
    GlOverlay();
    ~GlOverlay();
    GlOverlay(const GlOverlay&) = delete;
    GlOverlay& operator=(const GlOverlay&) = delete;

    // `c` with its alpha clamped to 0..1 and multiplied into the colour.
    static glm::vec4 Premultiplied(const Color& c);

    explicit operator bool() const { return static_cast<bool>(shader_); }

    // Forgets what was added.
    void Clear();
    // What follows samples `texture` as primitives of `primitive` (GL_TRIANGLES or GL_LINES); a
    // new batch starts only when either changes.
    void Use(GLuint texture, GLenum primitive = GL_TRIANGLES);
    // Keeps the current batch when there is one (glyphs and dots draw with any sprite bound),
    // else starts one with `texture`.
    void UseAny(GLuint texture);
    bool empty() const { return vertices_.empty(); }

    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // An axis-aligned rectangle in the x-y plane (z 0); nothing when it has no area.
    void Rect(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo,
              const glm::vec2& uvHi, const glm::vec4& color, float mode);
    void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color);
    // The laid-out glyphs, their layout pixels (x right, y up) taken through `placement`; all in
    // `color` (its alpha times each glyph's) when one is given, else each in its own.
    void Glyphs(const TextLayoutResult& text, const glm::mat4& placement,
                const Color* color = nullptr);
    // A rim `pixels` wide (layout pixels) in `color` round the laid-out glyphs: what the glyphs
    // again, shifted that far in eight directions, would cover, one quad a glyph drawn with a
    // program of its own. Added before the glyphs themselves, it lies under them; what follows
    // goes back to the batch's texture and primitive.
    void Rim(const TextLayoutResult& text, const glm::mat4& placement, float pixels,
             const Color& color);

    // Draws everything added since Clear into the bound framebuffer, positions taken through
    // `viewProj`. Returns the number of draw calls made. Glyphs alone draw with a program that
    // only reads the atlas.
    int Draw(const glm::mat4& viewProj);

private:
    struct Batch {
        GLuint texture;
        GLenum primitive;
        size_t first, count;  // vertices
        bool rim;
    };
    // The current batch, a new one when it is a rim's.
    Batch& Plain();
    void UploadAtlas();

    // Every mode, glyphs only (drawn when nothing else but rims was added) and rims.
    GlShader shader_, glyphShader_, rimShader_;
    GLint viewProj_ = -1, glyphViewProj_ = -1, rimViewProj_ = -1;
    bool onlyGlyphs_ = true;  // since Clear
    GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
    size_t capacity_ = 0;  // bytes of buffer_
    uint64_t atlasRevision_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine::gl
