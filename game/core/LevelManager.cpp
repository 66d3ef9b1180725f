/*
 * Forwards level requests to the shared loader and relays its completion: once enabled, the
 * manager listens for OnLevelLoaded and answers it with LevelSetup. Without a loader, requests log
 * an error and do nothing, while the index queries fall back quietly.
 */
#include "game/core/LevelManager.h"

#include "engine/Log.h"
#include "game/level_management/PrefabLevelManager.h"
#include "game/level_management/SaveManager.h"
#include "game/ui_kit/KUIPrefabManager.h"

using Korvel::LevelManagement::LevelLoadManager;

bool LevelManager::HasLoader(const char* what) const {
    if (levelManagerPrefab) return true;
    engine::Log::Error(std::string("LevelManager: no levelManagerPrefab for ") + what);
    return false;
}

int LevelManager::Current() const {
    return levelManagerPrefab ? levelManagerPrefab->currLevelIndex : 0;
}

int LevelManager::LevelCount() const {
    return levelManagerPrefab ? levelManagerPrefab->LevelCount() : 0;
}

int LevelManager::CurrentTemplate() const {
    const int n = LevelCount();
    // The second modulo brings negative indices into range: with n = 5, index -1 gives 4 and index
    // 7 gives 2.
    return n > 0 ? ((Current() % n) + n) % n : -1;
}

void LevelManager::LoadLevel(int index) {
    if (HasLoader("LoadLevel")) levelManagerPrefab->RequestLoadLevel(index);
}

void LevelManager::ButtonNext() {
    if (HasLoader("ButtonNext")) levelManagerPrefab->LoadNextLevel();
}

void LevelManager::ButtonSave() {
    if (HasLoader("ButtonSave"))
        Korvel::LevelManagement::SaveManager::Instance()->SaveLevelProgress(
            levelManagerPrefab->currLevelIndex);
}

void LevelManager::ButtonReload() {
    if (HasLoader("ButtonReload"))
        levelManagerPrefab->RequestLoadLevel(levelManagerPrefab->currLevelIndex);
}

void LevelManager::OnEnable() {
    Listen(LevelLoadManager::OnLevelLoaded, &LevelManager::LevelSetup);
}

void LevelManager::LevelSetup() {
    // Listeners run first, so the label is shown after whatever set-up they do.
    LevelSetupEvt.Invoke();
    if (KUIPrefabManager* kit = KUIPrefabManager::Instance()) kit->ShowLevelLabel();
}
