/*
 * Defines the events that all loaders share and the step to the next level, which ends in the
 * concrete loader's RequestLoadLevel.
 */
#include "game/level_management/LevelLoadManager.h"

#include "engine/Log.h"

namespace Korvel::LevelManagement {

LevelLoadManager::LevelLoadAction LevelLoadManager::OnLevelLoaded;
LevelLoadManager::LevelLoadAction LevelLoadManager::OnPreLevelLoad;
engine::Event<int> LevelLoadManager::OnLevelLoadFailed;

void LevelLoadManager::LoadNextLevel() {
    const int n = LevelCount();
    if (n == 0) {
        engine::Log::Error("No prefab levels");
        OnLevelLoadFailed.Raise(-1);
        return;
    }
    // With 3 levels, index 1 moves to 2, and 2 wraps to 0.
    currLevelIndex = (currLevelIndex + 1) % n;
    RequestLoadLevel(currLevelIndex);
}

}  // namespace Korvel::LevelManagement
