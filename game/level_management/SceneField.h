#pragma once
// A level scene: the authoring link and the name under which it is loaded while the game runs.
#include <string>

namespace Korvel::LevelManagement {

struct SceneField {
    std::string sceneAsset;  // authoring-time link; unused while the game runs
    std::string sceneName;

    const std::string& SceneName() const { return sceneName; }
    operator const std::string&() const { return sceneName; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("sceneAsset", &SceneField::sceneAsset);
        t.Field("sceneName", &SceneField::sceneName);
    }
};

}  // namespace Korvel::LevelManagement
