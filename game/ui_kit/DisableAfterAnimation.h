#pragma once
// Switches objects off at the end of an authored animation: the elements' closing animations call
// these by name through animation events.
#include "engine/Component.h"

class DisableAfterAnimation : public engine::Component {
public:
    void DisableGO();
    // The parent's object first, then this one.
    void DisableParentAndGO();

    template <class B>
    static void Reflect(B& t) {
        t.Method("DisableGO", &DisableAfterAnimation::DisableGO);
        t.Method("DisableParentAndGO", &DisableAfterAnimation::DisableParentAndGO);
    }
};
