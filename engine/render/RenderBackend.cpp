#include "engine/render/RenderBackend.h"

#include <algorithm>

namespace engine {

namespace {
// Without a window nothing is shown: a headless run keeps only the last few frames (a level's
// thousands of tiles make each camera frame large).
constexpr size_t kMaxKept = 8;
RenderBackend* g_backend = nullptr;

template <class F>
void Keep(std::vector<F>& kept, const F& frame) {
    if (kept.size() >= kMaxKept) {
        // Reuse the oldest frame's storage: a copy into it allocates nothing in a steady run.
        std::rotate(kept.begin(), kept.begin() + 1, kept.end());
        kept.back() = frame;
    } else {
        kept.push_back(frame);
    }
}
}  // namespace

void CameraFrame::Clear() {
    draws.clear();
    properties.clear();
    lights.clear();
    labels.clear();
    particles.clear();
}

void NullRenderBackend::BeginFrame(const FrameInfo& info) {
    ++framesBegun;
    lastFrame = info;
}

void NullRenderBackend::SubmitCamera(const CameraFrame& frame) {
    ++cameraFramesDrawn;
    if (keepFrames) Keep(cameras, frame);
}

void NullRenderBackend::SubmitCanvas(const CanvasFrame& frame) {
    ++canvasFramesDrawn;
    if (keepFrames) Keep(canvases, frame);
}

void NullRenderBackend::EndFrame() {
    ++framesEnded;
}

NullRenderBackend& Graphics::NullBackend() {
    static NullRenderBackend b;
    return b;
}

RenderBackend& Graphics::Backend() {
    return g_backend ? *g_backend : NullBackend();
}

void Graphics::SetBackend(RenderBackend* backend) {
    g_backend = backend;
}

}  // namespace engine
