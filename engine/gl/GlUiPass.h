#pragma once
// Draws a canvas's items over the picture in the bound framebuffer: images (simple, nine-sliced,
// radially filled as a fan), text from the shared glyph atlas and UI-space particles as soft
// dots, batched into as few draws as the sprite textures allow, blended as premultiplied alpha.
// Positions arrive in screen pixels and are scaled to the drawable's pixels; text is laid out at
// the drawable's size, so it is rasterised for the pixels it covers.
#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.h"

namespace engine::gl {

class GlOverlay;
class GlTextureCache;

class GlUiPass {
public:
    // `textures` and `overlay` outlive the pass.
    GlUiPass(GlTextureCache& textures, GlOverlay& overlay);
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Draws `frame` into the bound framebuffer of drawableWidth x drawableHeight pixels. Leaves
    // blending and depth testing off. Returns the number of draw calls made.
    int Draw(const CanvasFrame& frame, int drawableWidth, int drawableHeight);

private:
    void AddImage(const UiDraw& d, float scale);
    void AddText(const UiDraw& d, float scale);
    void AddParticles(const UiDraw& d, float scale);

    GlTextureCache& textures_;
    GlOverlay& overlay_;
};

}  // namespace engine::gl
