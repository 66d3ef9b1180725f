/*
 * Mirrors the enabled 2D colliders and bodies of a world into Box2D and copies the motion back to
 * their transforms. OnEnable and OnDisable lead to Add and Remove, which keep one entry per
 * component; the component's entry_ points to it and is null while it is out. Each Step pushes
 * settings and moved transforms into Box2D, advances it, writes dynamic bodies back, then delivers
 * the overlaps BeginContact queued. Transform version numbers tell the game's moves from the
 * step's own.
 */
#include "engine/physics2d/Physics2DScene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TriggerHandler2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using detail::Body2DEntry;
using detail::Collider2DEntry;

namespace {

std::unordered_map<const World*, std::unique_ptr<Physics2DScene>>& Scenes() {
    static std::unordered_map<const World*, std::unique_ptr<Physics2DScene>> scenes;
    return scenes;
}

// A zero or negative setting falls back to 1, so the conversions never divide by zero. At 100
// units to the metre, 250 units become 2.5 in ToB2.
float Scale() {
    return Physics2D::unitsPerMeter > 0.0f ? Physics2D::unitsPerMeter : 1.0f;
}
b2Vec2 ToB2(const glm::vec2& v) {
    return b2Vec2(v.x / Scale(), v.y / Scale());
}
glm::vec2 FromB2(const b2Vec2& v) {
    return glm::vec2(v.x * Scale(), v.y * Scale());
}
// Turn about world z of a transform, radians.
float AngleOf(const Transform& t) {
    const glm::vec3 r = t.right();
    return std::atan2(r.y, r.x);
}

// The last element takes the erased one's place, so order is not kept. The entry itself is freed
// here, and e must not be used afterwards.
template <class T, class E>
void SwapErase(std::vector<std::unique_ptr<E>>& v, E* e) {
    auto it = std::find_if(v.begin(), v.end(), [e](const auto& p) { return p.get() == e; });
    if (it == v.end()) return;
    std::swap(*it, v.back());
    v.pop_back();
}

}  // namespace

Physics2DScene::Physics2DScene(World& world) : world_(world), b2world_(ToB2(Physics2D::gravity)) {
    b2world_.SetContactListener(this);
    hook_ = world_.AddPhaseHook(FramePhase::PhysicsStep, [this](float dt) { Step(dt); });
}

// Components can outlive the scene; with entry_ cleared, velocity() falls back to the stored value
// instead of reading a freed body.
Physics2DScene::~Physics2DScene() {
    for (auto& c : colliders_) c->collider->entry_ = nullptr;
    for (auto& b : bodies_) b->body->entry_ = nullptr;
}

Physics2DScene* Physics2DScene::Find(const World& world) {
    auto it = Scenes().find(&world);
    return it == Scenes().end() ? nullptr : it->second.get();
}

Physics2DScene& Physics2DScene::Get(World& world) {
    auto& slot = Scenes()[&world];
    if (!slot) slot = std::make_unique<Physics2DScene>(world);
    return *slot;
}

// During a step this does nothing, because handlers may remove the last collider while Step still
// uses the scene's members; Step calls it again at its end.
void Physics2DScene::DropIfEmpty() {
    if (inStep_ || !colliders_.empty() || !bodies_.empty()) return;
    world_.RemovePhaseHook(hook_);
    Scenes().erase(&world_);  // deletes this scene; nothing may follow
}

