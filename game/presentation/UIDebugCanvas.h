#pragma once
// The debug panel's buttons: force a win or a loss through the game-flow events, or skip the
// level through whatever content wired to LevelSkipCall.
#include "engine/Component.h"
#include "engine/InspectorEvent.h"

class UIDebugCanvas : public engine::Component {
public:
    engine::InspectorEvent LevelSkipCall;

    void Debug_TriggerLevelComplete();
    void Debug_TriggerLevelLose();
    void Debug_TriggerSkipLevel();

    template <class B>
    static void Reflect(B& t) {
        t.Field("LevelSkipCall", &UIDebugCanvas::LevelSkipCall);
        t.Method("Debug_TriggerLevelComplete", &UIDebugCanvas::Debug_TriggerLevelComplete);
        t.Method("Debug_TriggerLevelLose", &UIDebugCanvas::Debug_TriggerLevelLose);
        t.Method("Debug_TriggerSkipLevel", &UIDebugCanvas::Debug_TriggerSkipLevel);
    }
};
