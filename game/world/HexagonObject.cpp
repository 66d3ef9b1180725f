/*
 * Enabling a tile turns it upright and paints its child renderer red, so nothing remains of
 * earlier use.
 */
#include "game/world/HexagonObject.h"

#include "engine/Color.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

void HexagonObject::OnEnable() {
    transform().SetRotation(glm::quat(1, 0, 0, 0));
    if (auto* r = GetComponentInChildren<engine::MeshRenderer>())
        r->material().SetColor("_Color", engine::Color(1, 0, 0, 1));
}
