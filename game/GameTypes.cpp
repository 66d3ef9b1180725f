#include "game/GameTypes.h"

#include "game/core/ConfigTypes.h"
#include "game/core/CoreTypes.h"
#include "game/level_management/LevelManagementTypes.h"

namespace game {

void RegisterGameTypes() {
    // Game components register here as their subsystems land.
    RegisterConfigTypes();
    RegisterCoreTypes();
    RegisterLevelManagementTypes();
}

}  // namespace game
