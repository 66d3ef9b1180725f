/*
 * Turns a light's authored fields into the clamped LightDraw record for a frame, and keeps the
 * light listed in its world's RenderScene from enable to disable.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

namespace engine {

Color RenderSettings::ambientLight{0.42f, 0.45f, 0.52f, 1.0f};

LightDraw Light::MakeDraw() const {
    LightDraw d;
    d.type = type;
    d.position = transform().position();
    d.direction = transform().forward();
    d.color = color;
    d.intensity = std::max(intensity, 0.0f);
    d.range = std::max(range, 1e-3f);
    d.spotAngle = std::clamp(spotAngle, 1.0f, 179.0f);
    // Needs the outer cone clamped first, as that is its upper bound: with spotAngle 30, an
    // innerSpotAngle of 40 becomes 30.
    d.innerSpotAngle = std::clamp(innerSpotAngle, 0.0f, d.spotAngle);
    d.shadows = shadows && type == LightType::Directional;
    return d;
}

void Light::OnEnable() {
    RenderScene::Get(world()).Add(*this);
}

void Light::OnDisable() {
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

}  // namespace engine