// Builds the fixture on the nearest body at or above the collider's object, or on a static body of
// its own when there is none. Bodies without an entry_ are passed over, so a disabled one does not
// count. The entry must hold no fixture yet: Detach comes first when rebuilding.
void Physics2DScene::Attach(Collider2DEntry& e) {
    Collider2D& c = *e.collider;
    e.body = nullptr;
    for (Transform* t = e.transform; t && !e.body; t = t->parent())
        for (Rigidbody2D* b : t->gameObject().GetComponents<Rigidbody2D>())
            if (b->entry_) {
                e.body = b->entry_;
                break;
            }
    b2Body* target = nullptr;
    glm::vec2 local = c.offset * glm::vec2(e.transform->lossyScale());
    float angle = 0.0f;
    if (e.body) {
        target = e.body->b2;
        // A collider below its body keeps where it was relative to the body when attached.
        const glm::vec3 rel = e.body->transform->InverseTransformPoint(
            e.transform->TransformPoint(glm::vec3(c.offset, 0)));
        // InverseTransformPoint divides the body's scale out, while Box2D has no scale, so it is
        // multiplied back in. With a body scaled by 2 and a collider 10 units to its right, rel is
        // 5 and local is 10, which ToB2 turns into 0.1 at 100 units per metre.
        local = glm::vec2(rel) * glm::vec2(e.body->transform->lossyScale());
        angle = AngleOf(*e.transform) - AngleOf(*e.body->transform);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        const glm::vec3 p = e.transform->position();
        def.position = ToB2(glm::vec2(p));
        def.angle = AngleOf(*e.transform);
        e.still = b2world_.CreateBody(&def);
        target = e.still;
    }
    const glm::vec3 s = glm::abs(e.transform->lossyScale());
    b2FixtureDef fd;
    fd.isSensor = c.isTrigger;
    fd.density = 1.0f;
    // BeginContact gets the entry back from this address. Entries are held by unique_ptr, so it
    // stays valid when colliders_ grows or is reordered.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&e);
    b2PolygonShape box;
    b2CircleShape circle;
    // A zero x selects a box with full width and height in y and z; otherwise y is a circle's
    // radius. A 40 by 20 box at scale 2 gets half sizes 40 and 20.
    const glm::vec4 p = c.Params();
    if (p.x == 0.0f) {
        const glm::vec2 half =
            glm::max(glm::vec2(p.y, p.z) * glm::vec2(s) * 0.5f, glm::vec2(1e-3f));
        box.SetAsBox(half.x / Scale(), half.y / Scale(), ToB2(local), angle);
        fd.shape = &box;
    } else {
        // A Box2D circle cannot become an ellipse, so the larger scale wins: radius 10 at scale
        // (1, 3) gives 30 units.
        circle.m_radius = std::max(std::fabs(p.y) * std::max(s.x, s.y), 1e-3f) / Scale();
        circle.m_p = ToB2(local);
        fd.shape = &circle;
    }
    e.fixture = target->CreateFixture(&fd);
    // Step compares these copies with the collider to notice edits made by the game.
    e.params = p;
    e.offset = c.offset;
    e.trigger = c.isTrigger;
    e.version = e.transform->version();
    if (e.body) SetMass(*e.body);
}

void Physics2DScene::Detach(Collider2DEntry& e) {
    if (e.still) {
        b2world_.DestroyBody(e.still);  // takes the fixture with it
    } else if (e.fixture && e.body) {
        e.body->b2->DestroyFixture(e.fixture);
        SetMass(*e.body);
    }
    e.still = nullptr;
    e.fixture = nullptr;
    e.body = nullptr;
}

// Replaces the mass Box2D derives from the shapes with the component's own and scales the inertia
// by the same ratio: shapes of mass 4 and inertia 2 with a wanted mass of 1 give inertia 0.5. The
// centre is put on the body's origin, so forces applied to the centre cause no spin. It must run
// again after fixtures come or go, since Box2D then recomputes the mass.
void Physics2DScene::SetMass(Body2DEntry& b) {
    b.b2->ResetMassData();  // rotational inertia from the fixtures' shapes
    b2MassData md;
    b.b2->GetMassData(&md);
    const float mass = std::max(b.body->mass, 1e-6f);
    const float inertia = md.mass > 0.0f ? md.I * (mass / md.mass) : mass * 0.01f;
    md.mass = mass;
    md.center = b2Vec2(0, 0);
    md.I = inertia;
    b.b2->SetMassData(&md);
}

void Physics2DScene::Add(Collider2D& c) {
    if (c.entry_) return;
    auto e = std::make_unique<Collider2DEntry>();
    e->collider = &c;
    e->transform = &c.transform();
    c.entry_ = e.get();
    Attach(*e);
    colliders_.push_back(std::move(e));
}

