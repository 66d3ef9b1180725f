#pragma once
// Queries and settings of the 3D physics of the running world (World::Current()).
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class SceneObject;

// One ray hit. The pointers stay valid until the end of the frame in which the ray was cast.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // world units from the ray's origin
    Collider* collider = nullptr;
    SceneObject* gameObject = nullptr;
};

// Whether a query reports trigger colliders: as Physics::queriesHitTriggers says, never, always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // World units per second squared; shared by every world.
    static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // What QueryTriggerInteraction::UseGlobal means.
    static inline bool queriesHitTriggers = true;

    // The nearest hit along the ray within maxDistance among colliders whose object's layer is in
    // `layerMask`. `direction` need not be normalised; a zero direction hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = ~0u,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, uint32_t layerMask = ~0u,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = ~0u, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The colliders RaycastAll would meet, in the order they came into the world instead of by
    // distance and without hit points, into `out`: for a probe that asks which colliders lie
    // along a ray, not where. A ray that surely passes through a collider's core meets it
    // without the exact ray test, which then decides only near a collider's surface.
    static void RaycastColliders(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance, uint32_t layerMask, QueryTriggerInteraction q,
                                 std::vector<Collider*>& out);

    // The layer collision matrix (shared by every world): whether colliders on layers a and b
    // stop each other and report trigger overlaps. Ray casts use their own masks instead.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Bit set of the layers that `layer` meets.
    static uint32_t LayerCollisionMask(int layer);
};

}  // namespace engine
