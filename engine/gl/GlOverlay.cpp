/*
 * Collects vertices and batches on the CPU and draws them from one streamed vertex buffer. Use or
 * UseAny picks the batch, the shape and text methods append vertices to it, and Draw uploads all
 * the vertices and makes one call per non-empty batch, in the order they were added. Rims get
 * batches of their own, after which the interrupted texture and primitive resume. Draw also copies
 * changed rows of the shared glyph atlas to its texture first. The contents stay until Clear, so
 * they can be drawn again.
 */
#include "engine/gl/GlOverlay.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/GlShaderSources.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine::gl {

namespace {
// Texture units of the overlay program.
constexpr GLint kUnitSprite = 0, kUnitAtlas = 1;
}  // namespace

GlOverlay::GlOverlay() {
    if (shader_.Build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment)) {
        shader_.Use();
        viewProj_ = shader_.Uniform("uViewProj");
        // Sampler units are stored in the program, so setting them once here is enough; Draw only
        // has to bind textures to these units.
        glUniform1i(shader_.Uniform("uSprite"), kUnitSprite);
        glUniform1i(shader_.Uniform("uAtlas"), kUnitAtlas);
        glUseProgram(0);
    }
    // The programs that read the atlas alone.
    auto buildAtlasOnly = [](GlShader& shader, const char* name, const char* defines) {
        if (!shader.Build(name, shaders::kOverlayVertex, shaders::kOverlayFragment, defines))
            return -1;
        shader.Use();
        const GLint viewProj = shader.Uniform("uViewProj");
        glUniform1i(shader.Uniform("uAtlas"), kUnitAtlas);
        glUseProgram(0);
        return viewProj;
    };
    glyphViewProj_ = buildAtlasOnly(glyphShader_, "overlay glyphs", "#define GLYPHS_ONLY 1\n");
    rimViewProj_ = buildAtlasOnly(rimShader_, "overlay rims", "#define RIM 1\n");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    struct Attribute {
        GLint size;
        size_t offset;
    };
    // The position in this list is the attribute location, so the order has to match the vertex
    // shader's inputs.
    const Attribute attributes[] = {
        {3, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
        {4, offsetof(Vertex, color)},    {1, offsetof(Vertex, mode)},
        {4, offsetof(Vertex, glyphBox)}, {2, offsetof(Vertex, rimStep)}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocates storage without contents; UploadAtlas fills in rows as the atlas changes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlOverlay::~GlOverlay() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

glm::vec4 GlOverlay::Premultiplied(const Color& c) {
    // Only alpha is clamped. A colour component above 1 passes through, scaled by alpha.
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
}

void GlOverlay::Clear() {
    // The vectors keep their memory, and the GL buffer and atlas texture are left alone, so
    // refilling each frame is cheap.
    vertices_.clear();
    batches_.clear();
    onlyGlyphs_ = true;
}

void GlOverlay::Use(GLuint texture, GLenum primitive) {
    // A rim batch is never continued, even with the same texture and primitive, because Draw gives
    // it another program.
    if (batches_.empty() || batches_.back().rim || batches_.back().texture != texture ||
        batches_.back().primitive != primitive)
        batches_.push_back({texture, primitive, vertices_.size(), 0, false});
}

void GlOverlay::UseAny(GLuint texture) {
    // A rim batch also counts as current here, since it carries the primitive it interrupted;
    // Plain splits it off when the next vertices arrive.
    if (batches_.empty() || batches_.back().primitive != GL_TRIANGLES) Use(texture);
}

GlOverlay::Batch& GlOverlay::Plain() {
    // There must be a batch already: back() on an empty vector is undefined, so Use, UseAny or Rim
    // has to come before Triangle or Line.
    if (batches_.back().rim) {
        const Batch& rim = batches_.back();
        batches_.push_back({rim.texture, rim.primitive, vertices_.size(), 0, false});
    }
    return batches_.back();
}

void GlOverlay::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    // One vertex in another mode rules out the glyph program for the whole draw, because that
    // program reads only the atlas.
    if (a.mode != kModeAtlas || b.mode != kModeAtlas || c.mode != kModeAtlas) onlyGlyphs_ = false;
    // Fetched before the vertices are pushed, as a new batch records the current vertex count as
    // its start: with 12 vertices present it begins at 12, and its count then becomes 3.
    Batch& batch = Plain();
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batch.count += 3;
}

void GlOverlay::Rect(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo,
                     const glm::vec2& uvHi, const glm::vec4& color, float mode) {
    // Written as negated comparisons so that NaN corners are rejected along with empty or reversed
    // ones.
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
    const Vertex a{{lo, 0.0f}, uvLo, color, mode};
    const Vertex b{{hi.x, lo.y, 0.0f}, {uvHi.x, uvLo.y}, color, mode};
    const Vertex c{{hi, 0.0f}, uvHi, color, mode};
    const Vertex d{{lo.x, hi.y, 0.0f}, {uvLo.x, uvHi.y}, color, mode};
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void GlOverlay::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color) {
    onlyGlyphs_ = false;
    Batch& batch = Plain();
    // Both ends sample the middle of the batch's texture, so that texture's colour multiplies the
    // line's. The batch should have been started with GL_LINES.
    vertices_.push_back({from, glm::vec2(0.5f), color, kModeSprite});
    vertices_.push_back({to, glm::vec2(0.5f), color, kModeSprite});
    batch.count += 2;
}

void GlOverlay::Glyphs(const TextLayoutResult& text, const glm::mat4& placement,
                       const Color* only) {
    auto at = [&](float x, float y) { return glm::vec3(placement * glm::vec4(x, y, 0.0f, 1.0f)); };
    for (const GlyphQuad& q : text.quads) {
        // A given colour replaces the glyph's own, but the alphas multiply: 0.5 over a glyph at
        // 0.5 gives 0.25, and only then is the colour premultiplied.
        const glm::vec4 color =
            Premultiplied(only ? Color(only->r, only->g, only->b, only->a * q.color.a) : q.color);
        if (color.a <= 0.0f) continue;
        // The rectangle holds a corner and a size, whereas uv holds two opposite corners.
        const float x0 = q.rect.x, y0 = q.rect.y, x1 = x0 + q.rect.z, y1 = y0 + q.rect.w;
        // The atlas is uploaded top row first: its t runs down the image.
        const float u0 = q.uv.x, u1 = q.uv.z, t0 = 1.0f - q.uv.y, t1 = 1.0f - q.uv.w;
        const Vertex lowLeft{at(x0, y0), {u0, t0}, color, kModeAtlas};
        const Vertex lowRight{at(x1, y0), {u1, t0}, color, kModeAtlas};
        const Vertex highRight{at(x1, y1), {u1, t1}, color, kModeAtlas};
        const Vertex highLeft{at(x0, y1), {u0, t1}, color, kModeAtlas};
        Triangle(lowLeft, lowRight, highRight);
        Triangle(lowLeft, highRight, highLeft);
    }
}

void GlOverlay::Rim(const TextLayoutResult& text, const glm::mat4& placement, float pixels,
                    const Color& color) {
    if (!(color.a > 0.0f) || !(pixels > 0.0f)) return;
    // Rims added one after another share a batch.
    if (batches_.empty() || !batches_.back().rim) {
        // The rim batch keeps the texture and primitive of the batch it interrupts, for what
        // comes after it.
        const Batch before =
            batches_.empty() ? Batch{0, GL_TRIANGLES, 0, 0, false} : batches_.back();
        batches_.push_back({before.texture, before.primitive, vertices_.size(), 0, true});
    }
    Batch& batch = batches_.back();
    const glm::vec4 rimColor(color.r, color.g, color.b, std::min(color.a, 1.0f));
    // Half a texel into the empty border round each glyph: the filtered samples held there read
    // nothing, as the shifted copies of the glyph cover nothing past their own edges.
    constexpr float kHalfTexel = 0.5f / static_cast<float>(GlyphAtlas::kSize);
    static_assert(GlyphAtlas::kPadding >= 1, "rims read half a texel past each glyph");
    auto at = [&](float x, float y) { return glm::vec3(placement * glm::vec4(x, y, 0.0f, 1.0f)); };
    for (const GlyphQuad& q : text.quads) {
        // Besides skipping invisible glyphs, this keeps the divisions by width and height below
        // from dividing by zero.
        if (!(q.color.a > 0.0f) || !(q.rect.z > 0.0f) || !(q.rect.w > 0.0f)) continue;
        const float x0 = q.rect.x, y0 = q.rect.y, x1 = x0 + q.rect.z, y1 = y0 + q.rect.w;
        // The atlas is uploaded top row first: its t runs down the image.
        const float u0 = q.uv.x, u1 = q.uv.z, t0 = 1.0f - q.uv.y, t1 = 1.0f - q.uv.w;
        // Atlas units per layout pixel, signed as the glyph's own mapping is.
        const glm::vec2 perPixel((u1 - u0) / (x1 - x0), (t1 - t0) / (y1 - y0));
        // For a glyph 10 pixels wide spanning u 0.2 to 0.3, one pixel is 0.01, so a 2 pixel rim
        // steps 0.02 and the grown quad spans 0.18 to 0.32. The glyph itself keeps its place and
        // scale.
        const glm::vec2 step = perPixel * pixels;
        // Sorted with min and max because t may run downwards across the quad.
        const glm::vec4 box(std::min(u0, u1) - kHalfTexel, std::min(t0, t1) - kHalfTexel,
                            std::max(u0, u1) + kHalfTexel, std::max(t0, t1) + kHalfTexel);
        // The glyph's quad grown by the rim's width on every side.
        const float gx0 = x0 - pixels, gy0 = y0 - pixels, gx1 = x1 + pixels, gy1 = y1 + pixels;
        const glm::vec2 uvLo(u0 - step.x, t0 - step.y), uvHi(u1 + step.x, t1 + step.y);
        const Vertex lowLeft{at(gx0, gy0), uvLo, rimColor, kModeRim, box, step};
        const Vertex lowRight{at(gx1, gy0), {uvHi.x, uvLo.y}, rimColor, kModeRim, box, step};
        const Vertex highRight{at(gx1, gy1), uvHi, rimColor, kModeRim, box, step};
        const Vertex highLeft{at(gx0, gy1), {uvLo.x, uvHi.y}, rimColor, kModeRim, box, step};
        // Pushed directly, not through Triangle, which would leave the rim batch by way of Plain
        // and clear onlyGlyphs_.
        for (const Vertex& v : {lowLeft, lowRight, highRight, lowLeft, highRight, highLeft})
            vertices_.push_back(v);
        batch.count += 6;
    }
}

void GlOverlay::UploadAtlas() {
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    // The atlas is shared, so each overlay compares its revision with the one it last copied and
    // uploads only the rows changed since.
    if (atlas.revision() == atlasRevision_) return;
    int first = 0, last = 0;
    atlas.ChangedRows(atlasRevision_, first, last);
    // Stored before the early return, so that a revision without changed rows is not looked at
    // again.
    atlasRevision_ = atlas.revision();
    if (first == last) return;
    // Rows that were never written are never sampled: no glyph lies there.
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are tightly packed single bytes, so they are read with alignment 1; the GL default of 4
    // is put back afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::kSize, last - first, GL_RED,
                    GL_UNSIGNED_BYTE,
                    atlas.pixels().data() + static_cast<size_t>(first) * GlyphAtlas::kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

int GlOverlay::Draw(const glm::mat4& viewProj) {
    if (!shader_ || vertices_.empty()) return 0;
    // Comes before the texture units are set up, since it binds the atlas on whichever unit is
    // active.
    UploadAtlas();
    // Rims leave onlyGlyphs_ set, so rimmed text still takes the cheaper program. If that program
    // failed to build, the general one draws the glyphs instead.
    const bool glyphs = onlyGlyphs_ && glyphShader_;
    const GlShader& plain = glyphs ? glyphShader_ : shader_;
    const GLint plainViewProj = glyphs ? glyphViewProj_ : viewProj_;
    const GlShader* current = nullptr;
    bool rimSet = false, plainSet = false;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Growing at least twofold avoids frequent resizing: from 1000 bytes, a need for 1200 gives
    // 2000 and a need for 5000 gives 5000.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Orphan the last draw's storage so the driver need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glActiveTexture(GL_TEXTURE0 + kUnitAtlas);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glActiveTexture(GL_TEXTURE0 + kUnitSprite);
    GLuint bound = 0;
    // Texture 0 is a valid batch texture, so bound alone could not tell "nothing bound yet" from
    // it.
    bool anyBound = false;
    int calls = 0;
    for (const Batch& b : batches_) {
        if (!b.count) continue;
        // Without the rim program only the rims are lost; the other batches still draw.
        if (b.rim && !rimShader_) continue;
        const GlShader& program = b.rim ? rimShader_ : plain;
        if (&program != current) {
            program.Use();
            current = &program;
            // Each program's view once a draw.
            bool& set = &program == &rimShader_ ? rimSet : plainSet;
            if (!set) {
                glUniformMatrix4fv(&program == &rimShader_ ? rimViewProj_ : plainViewProj, 1,
                                   GL_FALSE, glm::value_ptr(viewProj));
                set = true;
            }
        }
        // Rim batches leave the sprite binding as it is, so the same texture on both sides of a
        // rim is bound once.
        if (!b.rim && (!anyBound || bound != b.texture)) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            bound = b.texture;
            anyBound = true;
        }
        glDrawArrays(b.primitive, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++calls;
    }
    // Only the vertex array is unbound; the last program and the textures stay bound for the
    // caller to replace.
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
