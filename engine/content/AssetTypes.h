#pragma once
// Registry of asset types by name. A JSON asset file names its type:
//     { "type": "Settings", "PlayerSpeed": 1.5 }
// and the loader makes it through the type's factory and reads its reflected fields. An asset
// type declares its fields like a component:
//     template <class B> static void Reflect(B& t) { t.Field("PlayerSpeed",
//     &Settings::PlayerSpeed); }
// and is registered once at start-up with RegisterAsset<Settings>("Settings").
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Asset.h"
#include "engine/FieldTraits.h"

namespace engine {

struct AssetType {
    std::string name;
    std::type_index type;
    std::function<std::shared_ptr<Asset>()> create;
    const content::StructFields* fields;
};

namespace detail {
void RegisterAssetType(AssetType type);
}

template <class T>
void RegisterAsset(const std::string& name) {
    static_assert(std::is_base_of_v<Asset, T>, "assets derive from engine::Asset");
    static const content::StructFields noFields;
    const content::StructFields* fields = &noFields;
    if constexpr (content::HasStructReflect<T>::value) fields = &content::StructFieldsOf<T>();
    detail::RegisterAssetType(
        {name, std::type_index(typeid(T)), [] { return std::make_shared<T>(); }, fields});
}

// By registered name or by C++ type; nullptr when unknown.
const AssetType* FindAssetType(const std::string& name);
const AssetType* FindAssetType(const std::type_info& type);
std::vector<const AssetType*> AllAssetTypes();

}  // namespace engine
