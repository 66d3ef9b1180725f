#include "engine/SceneObject.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string n)
    : name(std::move(n)), world_(world), transform_(*this) {}

SceneObject::~SceneObject() = default;

int SceneObject::scene() const {
    return scene_;
}

bool SceneObject::IsDead(const Component& c) {
    return c.dead_;
}

void SceneObject::Prefetch(int depth) const {
    constexpr size_t kLine = 64;  // bytes
    const auto lines = [](const void* p, size_t bytes) {
        const char* c = static_cast<const char*>(p);
        for (size_t at = 0; at < bytes; at += kLine) __builtin_prefetch(c + at);
    };
    switch (depth) {
        case 0:
            lines(this, sizeof(SceneObject));
            break;
        case 1:
            lines(components_.data(), components_.size() * sizeof(components_[0]));
            lines(transform_.children().data(), transform_.children().size() * sizeof(Transform*));
            break;
        default:
            for (const auto& c : components_) lines(c.get(), 2 * kLine);
            for (const Transform* child : transform_.children())
                lines(&child->gameObject(), sizeof(SceneObject));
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
    const auto children = transform_.children();
    for (Transform* child : children) child->gameObject().PropagateActive();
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
