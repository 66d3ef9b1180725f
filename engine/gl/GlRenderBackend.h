#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 drawing of the frames the render step hands over. Made once
// a GL context is current (and destroyed while it still is). Cameras draw into a multisampled
// picture as they are submitted (they arrive in depth order); the first canvas resolves it and
// canvases are drawn over the resolved picture in the order they arrive (sortingOrder), so no
// camera may follow a canvas; Present puts the picture on the window's framebuffer. ReadPixels
// reads the finished picture for screenshots and tests.
//
// Per camera: a shadow map from the first directional light that casts shadows (a default sun
// lights frames without a directional light), fitted to the part of the course in view; then
// opaque batches (small meshes first, so that what stands on the islands hides them before they
// are shaded), a copy of their depth for the water's shore band when the camera asks for it, the
// water, fading tiles, world labels, particles and debug lines. Draws of one (mesh, shader,
// texture) are one instanced call whatever their colours and fades.
#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/GlTexture.h"
#include "engine/render/RenderBackend.h"

namespace engine::gl {

class GlUiPass;

struct GlBackendOptions {
    int msaaSamples = 4;  // held to what the context offers; 0 or 1 for none
    // Texels per side. Fitted to the course in view (about 26 x 23 world units in a race), 768
    // gives some 0.03 units a texel: a pixel or so where the runners are.
    int shadowMapSize = 768;
    // Resolve the multisampled picture with a shader where the context can (desktop GL), rather
    // than with glBlitFramebuffer (OpenGL ES, or this false).
    bool shaderResolve = true;
};

// What the last frame cost the GPU interface.
struct GlFrameStats {
    int drawCalls = 0;    // every glDraw* call, all passes
    int meshBatches = 0;  // instanced mesh calls in colour passes (one per mesh, shader, texture)
    int instances = 0;    // mesh instances drawn in colour passes
    int triangles = 0;    // in colour passes
    int shadowCasters = 0;
};

class GlRenderBackend : public RenderBackend {
public:
    explicit GlRenderBackend(const GlBackendOptions& options = {});
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    void BeginFrame(const FrameInfo& info) override;
    void SubmitCamera(const CameraFrame& frame) override;
    void SubmitCanvas(const CanvasFrame& frame) override;
    void EndFrame() override;
    void Present() override;

    // The finished picture: RGBA8, top row first, width * height * 4 bytes (the frame's size).
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    // Collider outlines and grid cells (engine::Gizmos) over each camera's picture.
    void SetGizmos(bool on) { gizmos_ = on; }
    bool gizmos() const { return gizmos_; }
    // The window's framebuffer for Present (0 unless a platform says otherwise) and its size.
    void SetPresentTarget(GLuint framebuffer, int width, int height);

    // Blocks until the GPU has done everything asked of it (benchmarks time whole frames).
    static void WaitForGpu();

    int msaaSamples() const { return samples_; }
    const GlFrameStats& lastFrameStats() const { return lastStats_; }
    GlTextureCache& textures() { return textures_; }

private:
    // The multisampled picture into the single-sampled one, once a frame.
    void ResolvePicture();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<GlUiPass> ui_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlFrameStats stats_, lastStats_;
    int samples_ = 0;
    bool gizmos_ = false;
    bool inFrame_ = false;
    bool resolved_ = false;
    int width_ = 0, height_ = 0;
    float time_ = 0.0f;
    GLuint presentTarget_ = 0;
    int presentWidth_ = 0, presentHeight_ = 0;
};

}  // namespace engine::gl
