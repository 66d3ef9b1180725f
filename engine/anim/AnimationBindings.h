#pragma once
// Component properties that clips may animate, registered by "Type.property" (the type's
// registered name). Transform properties are built in (see AnimationClip.h).
#include <functional>
#include <string>

namespace engine {

class Component;
class SceneObject;

class AnimationBindings {
public:
    using Setter = std::function<void(Component&, float)>;
    // `type` is the registered component name ("Image"), `property` the rest ("color.a").
    static void Register(const std::string& type, const std::string& property, Setter setter);
    // Writes `value` to the property of `target`; false when the property or the component is
    // not there.
    static bool Apply(SceneObject& target, const std::string& property, float value);
};

}  // namespace engine
