/*
 * On Awake, hands the stored index, or 0 when no usable one is stored, to the authored loader;
 * without one, nothing loads.
 */
#include "game/level_management/LoadSavedLevel.h"

#include "engine/Log.h"
#include "game/level_management/SaveManager.h"

namespace Korvel::LevelManagement {

void LoadSavedLevel::Awake() {
    if (!levelManager) {
        engine::Log::Error("LoadSavedLevel on \"" + name() + "\": no levelManager");
        return;
    }
    levelManager->RequestLoadLevel(SaveManager::Instance()->LoadLevelProgress(0));
}

}  // namespace Korvel::LevelManagement
