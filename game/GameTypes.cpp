#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {
    // Game components register here as their subsystems land.
}

}  // namespace game
