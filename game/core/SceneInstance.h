#pragma once
// Stand-in lookup for the game's scene managers until the shared singleton base is in: the first
// active component of type T in the running world, or a new object "T (Singleton)" holding one.
#include <string>

#include "engine/World.h"

namespace game::detail {

template <class T>
T& FindOrMakeInstance(const char* typeName) {
    static engine::Ref<T> instance;
    engine::World& world = *engine::World::Current();
    if (T* t = instance.Get(); t && &t->world() == &world) return *t;
    if (T* t = world.FindObjectOfType<T>()) {
        instance = t;
        return *t;
    }
    engine::SceneObject& o = world.CreateObject(std::string(typeName) + " (Singleton)");
    world.DontDestroyOnLoad(o);
    T& made = o.AddComponent<T>();
    instance = &made;
    return made;
}

}  // namespace game::detail
