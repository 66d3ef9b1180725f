#include "game/presentation/BoxColliderGizmo.h"

#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Gizmos.h"

void BoxColliderGizmo::Awake() {
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
}

void BoxColliderGizmo::LateUpdate() {
    if (!engine::Gizmos::enabled || OnSelectedOnly) return;
    const engine::BoxCollider* box = boxCollider.Get();
    if (!box) return;
    engine::Gizmos::DrawBox(transform().localToWorldMatrix(), box->center, box->size, color);
}
