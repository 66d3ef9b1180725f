#pragma once
// Writes "Level n" into the label on its own object when enabled (index 0 shows as level 1).
#include <memory>

#include "engine/Component.h"
#include "game/level_management/LevelLoadManager.h"

namespace Korvel::LevelManagement {

class UISetLevelIndex : public engine::Component {
public:
    // May be left empty: the first loaded level loader is taken.
    std::shared_ptr<LevelLoadManager> levelLoadManager;

    void OnEnable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelLoadManager", &UISetLevelIndex::levelLoadManager);
    }
};

}  // namespace Korvel::LevelManagement
