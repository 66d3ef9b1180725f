#pragma once
// The scene loader: a level is a scene of its own that replaces every loaded scene.
#include <memory>

#include "game/level_management/LevelLoadManager.h"
#include "game/level_management/LevelSetScene.h"

namespace Korvel::LevelManagement {

class SceneLevelManager : public LevelLoadManager {
public:
    std::shared_ptr<LevelSetScene> levelSet;

    // Runs up to the start of the scene load; OnLevelLoaded follows when the load completes.
    void RequestLoadLevel(int index) override;
    int LevelCount() const override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelSet", &SceneLevelManager::levelSet);
    }

protected:
    // Nothing calls this: loading a level scene already replaces the running one.
    void UnloadCurrentLevel() override;
};

}  // namespace Korvel::LevelManagement
