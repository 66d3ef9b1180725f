/*
 * Registers a body with its world's physics scene while it is enabled, and sums the pushes it gets
 * by kind, as acceleration or as change of velocity.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/World.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

void Rigidbody::OnEnable() {
    PhysicsScene::Get(world()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsScene* scene = PhysicsScene::Find(world())) scene->Remove(*this);
    // A pooled runner comes back at rest, not with the speed of its last fall.
    velocity_ = pendingAcceleration_ = pendingVelocityChange_ = glm::vec3(0.0f);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // A zero, negative or NaN mass counts as 1e-6, so the divisions below never divide by zero.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
        case ForceMode::Force:
            pendingAcceleration_ += force / m;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            // Impulse 10 on mass 2 adds 5 to the velocity change, with no step length involved.
            pendingVelocityChange_ += force / m;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

}  // namespace engine
