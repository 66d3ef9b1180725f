/*
 * Finds the scene's race by searching for the game manager and remembering it, and gives the free
 * functions a neutral answer when there is none.
 */
#include "game/core/RaceState.h"

#include "engine/World.h"
#include "game/core/GameManager.h"

RaceState* RaceState::Current() {
    static engine::Ref<GameManager> cached;
    // A remembered manager already marked for destruction counts as gone, so the search runs
    // again.
    if (GameManager* gm = cached.Get(); gm && !gm->gameObject().destroyPending()) return gm;
    engine::World* world = engine::World::Current();
    cached = world ? world->FindObjectOfType<GameManager>(true) : nullptr;
    return cached.Get();
}

const Settings& RaceSettings() {
    static const Settings defaults;
    const RaceState* race = RaceState::Current();
    const Settings* tuning = race ? race->Tuning() : nullptr;
    return tuning ? *tuning : defaults;
}

bool RacePlaying() {
    const RaceState* race = RaceState::Current();
    return race && race->Playing();
}

bool RaceDecided() {
    const RaceState* race = RaceState::Current();
    return race && race->Decided();
}
