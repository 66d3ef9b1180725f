#pragma once
// Base of the 3D colliders. A collider takes part in the physics world of its scene object's world
// while it is enabled on an active object: solid colliders stop rigid bodies and are hit by ray
// casts, triggers report the colliders that overlap them (OnTriggerEnter / OnTriggerStay). The
// object's layer decides which other layers it meets (Physics::IgnoreLayerCollision) and which ray
// masks see it. A collider on a moving object follows its transform before every physics step and
// before every query.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderEntry;
}

enum class ColliderShape { Box, Sphere, Capsule, HexPrism };

// A collider's shape in world units (authored dimensions times the object's scale).
struct ShapeDesc {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 dims{0.0f};  // box: full size; sphere: radius; capsule: radius, total height; hex:
                           // corner radius, height
    int axis = 1;          // capsule axis: 0 x, 1 y, 2 z (local)
    bool operator==(const ShapeDesc& o) const {
        return kind == o.kind && dims == o.dims && axis == o.axis;
    }
    bool operator!=(const ShapeDesc& o) const { return !(*this == o); }
};

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    Collider();
    ~Collider() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("isTrigger", &Collider::isTrigger);
        t.Field("center", &Collider::center);
    }

    void OnEnable() override;
    void OnDisable() override;
    // Its entry in the physics scene (written on leaving).
    void PrefetchForDisable(int depth) const override;
    // The shape kept from its last time in the world.
    void PrefetchForEnable() const override;

    // World-space axis-aligned bounds of the collider as its transform stands now (also while the
    // collider is switched off).
    Bounds bounds() const;
    // The enabled rigid body on this object or its nearest ancestor that has one, or nullptr.
    Rigidbody* attachedRigidbody() const;

    // The authored dimensions, compared by the physics world to notice edits.
    virtual glm::vec4 Params() const = 0;
    // Empty when the authored values make sense; otherwise what is wrong and what is used.
    virtual std::string Problem() const { return {}; }
    // The shape in world units for an object of world scale `scale`.
    virtual ShapeDesc Shape(const glm::vec3& scale) const = 0;
    // World placement of the shape: the object's pose moved to `center`.
    glm::vec3 WorldCenter() const;
    glm::quat WorldRotation() const;
    // WorldCenter for its transform at `world` (the transform's matrix, or the one a body's step
    // will write).
    glm::vec3 WorldCenterAt(const glm::mat4& world) const;

private:
    friend class PhysicsScene;
    detail::ColliderEntry* entry_ = nullptr;
    // The Bullet shape of its last time in the world, kept while it is switched off: a pooled
    // tile switched on again does not build its shape anew.
    std::unique_ptr<btCollisionShape> keptShape_;
    ShapeDesc keptShapeDesc_;  // what its last Bullet shape (in the world or kept) was made for
    bool problemReported_ = false;
};

// World-space bounds of a shape placed at `position` with `rotation`.
Bounds ShapeBounds(const ShapeDesc& shape, const glm::vec3& position, const glm::quat& rotation);

}  // namespace engine
