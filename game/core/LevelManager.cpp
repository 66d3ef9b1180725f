#include "game/core/LevelManager.h"

#include "engine/Log.h"
#include "game/core/SceneInstance.h"
#include "game/level_management/PrefabLevelManager.h"

using Korvel::LevelManagement::LevelLoadManager;

LevelManager& LevelManager::Instance() {
    return game::detail::FindOrMakeInstance<LevelManager>("LevelManager");
}

bool LevelManager::HasLoader(const char* what) const {
    if (levelManagerPrefab) return true;
    engine::Log::Error(std::string("LevelManager: no levelManagerPrefab for ") + what);
    return false;
}

int LevelManager::Current() const {
    return levelManagerPrefab ? levelManagerPrefab->currLevelIndex : 0;
}

void LevelManager::LoadLevel(int index) {
    if (HasLoader("LoadLevel")) levelManagerPrefab->RequestLoadLevel(index);
}

void LevelManager::ButtonNext() {
    if (HasLoader("ButtonNext")) levelManagerPrefab->LoadNextLevel();
}

void LevelManager::ButtonReload() {
    if (HasLoader("ButtonReload"))
        levelManagerPrefab->RequestLoadLevel(levelManagerPrefab->currLevelIndex);
}

void LevelManager::OnEnable() {
    LevelLoadManager::OnLevelLoaded.Add(this, &LevelManager::LevelSetup);
}

void LevelManager::OnDisable() {
    LevelLoadManager::OnLevelLoaded.Remove(this, &LevelManager::LevelSetup);
}

void LevelManager::LevelSetup() {
    LevelSetupEvt.Invoke();
}
