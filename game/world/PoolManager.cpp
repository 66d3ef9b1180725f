#include "game/world/PoolManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/world/PoolObjectTag.h"

void PoolManager::Awake() {
    _stacks.assign(objects.size(), {});
    for (size_t i = 0; i < objects.size(); ++i) {
        const PoolObject& entry = objects[i];
        if (!entry.objectTemplate) {
            engine::Log::Error("PoolManager: pool \"" + entry.tag + "\" has no template");
            continue;
        }
        for (int n = 0; n < entry.BaseCardinality; ++n) {
            engine::SceneObject* copy = MakeCopy(static_cast<int>(i), entry.tag);
            copy->SetActive(false);
            copy->GetComponent<PoolObjectTag>()->inPool = true;
            _stacks[i].push_back(copy);
        }
    }
    engine::Log::Debug("PoolManager initialized");
}

engine::SceneObject* PoolManager::MakeCopy(int index, const std::string& tag) {
    const engine::SceneObject& source = *objects[static_cast<size_t>(index)].objectTemplate;
    engine::SceneObject& copy = world().Instantiate(source);
    PoolObjectTag& poolTag = copy.AddComponent<PoolObjectTag>();
    poolTag.tag = tag;
    poolTag.poolIndex = index;
    return &copy;
}

PoolManager* PoolManager::Existing() {
    if (PoolManager* p = m_Instance.Get(); p && !p->gameObject().destroyPending()) return p;
    engine::World* w = engine::World::Current();
    return w ? w->FindObjectOfType<PoolManager>(true) : nullptr;
}

int PoolManager::IndexByTag(const std::string& tag) const {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].tag == tag) return static_cast<int>(i);
    // An unknown tag still takes the first pool; the content fault is told once per tag.
    if (std::find(_unknownTags.begin(), _unknownTags.end(), tag) == _unknownTags.end()) {
        _unknownTags.push_back(tag);
        engine::Log::Warning("PoolManager: no pool has the tag \"" + tag + "\"; using \"" +
                             objects.front().tag + "\"");
    }
    return 0;
}

engine::SceneObject* PoolManager::instantiate(const std::string& tag) {
    if (objects.empty()) {
        engine::Log::Error("PoolManager: no pools to take \"" + tag + "\" from");
        return nullptr;
    }
    const int i = IndexByTag(tag);
    auto& stack = _stacks[static_cast<size_t>(i)];
    // Objects are handed out one per call, from the top of the stack, and a level lays thousands
    // at once out of the cache: the ones next in line are asked for a few calls ahead, as
    // destroy(list) does for the ones going back.
    {
        constexpr size_t kSlotAhead = 16;
        constexpr size_t kAhead[engine::SceneObject::kPrefetchDepths] = {13, 10, 7, 4, 2};
        const size_t n = stack.size();
        if (kSlotAhead < n) stack[n - 1 - kSlotAhead].Prefetch();
        for (int depth = 0; depth < engine::SceneObject::kPrefetchDepths; ++depth)
            if (kAhead[depth] < n)
                if (const engine::SceneObject* o = stack[n - 1 - kAhead[depth]].Get())
                    o->Prefetch(depth, true);
    }
    // Copies destroyed behind the pool's back (with a level, say) read as empty: skip them.
    while (!stack.empty()) {
        engine::SceneObject* go = stack.back().Get();
        stack.pop_back();
        if (!go || go->destroyPending()) continue;
        if (auto* poolTag = go->GetComponent<PoolObjectTag>()) poolTag->inPool = false;
        go->SetActive(true);
        return go;
    }
    if (objects[static_cast<size_t>(i)].Extensible &&
        objects[static_cast<size_t>(i)].objectTemplate)
        return MakeCopy(i, tag);
    return nullptr;
}

void PoolManager::destroy(engine::SceneObject* go) {
    if (go) destroy(*go);
}

void PoolManager::destroy(engine::SceneObject& go) {
    auto* poolTag = go.GetComponent<PoolObjectTag>();
    if (!poolTag) {
        engine::Log::Error("PoolManager: \"" + go.name + "\" was not made by the pool");
        return;
    }
    if (objects.empty()) return;
    const int known = poolTag->poolIndex;
    const int i = known >= 0 && static_cast<size_t>(known) < objects.size() &&
                          objects[static_cast<size_t>(known)].tag == poolTag->tag
                      ? known
                      : IndexByTag(poolTag->tag);
    go.SetActive(false);
    go.transform().SetParent(nullptr, true);
    if (poolTag->inPool) return;
    poolTag->inPool = true;
    _stacks[static_cast<size_t>(i)].push_back(engine::Ref<engine::SceneObject>(go));
}

void PoolManager::destroy(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    // How far ahead, in objects, the handle's slot and each depth of SceneObject::Prefetch are
    // asked for: far enough for one to have arrived before the next reads it (a tile takes about
    // 0.3 us to go back, several memory round trips), and no further: the lines asked for wait
    // in the first-level cache, which lines asked for many tiles ahead overflow.
    constexpr size_t kSlotAhead = 10;
    constexpr size_t kAhead[engine::SceneObject::kPrefetchDepths] = {8, 6, 4, 2, 1};
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        const size_t end = std::min(count, list.size());
        if (i + kSlotAhead < end) list[i + kSlotAhead].Prefetch();
        for (int depth = 0; depth < engine::SceneObject::kPrefetchDepths; ++depth)
            if (const size_t k = i + kAhead[depth]; k < end)
                if (const engine::SceneObject* o = list[k].Get()) o->Prefetch(depth);
        if (engine::SceneObject* o = list[i].Get()) destroy(*o);
    }
}

int PoolManager::ReadyCount(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _stacks.size()) return 0;
    return static_cast<int>(_stacks[static_cast<size_t>(index)].size());
}
