#pragma once
// The level scenes in play order.
#include <vector>

#include "engine/Asset.h"
#include "game/level_management/ILevelSet.h"
#include "game/level_management/SceneField.h"

namespace Korvel::LevelManagement {

class LevelSetScene : public engine::Asset, public ILevelSet {
public:
    std::vector<SceneField> levelScenes;
    // Authoring-time option (adds the scenes to the build list); no effect while the game runs.
    bool autoAddToBuildOrder = true;

    void ValidateLevelsList() {}

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelScenes", &LevelSetScene::levelScenes);
        t.Field("autoAddToBuildOrder", &LevelSetScene::autoAddToBuildOrder);
    }
};

}  // namespace Korvel::LevelManagement
