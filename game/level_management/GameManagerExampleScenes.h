#pragma once
// Sample of a game driving the scene loader and the flow events: a LoadSavedLevel in the same
// scene starts the stored level; each loaded level is announced at once, and the progress is saved
// when the app goes to the background.
#include <memory>

#include "game/core/Singleton.h"
#include "game/level_management/SceneLevelManager.h"

namespace Korvel::LevelManagement {

class GameManagerExampleScenes : public Singleton<GameManagerExampleScenes> {
public:
    std::shared_ptr<SceneLevelManager> levelLoadManager;

    void LevelCompleted();
    // Announces the retry before the reload is requested.
    void RetryLevel();
    void LoadNextLevel();

    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelLoadManager", &GameManagerExampleScenes::levelLoadManager);
        t.Method("LevelCompleted", &GameManagerExampleScenes::LevelCompleted);
        t.Method("RetryLevel", &GameManagerExampleScenes::RetryLevel);
        t.Method("LoadNextLevel", &GameManagerExampleScenes::LoadNextLevel);
    }

private:
    void StartGameplay();
    void SaveLevel();
};

}  // namespace Korvel::LevelManagement
