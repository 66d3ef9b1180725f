#pragma once
// Ready-made, inactive copies of the objects the race makes and discards all the time (tiles,
// opponents, splashes), handed out and taken back by tag. Every copy is made when the pool manager
// is created, so a race instantiates nothing while a pool has stock.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/core/Singleton.h"
#include "game/world/PoolObject.h"

class PoolManager : public Singleton<PoolManager> {
public:
    std::vector<PoolObject> objects;  // the pools; the position is the pool index

    // The scene's pool manager, or nullptr; never makes one. Giving objects back goes through it,
    // so that a runner torn down after the pool does not make a new, empty pool.
    static PoolManager* Existing();

    void Awake() override;

    // An active object of the pool with that tag, or nullptr when that pool is dry and fixed-size.
    // Enable handlers run before the caller places the object.
    engine::SceneObject* instantiate(const std::string& tag);
    // Takes an object back: deactivates it, detaches it (keeping its world position) and stacks
    // it once, however often it is given back.
    void destroy(engine::SceneObject& go);
    void destroy(engine::SceneObject* go);
    // Gives back the objects of `list` in order, as destroy() of each would (those already gone
    // are skipped), reading a few objects ahead: thousands of tiles out of the cache take back
    // in a fraction of the time. Hooks may change the list; it is read by index each time.
    void destroy(const std::vector<engine::Ref<engine::SceneObject>>& list);
    // The first pool with exactly that tag; 0 when none has it.
    int IndexByTag(const std::string& tag) const;

    // Objects ready in pool `index` (for tests and tools).
    int ReadyCount(int index) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("objects", &PoolManager::objects);
    }

private:
    mutable std::vector<std::string> _unknownTags;  // reported once each
    engine::SceneObject* MakeCopy(int index, const std::string& tag);

    std::vector<std::vector<engine::Ref<engine::SceneObject>>> _stacks;
};
