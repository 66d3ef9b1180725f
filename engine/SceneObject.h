#pragma once
// A node of the scene: name, tag, layer, active flag, a transform and its components.
// Owned by the World; made with World::CreateObject or World::Instantiate, removed with Destroy.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/TypeInfo.h"

namespace engine {

class Component;
class World;

// The component as a T, or nullptr. A component of a final type is of that very type, so one
// comparison of its type description does what the cast's walk through the class tree would
// (tiles going to and from the pool ask for several components each; comparing `typeid`s would
// compare the names of every other type on the way).
template <class T, class C>
T* ComponentAs(C* c) {
    if constexpr (std::is_final_v<T>)
        return &c->Type() == &TypeOf<T>() ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable / OnDisable down the hierarchy at once; deactivation stops routines.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // Scene group the object belongs to (0 = survives scene loads).
    int scene() const;
    bool isTemplate() const { return template_; }
    // Asks the memory for what switching the object off reads, without waiting for it: a loop
    // over thousands of objects out of the cache calls it for objects some places ahead of the
    // one it works on, with `depth` 0 (the object itself), 1 (its component and child lists,
    // read from the object), 2 (the components and the children's transforms, read from those
    // lists), 3 (the children, and what the components point at) and 4 (what that points at).
    // With `switchingOn`, what switching it on reads instead (a pool handing out thousands).
    static constexpr int kPrefetchDepths = 5;
    void Prefetch(int depth, bool switchingOn = false) const;
    bool destroyPending() const { return destroyPending_; }

    // Adds a component; when the object is active, Awake and OnEnable run at once.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c), TypeOf<T>());
        return ref;
    }
    // Adds a component made from a type description (content, copies).
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDead(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDead(*c)) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDead(*c)) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }
    static bool IsDead(const Component& c);
    void Attach(std::unique_ptr<Component> c, const TypeInfo& type);
    void OnParentChanged();
    // Recomputes active-in-hierarchy below a change and delivers the hooks.
    void PropagateActive();

    // What switching an object on and off reads (its flags, components, parent and children)
    // comes first, together, and the name and tag behind: a level's thousands of tiles go back
    // to the pool at once, out of the cache.
    World& world_;
    std::vector<std::unique_ptr<Component>> components_;  // emptied first when it goes
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool destroyPending_ = false;
    int scene_ = 1;
    Transform transform_;

public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0-31, see Layers
};

}  // namespace engine
