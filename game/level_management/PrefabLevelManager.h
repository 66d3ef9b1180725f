#pragma once
// The template loader: destroys the previous level instance, instantiates the requested template
// (index modulo the number of templates) and raises OnLevelLoaded two frames after the request.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "game/level_management/LevelLoadManager.h"
#include "game/level_management/LevelSetPrefab.h"

namespace Korvel::LevelManagement {

class PrefabLevelManager : public LevelLoadManager {
public:
    std::shared_ptr<LevelSetPrefab> levelSet;
    glm::vec3 customLevelSpawnPos{0.0f};
    glm::quat customLevelSpawnRot{1.0f, 0.0f, 0.0f, 0.0f};
    // The instance made by the last completed instantiation; set only by the loader.
    engine::Ref<engine::SceneObject> InstantiatedLevel;

    // Wraps the index to the number of templates itself, unlike the game manager's flow.
    // Starts the load routine on the level manager's component; its first step runs at once.
    void RequestLoadLevel(int index) override;
    int LevelCount() const override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelSet", &PrefabLevelManager::levelSet);
        t.Field("customLevelSpawnPos", &PrefabLevelManager::customLevelSpawnPos);
        t.Field("customLevelSpawnRot", &PrefabLevelManager::customLevelSpawnRot);
    }

protected:
    void UnloadCurrentLevel() override;

private:
    engine::Routine LoadLevelRoutine(int index);
};

}  // namespace Korvel::LevelManagement
