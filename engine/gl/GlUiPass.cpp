/*
 * Turns a canvas's draw list into geometry in a borrowed overlay, then has the overlay draw it all
 * under one projection and blend state. Draw finds the scale, clears the overlay and hands the
 * items, in list order, to the function for their kind, which picks a texture before it appends
 * shapes. There is no depth test, so later items cover earlier ones. Image and particle colours
 * are premultiplied before they are appended, to match the blend function.
 */
#include "engine/gl/GlUiPass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gl/GlOverlay.h"
#include "engine/gl/GlTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine::gl {

GlUiPass::GlUiPass(GlTextureCache& textures, GlOverlay& overlay)
    : textures_(textures), overlay_(overlay) {}

void GlUiPass::AddImage(const UiDraw& d, float scale) {
    const glm::vec4 color = GlOverlay::Premultiplied(d.color);
    // An invisible image leaves before the cache is asked for its texture, so it causes no upload
    // and breaks no batch.
    if (color.a <= 0.0f) return;
    GLuint texture = 0;
    if (d.texture) texture = textures_.Get(*d.texture, TextureUse::Sprite);
    // Get gives 0 for a texture that cannot be decoded, so such an image draws as a plain box in
    // its colour, like one without a texture.
    if (!texture) texture = textures_.White();
    // Batches break only where the sprite texture changes; text and dots draw in any batch.
    overlay_.Use(texture);

    const glm::vec2 lo = glm::vec2(d.rect.x, d.rect.y) * scale;
    const glm::vec2 size = glm::vec2(d.rect.z, d.rect.w) * scale;
    const glm::vec2 hi = lo + size;
    const glm::vec2 uvLo(d.uv.x, d.uv.y), uvHi(d.uv.z, d.uv.w);
    switch (d.mode) {
        case UiImageMode::Simple:
            overlay_.Rect(lo, hi, uvLo, uvHi, color, GlOverlay::kModeSprite);
            break;
        case UiImageMode::Sliced: {
            // Three columns and three rows: the corners keep their pixels, the rest stretches.
            const glm::vec4 b = d.border * scale;
            // The border's x and y are the insets at the low edges, z and w those at the high
            // edges. A box 100 wide at x = 0 with x = 10, z = 20 and scale 2 gives 0, 20, 160,
            // 200.
            const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
            const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
            const float us[4] = {uvLo.x, uvLo.x + d.borderUv.x, uvHi.x - d.borderUv.z, uvHi.x};
            const float vs[4] = {uvLo.y, uvLo.y + d.borderUv.y, uvHi.y - d.borderUv.w, uvHi.y};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    overlay_.Rect({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
                                  {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, color,
                                  GlOverlay::kModeSprite);
            break;
        }
        case UiImageMode::Radial: {
            const std::vector<glm::vec2> fan = RadialFillFan(d.radial);
            // A fan point is a fraction of the box, so the same f places the corner and picks its
            // texel; a partial fill cuts the picture instead of squeezing it.
            auto vertex = [&](const glm::vec2& f) {
                return GlOverlay::Vertex{glm::vec3(lo + f * size, 0.0f), uvLo + f * (uvHi - uvLo),
                                         color, GlOverlay::kModeSprite};
            };
            // The triangles share fan[0]: five points give (0,1,2), (0,2,3) and (0,3,4). Writing i
            // + 1 < size, not i < size - 1, keeps an empty fan from wrapping the unsigned size.
            for (size_t i = 1; i + 1 < fan.size(); ++i)
                overlay_.Triangle(vertex(fan[0]), vertex(fan[i]), vertex(fan[i + 1]));
            break;
        }
    }
}

void GlUiPass::AddText(const UiDraw& d, float scale) {
    if (d.runs.empty()) return;
    TextLayoutOptions options;
    options.alignment = d.alignment;
    options.lineSpacing = d.lineSpacing;
    options.sizeScale = scale;
    // Both the box and the text size are scaled here, so the quads come out in drawable pixels and
    // need only the identity matrix below.
    const TextLayoutResult laid = LayoutText(d.runs, d.font, d.rect * scale, options);
    if (laid.quads.empty()) return;
    overlay_.UseAny(textures_.White());
    // The rim goes in before the glyphs so that the letters cover its inner part.
    if (d.outlineWidth > 0.0f) overlay_.Rim(laid, glm::mat4(1.0f), d.outlineWidth, d.outlineColor);
    overlay_.Glyphs(laid, glm::mat4(1.0f));
}

void GlUiPass::AddParticles(const UiDraw& d, float scale) {
    if (d.particles.empty()) return;
    overlay_.UseAny(textures_.White());
    for (const UiParticle& p : d.particles) {
        const glm::vec2 c = p.position * scale;
        const glm::vec2 half(p.size * scale * 0.5f);
        glm::vec4 color = GlOverlay::Premultiplied(p.color);
        // Premultiplied blending adds what has no alpha.
        if (d.additive) color.a = 0.0f;
        // The texture coordinates run from -1 to 1 across the box, which puts 0 at the dot's
        // centre.
        overlay_.Rect(c - half, c + half, {-1.0f, -1.0f}, {1.0f, 1.0f}, color, GlOverlay::kModeDot);
    }
}

int GlUiPass::Draw(const CanvasFrame& frame, int drawableWidth, int drawableHeight) {
    if (!overlay_ || drawableWidth <= 0 || drawableHeight <= 0) return 0;
    // Screen pixels to drawable pixels (a high-density display has more of them).
    const float scale = frame.screenWidth > 0 ? static_cast<float>(drawableWidth) /
                                                    static_cast<float>(frame.screenWidth)
                                              : 1.0f;
    // The overlay keeps its shapes until cleared, so whatever it held before must go first.
    overlay_.Clear();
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
    // With nothing to draw, the viewport, depth, culling and blend state stay as the caller had
    // them.
    if (overlay_.empty()) return 0;
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The origin is the bottom-left corner with y up, one unit per drawable pixel; the images' z
    // of 0 lies inside the -1 to 1 depth range.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(drawableWidth), 0.0f,
                                        static_cast<float>(drawableHeight), -1.0f, 1.0f);
    const int calls = overlay_.Draw(pixels);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace engine::gl
