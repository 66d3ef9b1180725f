#pragma once
// Starts the game-analytics service before the first frame.
#include "engine/Component.h"

class Init : public engine::Component {
public:
    void Start() override;
};
