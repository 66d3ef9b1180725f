#include "game/GameTypes.h"

#include "game/core/CoreTypes.h"

namespace game {

void RegisterGameTypes() {
    // Game components register here as their subsystems land.
    RegisterCoreTypes();
}

}  // namespace game
