/*
 * Registers two components and three assets under fixed string names, in one call.
 */
#include "game/core/ConfigTypes.h"

#include "engine/content/AssetTypes.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/Init.h"
#include "game/core/PreserveInScenes.h"
#include "game/core/Settings.h"
#include "game/core/Themes.h"

namespace game {

void RegisterConfigTypes() {
    engine::RegisterComponent<PreserveInScenes>("PreserveInScenes");
    engine::RegisterComponent<Init>("Init");
    // GameManager's settings, themes and enemiesRoster fields hold these three asset types.
    engine::RegisterAsset<Settings>("Settings");
    engine::RegisterAsset<Themes>("Themes");
    engine::RegisterAsset<EnemiesRoster>("EnemiesRoster");
}

}  // namespace game
