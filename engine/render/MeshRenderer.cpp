/*
 * Gives a renderer its own material copy on demand, works out its world-space box, and keeps it
 * listed in the world's RenderScene while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

Material& MeshRenderer::material() {
    // A sharedMaterial that differs from the instance was assigned since the last copy, so it is
    // copied afresh. The copy still points at the same textures.
    if (!instance_ || instance_ != sharedMaterial) {
        instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                   : std::make_shared<Material>();
        instance_->name += " (Instance)";
        instance_->path.clear();  // no longer the loaded asset
        sharedMaterial = instance_;
    }
    return *instance_;
}

void MeshRenderer::OnEnable() {
    RenderScene::Get(world()).Add(*this);
}

void MeshRenderer::OnDisable() {
    if (RenderScene* s = RenderScene::Find(world())) s->Remove(*this);
}

MeshBounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    if (!mesh) return {t.position(), glm::vec3(0.0f)};
    const MeshBounds local = mesh->bounds();
    const glm::mat4& m = t.localToWorldMatrix();
    const glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // Extents of a transformed box: sum of the absolute axis contributions.
    glm::vec3 e(0.0f);
    // Example: a box with half-extents 1 turned 45 degrees about y gets 0.71 + 0.71 = 1.41 in x
    // and in z.
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 col = glm::vec3(m[axis]);
        e += glm::abs(col) * local.extents[axis];
    }
    return {c, e};
}

}  // namespace engine
