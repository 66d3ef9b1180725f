#pragma once
// What the course and the runners read of the race, and what they tell it: a tile was laid on the
// water, a runner reached the finish. The game manager implements it; world/ and characters/ reach
// the race only through here, never through the game manager's header, so this header includes
// nothing of the game beyond the shared configuration assets.
#include "game/core/Settings.h"

class CharacterController;
namespace engine {
class SceneObject;
}

class RaceState {
public:
    // The scene's race, or nullptr when there is none; never makes one: pool copies are made
    // (and their enable handlers run) before any level, sometimes before the game manager.
    static RaceState* Current();

    // The race is on: runners move, lay tiles and fill their stacks.
    virtual bool Playing() const = 0;
    // The race has been won or lost and the result is being shown.
    virtual bool Decided() const = 0;
    // This race's tuning, or nullptr when none is set.
    virtual const Settings* Tuning() const = 0;
    // The runner nearest to the finish at the last ranking, or nullptr before one.
    virtual const CharacterController* Leader() const = 0;
    // A runner laid `tile` (a pool object) on the water; the level's clearing gives it back.
    virtual void TileLaid(engine::SceneObject& tile) = 0;
    // Puts `runner` on the podium while the race is on and a place is free. Its place (1-3), or
    // 0 when it takes none.
    virtual int TakePodiumPlace(CharacterController& runner) = 0;

protected:
    RaceState() = default;
    RaceState(const RaceState&) = default;
    RaceState& operator=(const RaceState&) = default;
    ~RaceState() = default;
};

// The current race's tuning, or a fresh Settings asset's values when there is none.
const Settings& RaceSettings();
// Playing() and Decided() of the current race; false without one.
bool RacePlaying();
bool RaceDecided();
