/*
 * Turns a bridge's handles and mesh to one yaw along the line between the handles, then stretches
 * the mesh to their distance.
 */
#include "game/world/EditorBridgeBehaviour.h"

#include <cmath>

#include "engine/Transform.h"
#include "game/world/SimpleGizmoBehaviour.h"

void EditorBridgeBehaviour::EditorUpdate() {
    if (!StartHandle || !EndHandle) return;
    const glm::vec3 a = StartHandle->transform().position();
    const glm::vec3 b = EndHandle->transform().position();
    const float length = glm::length(b - a);
    // Coinciding handles give no direction to divide out, so the last rotation stays.
    if (length > 0.0f) {
        const glm::vec3 d = (b - a) / length;
        // Handles at (0, 0, 0) and (3, 0, 4) give a length of 5 and a yaw of about 36.9 degrees.
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const glm::quat r = engine::EulerToQuat(glm::vec3(0, yaw, 0));
        StartHandle->transform().SetLocalRotation(r);
        EndHandle->transform().SetLocalRotation(r);
        if (Mesh) Mesh->transform().SetLocalRotation(r);
    }
    if (Mesh) Mesh->transform().SetLocalScale(glm::vec3(1, 1, length));
    if (ShowGizmos != _lastShowGizmos) {
        for (SimpleGizmoBehaviour* g : GetComponentsInChildren<SimpleGizmoBehaviour>(true))
            g->Active = ShowGizmos;
    }
    _lastShowGizmos = ShowGizmos;
}
