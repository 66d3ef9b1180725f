#include "game/level_management/SceneLevelManager.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace Korvel::LevelManagement {

int SceneLevelManager::LevelCount() const {
    return levelSet ? static_cast<int>(levelSet->levelScenes.size()) : 0;
}

void SceneLevelManager::RequestLoadLevel(int index) {
    const int n = LevelCount();
    if (n == 0) {
        engine::Log::Error("No prefab levels");  // the same text as the template loader
        return;
    }
    currLevelIndex = index;
    const int i = index % n;
    if (i < 0 || i > n - 1) {
        engine::Log::Error("Level index out of range");
        return;
    }
    OnPreLevelLoad.Raise();
    const std::string& name = levelSet->levelScenes[static_cast<size_t>(i)].SceneName();
    engine::World::Current()->LoadScene(name, [](bool ok) {
        if (ok) OnLevelLoaded.Raise();
    });
}

void SceneLevelManager::UnloadCurrentLevel() {
    // Every root of the active scene goes at the end of this frame; objects kept across scene
    // loads stay.
    engine::World& world = *engine::World::Current();
    const int scene = world.activeScene();
    for (engine::Component* c : world.FindObjectsOfType<engine::Component>(true)) {
        engine::SceneObject& o = c->gameObject();
        if (o.scene() == scene && !o.transform().parent() && !o.destroyPending()) world.Destroy(o);
    }
}

}  // namespace Korvel::LevelManagement
