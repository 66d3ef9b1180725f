#pragma once
// The crown that floats above the leading runner: a steady spin and a vertical bob. The runner
// decides who wears it; this only animates it.
#include "engine/Component.h"

class Crown : public engine::Component {
public:
    float RotationSpeed = 20.0f;  // degrees per second about the local up axis
    float VerticalSpeed = 1.5f;   // radians per second of game time
    float VerticalRange = 0.2f;   // bob amplitude, parent's local units

    void Update() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("RotationSpeed", &Crown::RotationSpeed)
            .Field("VerticalSpeed", &Crown::VerticalSpeed)
            .Field("VerticalRange", &Crown::VerticalRange);
    }
};