void Physics2DScene::Remove(Collider2D& c) {
    Collider2DEntry* e = c.entry_;
    if (!e) return;
    // Detach needs the entry, which SwapErase frees; DropIfEmpty comes last because it may delete
    // this scene.
    Detach(*e);
    c.entry_ = nullptr;
    SwapErase<Collider2DEntry>(colliders_, e);
    DropIfEmpty();
}

void Physics2DScene::Add(Rigidbody2D& b) {
    if (b.entry_) return;
    auto e = std::make_unique<Body2DEntry>();
    e->body = &b;
    e->transform = &b.transform();
    b2BodyDef def;
    def.type = b.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ToB2(glm::vec2(e->transform->position()));
    def.angle = AngleOf(*e->transform);
    def.linearVelocity = ToB2(b.velocity_);
    e->b2 = b2world_.CreateBody(&def);
    e->version = e->transform->version();
    // Set before the colliders are attached again, because Attach only accepts bodies that have an
    // entry.
    b.entry_ = e.get();
    Body2DEntry* raw = e.get();
    bodies_.push_back(std::move(e));
    SyncBody(*raw);
    // Follows SyncBody, whose type and rotation changes can make Box2D recompute the mass.
    SetMass(*raw);
    // Colliders already on the object or below it move onto the new body.
    for (Collider2D* c : b.gameObject().GetComponentsInChildren<Collider2D>())
        if (c->entry_) {
            Detach(*c->entry_);
            // The search starts afresh, so a collider with a nearer body of its own returns to
            // that one.
            Attach(*c->entry_);
        }
}

// Saves the velocity for the next Add, then frees the riders' fixtures before their body goes.
// entry_ is cleared before the riders attach again, so they cannot find this body; one with
// another enabled body further up joins that instead.
void Physics2DScene::Remove(Rigidbody2D& b) {
    Body2DEntry* e = b.entry_;
    if (!e) return;
    b.velocity_ = FromB2(e->b2->GetLinearVelocity());
    std::vector<Collider2DEntry*> riders;
    for (auto& c : colliders_)
        if (c->body == e) riders.push_back(c.get());
    for (Collider2DEntry* c : riders) {
        c->body->b2->DestroyFixture(c->fixture);
        c->fixture = nullptr;
        c->body = nullptr;
    }
    b2world_.DestroyBody(e->b2);
    b.entry_ = nullptr;
    SwapErase<Body2DEntry>(bodies_, e);
    for (Collider2DEntry* c : riders) Attach(*c);  // they stay behind as still colliders
    DropIfEmpty();
}

void Physics2DScene::SyncBody(Body2DEntry& b) {
    Rigidbody2D& rb = *b.body;
    b.b2->SetType(rb.isKinematic ? b2_kinematicBody : b2_dynamicBody);
    b.b2->SetGravityScale(rb.gravityScale);
    b.b2->SetLinearDamping(std::max(rb.drag, 0.0f));
    b.b2->SetFixedRotation(rb.freezeRotation);
    // The version differs only if something moved the transform after Step last recorded it.
    // SetTransform leaves the velocity as it was.
    if (b.transform->version() != b.version) {
        // The game moved the object: the body carries on from there.
        b.b2->SetTransform(ToB2(glm::vec2(b.transform->position())), AngleOf(*b.transform));
        b.version = b.transform->version();
    }
}

