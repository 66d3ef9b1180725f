/*
 * Declares the valid range of the stored progress, then registers the level sets and loaders as
 * assets and the scene-side classes as components, each under its own class name. LevelLoadManager
 * has no entry, since its pure virtual methods leave nothing to create; only its two concrete
 * loaders are listed.
 */
#include "game/level_management/LevelManagementTypes.h"

#include "engine/TypeInfo.h"
#include "engine/content/AssetTypes.h"
#include "engine/platform/Prefs.h"
#include "game/level_management/GameManagerExamplePrefabs.h"
#include "game/level_management/GameManagerExampleScenes.h"
#include "game/level_management/LevelSetPrefab.h"
#include "game/level_management/LevelSetScene.h"
#include "game/level_management/LoadSavedLevel.h"
#include "game/level_management/PrefabLevelManager.h"
#include "game/level_management/SaveManager.h"
#include "game/level_management/SceneLevelManager.h"
#include "game/level_management/UISetLevelIndex.h"

namespace game {

void RegisterLevelManagementTypes() {
    using namespace Korvel::LevelManagement;
    // LoadLevelProgress checks the same range on reading. The upper bound is shared through
    // kMaxProgress, but the 0 is written out in both places, so change them together.
    engine::Prefs::DeclareRange(SaveManager::kKey, 0, SaveManager::kMaxProgress);
    engine::RegisterAsset<LevelSetPrefab>("LevelSetPrefab");
    engine::RegisterAsset<LevelSetScene>("LevelSetScene");
    engine::RegisterAsset<PrefabLevelManager>("PrefabLevelManager");
    engine::RegisterAsset<SceneLevelManager>("SceneLevelManager");
    engine::RegisterComponent<SaveManager>("SaveManager");
    engine::RegisterComponent<UISetLevelIndex>("UISetLevelIndex");
    engine::RegisterComponent<LoadSavedLevel>("LoadSavedLevel");
    engine::RegisterComponent<GameManagerExamplePrefabs>("GameManagerExamplePrefabs");
    engine::RegisterComponent<GameManagerExampleScenes>("GameManagerExampleScenes");
}

}  // namespace game
