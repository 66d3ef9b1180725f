#pragma once
// The spine of the race: the per-frame state machine of a level (clearing, load, waiting for the
// first tap, countdown, race, result), the ranking of the runners and the lists of tiles and
// runners that the rest of the game reads through the manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

class CharacterController;
class FinalPlatform;
class Settings;
class EnemiesRoster;
class Themes;

class GameManager : public engine::Component {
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

    Status status = Status::Undefined;
    // Runners that reached the finish, in finish order; never more than 3.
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

    // Called by a runner's finish trigger before it sets its own Finish flag. A template only so
    // that this header needs no runner definition.
    template <class C = CharacterController>
    void UpdatePodium(C& character) {
        podium.emplace_back(&character);
    }

    template <class B>
    static void Reflect(B& t) {
        t.Field("Water", &GameManager::Water);
        t.Field("delayLevelLoading", &GameManager::delayLevelLoading);
    }

private:
    float _timer = 0;  // kept for the authored layout; nothing reads it
};
