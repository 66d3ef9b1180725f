/*
 * Keeps the name-to-description table behind TypeInfo and the lookups on it. Registration fills
 * the table at start-up; Find, FindField and FindMethod then answer with a borrowed pointer, or
 * nullptr for an unknown name.
 */
#include "engine/TypeInfo.h"

#include "engine/Component.h"

namespace engine {

namespace {
// Built on the first call, so registration works even from static initialisers in other files.
std::map<std::string, TypeInfo*>& Registry() {
    static std::map<std::string, TypeInfo*> r;
    return r;
}
}  // namespace

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_();
}

void TypeInfo::RegisterName(const std::string& name, TypeInfo* info) {
    Registry()[name] = info;
}

const TypeInfo* TypeInfo::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

const FieldBase* TypeInfo::FindField(const std::string& name) const {
    for (const auto& f : fields_)
        if (f->Name() == name) return f.get();
    return nullptr;
}

const MethodBase* TypeInfo::FindMethod(const std::string& name) const {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : it->second.get();
}

}  // namespace engine
