#include "game/core/CoreTypes.h"

#include "engine/TypeInfo.h"
#include "game/core/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace game {

void RegisterCoreTypes() {
    engine::RegisterComponent<GameManager>("GameManager");
}

}  // namespace game
