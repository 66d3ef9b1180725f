/*
 * Turns a camera's settings and its object's transform into matrices, pixel conversions and a
 * per-frame draw list. Enabling a camera adds it to its world's RenderScene, and main() searches
 * that same list. The point conversions and BuildFrame go through the same matrix and size
 * methods, so a picked point and a drawn one agree. BuildFrame walks the scene's renderers,
 * lights, labels and particle systems, and its draws hold pointers to the objects they came from,
 * so those must outlive the use of the frame.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/TextMesh.h"

namespace engine {

float VerticalFovKeepingWidth(float verticalFov, float fromAspect, float toAspect) {
    // Written as negated comparisons so that a NaN aspect is turned away along with zero and
    // negative ones.
    if (!(fromAspect > 0.0f) || !(toAspect > 0.0f)) return verticalFov;
    const float horizontal =
        2.0f * std::atan(std::tan(glm::radians(verticalFov) * 0.5f) * fromAspect);
    return glm::degrees(2.0f * std::atan(std::tan(horizontal * 0.5f) / toAspect));
}

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) return aspectOverride_;
    const int h = pixelHeight();
    // A height of 0 gives a square aspect instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

int Camera::pixelWidth() const {
    return targetWidth_ > 0 ? targetWidth_ : Input::screenWidth();
}
int Camera::pixelHeight() const {
    return targetHeight_ > 0 ? targetHeight_ : Input::screenHeight();
}
// Zero or less puts a dimension back to following the screen. Each is handled alone, so 512 by 0
// means 512 wide at the screen's height.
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
    // The far plane stays just beyond the near one: near 0.3 with far 0.1 gives a far plane of
    // 0.3003.
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

// The returned z is the view-space depth, not the projected one, so the result can be handed
// straight to ScreenToWorldPoint.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // w is 0 for a point level with the eye, where the divide below has no answer.
    if (clip.w == 0.0f) return {0.0f, 0.0f, view.z};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // Back through the projection: the view-space point at depth z on the pixel's ray.
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    // Must use the same clamp as projectionMatrix, or the two conversions stop being inverses for
    // extreme fields of view.
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // At 90 degrees, aspect 1 and depth 10, the right edge has ndcX 1 and lands at view x 10.
    // Depth 0 gives the camera's own position for every pixel.
    const glm::vec3 view(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

Camera* Camera::main() {
    World* w = World::Current();
    const RenderScene* scene = w ? RenderScene::Find(*w) : nullptr;
    if (!scene) return nullptr;
    for (Camera* c : scene->cameras())
        if (c->gameObject().tag == "MainCamera") return c;
    return nullptr;
}

void Camera::OnEnable() {
    RenderScene::Get(world()).Add(*this);
}

void Camera::OnDisable() {
    // Without a render scene there is no list to leave.
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

namespace {

// Shifting by a negative count or by 32 and more is undefined, so the range is tested first. A
// layer outside 0 to 31 is hidden even from a full mask.
bool LayerShown(uint32_t mask, const Component& c) {
    const int layer = c.gameObject().layer;
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

// All draws share one property list, and each keeps a start and a count into it. Indices stay
// valid when the list grows, where pointers would not. With 10 entries present, two colours and
// three floats give start 10 and count 5.
void AddMaterial(const Material& m, CameraFrame& f, MeshDraw& d) {
    d.shader = m.shaderId();
    d.texture = m.FindTexture(kPropertyMainTex);
    d.firstProperty = static_cast<uint32_t>(f.properties.size());
    for (const MaterialColor& c : m.colors) f.properties.push_back({c.Id(), c.value.ToVec4()});
    for (const MaterialFloat& v : m.floats)
        f.properties.push_back({v.Id(), glm::vec4(v.value, 0.0f, 0.0f, 0.0f)});
    d.propertyCount = static_cast<uint32_t>(f.properties.size()) - d.firstProperty;
}

}  // namespace

void Camera::BuildFrame(const RenderScene& scene, CameraFrame& f) const {
    f.camera = gameObject().name;
    f.depth = depth;
    f.view = worldToCameraMatrix();
    f.projection = projectionMatrix();
    f.position = transform().position();
    // The same limits as in projectionMatrix; the clip distances in the frame must match its
    // matrix.
    f.nearClip = std::max(nearClipPlane, 1e-4f);
    f.farClip = std::max(farClipPlane, f.nearClip * 1.001f);
    f.pixelWidth = pixelWidth();
    f.pixelHeight = pixelHeight();
    f.background = backgroundColor;
    f.clearFlags = clearFlags;
    f.ambient = RenderSettings::ambientLight;
    f.depthTextureMode = depthTextureMode;
    for (const MeshRenderer* r : scene.renderers()) {
        if (!r->mesh || !LayerShown(cullingMask, *r)) continue;
        MeshDraw d;
        d.object = &r->gameObject();
        d.mesh = r->mesh.get();
        d.model = r->transform().localToWorldMatrix();
        d.castsShadows = r->castShadows;
        if (const Material* m = r->drawnMaterial()) AddMaterial(*m, f, d);
        f.draws.push_back(d);
    }
    // Directional lights first (they light everything), then the nearest of the others.
    for (const Light* l : scene.lights()) f.lights.push_back(l->MakeDraw());
    const glm::vec3 eye = f.position;
    // Two directional lights compare as equal, so the stable sort leaves them in scene order.
    // Squared distances order the others just as well without a square root.
    std::stable_sort(
        f.lights.begin(), f.lights.end(), [eye](const LightDraw& a, const LightDraw& b) {
            const bool da = a.type == LightType::Directional, db = b.type == LightType::Directional;
            if (da != db) return da;
            if (da) return false;
            return glm::dot(a.position - eye, a.position - eye) <
                   glm::dot(b.position - eye, b.position - eye);
        });
    // Cutting after the sort drops the farthest lights. Enough directional lights can push out all
    // the others.
    if (f.lights.size() > static_cast<size_t>(RenderSettings::kMaxLights))
        f.lights.resize(RenderSettings::kMaxLights);
    for (const TextMesh* t : scene.labels()) {
        if (!LayerShown(cullingMask, *t)) continue;
        LabelDraw l;
        l.object = &t->gameObject();
        l.runs = t->runs();
        l.font = t->font.get();
        l.characterSize = t->characterSize;
        l.anchor = t->anchor;
        l.model = t->transform().localToWorldMatrix();
        f.labels.push_back(std::move(l));
    }
    for (ParticleSystem* p : scene.particleSystems()) {
        // A UI-space effect lives in its canvas's pixels and is drawn with the UI.
        if (p->uiSpace || p->particleCount() == 0 || !LayerShown(cullingMask, *p)) continue;
        f.particles.push_back({&p->gameObject(), p, p->particleCount()});
    }
}

}  // namespace engine
