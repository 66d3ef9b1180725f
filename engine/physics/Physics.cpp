/*
 * Passes ray queries to the PhysicsScene of the current world and keeps the layer collision
 * matrix. Each query first settles its trigger setting to a plain yes or no. The matrix is shared
 * by the whole process, and PhysicsScene reads it when it gathers a body's neighbours and pairs
 * triggers.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/World.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

namespace {

// Bit b of row a is set when layers a and b meet. All bits start set, so every layer meets every
// other until told otherwise.
std::array<uint32_t, 32>& Matrix() {
    static std::array<uint32_t, 32> m = [] {
        std::array<uint32_t, 32> a{};
        a.fill(~0u);
        return a;
    }();
    return m;
}

// Guards the indexing and the shifts below: shifting a 32-bit value by 32 or more is undefined.
bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Uses Find, not Get, so a query never creates a scene; without one it simply finds nothing.
PhysicsScene* CurrentScene() {
    World* w = World::Current();
    return w ? PhysicsScene::Find(*w) : nullptr;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    PhysicsScene* scene = CurrentScene();
    // On a miss `hit` keeps whatever the caller had in it.
    return scene && scene->Raycast(origin, direction, hit, maxDistance, layerMask, HitTriggers(q));
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    if (PhysicsScene* scene = CurrentScene())
        scene->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q), out);
    return out;
}

void Physics::RaycastColliders(const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance, uint32_t layerMask, QueryTriggerInteraction q,
                               std::vector<Collider*>& out) {
    // Cleared here too, so that a reused list holds no old results when there is no scene.
    out.clear();
    if (PhysicsScene* scene = CurrentScene())
        scene->RaycastColliders(origin, direction, maxDistance, layerMask, HitTriggers(q), out);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& m = Matrix();
    // Both rows change together because readers look at only one of them: ignoring 3 and 5 clears
    // bit 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return !((Matrix()[static_cast<size_t>(a)] >> b) & 1u);
}

// An out-of-range layer gives an empty mask, so it meets nothing.
uint32_t Physics::LayerCollisionMask(int layer) {
    return ValidLayer(layer) ? Matrix()[static_cast<size_t>(layer)] : 0u;
}

}  // namespace engine
