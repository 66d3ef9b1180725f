#pragma once
// Base of the 2D colliders (x-y plane of the world). A collider on an object with a Rigidbody2D
// (or below one) moves with that body; otherwise it stands still where its transform puts it.
// Triggers (`isTrigger`) report overlaps through TriggerHandler2D; Box2D only looks for overlaps
// where at least one side has a moving body.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

namespace detail {
struct Collider2DEntry;
}

class Collider2D : public Component {
public:
    bool isTrigger = false;
    glm::vec2 offset{0.0f};  // local units

    template <class B>
    static void Reflect(B& t) {
        t.Field("isTrigger", &Collider2D::isTrigger);
        t.Field("offset", &Collider2D::offset);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Authored dimensions, compared by the physics world to notice edits.
    virtual glm::vec4 Params() const = 0;

private:
    friend class Physics2DScene;
    detail::Collider2DEntry* entry_ = nullptr;
};

// A box of `size` (full edge lengths, local units).
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1.0f};
    template <class B>
    static void Reflect(B& t) {
        Collider2D::Reflect(t);
        t.Field("size", &BoxCollider2D::size);
    }
    glm::vec4 Params() const override { return glm::vec4(0.0f, size, 0.0f); }
};

// A circle of `radius` (local units; the larger of the object's x and y scale applies).
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    template <class B>
    static void Reflect(B& t) {
        Collider2D::Reflect(t);
        t.Field("radius", &CircleCollider2D::radius);
    }
    glm::vec4 Params() const override { return glm::vec4(1.0f, radius, 0.0f, 0.0f); }
};

}  // namespace engine
