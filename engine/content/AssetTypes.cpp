/*
 * Keeps the registered asset types in one vector and finds them by name or by exact C++ type. The
 * vector is made on first use, so registration works during static initialisation too. Returned
 * pointers point into it, so a later registration that adds a type can invalidate them.
 */
#include "engine/content/AssetTypes.h"

#include <map>

namespace engine {

namespace {
std::vector<AssetType>& Types() {
    static std::vector<AssetType> types;
    return types;
}
}  // namespace

namespace detail {
void RegisterAssetType(AssetType type) {
    for (auto& t : Types())
        if (t.name == type.name || t.type == type.type) {
            // The return must follow at once, because type has been moved from.
            t = std::move(type);  // registering twice (tests, several registration calls) is fine
            return;
        }
    Types().push_back(std::move(type));
}
}  // namespace detail

const AssetType* FindAssetType(const std::string& name) {
    for (const auto& t : Types())
        if (t.name == name) return &t;
    return nullptr;
}

const AssetType* FindAssetType(const std::type_info& type) {
    const std::type_index id(type);
    for (const auto& t : Types())
        if (t.type == id) return &t;
    return nullptr;
}

std::vector<const AssetType*> AllAssetTypes() {
    std::vector<const AssetType*> out;
    for (const auto& t : Types()) out.push_back(&t);
    return out;
}

}  // namespace engine
