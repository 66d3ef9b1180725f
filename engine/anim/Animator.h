#pragma once
// Plays an AnimatorController on its object: parameters set by the game (triggers, bools, ints,
// floats) drive transitions between states; each state's clip moves the object's parts and fires
// its events, which call methods registered by name on the object's components. Stepped once a
// frame in the world's animate phase with scaled time x `speed`.
//
// Setting or reading a parameter that the controller does not have does nothing (reads give the
// type's default); a set call logs one warning per such name and controller. Re-enabling the
// animator starts it over in the default state with the controller's default parameter values.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;  // playback speed multiplier, >= 0

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state at its start; false when there is no such state.
    bool Play(const std::string& state);
    // "" without a controller or states.
    std::string currentStateName() const;
    bool IsInState(const std::string& state) const { return currentStateName() == state; }
    // Time in the current state in clip lengths (1 = one full play; keeps growing when looping).
    float normalizedTime() const;
    // The trigger names the game set lately, in order (also unknown ones; at least the last 32);
    // for tests and debugging.
    const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }

    // Runs one step of `dt` seconds (before `speed`): transitions, then time, events and poses.
    // The animate phase calls it; tests may call it directly.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("controller", &Animator::controller);
        t.Field("speed", &Animator::speed);
        t.Method("SetTrigger", &Animator::SetTrigger);
        t.Method("ResetTrigger", &Animator::ResetTrigger);
    }

private:
    struct Param {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    void Restart();
    void EnsureController();
    // The parameters and state were set up for the controller now assigned.
    bool StartedForController() const;
    // ... and the state index names one of its states.
    bool InValidState() const;
    Param* FindParam(const std::string& name, AnimatorParameterType type);
    const Param* FindParam(const std::string& name, AnimatorParameterType type) const;
    Param* FindParamToSet(const std::string& name, AnimatorParameterType type);
    bool HasTriggerCondition(const AnimatorTransition& t) const;
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(int state);
    float StateLength() const;
    // The clip whose events and length the current state uses (the heavier blend motion).
    const AnimationClip* TimingClip() const;
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void Pose();

    // Looked up by name several times a frame per runner, never walked in order.
    std::unordered_map<std::string, Param> params_;
    const AnimatorController* initializedFor_ = nullptr;
    int state_ = -1;
    float stateTime_ = 0.0f;  // seconds in the current state, not wrapped
    bool entered_ = false;    // the state started and its time-0 events are still due
    std::vector<std::string> triggerHistory_;
    int animateHook_ = 0;
};

}  // namespace engine
