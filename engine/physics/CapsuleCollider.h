#pragma once
// A capsule collider: `height` is the full length including both caps, along the local axis
// `direction` (0 x, 1 y, 2 z); a height below twice the radius gives a sphere.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    template <class B>
    static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("radius", &CapsuleCollider::radius);
        t.Field("height", &CapsuleCollider::height);
        t.Field("direction", &CapsuleCollider::direction);
    }

    glm::vec4 Params() const override {
        return glm::vec4(radius, height, static_cast<float>(direction), 0.0f);
    }
    std::string Problem() const override {
        if (direction >= 0 && direction <= 2) return {};
        return "direction " + std::to_string(direction) + " is not 0 (x), 1 (y) or 2 (z); using 1";
    }
    ShapeDesc Shape(const glm::vec3& scale) const override {
        const int axis = direction >= 0 && direction <= 2 ? direction : 1;
        const glm::vec3 s = glm::abs(scale);
        // The radius grows with the larger of the two axes across the capsule.
        const float across = axis == 0   ? std::max(s.y, s.z)
                             : axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
        const float r = std::fabs(radius) * across;
        const float h = std::max(std::fabs(height) * s[axis], 2.0f * r);
        return ShapeDesc{ColliderShape::Capsule, glm::vec3(r, h, 0.0f), axis};
    }
};

}  // namespace engine
