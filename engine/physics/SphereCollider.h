#pragma once
// A sphere collider of `radius` (local units; the largest axis of the object's scale applies).
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    template <class B>
    static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("radius", &SphereCollider::radius);
    }

    glm::vec4 Params() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }
    ShapeDesc Shape(const glm::vec3& scale) const override {
        const glm::vec3 s = glm::abs(scale);
        const float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
        return ShapeDesc{ColliderShape::Sphere, glm::vec3(r, 0.0f, 0.0f), 1};
    }
};

}  // namespace engine
