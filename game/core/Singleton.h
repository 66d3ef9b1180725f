#pragma once
// Base of the managers that the rest of the game reaches by type (GameManager::Instance()).
// The lookup finds the first active component of the type in the loaded scenes, or makes a scene
// object named "<Type> (Singleton)" with one, which survives scene loads. A destroyed instance is
// noticed at the next lookup, which finds or makes a new one.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/FieldTraits.h"
#include "engine/Ref.h"
#include "engine/World.h"

template <class T>
class Singleton : public engine::Component {
public:
    // Never null while a world runs: finds or makes the instance (null only without a world).
    static T* Instance() {
        // Recursive: making the instance runs its Awake, which may look itself up.
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        engine::World* world = engine::World::Current();
        T* instance = m_Instance.Get();
        if (instance && (instance->gameObject().destroyPending() || &instance->world() != world))
            instance = nullptr;  // destroyed this frame, or left over from another world
        if (!instance && world) {
            instance = world->template FindObjectOfType<T>();
            if (!instance) {
                engine::SceneObject& o =
                    world->CreateObject(engine::content::TypeNameOf(typeid(T)) + " (Singleton)");
                world->DontDestroyOnLoad(o);
                instance = &o.AddComponent<T>();
            }
        }
        m_Instance = instance;
        return instance;
    }

protected:
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};
