#pragma once
// Starts the scene loader at the stored level when created.
#include <memory>

#include "engine/Component.h"
#include "game/level_management/SceneLevelManager.h"

namespace Korvel::LevelManagement {

class LoadSavedLevel : public engine::Component {
public:
    void Awake() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelManager", &LoadSavedLevel::levelManager);
    }

    std::shared_ptr<SceneLevelManager> levelManager;  // authored
};

}  // namespace Korvel::LevelManagement
