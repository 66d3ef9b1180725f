#include "game/level_management/LevelLoadManager.h"

namespace Korvel::LevelManagement {

LevelLoadManager::LevelLoadAction LevelLoadManager::OnLevelLoaded;
LevelLoadManager::LevelLoadAction LevelLoadManager::OnPreLevelLoad;

}  // namespace Korvel::LevelManagement
