#pragma once
// The level templates in play order. An entry may be empty: the loader then takes the next one.
#include <vector>

#include "engine/Asset.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/level_management/ILevelSet.h"

namespace Korvel::LevelManagement {

class LevelSetPrefab : public engine::Asset, public ILevelSet {
public:
    std::vector<engine::Ref<engine::SceneObject>> levelPrefabs;

    // Authoring-time list check; nothing to do while the game runs.
    void ValidateLevelsList() {}

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelPrefabs", &LevelSetPrefab::levelPrefabs);
    }
};

}  // namespace Korvel::LevelManagement
