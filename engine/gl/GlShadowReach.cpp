#include "engine/gl/GlShadowReach.h"

#include <algorithm>

namespace engine::gl {

ShadowFootprint FootprintOf(const glm::vec3& centre, const glm::vec3& extents,
                            const glm::mat4& model) {
    ShadowFootprint f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            centre + extents * glm::vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                         (i & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(model * glm::vec4(corner, 1.0f));
        f.lo = glm::min(f.lo, glm::vec2(p.x, p.z));
        f.hi = glm::max(f.hi, glm::vec2(p.x, p.z));
        f.top = std::max(f.top, p.y);
    }
    return f;
}

bool MayShade(const ShadowFootprint& caster, const glm::vec3& sunForward, const glm::vec3& centre,
              float radius, float margin) {
    const float bottom = centre.y - radius;
    if (caster.top <= bottom) return false;
    // How far across the ground the shadow of the caster's top lands from under it, at the
    // sphere's lowest height.
    const glm::vec2 run =
        glm::vec2(sunForward.x, sunForward.z) * ((caster.top - bottom) / -sunForward.y);
    const float grow = radius + margin;
    const glm::vec2 lo = glm::min(caster.lo, caster.lo + run) - grow;
    const glm::vec2 hi = glm::max(caster.hi, caster.hi + run) + grow;
    return centre.x > lo.x && centre.x < hi.x && centre.z > lo.y && centre.z < hi.y;
}

}  // namespace engine::gl
