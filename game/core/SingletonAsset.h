#pragma once
// Base of configuration assets reached by type: Instance() is the first loaded asset of the type
// (subclasses included), or null when none is loaded.
#include <memory>

#include "engine/Asset.h"
#include "engine/content/Assets.h"

template <class T>
class SingletonAsset : public engine::Asset {
public:
    static std::shared_ptr<T> Instance() {
        std::shared_ptr<T> instance = _instance.lock();
        if (!instance) {
            instance = engine::Assets::FindFirst<T>();
            _instance = instance;
        }
        return instance;
    }

private:
    static inline std::weak_ptr<T> _instance;
};
