#include "engine/render/Gizmos.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace engine {

void Gizmos::DrawBox(const glm::mat4& model, const glm::vec3& center, const glm::vec3& size,
                     const Color& color, bool solid) {
    if (!enabled) return;
    StartFrame();
    const glm::mat4 m = glm::scale(glm::translate(model, center), size);
    boxes_.push_back({m, color, solid});
}

void Gizmos::StartFrame() {
    const World* w = World::Current();
    const long long frame = w ? static_cast<long long>(w->time().frameCount) : 0;
    if (frame != frame_) {
        boxes_.clear();
        frame_ = frame;
    }
}

const std::vector<GizmoBox>& Gizmos::Boxes() {
    StartFrame();
    return boxes_;
}

}  // namespace engine
