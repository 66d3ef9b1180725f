/*
 * Stores a material's colours, floats and textures as plain lists searched front to back, and
 * answers two kinds of lookup. Setters and getters compare names; the Find methods compare
 * interned ids and hand back raw pointers. Setters intern a new entry's id at once, while an entry
 * that arrived with only a name interns its own on the first id lookup, through Id().
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
template <class P>
P* FindProp(std::vector<P>& list, const std::string& name) {
    for (auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}
template <class P>
const P* FindProp(const std::vector<P>& list, const std::string& name) {
    for (const auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}
template <class P>
const P* FindProp(const std::vector<P>& list, PropertyId id) {
    for (const auto& p : list)
        if (p.Id() == id) return &p;
    return nullptr;
}
}  // namespace

void Material::SetColor(const std::string& name, const Color& c) {
    if (auto* p = FindProp(colors, name))
        p->value = c;
    else
        colors.push_back({name, PropertyToID(name), c});
}

Color Material::GetColor(const std::string& name) const {
    const auto* p = FindProp(colors, name);
    return p ? p->value : Color::Clear();
}

void Material::SetFloat(const std::string& name, float v) {
    if (auto* p = FindProp(floats, name))
        p->value = v;
    else
        floats.push_back({name, PropertyToID(name), v});
}

float Material::GetFloat(const std::string& name) const {
    const auto* p = FindProp(floats, name);
    return p ? p->value : 0.0f;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    if (auto* p = FindProp(textures, name))
        p->value = std::move(t);
    else
        textures.push_back({name, PropertyToID(name), std::move(t)});
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    const auto* p = FindProp(textures, name);
    return p ? p->value : nullptr;
}

bool Material::HasProperty(const std::string& name) const {
    return FindProp(colors, name) || FindProp(floats, name) || FindProp(textures, name);
}

// The pointer leads into the `colors` vector, so adding a colour can reallocate the list and leave
// it dangling; use it before the next SetColor.
const Color* Material::FindColor(PropertyId id) const {
    const auto* p = FindProp(colors, id);
    return p ? &p->value : nullptr;
}

const float* Material::FindFloat(PropertyId id) const {
    const auto* p = FindProp(floats, id);
    return p ? &p->value : nullptr;
}

// Null means either that there is no such property or that it is stored without a texture.
const Texture* Material::FindTexture(PropertyId id) const {
    const auto* p = FindProp(textures, id);
    return p ? p->value.get() : nullptr;
}

PropertyId Material::shaderId() const {
    // Content may set `shader` after the first draw; a short compare keeps the id honest.
    if (!shaderId_ || shaderInterned_ != shader) {
        // The string is kept beside the id so that the next call can tell whether `shader` has
        // been reassigned.
        shaderInterned_ = shader;
        shaderId_ = PropertyToID(shader);
    }
    return shaderId_;
}

}  // namespace engine