void Physics2DScene::Step(float dt) {
    inStep_ = true;
    b2world_.SetGravity(ToB2(Physics2D::gravity));
    for (auto& b : bodies_) SyncBody(*b);
    for (auto& c : colliders_) {
        Collider2DEntry& e = *c;
        const bool edited = e.collider->Params() != e.params || e.collider->offset != e.offset ||
                            e.collider->isTrigger != e.trigger;
        if (edited) {
            // A rebuilt fixture starts its contacts anew, so a trigger edited while overlapping
            // reports the overlap again.
            Detach(e);
            Attach(e);
        } else if (e.still && e.transform->version() != e.version) {
            e.still->SetTransform(ToB2(glm::vec2(e.transform->position())), AngleOf(*e.transform));
            e.version = e.transform->version();
        }
    }
    // 8 velocity and 3 position iterations. BeginContact is called from inside this call, and
    // Box2D clears the accumulated forces at its end.
    b2world_.Step(dt, 8, 3);
    for (auto& b : bodies_) {
        if (b->b2->GetType() != b2_dynamicBody) continue;
        const glm::vec2 p = FromB2(b->b2->GetPosition());
        Transform& t = *b->transform;
        // A UI sprite is placed by its rectangle, which its canvas writes into the transform
        // before drawing: move the rectangle, or the canvas would put the sprite back.
        if (auto* rect = t.gameObject().GetComponent<RectTransform>())
            rect->SetPosition(glm::vec3(p, t.position().z));
        else
            t.SetPosition(glm::vec3(p, t.position().z));
        if (!b->body->freezeRotation && std::fabs(b->b2->GetAngle() - AngleOf(t)) > 1e-6f) {
            const glm::vec3 e = t.eulerAngles();
            t.SetEulerAngles(glm::vec3(e.x, e.y, glm::degrees(b->b2->GetAngle())));
        }
        // Recorded after the writes, or the next SyncBody would take this move for one by the
        // game.
        b->version = t.version();
    }
    // Deliver after the step: handlers may switch colliders off or destroy objects.
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begun;
    // Emptying the member keeps these pairs from being delivered again after the next step.
    begun.swap(begun_);
    for (const auto& pair : begun) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? pair.first : pair.second).Get();
            Collider2D* other = (side == 0 ? pair.second : pair.first).Get();
            // A collider disabled since the contact began has no entry_. If a handler disables the
            // other one, the inner loop stops and this check then skips the second side as well.
            if (!self || !other || !self->entry_ || !other->entry_) break;
            const auto& comps = self->gameObject().components();
            for (size_t i = 0; i < comps.size(); ++i) {
                Component* comp = comps[i].get();
                auto* handler = dynamic_cast<TriggerHandler2D*>(comp);
                if (handler && comp->isActiveAndEnabled()) handler->OnTriggerEnter2D(*other);
                if (!other->entry_) break;
            }
        }
    }
    inStep_ = false;
    DropIfEmpty();
}

// Runs while Box2D's world is locked, when bodies and fixtures must not be created or destroyed,
// so it only queues the pair. At least one side must be a trigger, and Box2D makes contacts only
// where at least one body is dynamic.
void Physics2DScene::BeginContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (!a->IsSensor() && !b->IsSensor()) return;
    auto* ea = reinterpret_cast<Collider2DEntry*>(a->GetUserData().pointer);
    auto* eb = reinterpret_cast<Collider2DEntry*>(b->GetUserData().pointer);
    if (!ea || !eb || &ea->collider->gameObject() == &eb->collider->gameObject()) return;
    begun_.emplace_back(ea->collider, eb->collider);
}

// --- Components ---------------------------------------------------------------------------------

void Collider2D::OnEnable() {
    Physics2DScene::Get(world()).Add(*this);
}
void Collider2D::OnDisable() {
    // Find, unlike Get, does not create a scene just to remove something from it.
    if (Physics2DScene* s = Physics2DScene::Find(world())) s->Remove(*this);
}
void Rigidbody2D::OnEnable() {
    Physics2DScene::Get(world()).Add(*this);
}
void Rigidbody2D::OnDisable() {
    if (Physics2DScene* s = Physics2DScene::Find(world())) s->Remove(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
    return entry_ ? FromB2(entry_->b2->GetLinearVelocity()) : velocity_;
}
void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    velocity_ = v;
    if (entry_) entry_->b2->SetLinearVelocity(ToB2(v));
}
// Outside the world an impulse goes straight into the stored velocity, and a continuous force is
// dropped. Both paths agree: an impulse of 10 on mass 2 adds 5 units per second, in Box2D as 0.1 /
// 2 = 0.05 metres per second at the default scale.
void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
    if (!entry_) {
        if (mode == ForceMode2D::Impulse) velocity_ += force / std::max(mass, 1e-6f);
        return;
    }
    if (mode == ForceMode2D::Impulse)
        entry_->b2->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        entry_->b2->ApplyForceToCenter(ToB2(force), true);
}

}  // namespace engine
