/*
 * Defines the static flow events, so that raisers and listeners across the program share the same
 * objects.
 */
#include "game/level_management/GameFlowEvents.h"

namespace Korvel::Events {

GameFlowEvents::GameFlowAction GameFlowEvents::OnGameplayStart;
GameFlowEvents::GameFlowAction GameFlowEvents::OnLevelWin;
GameFlowEvents::GameFlowAction GameFlowEvents::OnLevelLose;
GameFlowEvents::GameFlowAction GameFlowEvents::OnLevelRetry;

}  // namespace Korvel::Events
