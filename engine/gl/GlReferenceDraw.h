#pragma once
// The least work that puts a camera frame's triangles on screen: every mesh once, one instanced
// call per mesh, a single colour, no lights, shadows, blending or multisampling, into a target of
// its own. The renderer's benchmark measures the real passes against it.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine::gl {

class GlReferenceDraw {
public:
    // A GL context must be current.
    GlReferenceDraw(int width, int height);
    ~GlReferenceDraw();
    GlReferenceDraw(const GlReferenceDraw&) = delete;
    GlReferenceDraw& operator=(const GlReferenceDraw&) = delete;

    // Draws `frame` and waits for the GPU; the number of draw calls.
    int Draw(const CameraFrame& frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
