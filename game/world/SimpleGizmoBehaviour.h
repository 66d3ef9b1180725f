#pragma once
// A marker that only a level editor draws: a solid sphere at the object's position.
#include "engine/Color.h"
#include "engine/Component.h"

class SimpleGizmoBehaviour : public engine::Component {
public:
    bool Active = true;
    engine::Color Color{1, 0, 0, 1};
    float Size = 0.25f;  // sphere radius, world units

    template <class B>
    static void Reflect(B& t) {
        t.Field("Active", &SimpleGizmoBehaviour::Active)
            .Field("Color", &SimpleGizmoBehaviour::Color)
            .Field("Size", &SimpleGizmoBehaviour::Size);
    }
};
