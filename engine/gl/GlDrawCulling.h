#pragma once
// Which of a camera frame's mesh draws its picture holds, and as what: the instance the mesh
// shaders read (model, _Color, _Fade), whether it has faded away, and its bounding sphere in the
// world against the camera's (or the shadow map's) frustum. The renderer and the bare reference
// draw it is measured against pick the same draws through these.
#include <array>

#include <glm/glm.hpp>

#include "engine/gl/GlMeshCache.h"
#include "engine/render/RenderBackend.h"

namespace engine::gl {

// The six planes of a view-projection, inward; a sphere is outside when it is wholly behind one.
struct GlFrustum {
    std::array<glm::vec4, 6> planes;
    explicit GlFrustum(const glm::mat4& viewProj);
    bool Sees(const glm::vec3& centre, float radius) const;
    // Whether any of the sphere of `radius` moved from `from` to `to` may be inside.
    bool SeesSweep(const glm::vec3& from, const glm::vec3& to, float radius) const;
};

// `d`'s instance with its material's numbers from `f`; `deepWater` gets its _DeepWater when
// given (untouched when the material has none).
MeshInstance InstanceOf(const CameraFrame& f, const MeshDraw& d, glm::vec4* deepWater = nullptr);
// Faded or tinted all the way out: nothing to draw.
bool Invisible(const MeshInstance& instance);

struct WorldSphere {
    glm::vec3 centre;
    float radius;
};
// `mesh`'s bounding sphere through `model` (its largest scale).
WorldSphere BoundsOf(const GlMesh& mesh, const glm::mat4& model);

}  // namespace engine::gl
