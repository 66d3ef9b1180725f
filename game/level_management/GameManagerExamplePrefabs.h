#pragma once
// Sample of a game driving the template loader and the flow events: it loads the first level,
// announces each loaded level at the end of its frame and saves the progress when the app goes
// to the background.
#include <memory>

#include "engine/Routine.h"
#include "game/core/Singleton.h"
#include "game/level_management/PrefabLevelManager.h"

namespace Korvel::LevelManagement {

class GameManagerExamplePrefabs : public Singleton<GameManagerExamplePrefabs> {
public:
    std::shared_ptr<PrefabLevelManager> levelLoadManager;

    void LevelCompleted();
    // Announces the retry before the reload is requested.
    void RetryLevel();
    void LoadNextLevel();

    void OnEnable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("levelLoadManager", &GameManagerExamplePrefabs::levelLoadManager);
        t.Method("LevelCompleted", &GameManagerExamplePrefabs::LevelCompleted);
        t.Method("RetryLevel", &GameManagerExamplePrefabs::RetryLevel);
        t.Method("LoadNextLevel", &GameManagerExamplePrefabs::LoadNextLevel);
    }

private:
    void StartGameplay();
    void SaveLevel();
    engine::Routine GameplayAtEndOfFrame();
};

}  // namespace Korvel::LevelManagement
