#include "game/GameTypes.h"

#include "engine/EngineTypes.h"

#include "game/characters/CharacterTypes.h"
#include "game/core/ConfigTypes.h"
#include "game/core/CoreTypes.h"
#include "game/feedback/FeedbackTypes.h"
#include "game/level_management/LevelManagementTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/ui_kit/UiKitTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterGameTypes() {
    // The engine's components and assets first: game content is built from them.
    engine::RegisterEngineTypes();
    // Game components register here as their subsystems land.
    RegisterConfigTypes();
    RegisterCoreTypes();
    RegisterLevelManagementTypes();
    RegisterUiKitTypes();
    RegisterFeedbackTypes();
    RegisterCharacterTypes();
    RegisterWorldTypes();
    RegisterPresentationTypes();
}

}  // namespace game
