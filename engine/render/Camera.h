#pragma once
// A perspective camera at its object's transform, looking along its forward (+z). Space is
// left-handed, so the view and projection use glm's left-handed functions: a point to the
// camera's right lands on the right half of the screen. Screen points are pixels, origin
// bottom-left, y up.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class RenderScene;
struct CameraFrame;

// Flags: which extra buffers a camera renders for shaders (the water reads scene depth).
enum DepthTextureMode : int {
    kDepthTextureNone = 0,
    kDepthTextureDepth = 1,
    kDepthTextureDepthNormals = 2,
};

// The vertical field of view (degrees) that shows, at `toAspect` (width / height), the same
// horizontal view as `verticalFov` shows at `fromAspect`: how a portrait game keeps its course's
// full width on taller and wider screens.
float VerticalFovKeepingWidth(float verticalFov, float fromAspect, float toAspect);

// What a camera wipes before it draws: its background colour and depth, depth only (drawn over
// the cameras before it), or nothing.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static std::vector<std::pair<std::string, CameraClearFlags>> Values() {
        return {{"SolidColor", CameraClearFlags::SolidColor},
                {"Depth", CameraClearFlags::Depth},
                {"Nothing", CameraClearFlags::Nothing}};
    }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees, (0, 180)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    uint32_t cullingMask = ~0u;  // layers drawn
    int depth = 0;               // draw order among cameras, lower first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int depthTextureMode = kDepthTextureNone;

    // Width / height of the picture, unless set with SetAspect.
    float aspect() const;
    void SetAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0.0f; }
    // The screen size unless the camera draws into a target of its own size.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetTargetSize(int width, int height);

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    // Pixels (origin bottom-left) in x, y; z is the distance in front of the camera along its
    // forward (negative behind it, where x and y are mirrored and meaningless).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

    // The first enabled camera (in the order they were enabled) on an active object tagged
    // "MainCamera" in the current world.
    static Camera* main();

    // Fills `frame` (emptied by the caller) with what this camera sees of `scene`.
    void BuildFrame(const RenderScene& scene, CameraFrame& frame) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("fieldOfView", &Camera::fieldOfView);
        t.Field("nearClipPlane", &Camera::nearClipPlane);
        t.Field("farClipPlane", &Camera::farClipPlane);
        t.Field("cullingMask", &Camera::cullingMask);
        t.Field("depth", &Camera::depth);
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("clearFlags", &Camera::clearFlags);
        t.Field("depthTextureMode", &Camera::depthTextureMode);
    }

private:
    float aspectOverride_ = 0.0f;
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine
