/*
 * Builds the per-instance data of a mesh draw and tests bounding spheres against the six planes of
 * a view-projection. A draw's model matrix and material properties become a MeshInstance through
 * InstanceOf, which Invisible can then rule out, while BoundsOf gives the world sphere that Sees
 * and SeesSweep can test. Nothing is kept between calls.
 */
#include "engine/gl/GlDrawCulling.h"

#include <algorithm>

namespace engine::gl {

GlFrustum::GlFrustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals make each plane's dot product a distance in world units, which Sees and
    // SeesSweep compare with a radius; without this step the radius would be measured on a
    // different scale.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
}

bool GlFrustum::Sees(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

bool GlFrustum::SeesSweep(const glm::vec3& from, const glm::vec3& to, float r) const {
    // Outside when both ends are wholly behind one plane (the whole sweep is, then): a sweep
    // past a corner may be kept for nothing, none that is inside is dropped.
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), from) + p.w < -r && glm::dot(glm::vec3(p), to) + p.w < -r)
            return false;
    return true;
}

MeshInstance InstanceOf(const CameraFrame& f, const MeshDraw& d, glm::vec4* deepWater) {
    MeshInstance inst;
    inst.model = d.model;
    for (uint32_t i = d.firstProperty; i < d.firstProperty + d.propertyCount; ++i) {
        const DrawProperty& p = f.properties[i];
        if (p.id == kPropertyColor)
            inst.tint = p.value;
        else if (p.id == kPropertyFade)
            inst.params.x = std::clamp(p.value.x, 0.0f, 1.0f);
        else if (p.id == kPropertyDeepWater && deepWater)
            *deepWater = p.value;
    }
    return inst;
}

bool Invisible(const MeshInstance& instance) {
    return instance.params.x <= 0.0f || instance.tint.a <= 0.0f;
}

WorldSphere BoundsOf(const GlMesh& mesh, const glm::mat4& model) {
    // The model's first three columns are its scaled axes, so scales of 1, 2 and 3 turn a radius
    // of 2 into 6.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    return {glm::vec3(model * glm::vec4(mesh.center, 1.0f)), mesh.radius * scale};
}

}  // namespace engine::gl
