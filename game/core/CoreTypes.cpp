/*
 * Runs RegisterPresentationRules, then registers six race components under strings equal to their
 * class names. The Settings, Themes and EnemiesRoster assets that GameManager refers to are
 * registered separately, in RegisterConfigTypes.
 */
#include "game/core/CoreTypes.h"

#include "engine/TypeInfo.h"
#include "game/core/CameraManager.h"
#include "game/core/CanvasManager.h"
#include "game/core/CharacterDataBehaviour.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/PresentationRules.h"
#include "game/core/Settings.h"
#include "game/core/Themes.h"

namespace game {

void RegisterCoreTypes() {
    RegisterPresentationRules();
    engine::RegisterComponent<GameManager>("GameManager");
    // GameManager's LevelSetup looks this one up in the world and calls its Init.
    engine::RegisterComponent<Level>("Level");
    engine::RegisterComponent<LevelManager>("LevelManager");
    engine::RegisterComponent<CameraManager>("CameraManager");
    engine::RegisterComponent<CanvasManager>("CanvasManager");
    engine::RegisterComponent<CharacterDataBehaviour>("CharacterDataBehaviour");
}

}  // namespace game
