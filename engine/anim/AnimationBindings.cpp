/*
 * Turns a property name and a float into a write on a scene object. Transform names and "active"
 * are tried first; other names are looked up in one process-wide table filled by Register, whose
 * setter then runs on the matching component. Animator::Pose sends blended values through Apply,
 * except Euler angles, which it gathers itself.
 */
#include "engine/anim/AnimationBindings.h"

#include <map>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
// A function-local static is built on first use, so Register also works from static initializers
// in other source files.
std::map<std::string, AnimationBindings::Setter>& Table() {
    static std::map<std::string, AnimationBindings::Setter> t;
    return t;
}

// "localPosition.x" -> (member, axis); axis -1 when the property is not a transform one.
bool TransformAxis(const std::string& p, const char* prefix, int& axis) {
    const std::string pre(prefix);
    // The name must be prefix, dot and one letter: "localPosition.y" has 13 + 2 characters and
    // gives axis 1.
    if (p.size() != pre.size() + 2 || p.compare(0, pre.size(), pre) != 0 || p[pre.size()] != '.')
        return false;
    const char c = p[pre.size() + 1];
    if (c < 'x' || c > 'z') return false;
    axis = c - 'x';
    return true;
}
}  // namespace

void AnimationBindings::Register(const std::string& type, const std::string& property,
                                 Setter setter) {
    // Registering the same name again replaces the earlier setter.
    Table()[type + "." + property] = std::move(setter);
}

bool AnimationBindings::Apply(SceneObject& target, const std::string& property, float value) {
    Transform& t = target.transform();
    int axis = 0;
    if (TransformAxis(property, "localPosition", axis)) {
        glm::vec3 p = t.localPosition();
        p[axis] = value;
        t.SetLocalPosition(p);
        return true;
    }
    if (TransformAxis(property, "localScale", axis)) {
        glm::vec3 s = t.localScale();
        s[axis] = value;
        t.SetLocalScale(s);
        return true;
    }
    if (TransformAxis(property, "localEulerAngles", axis)) {
        glm::vec3 e = t.localEulerAngles();
        e[axis] = value;
        t.SetLocalEulerAngles(e);
        return true;
    }
    if (property == "active") {
        target.SetActive(value > 0.5f);
        return true;
    }
    const size_t dot = property.find('.');
    if (dot == std::string::npos) return false;
    const auto it = Table().find(property);
    if (it == Table().end()) return false;
    // The type ends at the first dot, so "Image.color.a" looks for "Image"; only the first
    // component of that type gets the value.
    const std::string type = property.substr(0, dot);
    for (Component* c : target.GetComponents<Component>())
        if (c->Type().Name() == type) {
            it->second(*c, value);
            return true;
        }
    return false;
}

}  // namespace engine
