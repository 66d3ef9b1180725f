#include "engine/gl/GlUiPass.h"

#include <algorithm>
#include <cstddef>

#include "engine/gl/GlTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine::gl {

namespace {

constexpr float kModeSprite = 0.0f;
constexpr float kModeAtlas = 1.0f;
constexpr float kModeDot = 2.0f;

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites are premultiplied; the atlas holds coverage; a dot fades out over the outer fifth of
// its radius (uv -1..1 across it).
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() {
    if (vMode < 0.5) {
        fragColor = texture(uSprite, vUv) * vColor;
    } else if (vMode < 1.5) {
        fragColor = vColor * texture(uAtlas, vUv).r;
    } else {
        float d = length(vUv);
        fragColor = vColor * (1.0 - smoothstep(0.8, 1.0, d));
    }
}
)";

glm::vec4 Premultiplied(const Color& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {c.r * a, c.g * a, c.b * a, a};
}

}  // namespace

GlUiPass::GlUiPass(GlTextureCache& textures) : textures_(textures) {
    shader_.Build("ui", kVertex, kFragment);
    if (shader_) {
        shader_.Use();
        viewport_ = shader_.Uniform("uViewport");
        glUniform1i(shader_.Uniform("uSprite"), 0);
        glUniform1i(shader_.Uniform("uAtlas"), 1);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlUiPass::~GlUiPass() {
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GlUiPass::Use(GLuint texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
}

void GlUiPass::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    batches_.back().count += 3;
}

void GlUiPass::Quad(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo,
                    const glm::vec2& uvHi, const glm::vec4& color, float mode) {
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) return;
    const Vertex a{lo, uvLo, color, mode};
    const Vertex b{{hi.x, lo.y}, {uvHi.x, uvLo.y}, color, mode};
    const Vertex c{hi, uvHi, color, mode};
    const Vertex d{{lo.x, hi.y}, {uvLo.x, uvHi.y}, color, mode};
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void GlUiPass::AddImage(const UiDraw& d, float scale) {
    const glm::vec4 color = Premultiplied(d.color);
    if (color.a <= 0.0f) return;
    GLuint texture = 0;
    if (d.texture) texture = textures_.Get(*d.texture, TextureUse::Sprite);
    if (!texture) texture = textures_.White();
    // Batches break only where the sprite texture changes; text and dots draw in any batch.
    if (batches_.empty() || batches_.back().texture != texture) Use(texture);

    const glm::vec2 lo = glm::vec2(d.rect.x, d.rect.y) * scale;
    const glm::vec2 size = glm::vec2(d.rect.z, d.rect.w) * scale;
    const glm::vec2 hi = lo + size;
    const glm::vec2 uvLo(d.uv.x, d.uv.y), uvHi(d.uv.z, d.uv.w);
    switch (d.mode) {
        case UiImageMode::Simple:
            Quad(lo, hi, uvLo, uvHi, color, kModeSprite);
            break;
        case UiImageMode::Sliced: {
            // Three columns and three rows: the corners keep their pixels, the rest stretches.
            const glm::vec4 b = d.border * scale;
            const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
            const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
            const float us[4] = {uvLo.x, uvLo.x + d.borderUv.x, uvHi.x - d.borderUv.z, uvHi.x};
            const float vs[4] = {uvLo.y, uvLo.y + d.borderUv.y, uvHi.y - d.borderUv.w, uvHi.y};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    Quad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                         {us[col + 1], vs[row + 1]}, color, kModeSprite);
            break;
        }
        case UiImageMode::Radial: {
            const std::vector<glm::vec2> fan = RadialFillFan(d.radial);
            auto vertex = [&](const glm::vec2& f) {
                return Vertex{lo + f * size, uvLo + f * (uvHi - uvLo), color, kModeSprite};
            };
            for (size_t i = 1; i + 1 < fan.size(); ++i)
                Triangle(vertex(fan[0]), vertex(fan[i]), vertex(fan[i + 1]));
            break;
        }
    }
}

void GlUiPass::AddText(const UiDraw& d, float scale) {
    if (d.runs.empty()) return;
    std::vector<TextRun> runs = d.runs;
    for (TextRun& r : runs) r.size *= scale;
    TextLayoutOptions options;
    options.alignment = d.alignment;
    options.lineSpacing = d.lineSpacing;
    const TextLayoutResult laid = LayoutText(runs, d.font, d.rect * scale, options);
    if (laid.quads.empty()) return;
    if (batches_.empty()) Use(textures_.White());
    for (const GlyphQuad& q : laid.quads) {
        const glm::vec2 lo(q.rect.x, q.rect.y);
        const glm::vec2 hi = lo + glm::vec2(q.rect.z, q.rect.w);
        // The atlas is uploaded top row first: its t runs down the image.
        Quad(lo, hi, {q.uv.x, 1.0f - q.uv.y}, {q.uv.z, 1.0f - q.uv.w}, Premultiplied(q.color),
             kModeAtlas);
    }
}

void GlUiPass::AddParticles(const UiDraw& d, float scale) {
    if (d.particles.empty()) return;
    if (batches_.empty()) Use(textures_.White());
    for (const UiParticle& p : d.particles) {
        const glm::vec2 c = p.position * scale;
        const glm::vec2 half(p.size * scale * 0.5f);
        glm::vec4 color = Premultiplied(p.color);
        // Premultiplied blending adds what has no alpha.
        if (d.additive) color.a = 0.0f;
        Quad(c - half, c + half, {-1.0f, -1.0f}, {1.0f, 1.0f}, color, kModeDot);
    }
}

void GlUiPass::UploadAtlas() {
    const GlyphAtlas& atlas = GlyphAtlas::Shared();
    if (atlas.revision() == atlasRevision_) return;
    atlasRevision_ = atlas.revision();
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                    GL_UNSIGNED_BYTE, atlas.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

int GlUiPass::Draw(const CanvasFrame& frame, int drawableWidth, int drawableHeight) {
    if (!shader_ || drawableWidth <= 0 || drawableHeight <= 0) return 0;
    // Screen pixels to drawable pixels (a high-density display has more of them).
    const float scale = frame.screenWidth > 0 ? static_cast<float>(drawableWidth) /
                                                    static_cast<float>(frame.screenWidth)
                                              : 1.0f;
    vertices_.clear();
    batches_.clear();
    for (const UiDraw& d : frame.draws) {
        switch (d.kind) {
            case UiDrawKind::Image:
                AddImage(d, scale);
                break;
            case UiDrawKind::Text:
                AddText(d, scale);
                break;
            case UiDrawKind::Particles:
                AddParticles(d, scale);
                break;
        }
    }
    if (vertices_.empty()) return 0;
    UploadAtlas();

    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    glUniform2f(viewport_, static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Batch& b : batches_) {
        if (!b.count) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace engine::gl
