/*
 * Links a component to its owner object and its world. Name, tag and active state are read through
 * the owner, while routines and delayed calls are handed to the world along with the component
 * they belong to. The owner is dereferenced unchecked, so the component must already be attached
 * to an object.
 */
#include "engine/Component.h"

#include "engine/InspectorEvent.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return owner_->tag == t;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !dead_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On a template or a dead component only the flag changes, and no hook runs.
    if (owner_->isTemplate() || dead_) return;
    if (enabled) {
        if (owner_->activeInHierarchy()) world().Activate(*this);
    } else if (live_) {
        // Cleared before the hook runs, so OnDisable is delivered once for each OnEnable, even if
        // the hook switches the component again.
        live_ = false;
        Disable();
    }
}

void Component::Disable() {
    OnDisable();
    // Destroying the connections removes their listeners, so they are still subscribed while
    // OnDisable runs.
    listening_.clear();
}

void Component::Listen(InspectorEvent& event, std::function<void()> fn) {
    listening_.push_back(event.Connect(std::move(fn)));
}

void Component::SetResting(bool resting) {
    resting_ = resting;
    if (!resting && !owner_->isTemplate()) world().ListForUpdate(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    world().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    world().StopRoutinesOf(*this);
}

void Component::InvokeFn(std::function<void()> fn, float seconds, const std::string& name) {
    world().Invoke(*this, std::move(fn), seconds, name);
}

void Component::Invoke(const std::string& method, float seconds) {
    const MethodBase* m = type_->FindMethod(method);
    // A delayed call passes no argument, so a method that expects one is refused like an unknown
    // name.
    if (!m || m->ArgumentKind() != Argument::Kind::None) {
        Log::Error("Invoke: " + type_->Name() + " has no method \"" + method + "\" to call");
        return;
    }
    InvokeFn([this, m] { m->Call(*this, {}); }, seconds, method);
}

void Component::CancelInvoke() {
    // The null name stands for no filter by method.
    world().CancelInvokes(*this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    world().CancelInvokes(*this, &method);
}
bool Component::IsInvoking() const {
    return world().IsInvoking(*this);
}

bool Component::CallMethod(const std::string& method, const Argument& arg) {
    const MethodBase* m = type_->FindMethod(method);
    // False also when the method exists but its Call returns false.
    return m && m->Call(*this, arg);
}

}  // namespace engine
