/*
 * Answers questions about the race through one cached game manager handle, falling back to default
 * settings or false when there is none.
 */
#include "game/world/RaceContext.h"

#include "engine/World.h"

GameManager* RaceManager() {
    static engine::Ref<GameManager> cached;
    // A manager awaiting destruction counts as gone. While none is found, the handle stays empty
    // and the next call searches again.
    if (GameManager* gm = cached.Get(); gm && !gm->gameObject().destroyPending()) return gm;
    engine::World* world = engine::World::Current();
    cached = world ? world->FindObjectOfType<GameManager>(true) : nullptr;
    return cached.Get();
}

const Settings& RaceSettings() {
    static const Settings defaults;
    GameManager* gm = RaceManager();
    return gm && gm->settings ? *gm->settings : defaults;
}

bool RacePlaying() {
    GameManager* gm = RaceManager();
    return gm && gm->status == GameManager::Status::Playing;
}

bool RaceDecided() {
    GameManager* gm = RaceManager();
    return gm && gm->status == GameManager::Status::EndLevel;
}
