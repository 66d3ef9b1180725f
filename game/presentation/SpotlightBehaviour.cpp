/*
 * Computes the swing directly from game time instead of adding up steps, so it cannot drift with
 * the frame rate.
 */
#include "game/presentation/SpotlightBehaviour.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/World.h"
#include "game/presentation/CosmeticRandom.h"

void SpotlightBehaviour::Awake() {
    if (RandomStart) _randomOffset = CosmeticRandom::Value();
}

float SpotlightBehaviour::AngleAt(double seconds) const {
    const double s = std::sin((seconds + _randomOffset) * Speed);
    // Shifts the sine from [-1, 1] to [0, 1] before scaling: with the default angles, a sine of 0
    // gives -20 + 0.5 * 50 = 5 degrees.
    return MinAngle + static_cast<float>((s + 1.0) * 0.5) * (MaxAngle - MinAngle);
}

void SpotlightBehaviour::Update() {
    transform().SetEulerAngles({0.0f, 0.0f, AngleAt(world().time().time)});
}

float SpotlightBehaviour::Remap(float value, float from1, float to1, float from2, float to2) {
    return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}
