#pragma once
// The level templates in play order, as content paths of templates ("levels/level_01"). An entry
// may be empty (""): the loader then takes the next one.
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "game/level_management/ILevelSet.h"

namespace Korvel::LevelManagement {

class LevelSetPrefab : public engine::Asset, public ILevelSet {
public:
    std::vector<std::string> levelPrefabs;

    // Authoring-time list check; nothing to do while the game runs.
    void ValidateLevelsList() {}

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelPrefabs", &LevelSetPrefab::levelPrefabs);
    }
};

}  // namespace Korvel::LevelManagement
