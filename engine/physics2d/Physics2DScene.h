#pragma once
// The 2D physics of one World: a Box2D world with one body per Rigidbody2D and one still body
// per collider that has none. Made when the first 2D collider or body is enabled, dropped when
// the last leaves; stepped from the world's physics step. Trigger overlaps found during a step
// are delivered after it.
#include <memory>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/Ref.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

class World;
class Rigidbody2D;
class SceneObject;
class Transform;

namespace detail {
struct Body2DEntry {
    Rigidbody2D* body = nullptr;
    Transform* transform = nullptr;
    b2Body* b2 = nullptr;
    uint64_t version = 0;  // transform version last read or written
};
struct Collider2DEntry {
    Collider2D* collider = nullptr;
    Transform* transform = nullptr;
    Body2DEntry* body = nullptr;  // the moving body it belongs to, or none
    b2Body* still = nullptr;      // its own static body when it has no moving one
    b2Fixture* fixture = nullptr;
    uint64_t version = 0;
    glm::vec4 params{0.0f};
    glm::vec2 offset{0.0f};
    bool trigger = false;
};
}  // namespace detail

class Physics2DScene : public b2ContactListener {
public:
    explicit Physics2DScene(World& world);
    ~Physics2DScene() override;

    static Physics2DScene* Find(const World& world);
    static Physics2DScene& Get(World& world);

    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void Add(Rigidbody2D& b);
    void Remove(Rigidbody2D& b);
    void Step(float dt);

    void BeginContact(b2Contact* contact) override;

private:
    void Attach(detail::Collider2DEntry& e);  // builds the fixture on the right body
    void Detach(detail::Collider2DEntry& e);
    void SyncBody(detail::Body2DEntry& b);
    void SetMass(detail::Body2DEntry& b);
    void DropIfEmpty();

    World& world_;
    int hook_ = 0;
    b2World b2world_;
    std::vector<std::unique_ptr<detail::Collider2DEntry>> colliders_;
    std::vector<std::unique_ptr<detail::Body2DEntry>> bodies_;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun_;
    bool inStep_ = false;
};

}  // namespace engine
