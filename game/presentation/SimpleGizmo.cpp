#include "game/presentation/SimpleGizmo.h"

#include "engine/Transform.h"
#include "engine/render/Gizmos.h"

void SimpleGizmo::LateUpdate() {
    if (!engine::Gizmos::enabled) return;
    engine::Gizmos::DrawBox(transform().localToWorldMatrix(), glm::vec3(0.0f), size, color);
}
