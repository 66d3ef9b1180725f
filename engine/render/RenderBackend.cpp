#include "engine/render/RenderBackend.h"

#include <utility>

namespace engine {

namespace {
// Without a window nothing is shown: a headless run keeps only the last few frames (a level's
// thousands of tiles make each camera frame large).
constexpr size_t kMaxKept = 8;
RenderBackend* g_backend = nullptr;
}  // namespace

void NullRenderBackend::DrawCamera(CameraFrame frame) {
    ++cameraFramesDrawn;
    if (cameras.size() >= kMaxKept) cameras.erase(cameras.begin());
    cameras.push_back(std::move(frame));
}

void NullRenderBackend::DrawCanvas(CanvasFrame frame) {
    ++canvasFramesDrawn;
    if (canvases.size() >= kMaxKept) canvases.erase(canvases.begin());
    canvases.push_back(std::move(frame));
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
