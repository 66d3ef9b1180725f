#pragma once
// The state machine an Animator runs: parameters, states playing clips (or a 1D blend of clips
// by a float parameter), and transitions on trigger, bool, int and float conditions, optionally
// waiting for a point in the current state's clip. Transitions switch at once (no cross-fade).
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "engine/FieldTraits.h"

#include "engine/Asset.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static std::vector<std::pair<std::string, AnimatorParameterType>> Values() {
        return {{"Float", AnimatorParameterType::Float},
                {"Int", AnimatorParameterType::Int},
                {"Bool", AnimatorParameterType::Bool},
                {"Trigger", AnimatorParameterType::Trigger}};
    }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &AnimatorParameter::name);
        t.Field("type", &AnimatorParameter::type);
        t.Field("defaultFloat", &AnimatorParameter::defaultFloat);
        t.Field("defaultInt", &AnimatorParameter::defaultInt);
        t.Field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

// If / IfNot test a bool or trigger; the others compare a float or int with `threshold`.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorConditionMode> {
    static std::vector<std::pair<std::string, AnimatorConditionMode>> Values() {
        return {{"If", AnimatorConditionMode::If},
                {"IfNot", AnimatorConditionMode::IfNot},
                {"Greater", AnimatorConditionMode::Greater},
                {"Less", AnimatorConditionMode::Less},
                {"Equals", AnimatorConditionMode::Equals},
                {"NotEqual", AnimatorConditionMode::NotEqual}};
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    template <class B>
    static void Reflect(B& t) {
        t.Field("parameter", &AnimatorCondition::parameter);
        t.Field("mode", &AnimatorCondition::mode);
        t.Field("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    std::string from;  // "" or "Any": from every state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the current state (1 = end of its clip)
    // For transitions from any state whose conditions include a trigger: the trigger is a request
    // to play the target again, so by default it re-enters the state it is already in. Content
    // may turn that off (a leaving element that should not restart its exit). A transition on
    // lasting conditions only (bools, numbers) never re-enters its own state, whatever this says:
    // it would restart the state every frame.
    bool canTransitionToSelf = true;
    template <class B>
    static void Reflect(B& t) {
        t.Field("from", &AnimatorTransition::from);
        t.Field("to", &AnimatorTransition::to);
        t.Field("conditions", &AnimatorTransition::conditions);
        t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
        t.Field("exitTime", &AnimatorTransition::exitTime);
        t.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    }
};

struct BlendMotion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
    template <class B>
    static void Reflect(B& t) {
        t.Field("clip", &BlendMotion::clip);
        t.Field("threshold", &BlendMotion::threshold);
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    // When set with motions, the state blends the two motions around the float parameter's
    // value (by threshold) instead of playing `clip`; events come from the heavier motion.
    std::string blendParameter;
    std::vector<BlendMotion> blendMotions;
    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &AnimatorState::name);
        t.Field("clip", &AnimatorState::clip);
        t.Field("speed", &AnimatorState::speed);
        t.Field("blendParameter", &AnimatorState::blendParameter);
        t.Field("blendMotions", &AnimatorState::blendMotions);
    }
};

class AnimatorController : public Asset {
public:
    // Names already reported as missing by a set call, so each is reported once per controller.
    mutable std::set<std::string> reportedUnknown;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "" takes the first state

    // Index of a state by name, or -1.
    int FindState(const std::string& name) const;
    int DefaultStateIndex() const;
    const AnimatorParameter* FindParameter(const std::string& name) const;
    // False (and the first problem in `why`) when a transition or condition names something
    // that is not there.
    bool Validate(std::string* why = nullptr) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("parameters", &AnimatorController::parameters);
        t.Field("states", &AnimatorController::states);
        t.Field("transitions", &AnimatorController::transitions);
        t.Field("defaultState", &AnimatorController::defaultState);
    }
};

}  // namespace engine
