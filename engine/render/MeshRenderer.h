#pragma once
// Draws a mesh with a material at its object's transform. Many renderers share one material;
// material() gives this renderer its own copy the first time it is asked for, so recolouring one
// tile or runner leaves the others as they were.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> sharedMaterial;
    // Whether it is drawn into the directional light's shadow map. Floor pieces that lie flat
    // beside one another at one height (the laid and bridge tiles) shade nothing anyone sees but
    // the gaps between them, and are most of the course's casters.
    bool castShadows = true;

    // This renderer's own material: on first access a copy of sharedMaterial (or an empty
    // material when there is none) that then replaces sharedMaterial for this renderer alone.
    // Assigning sharedMaterial afterwards starts over with the new one.
    Material& material();
    // Whether material() has made this renderer's own copy (and it is still in use).
    bool hasMaterialInstance() const { return instance_ && instance_ == sharedMaterial; }
    // The material that will be drawn (the instance once made).
    const Material* drawnMaterial() const { return sharedMaterial.get(); }

    // World-space box around the mesh (empty at the object's position without a mesh).
    MeshBounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("mesh", &MeshRenderer::mesh);
        t.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
        t.Field("castShadows", &MeshRenderer::castShadows);
    }

private:
    friend class RenderScene;
    std::shared_ptr<Material> instance_;
    size_t renderListIndex_ = SIZE_MAX;  // place in its RenderScene's list while enabled
};

}  // namespace engine
