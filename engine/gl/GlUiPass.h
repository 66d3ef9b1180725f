#pragma once
// Draws a canvas's items over the picture in the bound framebuffer: images (simple, nine-sliced,
// radially filled as a fan), text from the shared glyph atlas and UI-space particles as soft
// dots, batched into as few draws as the sprite textures allow, blended as premultiplied alpha.
// Positions arrive in screen pixels and are scaled to the drawable's pixels; text is laid out at
// the drawable's size, so it is rasterised for the pixels it covers.
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/gl/GlShader.h"
#include "engine/ui/UiDrawList.h"

namespace engine::gl {

class GlTextureCache;

class GlUiPass {
public:
    // A GL context must be current; `textures` outlives the pass.
    explicit GlUiPass(GlTextureCache& textures);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws `frame` into the bound framebuffer of drawableWidth x drawableHeight pixels. Leaves
    // blending and depth testing off. Returns the number of draw calls made.
    int Draw(const CanvasFrame& frame, int drawableWidth, int drawableHeight);

    struct Vertex {
        glm::vec2 position;  // drawable pixels
        glm::vec2 uv;        // GL texture coordinates
        glm::vec4 color;     // premultiplied
        float mode;          // 0 sprite, 1 atlas coverage, 2 soft dot
    };

private:
    struct Batch {
        GLuint texture;
        size_t first, count;  // vertices
    };
    void Quad(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo,
              const glm::vec2& uvHi, const glm::vec4& color, float mode);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Use(GLuint texture);
    void AddImage(const UiDraw& d, float scale);
    void AddText(const UiDraw& d, float scale);
    void AddParticles(const UiDraw& d, float scale);
    void UploadAtlas();

    GlTextureCache& textures_;
    GlShader shader_;
    GLint viewport_ = -1;
    GLuint vao_ = 0, buffer_ = 0, atlas_ = 0;
    size_t capacity_ = 0;  // bytes of buffer_
    uint64_t atlasRevision_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine::gl
