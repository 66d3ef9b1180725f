#pragma once
// A flat hexagonal prism, the shape of the game's tiles: `radius` is the corner radius in the local
// x-z plane, with corners at local +x and -x (and every 60 degrees between), so that the flat
// sides face +z and -z; `height` is the full thickness along local y.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"

namespace engine {

class HexPrismCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 0.2f;

    template <class B>
    static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("radius", &HexPrismCollider::radius);
        t.Field("height", &HexPrismCollider::height);
    }

    glm::vec4 Params() const override { return glm::vec4(radius, height, 0.0f, 0.0f); }
    ShapeDesc Shape(const glm::vec3& scale) const override {
        const glm::vec3 s = glm::abs(scale);
        return ShapeDesc{
            ColliderShape::HexPrism,
            glm::vec3(std::fabs(radius) * std::max(s.x, s.z), std::fabs(height) * s.y, 0.0f), 1};
    }
};

}  // namespace engine
