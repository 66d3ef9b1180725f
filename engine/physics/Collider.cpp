/*
 * Moves a collider into and out of its world's PhysicsScene as it is switched on and off, and
 * works out where its shape stands. The scene's Add sets entry_ and Remove clears it; the
 * prefetches warm memory those steps will touch. Placement is read from the transform at the time
 * of the call and needs no entry, so bounds() also works while the collider is off.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Both are defined here because destroying keptShape_ needs the full btCollisionShape, which the
// header only forward-declares.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnable() {
    // Logged once per collider, not at each switch-on; the collider still joins the world.
    if (!problemReported_) {
        if (const std::string problem = Problem(); !problem.empty()) {
            Log::Error(Type().Name() + " on '" + gameObject().name + "': " + problem);
            problemReported_ = true;
        }
    }
    PhysicsScene::Get(world()).Add(*this);
}

// Removing the last collider of a scene without bodies can delete that scene, so nothing may use
// it after Remove.
void Collider::OnDisable() {
    // The entry knows its scene: no look-up per collider when a level's tiles go back.
    if (entry_) entry_->scene->Remove(*this);
}

void Collider::PrefetchForDisable(int depth) const {
    if (!entry_ || depth != 0) return;
    // What leaving reads and writes of the entry lies in its first three cache lines.
    constexpr size_t kLine = 64, kLines = 3;  // bytes, lines
    for (size_t i = 0; i < kLines; ++i)
        __builtin_prefetch(reinterpret_cast<const char*>(entry_) + i * kLine, 1);
}

void Collider::PrefetchForEnable() const {
    constexpr size_t kLine = 64;  // bytes
    if (const char* shape = reinterpret_cast<const char*>(keptShape_.get())) {
        __builtin_prefetch(shape);
        __builtin_prefetch(shape + kLine);
    }
}

glm::vec3 Collider::WorldCenter() const {
    return WorldCenterAt(transform().localToWorldMatrix());
}

glm::vec3 Collider::WorldCenterAt(const glm::mat4& world) const {
    return glm::vec3(world * glm::vec4(center, 1.0f));
}

glm::quat Collider::WorldRotation() const {
    return transform().rotation();
}

Bounds Collider::bounds() const {
    return ShapeBounds(Shape(transform().lossyScale()), WorldCenter(), WorldRotation());
}

// Searches upwards from the collider's own object; a disabled body is passed over and the search
// goes on.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

Bounds ShapeBounds(const ShapeDesc& s, const glm::vec3& p, const glm::quat& q) {
    const glm::mat3 r = glm::mat3_cast(q);
    // Absolute axes add up each local half size's reach along a world axis: a 2-unit cube turned
    // 45 degrees about y becomes 2.83 wide in x and z.
    const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    switch (s.kind) {
        case ColliderShape::Box:
            return Bounds(p, 2.0f * (a * (s.dims * 0.5f)));
        case ColliderShape::Sphere:
            return Bounds(p, glm::vec3(2.0f * s.dims.x));
        case ColliderShape::Capsule: {
            // Radius 0.5 and height 2 leave a half segment of 0.5; upright, the extents are (0.5,
            // 1, 0.5).
            const float halfSegment = std::max(s.dims.y * 0.5f - s.dims.x, 0.0f);
            const glm::vec3 ext = a[s.axis] * halfSegment + glm::vec3(s.dims.x);
            return Bounds(p, 2.0f * ext);
        }
        case ColliderShape::HexPrism: {
            // Starting inside out lets the first of the twelve corners set both limits.
            glm::vec3 lo(INFINITY), hi(-INFINITY);
            for (int k = 0; k < 6; ++k) {
                const float ang = glm::radians(60.0f * static_cast<float>(k));
                for (float y : {-0.5f, 0.5f}) {
                    const glm::vec3 v = r * glm::vec3(s.dims.x * std::cos(ang), y * s.dims.y,
                                                      s.dims.x * std::sin(ang));
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
            }
            return Bounds::FromMinMax(p + lo, p + hi);
        }
    }
    return Bounds(p, glm::vec3(0.0f));
}

}  // namespace engine
