/*
 * Fills the label once per enable, so a level loaded later shows only after the object is enabled
 * again.
 */
#include "game/level_management/UISetLevelIndex.h"

#include <string>

#include "engine/Log.h"
#include "engine/ui/Text.h"

namespace Korvel::LevelManagement {

void UISetLevelIndex::OnEnable() {
    if (!levelLoadManager) levelLoadManager = LevelLoadManager::Instance();
    engine::Text* label = GetComponent<engine::Text>();
    if (!levelLoadManager || !label) {
        engine::Log::Error("UISetLevelIndex on \"" + name() + "\": " +
                           (label ? "no level loader is loaded" : "no Text on this object"));
        return;
    }
    // The index is not wrapped: with 3 levels, index 3 shows "Level 4" although it plays the first
    // template.
    label->text = "Level " + std::to_string(levelLoadManager->currLevelIndex + 1);
}

}  // namespace Korvel::LevelManagement
