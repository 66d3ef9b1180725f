#pragma once
// Small scene builders shared by the physics tests.
#include <string>

#include <glm/glm.hpp>

#include "engine/Layers.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// The test scenes' layers, numbered and named as a course names them (the engine itself names
// only its own layers).
constexpr int kPlane = 8;
constexpr int kPlatform = 9;
constexpr int kBridge = 10;
constexpr int kHexagon = 11;
inline void DeclareLayers() {
    engine::Layers::Declare(kPlane, "Plane");
    engine::Layers::Declare(kPlatform, "Platform");
    engine::Layers::Declare(kBridge, "Bridge");
    engine::Layers::Declare(kHexagon, "Hexagon");
}

inline engine::SceneObject& Box(engine::World& w, const std::string& name, int layer,
                                const glm::vec3& pos, const glm::vec3& size, bool trigger = false) {
    engine::SceneObject& o = w.CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

inline engine::SceneObject& Hex(engine::World& w, const std::string& name, int layer,
                                const glm::vec3& pos, float radius, float height,
                                bool trigger = false) {
    engine::SceneObject& o = w.CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<engine::HexPrismCollider>();
    c.radius = radius;
    c.height = height;
    c.isTrigger = trigger;
    return o;
}

// A runner: a 2-unit capsule standing on its feet at `feet` with a body.
inline engine::SceneObject& Runner(engine::World& w, const std::string& name,
                                   const glm::vec3& feet) {
    engine::SceneObject& o = w.CreateObject(name);
    o.transform().SetPosition(feet);
    auto& c = o.AddComponent<engine::CapsuleCollider>();
    c.radius = 0.3f;
    c.height = 2.0f;
    c.center = glm::vec3(0, 1, 0);
    o.AddComponent<engine::Rigidbody>();
    return o;
}

}  // namespace physics_test
