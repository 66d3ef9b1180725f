#include "engine/SceneObject.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string n)
    : world_(world), transform_(*this), name(std::move(n)) {}

// The components go while the transform, name and tag they may read are still there.
SceneObject::~SceneObject() {
    components_.clear();
}

int SceneObject::scene() const {
    return scene_;
}

bool SceneObject::IsDead(const Component& c) {
    return c.dead_;
}

void SceneObject::Prefetch(int depth, bool switchingOn) const {
    constexpr size_t kLine = 64;  // bytes
    // What switching an object off reads of it: its parent and children, its components.
    const auto hot = [](const SceneObject& o) {
        __builtin_prefetch(&o.transform_);
        __builtin_prefetch(&o.components_);
        __builtin_prefetch(&o.activeSelf_);
    };
    switch (depth) {
        case 0:
            hot(*this);
            break;
        case 1:
            __builtin_prefetch(components_.data());
            __builtin_prefetch(transform_.children().data());
            break;
        case 2:
            for (const auto& c : components_) {
                __builtin_prefetch(c.get());
                __builtin_prefetch(reinterpret_cast<const char*>(c.get()) + kLine);
            }
            // A child's object is read through its transform.
            for (const Transform* child : transform_.children()) __builtin_prefetch(child);
            break;
        case 3:
            for (const auto& c : components_) {
                c->PrefetchForDisable(0);
                if (switchingOn) c->PrefetchForEnable();
            }
            for (const Transform* child : transform_.children()) hot(child->gameObject());
            break;
        default:
            for (const auto& c : components_) c->PrefetchForDisable(1);
            break;
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (template_ || destroyPending_) return;
    PropagateActive();
}

void SceneObject::PropagateActive() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true) && !template_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components first, then children, so a parent is ready before its children (index loops:
    // a hook may add components or children).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (activeInHierarchy_ != now)
            return;  // a hook flipped us back; that call finished the job
        if (now)
            world_.Activate(c);
        else
            world_.Deactivate(c);
    }
    // A hook may reparent children meanwhile, so the walk goes over a copy, kept on the stack
    // for the few children most objects have (a level's tiles go back by the thousand).
    constexpr size_t kInlineChildren = 8;
    const std::vector<Transform*>& now_children = transform_.children();
    const size_t n = now_children.size();
    if (n <= kInlineChildren) {
        Transform* copy[kInlineChildren];
        std::copy(now_children.begin(), now_children.end(), copy);
        for (size_t i = 0; i < n; ++i) copy[i]->gameObject().PropagateActive();
        return;
    }
    const std::vector<Transform*> copy = now_children;
    for (Transform* child : copy) child->gameObject().PropagateActive();
}

void SceneObject::OnParentChanged() {
    if (const Transform* p = transform_.parent()) {
        const int s = p->gameObject().scene_;
        if (s != scene_) {
            // The whole subtree moves to the parent's scene group.
            std::vector<SceneObject*> stack{this};
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                o->scene_ = s;
                for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
            }
        }
    }
    if (!template_) PropagateActive();
}

void SceneObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    if (template_) return;
    world_.Register(ref);
    if (activeInHierarchy_) world_.Activate(ref);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c), type);
    return raw;
}

}  // namespace engine
