#pragma once
// The one optional argument that a persistent call, an animation event or a delayed call by name
// passes to a registered method.
#include <string>
#include <variant>

namespace engine {

class Object;

struct Argument {
    enum class Kind { None, Int, Float, Bool, String };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0.0f;
    bool b = false;
    std::string s;

    static Argument Int(int v) {
        Argument a;
        a.kind = Kind::Int;
        a.i = v;
        return a;
    }
    static Argument Float(float v) {
        Argument a;
        a.kind = Kind::Float;
        a.f = v;
        return a;
    }
    static Argument Bool(bool v) {
        Argument a;
        a.kind = Kind::Bool;
        a.b = v;
        return a;
    }
    static Argument String(std::string v) {
        Argument a;
        a.kind = Kind::String;
        a.s = std::move(v);
        return a;
    }
};

}  // namespace engine
