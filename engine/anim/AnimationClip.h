#pragma once
// A clip of keyframed float properties and timed events. A curve names its target by a path
// below the animated object ("" is the object itself, "Body/Arm" a descendant) and a property:
//   localPosition.x|y|z, localEulerAngles.x|y|z (degrees), localScale.x|y|z, active (> 0.5 on),
// or "Type.property" for a component property registered with AnimationBindings (the UI's
// "Image.color.a", "Image.fillAmount", "CanvasGroup.alpha", "RectTransform.anchoredPosition.x").
// Events call a method registered by name on the components of the animated object.
#include <memory>
#include <string>
#include <vector>
#include "engine/FieldTraits.h"

#include "engine/Argument.h"
#include "engine/Asset.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;  // seconds from the clip's start
    float value = 0.0f;
    template <class B>
    static void Reflect(B& t) {
        t.Field("time", &Keyframe::time);
        t.Field("value", &Keyframe::value);
    }
};

struct AnimationCurve {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // sorted by time; values blend linearly between keys

    // Held before the first key and after the last; 0 without keys.
    float Evaluate(float time) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("path", &AnimationCurve::path);
        t.Field("property", &AnimationCurve::property);
        t.Field("keys", &AnimationCurve::keys);
    }
};

enum class AnimationEventArgument { None, Int, Float, String, Bool };

template <>
struct EnumNames<AnimationEventArgument> {
    static std::vector<std::pair<std::string, AnimationEventArgument>> Values() {
        return {{"None", AnimationEventArgument::None},
                {"Int", AnimationEventArgument::Int},
                {"Float", AnimationEventArgument::Float},
                {"String", AnimationEventArgument::String},
                {"Bool", AnimationEventArgument::Bool}};
    }
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    AnimationEventArgument argument = AnimationEventArgument::None;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    bool boolParameter = false;

    Argument MakeArgument() const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("time", &AnimationEvent::time);
        t.Field("functionName", &AnimationEvent::functionName);
        t.Field("argument", &AnimationEvent::argument);
        t.Field("intParameter", &AnimationEvent::intParameter);
        t.Field("floatParameter", &AnimationEvent::floatParameter);
        t.Field("stringParameter", &AnimationEvent::stringParameter);
        t.Field("boolParameter", &AnimationEvent::boolParameter);
    }
};

class AnimationClip : public Asset {
public:
    // Seconds; 0 takes the time of the last key or event.
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    float duration() const;
    // Sorts keys and events by time (content may author them in any order).
    void Normalize();

    template <class B>
    static void Reflect(B& t) {
        t.Field("length", &AnimationClip::length);
        t.Field("loop", &AnimationClip::loop);
        t.Field("curves", &AnimationClip::curves);
        t.Field("events", &AnimationClip::events);
    }
};

}  // namespace engine
