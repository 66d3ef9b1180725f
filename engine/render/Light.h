#pragma once
// A light content places: the sun (directional, along its object's forward; the one marked with
// shadows casts the shadow map), or a point or spot light at its object's position (spot: along
// its forward, in a cone). Lit materials take every enabled light of the frame, up to
// RenderSettings::kMaxLights.
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/RenderBackend.h"

namespace engine {

template <>
struct EnumNames<LightType> {
    static std::vector<std::pair<std::string, LightType>> Values() {
        return {{"Directional", LightType::Directional},
                {"Point", LightType::Point},
                {"Spot", LightType::Spot}};
    }
};

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;           // world units (point, spot): no light beyond
    float spotAngle = 30.0f;       // full outer cone, degrees (spot)
    float innerSpotAngle = 20.0f;  // full inner cone at full strength, degrees (spot)
    bool shadows = false;          // directional only: this light casts the shadow map

    // What the frame hands to the backend.
    LightDraw MakeDraw() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("type", &Light::type);
        t.Field("color", &Light::color);
        t.Field("intensity", &Light::intensity);
        t.Field("range", &Light::range);
        t.Field("spotAngle", &Light::spotAngle);
        t.Field("innerSpotAngle", &Light::innerSpotAngle);
        t.Field("shadows", &Light::shadows);
    }
};

}  // namespace engine
