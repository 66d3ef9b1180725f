#pragma once
// Game-flow events for listeners that follow a game's flow without knowing its game manager.
#include "engine/Event.h"

namespace Korvel::Events {

class GameFlowEvents {
public:
    using GameFlowAction = engine::Event<>;
    GameFlowEvents() = delete;

    static GameFlowAction OnGameplayStart;
    static GameFlowAction OnLevelWin;
    static GameFlowAction OnLevelLose;
    static GameFlowAction OnLevelRetry;
};

}  // namespace Korvel::Events
