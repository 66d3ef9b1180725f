#include "game/GameTypes.h"

#include "game/core/ConfigTypes.h"

namespace game {

void RegisterGameTypes() {
    // Game components register here as their subsystems land.
    RegisterConfigTypes();
}

}  // namespace game
