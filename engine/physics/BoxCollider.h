#pragma once
// A box collider: `size` (full edge lengths, local units) around the collider's centre.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    template <class B>
    static void Reflect(B& t) {
        Collider::Reflect(t);
        t.Field("size", &BoxCollider::size);
    }

    glm::vec4 Params() const override { return glm::vec4(size, 0.0f); }
    ShapeDesc Shape(const glm::vec3& scale) const override {
        return ShapeDesc{ColliderShape::Box, glm::abs(size * scale), 1};
    }
};

}  // namespace engine
