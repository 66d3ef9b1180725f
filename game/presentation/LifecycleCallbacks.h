/*
 * Turns an object's life-cycle calls into events that content can wire up, by having each override
 * pass its own event to one shared check.
 */
#pragma once
// Lets content hook actions to an object's life-cycle moments without code. Each list is raised
// only when something is wired to it.
#include "engine/Component.h"
#include "engine/InspectorEvent.h"

class LifecycleCallbacks : public engine::Component {
public:
    engine::InspectorEvent OnAwake;
    engine::InspectorEvent OnStart;
    engine::InspectorEvent OnEnableEvent;
    engine::InspectorEvent OnDisableEvent;
    engine::InspectorEvent OnDestroyEvent;

    void Awake() override { RaiseIfSet(OnAwake); }
    void Start() override { RaiseIfSet(OnStart); }
    void OnEnable() override { RaiseIfSet(OnEnableEvent); }
    void OnDisable() override { RaiseIfSet(OnDisableEvent); }
    void OnDestroy() override { RaiseIfSet(OnDestroyEvent); }

    template <class B>
    static void Reflect(B& t) {
        // Content sees the plain names OnEnable, OnDisable and OnDestroy; the members carry the
        // suffix Event because the overrides already use those names in this class.
        t.Field("OnAwake", &LifecycleCallbacks::OnAwake)
            .Field("OnStart", &LifecycleCallbacks::OnStart)
            .Field("OnEnable", &LifecycleCallbacks::OnEnableEvent)
            .Field("OnDisable", &LifecycleCallbacks::OnDisableEvent)
            .Field("OnDestroy", &LifecycleCallbacks::OnDestroyEvent);
    }

private:
    // Stored calls and listeners are counted separately, and either kind is enough to raise the
    // event.
    static void RaiseIfSet(engine::InspectorEvent& e) {
        if (!e.persistentCalls.empty() || e.ListenerCount() > 0) e.Invoke();
    }
};
