#include "game/characters/Crown.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/World.h"

void Crown::Update() {
    engine::Transform& t = transform();
    const float dt = world().time().deltaTime;
    t.SetLocalRotation(t.localRotation() *
                       engine::EulerToQuat(glm::vec3(0.0f, RotationSpeed * dt, 0.0f)));
    const double time = world().time().time;
    // Centred on the parent in x and z; the template places the parent above the head.
    t.SetLocalPosition(
        glm::vec3(0.0f, std::sin(static_cast<float>(time) * VerticalSpeed) * VerticalRange, 0.0f));
}
