/*
 * Looks up states and parameters by name and checks that the names used in a controller exist.
 * Lookups are linear and return the first match, so a later duplicate name is never found. The
 * Animator treats an index of -1 as having no state to enter.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    // A default name that matches no state falls back to the first one; -1 comes back only when
    // there are no states.
    const int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

bool AnimatorController::Validate(std::string* why) const {
    // Stores the reason if the caller wants one and returns false, so each check can report and
    // leave in one statement.
    auto fail = [why](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (!defaultState.empty() && FindState(defaultState) < 0)
        return fail("defaultState \"" + defaultState + "\" is not a state");
    for (const auto& t : transitions) {
        // An empty name and "Any" stand for every state, so neither is looked up.
        if (!t.from.empty() && t.from != "Any" && FindState(t.from) < 0)
            return fail("transition from unknown state \"" + t.from + "\"");
        if (FindState(t.to) < 0) return fail("transition to unknown state \"" + t.to + "\"");
        for (const auto& c : t.conditions)
            if (!FindParameter(c.parameter))
                return fail("condition on unknown parameter \"" + c.parameter + "\"");
    }
    for (const auto& s : states)
        if (!s.blendParameter.empty() && !FindParameter(s.blendParameter))
            return fail("state \"" + s.name + "\" blends by unknown parameter \"" +
                        s.blendParameter + "\"");
    return true;
}

}  // namespace engine
