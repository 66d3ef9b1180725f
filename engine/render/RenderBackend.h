#pragma once
// What cameras and canvases hand to the drawing layer each frame. The null backend (the default,
// used headless and in tests) keeps what it was asked to draw; the GL backend draws it. Within a
// frame cameras and canvases arrive in the order they were enabled; a backend draws every canvas
// over the cameras' pictures.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Mesh;
class Material;
class Font;
class ParticleSystem;

struct MeshDraw {
    std::string object;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
};

// A world-space label (TextMesh), drawn facing along its object's forward.
struct LabelDraw {
    std::string object;
    std::string text;  // without markup
    const Font* font = nullptr;
    float fontSize = 0.0f;
    float characterSize = 1.0f;
    Color color;
    glm::mat4 model{1.0f};
};

// A playing particle effect, drawn as camera-facing quads at its particles.
struct ParticleDraw {
    std::string object;
    const ParticleSystem* system = nullptr;
    int count = 0;
};

struct CameraFrame {
    std::string camera;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    int pixelWidth = 0, pixelHeight = 0;
    Color background;
    std::vector<MeshDraw> draws;
    std::vector<LabelDraw> labels;
    std::vector<ParticleDraw> particles;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // By value: the frame is built for the backend, which may keep it.
    virtual void DrawCamera(CameraFrame frame) = 0;
    virtual void DrawCanvas(CanvasFrame frame) = 0;
};

// Keeps the requests of the last few frames and counts all of them.
class NullRenderBackend : public RenderBackend {
public:
    void DrawCamera(CameraFrame frame) override;
    void DrawCanvas(CanvasFrame frame) override;

    // Requests since the last Clear (a test clears, steps one frame and reads).
    std::vector<CameraFrame> cameras;
    std::vector<CanvasFrame> canvases;
    uint64_t cameraFramesDrawn = 0;
    uint64_t canvasFramesDrawn = 0;
    void Clear() {
        cameras.clear();
        canvases.clear();
    }
};

class Graphics {
public:
    // The backend drawing goes to; a NullRenderBackend until one is set.
    static RenderBackend& Backend();
    // nullptr restores the null backend. The caller keeps `backend` alive while it is set.
    static void SetBackend(RenderBackend* backend);
    static NullRenderBackend& NullBackend();
};

}  // namespace engine
