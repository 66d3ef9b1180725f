#pragma once
// A steady spin in the object's own frame (a coin, a decoration), in scaled time.
#include <glm/glm.hpp>

#include "engine/Component.h"

class RotationBehaviour : public engine::Component {
public:
    glm::vec3 RotationSpeed{0.0f};  // degrees per second about the local x, y and z axes

    void Update() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("RotationSpeed", &RotationBehaviour::RotationSpeed);
    }
};
