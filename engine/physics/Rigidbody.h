#pragma once
// A rigid body for the runners. It moves its object by its velocity each physics step, falls
// under Physics::gravity when `useGravity` is set, and is pushed out of the solid colliders it
// sinks into (its own colliders: those on its object and its children), losing the velocity that
// pointed into them, so a runner stands on the water, islands and tiles under it and falls once
// its collider is switched off. The game may also move the object through its transform at any
// time; the body carries on from there. A kinematic body only follows its transform.
// Rotation is never simulated: the body keeps the rotation the game gives it.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

namespace detail {
struct BodyEntry;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    float mass = 1.0f;  // kg; shares the push between two bodies that meet
    float drag = 0.0f;  // linear damping per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    template <class B>
    static void Reflect(B& t) {
        t.Field("mass", &Rigidbody::mass);
        t.Field("drag", &Rigidbody::drag);
        t.Field("useGravity", &Rigidbody::useGravity);
        t.Field("isKinematic", &Rigidbody::isKinematic);
        t.Field("freezeRotation", &Rigidbody::freezeRotation);
    }

    void OnEnable() override;
    void OnDisable() override;

    // World units per second; back to zero when the body is switched off or its object
    // deactivated.
    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    // Applied at the next physics step (forces and accelerations over that step).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsScene;
    glm::vec3 velocity_{0.0f};
    glm::vec3 pendingAcceleration_{0.0f};  // units/s^2 for the next step
    glm::vec3 pendingVelocityChange_{0.0f};
    detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
