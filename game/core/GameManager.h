#pragma once
// The spine of the race: the per-frame state machine of a level (clearing, load, waiting for the
// first tap, countdown, race, result), the ranking of the runners and the lists of tiles and
// runners that the rest of the game reads through the manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/RaceState.h"
#include "game/core/Settings.h"
#include "game/core/Singleton.h"
#include "game/core/Themes.h"

class CharacterController;
class FinalPlatform;
class LevelManager;

class GameManager : public Singleton<GameManager>, public RaceState {
public:
    enum class Status : int32_t {
        Undefined = 0,      // before the first frame; no frame logic
        StartingLevel = 1,  // a load has been requested; the tutorial is shown next frame
        WaitingForTap = 2,  // waiting for the player's first tap
        CountDown = 3,      // the 3-2-1 routine is running
        Playing = 4,        // the race is on
        EndLevel = 5,       // decided; waiting for the result popup to be dismissed
        LevelLoading = 6,   // cleared next frame and the saved level requested
    };

    // Parameters.
    std::shared_ptr<Settings> settings;
    std::shared_ptr<EnemiesRoster> enemiesRoster;
    std::shared_ptr<Themes> themes;
    // References.
    engine::Ref<engine::SceneObject> Water;

    // The finish admits three runners, whatever the roster's size.
    static constexpr size_t kPodiumPlaces = 3;

    Status status = Status::Undefined;
    // Runners that reached the finish, in finish order; never more than kPodiumPlaces.
    std::vector<engine::Ref<CharacterController>> podium;
    // Tiles laid on the water this level (pool objects; given back at the clearing).
    std::vector<engine::Ref<engine::SceneObject>> placedHexagons;
    // Tiles paving the pre-built bridges (pool objects; given back at the clearing).
    std::vector<engine::Ref<engine::SceneObject>> bridgeHexagons;
    // Display names for the opponents, one per line of the "gamertags" text resource.
    std::vector<std::string> Names;
    // Every runner of the level, nearest to the finish first after each frame's sort.
    std::vector<engine::Ref<CharacterController>> positionsArray;
    engine::Ref<FinalPlatform> finalPlatform;
    // Seconds between the dismissal of the result popup and the level clearing.
    float delayLevelLoading = 0.5f;

    // No template of the level set can be built (or the set is empty): the cycle has stopped
    // after one error line. The app ends a run on it.
    bool NothingToPlay() const { return nothingToPlay_; }
    // The requested level has been built and set up; until then a tap does not start the race.
    bool LevelReady() const { return levelReady_; }

    // Called by a runner's finish trigger before it sets its own Finish flag.
    void UpdatePodium(CharacterController& character);

    // The race as the course and the runners see it.
    bool Playing() const override { return status == Status::Playing; }
    bool Decided() const override { return status == Status::EndLevel; }
    const Settings* Tuning() const override { return settings.get(); }
    const CharacterController* Leader() const override;
    void TileLaid(engine::SceneObject& tile) override { placedHexagons.emplace_back(&tile); }
    int TakePodiumPlace(CharacterController& runner) override;

    // Sorts the runners in place, nearest to the finish platform first (see RaceRanking.h) and
    // returns the same list.
    std::vector<engine::Ref<CharacterController>>& Sort(
        std::vector<engine::Ref<CharacterController>>& inputArray);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("settings", &GameManager::settings);
        t.Field("enemiesRoster", &GameManager::enemiesRoster);
        t.Field("themes", &GameManager::themes);
        t.Field("Water", &GameManager::Water);
        t.Field("placedHexagons", &GameManager::placedHexagons);
        t.Field("bridgeHexagons", &GameManager::bridgeHexagons);
        t.Field("delayLevelLoading", &GameManager::delayLevelLoading);
        t.Method("SetLevelLoadingStatus", &GameManager::SetLevelLoadingStatus);
        t.Method("SetStatusToLoadingLevel", &GameManager::SetStatusToLoadingLevel);
        t.Method("LevelSetup", &GameManager::LevelSetup);
        t.Method("ShowLevelComplete", &GameManager::ShowLevelComplete);
        t.Method("ShowLevelLost", &GameManager::ShowLevelLost);
    }

private:
    void SetLevelLoadingStatus();
    void SetStatusToLoadingLevel();
    void LevelSetup();
    // The pause menu's restart: the level being played starts over from its clearing.
    void RestartLevel();
    // The loader could not build the requested level (template index, or -1 for none at all).
    void LevelLoadFailed(int templateIndex);
    void ShowLevelComplete();
    void ShowLevelLost();
    engine::Routine StartingCountDown();
    void Ranking();
    void ResultChecks();
    void ClearLevel();
    std::string ProgressionName() const;
    void GALevelStart();
    void GALevelComplete();
    void GALevelFail();

    [[maybe_unused]] float _timer = 0;  // part of the authored layout; nothing reads it
    engine::RoutineHandle countdown_{};
    bool levelReady_ = false;
    bool tapPending_ = false;  // the first tap came while the level was still being built
    bool nothingToPlay_ = false;
    int failedInARow_ = 0;             // loads that failed since the last level was set up
    std::vector<int> reportedBroken_;  // template indices already reported as skipped
};
