#include "game/world/BridgeAdjustement.h"

#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/characters/yMath.h"
#include "game/world/Bridge.h"

void BridgeAdjustement::OnTriggerEnter(engine::Collider& other) {
    Bridge* otherBridge = other.gameObject().GetComponentInParent<Bridge>();
    if (!otherBridge) return;
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    // The volume also touches its own bridge; only another bridge can call for a move.
    if (otherBridge == GetComponentInParent<Bridge>()) return;
    const float otherHeight = otherBridge->transform().position().y;
    glm::vec3 p = parent->position();
    if (yMath::Approximately(otherHeight, p.y, 0.001f)) {
        p.y = otherHeight - 0.01f;
        parent->SetPosition(p);
    }
}
