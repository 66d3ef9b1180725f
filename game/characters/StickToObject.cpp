/*
 * Puts an object's origin, not its underside, on the surface a downward ray finds; a miss returns
 * false and moves nothing.
 */
#include "game/characters/StickToObject.h"

#include <limits>

#include "engine/Transform.h"
#include "engine/physics/Physics.h"

bool StickToObject::Snap() {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform().position(), glm::vec3(0, -1, 0), hit,
                                  std::numeric_limits<float>::infinity(), layerMask))
        return false;
    transform().SetPosition(hit.point);
    return true;
}
