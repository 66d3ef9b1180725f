#pragma once
// An authoring marker: a box of `size` at the object's origin (a bridge handle, a spawn point),
// drawn as its outline. It draws only in the debug view (--gizmos), never in normal play.
#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/Component.h"

class SimpleGizmo : public engine::Component {
public:
    engine::Color color{1.0f, 0.0f, 1.0f, 0.5f};
    glm::vec3 size{1.0f};  // full edge lengths, local units

    void LateUpdate() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("color", &SimpleGizmo::color).Field("size", &SimpleGizmo::size);
    }
};
