/*
 * Submits the marker's outline anew each frame, placed by the object's full transform, while
 * gizmos are enabled.
 */
#include "game/presentation/SimpleGizmo.h"

#include "engine/Transform.h"
#include "engine/render/Gizmos.h"

void SimpleGizmo::LateUpdate() {
    if (!engine::Gizmos::enabled) return;
    engine::Gizmos::DrawWireBox(transform().localToWorldMatrix(), size, color);
}
