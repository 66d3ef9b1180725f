/*
 * Reads and writes one integer preference, checking it on reading only.
 */
#include "game/level_management/SaveManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/platform/Platform.h"

namespace Korvel::LevelManagement {

void SaveManager::SaveLevelProgress(int levelIndex) {
    engine::Platform::Prefs().SetInt(kKey, levelIndex);
}

int SaveManager::LoadLevelProgress(int defaultValue) {
    engine::Prefs& prefs = engine::Platform::Prefs();
    if (!prefs.HasKey(kKey)) return defaultValue;
    const int value = prefs.GetInt(kKey, defaultValue);
    if (value < 0 || value > kMaxProgress) {
        // The message counts levels from 1, so a default of 0 reads as level 1. Nothing here
        // overwrites the bad value: a later SaveLevelProgress has to replace it.
        engine::Log::Error(std::string("prefs: \"") + kKey + "\" holds " + std::to_string(value) +
                           ", outside 0-" + std::to_string(kMaxProgress) +
                           "; starting from level " + std::to_string(defaultValue + 1));
        return defaultValue;
    }
    return value;
}

}  // namespace Korvel::LevelManagement
