/*
 * Outlines a box collider in each late update while gizmos are on, with the collider looked up at
 * creation.
 */
#include "game/presentation/BoxColliderGizmo.h"

#include <glm/gtc/matrix_transform.hpp>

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
    // The centre is a local offset, so it follows the object's rotation and scale.
    engine::Gizmos::DrawWireBox(glm::translate(transform().localToWorldMatrix(), box->center),
                                box->size, color);
}
