#include "game/level_management/LevelManagementTypes.h"

#include "engine/TypeInfo.h"

namespace game {

void RegisterLevelManagementTypes() {}

}  // namespace game
