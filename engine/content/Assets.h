#pragma once
// The set of loaded assets, in load order, so that "the first loaded asset of type T" can be found
// (SingletonAsset). Assets loaded through Resources join it; assets made in code join it with Add.
// The set holds weak references: an asset lives as long as someone (the Resources cache, a
// component field) holds it.
#include <memory>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class Assets {
public:
    static void Add(const std::shared_ptr<Asset>& asset);
    static void Remove(const Asset* asset);
    // Live assets in load order.
    static std::vector<std::shared_ptr<Asset>> All();

    template <class T>
    static std::shared_ptr<T> FindFirst() {
        for (const auto& a : All())
            if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> FindAll() {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : All())
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        return out;
    }
    // Forgets every asset (tests, a change of content root).
    static void Clear();
};

}  // namespace engine
