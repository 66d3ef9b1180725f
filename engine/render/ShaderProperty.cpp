#include "engine/render/ShaderProperty.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct Table {
    // Names by id; strings on the heap so the map's views stay valid as the list grows.
    std::vector<std::unique_ptr<std::string>> names;
    std::unordered_map<std::string_view, PropertyId> ids;

    Table() {
        names.push_back(std::make_unique<std::string>());
        for (const char* n :
             {"_Color", "_Fade", "_DeepWater", "_MainTex", "Standard", "Unlit", "Water"})
            Add(n);
    }
    PropertyId Add(std::string_view name) {
        names.push_back(std::make_unique<std::string>(name));
        const auto id = static_cast<PropertyId>(names.size() - 1);
        ids.emplace(*names.back(), id);
        return id;
    }
};

Table& Names() {
    static Table t;
    return t;
}

}  // namespace

PropertyId PropertyToID(std::string_view name) {
    if (name.empty()) return kPropertyNone;
    Table& t = Names();
    auto it = t.ids.find(name);
    return it != t.ids.end() ? it->second : t.Add(name);
}

const std::string& PropertyName(PropertyId id) {
    const Table& t = Names();
    return id < t.names.size() ? *t.names[id] : *t.names[0];
}

}  // namespace engine
