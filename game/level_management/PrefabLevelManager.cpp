#include "game/level_management/PrefabLevelManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "game/core/LevelManager.h"

namespace Korvel::LevelManagement {

int PrefabLevelManager::LevelCount() const {
    return levelSet ? static_cast<int>(levelSet->levelPrefabs.size()) : 0;
}

void PrefabLevelManager::RequestLoadLevel(int index) {
    LevelManager::Instance()->StartRoutine(LoadLevelRoutine(index));
}

void PrefabLevelManager::UnloadCurrentLevel() {
    if (engine::SceneObject* level = InstantiatedLevel.Get())
        level->world().Destroy(*level);  // gone at the end of this frame
}

engine::Routine PrefabLevelManager::LoadLevelRoutine(int index) {
    const int n = LevelCount();
    if (n == 0) {
        engine::Log::Error("No prefab levels");
        OnLevelLoadFailed.Raise(-1);
        co_return;
    }
    currLevelIndex = index;
    int i = index % n;  // keeps the sign of the index
    if (i > n - 1 || i < 0) {
        engine::Log::Error("Level index out of range");
        OnLevelLoadFailed.Raise(-1);
        co_return;
    }
    OnPreLevelLoad.Raise();
    UnloadCurrentLevel();
    if (levelSet->levelPrefabs[static_cast<size_t>(i)].empty()) {
        // One step past an empty entry, and only one.
        i = i + 1;
        currLevelIndex = i;
        i = i % n;
    }
    co_await engine::NextFrame();
    const std::string& path = levelSet->levelPrefabs[static_cast<size_t>(i)];
    if (path.empty()) {
        // Two empty entries in a row: invalid content, and nothing to instantiate.
        engine::Log::Error("Level template " + std::to_string(i) + " is empty");
        OnLevelLoadFailed.Raise(i);
        co_return;
    }
    engine::World& world = *engine::World::Current();
    engine::SceneObject* source = engine::Resources::LoadTemplate(world, path);
    if (!source) {  // reported by the loader
        OnLevelLoadFailed.Raise(i);
        co_return;
    }
    InstantiatedLevel = &world.Instantiate(*source, customLevelSpawnPos, customLevelSpawnRot);
    // Levels come round once per lap of the set: keeping each one built would hold memory that
    // grows with every new level seen, for a saving of milliseconds per load.
    engine::Resources::ReleaseTemplate(world, path);
    co_await engine::NextFrame();
    OnLevelLoaded.Raise();
}

}  // namespace Korvel::LevelManagement
