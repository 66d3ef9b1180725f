/*
 * Samples keyframe curves, builds event arguments and works out how long a clip lasts. Evaluate
 * and duration read keys in list order and trust them to be sorted by time. Normalize sets up that
 * order, so it has to run after keys are authored and before either is used.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            // Keys (1 s, 10) and (3 s, 20) at 1.5 s give f = 0.25 and the value 12.5.
            const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
            return a.value + (b.value - a.value) * f;
        }
    }
    return keys.back().value;
}

Argument AnimationEvent::MakeArgument() const {
    switch (argument) {
        case AnimationEventArgument::Int:
            return Argument::Int(intParameter);
        case AnimationEventArgument::Float:
            return Argument::Float(floatParameter);
        case AnimationEventArgument::String:
            return Argument::String(stringParameter);
        case AnimationEventArgument::Bool:
            return Argument::Bool(boolParameter);
        case AnimationEventArgument::None:
            break;
    }
    return {};
}

float AnimationClip::duration() const {
    if (length > 0.0f) return length;
    // Only the last key of a curve is read, which is its end only when sorted; events are all
    // compared.
    float end = 0.0f;
    for (const auto& c : curves)
        if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::Normalize() {
    // The sort is stable, so two keys at one time keep their authored order and still form a step
    // from the first value to the second.
    for (auto& c : curves)
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
