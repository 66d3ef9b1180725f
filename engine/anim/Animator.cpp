/*
 * Runs a controller's state machine for one object and writes the resulting pose. Setters only
 * store parameter values; Advance, called from the animate phase, then tries transitions, moves
 * the state time on, poses the object and fires the events passed on the way. Parameters, state
 * index and state time belong to the controller they were set up for. When another one is
 * assigned, mutating entry points restart through EnsureController, while const readers answer as
 * if nothing were playing. Motions picks the clips and weights for both posing and timing, so the
 * two agree.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/AnimationBindings.h"

namespace engine {

namespace {
// A clip sampled with a weight, for blend states.
struct WeightedClip {
    const AnimationClip* clip;
    float weight;
};

// Where in the clip a state time falls.
float ClipTime(const AnimationClip& clip, float stateTime) {
    const float len = clip.duration();
    // Also keeps a zero length out of fmod, which would give NaN.
    if (len <= 0.0f) return 0.0f;
    if (!clip.loop) return std::min(stateTime, len);
    // With a 2 s clip, state time 5 gives 1; state time 4 gives remainder 0, which the return
    // turns into 2.
    const float t = std::fmod(stateTime, len);
    // The very end of a loop shows the last pose, not the first.
    return (t == 0.0f && stateTime > 0.0f) ? len : t;
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            break;
    }
    return "trigger";
}

// Returns no entry when there is nothing to play, one at full weight for a plain clip or a blend
// value at or beyond the outer thresholds, and otherwise two whose weights add up to 1.
std::vector<WeightedClip> Motions(const AnimatorState& s, float blendValue) {
    std::vector<WeightedClip> out;
    if (s.blendMotions.empty() || s.blendParameter.empty()) {
        if (s.clip) out.push_back({s.clip.get(), 1.0f});
        return out;
    }
    std::vector<const BlendMotion*> m;
    for (const auto& b : s.blendMotions)
        if (b.clip) m.push_back(&b);
    if (m.empty()) return out;
    // Pointers are sorted rather than the motions, so the shared controller asset keeps its
    // authored order.
    std::stable_sort(m.begin(), m.end(), [](const BlendMotion* a, const BlendMotion* b) {
        return a->threshold < b->threshold;
    });
    if (blendValue <= m.front()->threshold) return {{m.front()->clip.get(), 1.0f}};
    if (blendValue >= m.back()->threshold) return {{m.back()->clip.get(), 1.0f}};
    for (size_t i = 1; i < m.size(); ++i) {
        if (blendValue <= m[i]->threshold) {
            const float span = m[i]->threshold - m[i - 1]->threshold;
            // With thresholds 1 and 3 and a blend value of 2.5, w is 1.5 / 2 = 0.75: the lower
            // motion gets 0.25 and the upper one 0.75.
            const float w = span > 0.0f ? (blendValue - m[i - 1]->threshold) / span : 1.0f;
            out.push_back({m[i - 1]->clip.get(), 1.0f - w});
            out.push_back({m[i]->clip.get(), w});
            break;
        }
    }
    return out;
}
}  // namespace

// --- Parameters ------------------------------------------------------------------------------

bool Animator::HasTriggerCondition(const AnimatorTransition& t) const {
    // One trigger among the conditions is enough, whatever its mode. TryTransitions uses this to
    // decide whether a state may re-enter itself.
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) return true;
    }
    return false;
}

// The set of reported names lives on the controller, so animators sharing one log a missing name
// once between them. Without a controller the call quietly returns null.
Animator::Param* Animator::FindParamToSet(const std::string& name, AnimatorParameterType type) {
    Param* p = FindParam(name, type);
    // A name the controller lacks (or has with another type) is a content fault that would
    // otherwise go unnoticed: the animation simply never plays. Reported once per name.
    if (!p && controller && controller->reportedUnknown.insert(name).second)
        Log::Warning("animator on " + gameObject().name + ": controller \"" + controller->path +
                     "\" has no " + TypeName(type) + " parameter \"" + name + "\"");
    return p;
}

Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameterType type) {
    // Restarting first matters after a controller swap: a value written to the old parameters
    // would be wiped by the restart in the next Advance.
    EnsureController();
    auto it = params_.find(name);
    return it != params_.end() && it->second.type == type ? &it->second : nullptr;
}
const Animator::Param* Animator::FindParam(const std::string& name,
                                           AnimatorParameterType type) const {
    // Values left from a controller that has since been swapped out are not this one's.
    if (!StartedForController()) return nullptr;
    auto it = params_.find(name);
    return it != params_.end() && it->second.type == type ? &it->second : nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    // Only the recent past is kept: a runner sets triggers at every respawn, for every level.
    constexpr size_t kHistory = 64;
    // At 64 names the oldest 32 are dropped in one go before the new one is added, so the list
    // never exceeds 64 entries.
    if (triggerHistory_.size() >= kHistory)
        triggerHistory_.erase(triggerHistory_.begin(), triggerHistory_.begin() + kHistory / 2);
    triggerHistory_.push_back(name);
    // This only raises a flag. It stays up across steps until a transition uses it, ResetTrigger
    // clears it or the animator restarts.
    if (Param* p = FindParamToSet(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = FindParamToSet(name, AnimatorParameterType::Trigger)) p->b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = FindParamToSet(name, AnimatorParameterType::Bool)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Bool);
    return p && p->b;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = FindParamToSet(name, AnimatorParameterType::Float)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = FindParamToSet(name, AnimatorParameterType::Int)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
bool Animator::HasParameter(const std::string& name) const {
    return params_.count(name) != 0;
}

// --- States ----------------------------------------------------------------------------------

void Animator::EnsureController() {
    // The controller is a public field that can be swapped without any call, so the change is
    // found by comparing pointers. The stored pointer is only compared, never followed.
    if (controller.get() != initializedFor_) Restart();
}

void Animator::Restart() {
    initializedFor_ = controller.get();
    // Old values and state are cleared before the null check, so removing the controller leaves
    // nothing behind.
    params_.clear();
    state_ = -1;
    stateTime_ = 0.0f;
    entered_ = false;
    if (!controller) return;
    for (const auto& p : controller->parameters) {
        Param v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts lowered even if its default bool is true; otherwise a transition could
        // fire without a request.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
        params_[p.name] = v;
    }
    Enter(controller->DefaultStateIndex());
}

void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0.0f;
    // Marks events at time 0 as still due; Advance passes the mark on to FireEvents. A controller
    // without states gives -1 and no mark.
    entered_ = state >= 0;
}

// Skips transitions and their conditions and leaves triggers as they are. Naming the current state
// restarts it; an unknown name leaves the current one playing.
bool Animator::Play(const std::string& state) {
    EnsureController();
    const int i = controller ? controller->FindState(state) : -1;
    if (i < 0) return false;
    Enter(i);
    return true;
}

bool Animator::StartedForController() const {
    return controller && controller.get() == initializedFor_;
}

// The upper bound is checked on each call because the controller's state list is public and may
// have shrunk since the state was entered.
bool Animator::InValidState() const {
    return StartedForController() && state_ >= 0 &&
           state_ < static_cast<int>(controller->states.size());
}

std::string Animator::currentStateName() const {
    if (!InValidState()) return "";
    return controller->states[state_].name;
}

const AnimationClip* Animator::TimingClip() const {
    // A controller swapped in since the last step has not been entered yet: the state index
    // belongs to the old one.
    if (!InValidState()) return nullptr;
    const AnimatorState& s = controller->states[state_];
    const auto motions = Motions(s, GetFloat(s.blendParameter));
    const AnimationClip* best = nullptr;
    // Starting below zero lets even a motion of weight 0 be chosen. The comparison is strict, so
    // at 0.5 against 0.5 the motion with the lower threshold sets the timing.
    float w = -1.0f;
    for (const auto& m : motions)
        if (m.weight > w) {
            best = m.clip;
            w = m.weight;
        }
    return best;
}

float Animator::StateLength() const {
    const AnimationClip* c = TimingClip();
    return c ? c->duration() : 0.0f;
}

float Animator::normalizedTime() const {
    if (!InValidState()) return 0.0f;
    const float len = StateLength();
    // A 2 s clip at state time 5 gives 2.5. A state without length counts as finished once any
    // time has passed, so a transition waiting for exit time 1 can still leave it.
    return len > 0.0f ? stateTime_ / len : (stateTime_ > 0.0f ? 1.0f : 0.0f);
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // The time is not wrapped, so on a looping clip an exit time of 0.75 is reached in the first
    // pass and stays reached in later ones.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        // An unknown parameter blocks the whole transition, even for IfNot.
        if (it == params_.end()) return false;
        const Param& p = it->second;
        // Ints are compared as floats, so one threshold field serves both types.
        const float v = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!p.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (p.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (v != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (v == c.threshold) return false;
                break;
        }
    }
    return true;
}

// Takes at most one transition per call, so a chain of states needs several steps. Within each
// pass the first match in the controller's list wins.
bool Animator::TryTransitions() {
    const std::string current = controller->states[state_].name;
    // Transitions from any state come first, as they interrupt whatever plays.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller->transitions) {
            const bool any = t.from.empty() || t.from == "Any";
            // Pass 0 looks only at transitions from any state, pass 1 only at those naming the
            // current state.
            if (pass == 0 ? !any : (any || t.from != current)) continue;
            if (any && t.to == current && !(t.canTransitionToSelf && HasTriggerCondition(t)))
                continue;
            const int to = controller->FindState(t.to);
            // Triggers are lowered only after this check, so a request whose other conditions do
            // not hold yet stays pending.
            if (to < 0 || !ConditionsHold(t)) continue;
            // A trigger is used up by the transition it fires.
            for (const auto& c : t.conditions) {
                auto it = params_.find(c.parameter);
                if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
                    it->second.b = false;
            }
            Enter(to);
            return true;
        }
    }
    return false;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty()) return;
    const float len = clip.duration();
    // Walk each pass of the clip between the two state times.
    std::vector<const AnimationEvent*> due;
    // The start is normally left out and the end included, so an event exactly on the border
    // between two steps fires once. Only a newly entered state includes its start.
    auto collect = [&](float a, float b, bool withA) {
        for (const auto& e : clip.events)
            if ((withA ? e.time >= a : e.time > a) && e.time <= b) due.push_back(&e);
    };
    if (!clip.loop || len <= 0.0f) {
        // The end is capped at the clip's length, so once a one-shot clip has finished, later
        // steps find nothing.
        if (to > from || includeFrom) collect(from, std::min(to, std::max(len, 0.0f)), includeFrom);
    } else {
        // For a 2 s loop going from 1.5 to 4.5, passes 0 to 2 cover 1.5 to 2, then 0 to 2, then 0
        // to 0.5.
        const int first = static_cast<int>(std::floor(from / len));
        // Bounded so that a huge step cannot spin here.
        const int last = std::min(static_cast<int>(std::floor(to / len)), first + 64);
        for (int k = first; k <= last; ++k) {
            const float base = static_cast<float>(k) * len;
            const float a = k == first ? from - base : 0.0f;
            const float b = std::min(to - base, len);
            // Every pass after the first includes its own time 0, so events there fire on each
            // wrap.
            if (b >= a) collect(a, b, k == first ? includeFrom : true);
        }
    }
    Ref<Animator> self(this);
    for (const AnimationEvent* e : due) {
        if (!self || !isActiveAndEnabled()) return;  // an event switched us off
        bool received = false;
        const Argument arg = e->MakeArgument();
        // Receivers are gathered as Refs before any call, because a called method may destroy
        // components or change the list.
        std::vector<Ref<Component>> receivers;
        for (Component* c : gameObject().GetComponents<Component>())
            if (c->Type().FindMethod(e->functionName)) receivers.emplace_back(c);
        // The call stands before the "or", so every receiver is called even after one has accepted
        // the event.
        for (auto& r : receivers)
            if (Component* c = r.Get()) received = c->CallMethod(e->functionName, arg) || received;
        if (!received)
            Log::Error("animation event \"" + e->functionName + "\" on " + gameObject().name +
                       ": no component has that method");
    }
}

void Animator::Pose() {
    const AnimatorState& s = controller->states[state_];
    const auto motions = Motions(s, GetFloat(s.blendParameter));
    if (motions.empty()) return;
    struct Value {
        std::string path, property;
        float sum = 0.0f, weight = 0.0f;
    };
    // Contributions are added up per path and property first, so each target is written once with
    // the blended result.
    std::vector<Value> values;
    for (const auto& m : motions) {
        const float t = ClipTime(*m.clip, stateTime_);
        for (const auto& c : m.clip->curves) {
            auto it = std::find_if(values.begin(), values.end(), [&](const Value& v) {
                return v.path == c.path && v.property == c.property;
            });
            if (it == values.end()) {
                values.push_back({c.path, c.property});
                // push_back may move the vector's storage, so the iterator is taken anew.
                it = values.end() - 1;
            }
            it->sum += c.Evaluate(t) * m.weight;
            it->weight += m.weight;
        }
    }
    Transform& root = transform();
    // Euler angles go in together per part so that one axis does not disturb the others.
    struct Euler {
        SceneObject* target;
        glm::vec3 angles;
        bool set[3];
    };
    std::vector<Euler> eulers;
    for (const Value& v : values) {
        Transform* target = v.path.empty() ? &root : root.Find(v.path);
        if (!target) continue;  // content names a part this rig does not have
        // Dividing by the weight gathered keeps a curve found in only one motion at full strength:
        // value 8 at weight 0.25 adds 2, and 2 / 0.25 is 8 again.
        const float value = v.weight > 0.0f ? v.sum / v.weight : 0.0f;
        const std::string& p = v.property;
        if (p.size() == 18 && p.compare(0, 17, "localEulerAngles.") == 0 && p[17] >= 'x' &&
            p[17] <= 'z') {
            SceneObject* o = &target->gameObject();
            auto it = std::find_if(eulers.begin(), eulers.end(),
                                   [o](const Euler& e) { return e.target == o; });
            if (it == eulers.end()) {
                // Starts from the current angles, so axes without a curve keep their value.
                eulers.push_back({o, target->localEulerAngles(), {false, false, false}});
                it = eulers.end() - 1;
            }
            it->angles[p[17] - 'x'] = value;
            it->set[p[17] - 'x'] = true;
            continue;
        }
        AnimationBindings::Apply(target->gameObject(), p, value);
    }
    for (const Euler& e : eulers) e.target->transform().SetLocalEulerAngles(e.angles);
}

void Animator::Advance(float dt) {
    EnsureController();
    // Held for the step: an event may swap the controller while its clip is being walked.
    const std::shared_ptr<AnimatorController> keep = controller;
    if (!controller || state_ < 0 || state_ >= static_cast<int>(controller->states.size())) return;
    // Runs before the time moves on, so an exit time reached in this step is acted on in the next,
    // after its pose has been shown.
    TryTransitions();
    const AnimatorState& s = controller->states[state_];
    const float from = stateTime_;
    // Negative speeds count as 0, so playback never runs backwards; FireEvents expects its end not
    // to lie before its start.
    stateTime_ += dt * std::max(speed, 0.0f) * std::max(s.speed, 0.0f);
    const bool includeFrom = entered_;
    // Cleared before any event is called: if a handler calls Play, Enter raises the mark again and
    // it must last until the next step.
    entered_ = false;
    // Posing comes first so that event handlers see the object in its new pose. Firing events
    // comes last, as a handler may destroy this animator and no member may be read afterwards.
    Pose();
    if (const AnimationClip* clip = TimingClip()) FireEvents(*clip, from, stateTime_, includeFrom);
}

void Animator::OnEnable() {
    Restart();
    // The hook captures this, so it must be removed in OnDisable before the animator goes away.
    animateHook_ = world().AddPhaseHook(FramePhase::Animate, [this](float dt) { Advance(dt); });
}

void Animator::OnDisable() {
    world().RemovePhaseHook(animateHook_);
    animateHook_ = 0;
}

}  // namespace engine
