/*
 * Turns debug button presses into game events: a win or loss is raised only when something
 * subscribes, and a skip invokes the wired callback.
 */
#include "game/presentation/UIDebugCanvas.h"

#include "engine/Log.h"
#include "game/level_management/GameFlowEvents.h"

using Korvel::Events::GameFlowEvents;

void UIDebugCanvas::Debug_TriggerLevelComplete() {
    if (GameFlowEvents::OnLevelWin.HasSubscribers()) GameFlowEvents::OnLevelWin.Raise();
}

void UIDebugCanvas::Debug_TriggerLevelLose() {
    if (GameFlowEvents::OnLevelLose.HasSubscribers()) GameFlowEvents::OnLevelLose.Raise();
}

void UIDebugCanvas::Debug_TriggerSkipLevel() {
    // Both kinds of listener have to be absent before the warning is given; one entry in either is
    // enough to invoke.
    if (LevelSkipCall.persistentCalls.empty() && LevelSkipCall.ListenerCount() == 0) {
        engine::Log::Warning(
            "<b>Debug panel: </b> no call set to Skip Level. Please assign a callback if Skip "
            "usage is intended");
        return;
    }
    LevelSkipCall.Invoke();
}
