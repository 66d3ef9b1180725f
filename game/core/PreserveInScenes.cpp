/*
 * Awake settles which copy stays: a holder already marked for destruction gives up its place to
 * the newcomer.
 */
#include "game/core/PreserveInScenes.h"

#include "engine/World.h"

engine::Ref<PreserveInScenes> PreserveInScenes::instance;

void PreserveInScenes::Awake() {
    PreserveInScenes* first = instance.Get();
    if (first && first != this && !first->gameObject().destroyPending()) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}
