#pragma once
// Where a shadow caster's shadow can fall. A surface no caster's shadow reaches is drawn
// without the shadow lookup (the dearest part of a software rasteriser's pixel), so the test
// must never say "no" for a surface the shadow map darkens; it may say "maybe" for some it
// does not.
#include <glm/glm.hpp>

namespace engine::gl {

// A mesh as its box stands in the world: its extent across the ground and its lowest and
// highest points.
struct ShadowFootprint {
    glm::vec2 lo{1e30f}, hi{-1e30f};     // world x, z
    float bottom = 1e30f, top = -1e30f;  // world y
};

// The footprint of the box at `centre` with half-sizes `extents` (the mesh's own space) placed
// by `model`.
ShadowFootprint FootprintOf(const glm::vec3& centre, const glm::vec3& extents,
                            const glm::mat4& model);

// Whether the caster's shadow, cast along `sunForward` (unit, pointing down: y < 0), may fall on
// any of the receiver, give or take `margin` world units across the ground. Only what stands
// higher than a point can shade it, and the shadow of what stands h over it lands h /
// -sunForward.y along the sun's way across the ground: so the shadow on the receiver's lowest
// height lies within the caster's footprint stretched that far, and on every height above
// within the same stretch.
bool MayShade(const ShadowFootprint& caster, const glm::vec3& sunForward,
              const ShadowFootprint& receiver, float margin);

// The part of the receiver's box the caster's shadow may fall on (by the same stretch as
// MayShade): its extent across the ground clipped to the receiver's, at the receiver's heights.
// Empty (lo > hi) where MayShade says no.
ShadowFootprint ShadowOn(const ShadowFootprint& caster, const glm::vec3& sunForward,
                         const ShadowFootprint& receiver, float margin);

}  // namespace engine::gl
