/*
 * Shortens a body's velocity to currMaxVelocity in the physics step, keeping its direction. Awake
 * copies maxVelocity into both limits, so later changes to it have no effect.
 */
#include "game/characters/VelocityLimiter.h"

#include <glm/glm.hpp>

void VelocityLimiter::Awake() {
    currMaxVelocity = initialSpeedLimit = maxVelocity;
    if (!body) body = GetComponent<engine::Rigidbody>();
}

void VelocityLimiter::FixedUpdate() {
    engine::Rigidbody* b = body.Get();
    if (!b) return;
    const glm::vec3 v = b->velocity();
    if (glm::length(v) > currMaxVelocity) b->SetVelocity(glm::normalize(v) * currMaxVelocity);
}

void VelocityLimiter::TemporarilyOverrideMaxVelocity(float newMax, float duration) {
    currMaxVelocity = newMax;
    // Stops the earlier timer, which would otherwise end this newer override too soon.
    if (tempVelocityRoutine) StopRoutine(tempVelocityRoutine);
    tempVelocityRoutine = StartRoutine(RestoreAfter(duration));
}

engine::Routine VelocityLimiter::RestoreAfter(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    RestoreInitialLimit();
}
