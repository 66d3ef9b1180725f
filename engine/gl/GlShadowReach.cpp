#include "engine/gl/GlShadowReach.h"

#include <algorithm>

namespace engine::gl {

ShadowFootprint FootprintOf(const glm::vec3& centre, const glm::vec3& extents,
                            const glm::mat4& model) {
    // The box round the placed box: its centre placed, and along each world axis the sum of
    // the placed half-sizes' reaches.
    const glm::vec3 c = glm::vec3(model * glm::vec4(centre, 1.0f));
    const glm::mat3 m(model);
    glm::vec3 reach(0.0f);
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(m[axis]) * extents[axis];
    ShadowFootprint f;
    f.lo = glm::vec2(c.x - reach.x, c.z - reach.z);
    f.hi = glm::vec2(c.x + reach.x, c.z + reach.z);
    f.bottom = c.y - reach.y;
    f.top = c.y + reach.y;
    return f;
}

ShadowFootprint ShadowOn(const ShadowFootprint& caster, const glm::vec3& sunForward,
                         const ShadowFootprint& receiver, float margin) {
    ShadowFootprint on;
    if (!MayShade(caster, sunForward, receiver, margin)) return on;
    const glm::vec2 run =
        glm::vec2(sunForward.x, sunForward.z) * ((caster.top - receiver.bottom) / -sunForward.y);
    on.lo = glm::max(glm::min(caster.lo, caster.lo + run) - margin, receiver.lo);
    on.hi = glm::min(glm::max(caster.hi, caster.hi + run) + margin, receiver.hi);
    on.bottom = receiver.bottom;
    on.top = receiver.top;
    return on;
}

bool MayShade(const ShadowFootprint& caster, const glm::vec3& sunForward,
              const ShadowFootprint& receiver, float margin) {
    if (caster.top <= receiver.bottom) return false;
    // How far across the ground the shadow of the caster's top lands from under it, at the
    // receiver's lowest height.
    const glm::vec2 run =
        glm::vec2(sunForward.x, sunForward.z) * ((caster.top - receiver.bottom) / -sunForward.y);
    const glm::vec2 lo = glm::min(caster.lo, caster.lo + run) - margin;
    const glm::vec2 hi = glm::max(caster.hi, caster.hi + run) + margin;
    return receiver.hi.x > lo.x && receiver.lo.x < hi.x && receiver.hi.y > lo.y &&
           receiver.lo.y < hi.y;
}

}  // namespace engine::gl
