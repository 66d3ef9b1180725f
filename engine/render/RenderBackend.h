#pragma once
// What the render step hands to the drawing layer each frame, and the layer's interface. Once per
// frame: BeginFrame, every camera's frame in camera depth order (lower first), every root canvas
// in sortingOrder (lower first, drawn over the cameras' pictures), EndFrame; then the app calls
// Present before it swaps the window. The null backend (the default, used headless and in tests)
// keeps what it was handed; the GL backend draws it.
//
// Mesh draws name no strings: mesh, shader id, texture and the material's numeric properties, so
// the backend can batch every draw of one (mesh, shader, texture) into one instanced call even
// when each tile holds its own material copy. Pointers in a frame stay valid until the frame ends
// (destruction is deferred past the render step); the frame itself may be kept by value.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Mesh;
class Texture;
class Font;
class ParticleSystem;
class SceneObject;

struct FrameInfo {
    int screenWidth = 0, screenHeight = 0;  // pixels
    float time = 0.0f;                      // seconds of game time (the water's waves)
    uint64_t frame = 0;
};

// One numeric material property: a colour as r, g, b, a; a float in x.
struct DrawProperty {
    PropertyId id = kPropertyNone;
    glm::vec4 value{0.0f};
};

struct MeshDraw {
    Ref<SceneObject> object;
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;  // the material's "_MainTex", or none
    PropertyId shader = kShaderStandard;
    // The material's colours and floats: CameraFrame::properties[first, first + count).
    uint32_t firstProperty = 0, propertyCount = 0;
    glm::mat4 model{1.0f};
    bool castsShadows = true;  // MeshRenderer::castShadows
};

enum class LightType { Directional, Point, Spot };

struct LightDraw {
    LightType type = LightType::Directional;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // where the light shines (unit)
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;           // world units, point and spot
    float spotAngle = 30.0f;       // full outer cone, degrees
    float innerSpotAngle = 20.0f;  // full cone at full strength, degrees
    bool shadows = false;          // the directional light's shadow map
};

// A world-space label (TextMesh), drawn facing the camera at its object's position.
struct LabelDraw {
    Ref<SceneObject> object;
    std::shared_ptr<const std::vector<TextRun>> runs;  // the label's own (never null)
    const Font* font = nullptr;
    float characterSize = 1.0f;  // world units per 10 points
    TextAnchor anchor = TextAnchor::MiddleCenter;
    glm::mat4 model{1.0f};
};

// A playing particle effect, drawn as camera-facing quads at its particles.
struct ParticleDraw {
    Ref<SceneObject> object;
    Ref<ParticleSystem> system;
    int count = 0;
};

struct CameraFrame {
    std::string camera;  // the camera object's name
    int depth = 0;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    float nearClip = 0.3f, farClip = 1000.0f;
    int pixelWidth = 0, pixelHeight = 0;
    Color background;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color ambient;             // RenderSettings::ambientLight
    int depthTextureMode = 0;  // DepthTextureMode flags
    std::vector<MeshDraw> draws;
    std::vector<DrawProperty> properties;
    std::vector<LightDraw> lights;  // at most RenderSettings::kMaxLights, directional first
    std::vector<LabelDraw> labels;
    std::vector<ParticleDraw> particles;

    // Empties the lists but keeps their storage (frames are rebuilt every frame).
    void Clear();
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(const FrameInfo& info) = 0;
    // The frames are the caller's; a backend copies what it keeps past the call.
    virtual void SubmitCamera(const CameraFrame& frame) = 0;
    virtual void SubmitCanvas(const CanvasFrame& frame) = 0;
    // Everything of the frame has been submitted: draw it.
    virtual void EndFrame() = 0;
    // Shows the last finished picture (the app swaps the window after this).
    virtual void Present() {}
};

// Keeps the requests of the last few frames and counts all of them.
class NullRenderBackend : public RenderBackend {
public:
    // Off, only the counts: the game's own headless run has nobody to read the frames, each of
    // which would hold a level's thousands of draws at the largest size any level needed.
    bool keepFrames = true;

    void BeginFrame(const FrameInfo& info) override;
    void SubmitCamera(const CameraFrame& frame) override;
    void SubmitCanvas(const CanvasFrame& frame) override;
    void EndFrame() override;

    // Requests since the last Clear (a test clears, steps one frame and reads).
    std::vector<CameraFrame> cameras;
    std::vector<CanvasFrame> canvases;
    FrameInfo lastFrame;
    uint64_t framesBegun = 0, framesEnded = 0;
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
    // Backend().Present(): the app calls it once per frame, before swapping the window.
    static void Present() { Backend().Present(); }
};

}  // namespace engine
