#pragma once
// Base of every behaviour. The engine calls the hooks below at fixed moments of the frame; all are
// optional. Hooks that a component overrides must be public so that the engine can see them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Connection.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeInfo.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
class InspectorEvent;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnDestroy() {}

    // Asks the memory, without waiting for it, for what switching the component off reads
    // outside the component: with `depth` 0 what the component points at, with 1 what that
    // points at (asked for a little later, once the first has arrived). Overridden by the parts
    // of a tile, thousands of which go back to the pool at once, out of the cache.
    virtual void PrefetchForDisable(int depth) const { (void)depth; }
    // The same for switching the component on (what it points at while switched off).
    virtual void PrefetchForEnable() const {}

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // A component at rest is left out of the Update pass until it is woken again (something
    // touched it, a timer starts), so thousands of resting tiles cost nothing per frame. Woken
    // during the Update pass, it still updates in that pass when it comes after the component
    // that woke it.
    void SetResting(bool resting);
    bool resting() const { return resting_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Timed routines owned by this component; they stop when its object is deactivated or
    // destroyed. The first step runs before StartRoutine returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls: run after `seconds` of game time unless this component is destroyed first.
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        InvokeFn([self, method] { (self->*method)(); }, seconds, "");
    }
    // By registered method name; an unknown name is logged and nothing is scheduled.
    void Invoke(const std::string& method, float seconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;

    // Subscriptions for as long as the component stays enabled: made in OnEnable, they are
    // released by the engine right after OnDisable (and when the component is destroyed), so a
    // listener is never called once it is switched off or gone, and nothing is removed by hand.
    template <class C, class... A>
    void Listen(Event<A...>& event, void (C::*method)(A...)) {
        listening_.push_back(event.Connect(static_cast<C*>(this), method));
    }
    void Listen(InspectorEvent& event, std::function<void()> fn);
    int ListeningCount() const { return static_cast<int>(listening_.size()); }

    // Calls a registered method by name with an optional argument; false when there is none.
    bool CallMethod(const std::string& method, const Argument& arg = {});

    const TypeInfo& Type() const { return *type_; }
    bool HasHook(Hook h) const { return (type_->Hooks() & h) != 0; }

private:
    friend class SceneObject;
    friend class World;
    void InvokeFn(std::function<void()> fn, float seconds, const std::string& name);
    // Runs OnDisable, then lets go of every subscription made with Listen.
    void Disable();

    // What switching a component on and off reads comes first, within 64 bytes of its start:
    // a level's thousands of tiles go back to the pool at once, out of the cache.
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered and no OnDisable since
    bool started_ = false;
    bool queuedForStart_ = false;
    bool destroyPending_ = false;
    bool dead_ = false;  // removed from the world this frame
    bool resting_ = false;
    bool updateListed_ = false;     // in the world's Update list or waiting to join it
    bool mayHaveRoutines_ = false;  // started a routine since its routines were last stopped
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::vector<Connection> listening_;
    uint64_t order_ = 0;  // creation order, for stable update order
};

namespace detail {
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
        m |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
        m |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        m |= kHookApplicationPause;
    return m;
}
}  // namespace detail

}  // namespace engine

#include "engine/SceneObject.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
