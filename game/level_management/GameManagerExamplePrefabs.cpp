/*
 * Start asks the loader for the first level, and each OnLevelLoaded then leads to OnGameplayStart
 * at the end of a frame. Level changes go to the loader and are skipped when it is unset, while
 * the win and retry events are raised regardless.
 */
#include "game/level_management/GameManagerExamplePrefabs.h"

#include "engine/Log.h"
#include "game/level_management/GameFlowEvents.h"
#include "game/level_management/SaveManager.h"

namespace Korvel::LevelManagement {

using Korvel::Events::GameFlowEvents;

void GameManagerExamplePrefabs::OnEnable() {
    // Listening begins here, ahead of Start, so a level that LoadFirstLevel finishes at once is
    // still heard.
    Listen(LevelLoadManager::OnLevelLoaded, &GameManagerExamplePrefabs::StartGameplay);
}

void GameManagerExamplePrefabs::Start() {
    if (levelLoadManager)
        levelLoadManager->LoadFirstLevel();
    else
        engine::Log::Error("GameManagerExamplePrefabs: no levelLoadManager");
}

void GameManagerExamplePrefabs::StartGameplay() {
    StartRoutine(GameplayAtEndOfFrame());
}

engine::Routine GameManagerExamplePrefabs::GameplayAtEndOfFrame() {
    // Gameplay is announced only once the frame's other work is done, not from inside the loader's
    // event.
    co_await engine::EndOfFrame();
    GameFlowEvents::OnGameplayStart.Raise();
}

void GameManagerExamplePrefabs::LevelCompleted() {
    GameFlowEvents::OnLevelWin.Raise();
}

void GameManagerExamplePrefabs::RetryLevel() {
    GameFlowEvents::OnLevelRetry.Raise();
    if (levelLoadManager) levelLoadManager->ReloadLevel();
}

void GameManagerExamplePrefabs::LoadNextLevel() {
    if (levelLoadManager) levelLoadManager->LoadNextLevel();
}

// Stores the index plus one: at currLevelIndex 0 the saved value is 1.
void GameManagerExamplePrefabs::SaveLevel() {
    if (levelLoadManager)
        SaveManager::Instance()->SaveLevelProgress(levelLoadManager->currLevelIndex + 1);
}

void GameManagerExamplePrefabs::OnApplicationPause(bool paused) {
    if (paused) SaveLevel();
}

}  // namespace Korvel::LevelManagement
