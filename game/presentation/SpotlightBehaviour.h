#pragma once
// A finish-island spotlight swinging about the world z axis between two angles, with a period of
// 2 pi / Speed seconds of game time.
#include "engine/Component.h"

class SpotlightBehaviour : public engine::Component {
public:
    float MinAngle = -20.0f;     // degrees
    float MaxAngle = 30.0f;      // degrees
    float Speed = 1.0f;          // radians per second
    bool RandomStart = false;    // lights of one rig out of step with each other
    float _randomOffset = 0.0f;  // seconds, [0, 1) when RandomStart

    void Awake() override;
    void Update() override;

    // The swing angle (degrees) at `seconds` of game time since the start.
    float AngleAt(double seconds) const;

    // Maps `value` from [from1, to1] onto [from2, to2] (not clamped).
    static float Remap(float value, float from1, float to1, float from2, float to2);

    template <class B>
    static void Reflect(B& t) {
        t.Field("MinAngle", &SpotlightBehaviour::MinAngle)
            .Field("MaxAngle", &SpotlightBehaviour::MaxAngle)
            .Field("Speed", &SpotlightBehaviour::Speed)
            .Field("RandomStart", &SpotlightBehaviour::RandomStart);
    }
};
