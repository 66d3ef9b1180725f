#include "game/presentation/BillboardBehaviour.h"

#include "engine/Transform.h"
#include "engine/render/Camera.h"

void BillboardBehaviour::LateUpdate() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Transform& c = cam->transform();
    // Looking at (own position + camera forward) is looking along the camera's forward.
    transform().SetRotation(engine::LookRotation(c.forward(), c.up()));
}
