#pragma once
// Volume on a bridge that lowers its bridge by 0.01 where it overlaps another bridge at the same
// height, so that the two path colliders do not fight.
#include "engine/Component.h"

class BridgeAdjustement : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
