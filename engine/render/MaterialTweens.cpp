#include "engine/render/MaterialTweens.h"

#include <memory>

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// The instance is held by the tween: swapping the renderer's material mid-tween leaves the tween
// animating the material it started on, never a freed one.
std::shared_ptr<Material> Instance(MeshRenderer& r) {
    r.material();
    return r.sharedMaterial;
}
}  // namespace

Tween DOColor(MeshRenderer& renderer, const std::string& property, const Color& end,
              float duration) {
    auto m = Instance(renderer);
    return renderer.world()
        .tweens()
        .To([m, property] { return m->GetColor(property).ToVec4(); },
            [m, property](glm::vec4 v) { m->SetColor(property, Color(v)); }, end.ToVec4(), duration)
        .SetTarget(renderer);
}

Tween DOFloat(MeshRenderer& renderer, const std::string& property, float end, float duration) {
    auto m = Instance(renderer);
    return renderer.world()
        .tweens()
        .To([m, property] { return m->GetFloat(property); },
            [m, property](float v) { m->SetFloat(property, v); }, end, duration)
        .SetTarget(renderer);
}

}  // namespace engine
