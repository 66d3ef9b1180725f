/*
 * Deactivates the component's own object, in one variant after its parent's; without a parent only
 * itself.
 */
#include "game/ui_kit/DisableAfterAnimation.h"

#include "engine/SceneObject.h"

void DisableAfterAnimation::DisableGO() {
    gameObject().SetActive(false);
}

void DisableAfterAnimation::DisableParentAndGO() {
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
    gameObject().SetActive(false);
}
