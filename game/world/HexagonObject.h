#pragma once
// A carried tile: stacked on a runner's back or piled on a spawner. Pure red until a runner
// recolours it.
#include "engine/Component.h"

class HexagonObject : public engine::Component {
public:
    void OnEnable() override;
};
