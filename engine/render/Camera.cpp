#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/TextMesh.h"

namespace engine {

float VerticalFovKeepingWidth(float verticalFov, float fromAspect, float toAspect) {
    if (!(fromAspect > 0.0f) || !(toAspect > 0.0f)) return verticalFov;
    const float horizontal =
        2.0f * std::atan(std::tan(glm::radians(verticalFov) * 0.5f) * fromAspect);
    return glm::degrees(2.0f * std::atan(std::tan(horizontal * 0.5f) / toAspect));
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

int Camera::pixelWidth() const {
    return targetWidth_ > 0 ? targetWidth_ : Input::screenWidth();
}
int Camera::pixelHeight() const {
    return targetHeight_ > 0 ? targetHeight_ : Input::screenHeight();
}
void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = width > 0 ? width : 0;
    targetHeight_ = height > 0 ? height : 0;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    // Authored values outside what a projection can take (a 0 or 180 degree view, a clip plane
    // at or behind the eye) would give infinities; they are held to the nearest usable value.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // Back through the projection: the view-space point at depth z on the pixel's ray.
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    const glm::vec3 view(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (SceneObject* o : w->FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnable() {
    renderHook_ = world().AddPhaseHook(FramePhase::Render, [this](float) { Render(); });
}

void Camera::OnDisable() {
    world().RemovePhaseHook(renderHook_);
    renderHook_ = 0;
}

void Camera::Render() {
    CameraFrame f;
    f.camera = gameObject().name;
    f.view = worldToCameraMatrix();
    f.projection = projectionMatrix();
    f.pixelWidth = pixelWidth();
    f.pixelHeight = pixelHeight();
    f.background = backgroundColor;
    for (MeshRenderer* r : world().FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh) continue;
        const int layer = r->gameObject().layer;
        if (layer < 0 || layer >= 32 || !(cullingMask & (1u << layer))) continue;
        f.draws.push_back({r->gameObject().name, r->mesh.get(), r->drawnMaterial(),
                           r->transform().localToWorldMatrix()});
    }
    auto visible = [this](const Component& c) {
        const int layer = c.gameObject().layer;
        return layer >= 0 && layer < 32 && (cullingMask & (1u << layer));
    };
    for (TextMesh* t : world().FindObjectsOfType<TextMesh>()) {
        if (!t->enabled() || !visible(*t)) continue;
        std::string shown;
        for (const TextRun& r : t->Runs()) shown += r.text;
        f.labels.push_back({t->gameObject().name, shown, t->font.get(), t->fontSize,
                            t->characterSize, t->color, t->transform().localToWorldMatrix()});
    }
    for (ParticleSystem* p : world().FindObjectsOfType<ParticleSystem>()) {
        if (!p->enabled() || p->particleCount() == 0 || !visible(*p)) continue;
        f.particles.push_back({p->gameObject().name, p, p->particleCount()});
    }
    Graphics::Backend().DrawCamera(std::move(f));
}

}  // namespace engine
