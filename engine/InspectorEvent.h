#pragma once
// A callback list that content can wire (persistent calls: a target object and a method registered
// on one of its components, with an optional argument) and that code can add listeners to.
// Button clicks and animation events reach components the same way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Argument.h"
#include "engine/Connection.h"
#include "engine/Ref.h"

namespace engine {

class SceneObject;
class Component;

struct PersistentCall {
    Ref<SceneObject> target;
    std::string component;  // registered type name; empty: the first component with the method
    std::string method;
    Argument argument;
};

// Calls `method` on a component of `target`; false (and an error line) when nothing could be
// called.
bool CallOnObject(SceneObject& target, const std::string& component, const std::string& method,
                  const Argument& argument);

class InspectorEvent {
public:
    std::vector<PersistentCall> persistentCalls;

    InspectorEvent() = default;
    // A copy (an instantiated object's field) has the same calls and listeners, but the
    // connections made on the original stay with the original.
    InspectorEvent(const InspectorEvent& other);
    InspectorEvent& operator=(const InspectorEvent& other);
    ~InspectorEvent();

    // Adds a code listener; the id removes exactly that listener.
    int AddListener(std::function<void()> fn);
    // Adds a code listener that the connection removes when released or destroyed.
    [[nodiscard]] Connection Connect(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    // Persistent calls first, then code listeners, each in the order added.
    void Invoke();
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    std::shared_ptr<detail::ListLink> link_;
};

}  // namespace engine
