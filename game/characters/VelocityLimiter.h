#pragma once
// Caps the speed of a physics body each physics step; the cap can be changed for a while of real
// time and then restored.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/physics/Rigidbody.h"

class VelocityLimiter : public engine::Component {
public:
    float maxVelocity = 100.0f;  // world units per second
    engine::Ref<engine::Rigidbody> body;
    float currMaxVelocity = 0.0f;
    float initialSpeedLimit = 0.0f;
    engine::RoutineHandle tempVelocityRoutine;

    void TemporarilyOverrideMaxVelocity(float newMax, float duration);
    void RestoreInitialLimit() { currMaxVelocity = initialSpeedLimit; }

    void Awake() override;
    void FixedUpdate() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("maxVelocity", &VelocityLimiter::maxVelocity)
            .Range(0, 1000)
            .Field("body", &VelocityLimiter::body)
            .Method("RestoreInitialLimit", &VelocityLimiter::RestoreInitialLimit);
    }

private:
    engine::Routine RestoreAfter(float seconds);
};
