#pragma once
// A 2D body (Box2D) for the sprite flocks: gravity scale, linear drag, impulses and continuous
// forces; it moves its object in world x-y each fixed step and leaves z alone. A force added
// with ForceMode2D::Force acts over the next step only, so continuous forces are added every
// frame.
#include <glm/glm.hpp>

#include "engine/Component.h"

class b2Body;

namespace engine {

namespace detail {
struct Body2DEntry;
}

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    float mass = 1.0f;          // kg, whatever the colliders' size
    float gravityScale = 1.0f;  // times Physics2D::gravity
    float drag = 0.0f;          // linear damping per second
    bool isKinematic = false;
    bool freezeRotation = false;

    template <class B>
    static void Reflect(B& t) {
        t.Field("mass", &Rigidbody2D::mass);
        t.Field("gravityScale", &Rigidbody2D::gravityScale);
        t.Field("drag", &Rigidbody2D::drag);
        t.Field("isKinematic", &Rigidbody2D::isKinematic);
        t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
    }

    void OnEnable() override;
    void OnDisable() override;

    // World units per second.
    glm::vec2 velocity() const;
    void SetVelocity(const glm::vec2& v);
    float speed() const { return glm::length(velocity()); }
    void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);

private:
    friend class Physics2DScene;
    glm::vec2 velocity_{0.0f};  // kept while the body is out of the world
    detail::Body2DEntry* entry_ = nullptr;
};

}  // namespace engine
