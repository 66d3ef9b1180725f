/*
 * Runs the calls wired in content and the listeners added by code. Invoke resolves each wired
 * call's target through its Ref and hands it to CallOnObject, which looks the method up in the
 * components' registered types; the code listeners follow. Connections reach back to the list
 * through one shared link.
 */
#include "engine/InspectorEvent.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {

bool CallOnObject(SceneObject& target, const std::string& component, const std::string& method,
                  const Argument& argument) {
    // The first matching component that has the method settles the result: if it refuses the
    // argument, later ones are not tried.
    for (const auto& c : target.components()) {
        if (!component.empty() && c->Type().Name() != component) continue;
        const MethodBase* m = c->Type().FindMethod(method);
        if (!m) continue;
        if (m->Call(*c, argument)) return true;
        Log::Error("call " + method + " on " + target.name + ": wrong argument kind");
        return false;
    }
    Log::Error("call " + method + " on " + target.name + ": no component has that method");
    return false;
}

// link_ is left out, so the copy makes its own at its first Connect. nextId_ comes along so that
// new ids cannot clash with the copied listeners'.
InspectorEvent::InspectorEvent(const InspectorEvent& other)
    : persistentCalls(other.persistentCalls),
      listeners_(other.listeners_),
      nextId_(other.nextId_) {}

InspectorEvent& InspectorEvent::operator=(const InspectorEvent& other) {
    persistentCalls = other.persistentCalls;
    listeners_ = other.listeners_;
    nextId_ = other.nextId_;
    return *this;
}

InspectorEvent::~InspectorEvent() {
    // A Connection may hold the link longer than this object lives, so the back pointer is
    // cleared.
    if (link_) link_->list = nullptr;
}

Connection InspectorEvent::Connect(std::function<void()> fn) {
    const int id = AddListener(std::move(fn));
    if (!link_) {
        link_ = std::make_shared<detail::ListLink>();
        link_->list = this;
        link_->disconnect = [](void* list, uint64_t listener) {
            static_cast<InspectorEvent*>(list)->RemoveListener(static_cast<int>(listener));
        };
    }
    return Connection(link_, static_cast<uint64_t>(id));
}

int InspectorEvent::AddListener(std::function<void()> fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void InspectorEvent::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void InspectorEvent::Invoke() {
    const auto calls = persistentCalls;  // a call may rewire the list
    for (const auto& p : calls) {
        SceneObject* t = p.target.Get();
        if (!t) continue;  // target gone: nothing to call, as with an unset slot
        CallOnObject(*t, p.component, p.method, p.argument);
    }
    // Copied so that a listener may add or remove listeners; one removed during this round still
    // runs in it.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l.fn();
}

}  // namespace engine
