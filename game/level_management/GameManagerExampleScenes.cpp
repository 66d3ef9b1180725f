/*
 * Passes a game's flow on to the flow events: each OnLevelLoaded raises OnGameplayStart directly,
 * without waiting for the end of the frame. It requests no first level itself, and without a
 * loader the level changes and saves are skipped.
 */
#include "game/level_management/GameManagerExampleScenes.h"

#include "game/level_management/GameFlowEvents.h"
#include "game/level_management/SaveManager.h"

namespace Korvel::LevelManagement {

using Korvel::Events::GameFlowEvents;

void GameManagerExampleScenes::OnEnable() {
    Listen(LevelLoadManager::OnLevelLoaded, &GameManagerExampleScenes::StartGameplay);
}

void GameManagerExampleScenes::StartGameplay() {
    GameFlowEvents::OnGameplayStart.Raise();
}

void GameManagerExampleScenes::LevelCompleted() {
    GameFlowEvents::OnLevelWin.Raise();
}

void GameManagerExampleScenes::RetryLevel() {
    // Listeners hear of the retry before the loader is asked to reload.
    GameFlowEvents::OnLevelRetry.Raise();
    if (levelLoadManager) levelLoadManager->ReloadLevel();
}

void GameManagerExampleScenes::LoadNextLevel() {
    if (levelLoadManager) levelLoadManager->LoadNextLevel();
}

void GameManagerExampleScenes::SaveLevel() {
    if (levelLoadManager)
        SaveManager::Instance()->SaveLevelProgress(levelLoadManager->currLevelIndex + 1);
}

void GameManagerExampleScenes::OnApplicationPause(bool paused) {
    // Progress is saved on the way into the background; the return, with paused false, saves
    // nothing.
    if (paused) SaveLevel();
}

}  // namespace Korvel::LevelManagement
