#pragma once
// The least work that puts a camera frame's triangles on screen: the draws the renderer's colour
// passes hold (in view, not faded away), one instanced call per mesh, a single colour, no lights,
// shadows or blending, into a target of its own of the
// kind the renderer draws into (the same size and samples, depth-tested), resolved into a plain
// picture when multisampled. The renderer's benchmark measures the real passes against it.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine::gl {

class GlReferenceDraw {
public:
    // A GL context must be current. `samples`: 0 or 1 for none, else the multisampled target's
    // samples (what the context offers, as GlRenderBackend::msaaSamples() reports it).
    GlReferenceDraw(int width, int height, int samples);
    ~GlReferenceDraw();
    GlReferenceDraw(const GlReferenceDraw&) = delete;
    GlReferenceDraw& operator=(const GlReferenceDraw&) = delete;

    // Draws `frame` and waits for the GPU; the number of draw calls.
    int Draw(const CameraFrame& frame);
    // Triangles the last Draw drew.
    int triangles() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
