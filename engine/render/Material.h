#pragma once
// A shader name and its named properties. The game's shaders read "_Color" (tint), "_Fade"
// (0 invisible - 1 opaque, tiles sinking away), "_DeepWater" (the water's far colour) and
// "_MainTex" (the flag's picture). Renderers share a material until one asks for its own
// instance (MeshRenderer::material()).
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace engine {

struct MaterialColor {
    std::string name;
    // `name` interned on first use (PropertyToID).
    mutable PropertyId id = kPropertyNone;
    PropertyId Id() const { return id ? id : (id = PropertyToID(name)); }
    Color value;
    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &MaterialColor::name);
        t.Field("value", &MaterialColor::value);
    }
};
struct MaterialFloat {
    std::string name;
    // `name` interned on first use (PropertyToID).
    mutable PropertyId id = kPropertyNone;
    PropertyId Id() const { return id ? id : (id = PropertyToID(name)); }
    float value = 0.0f;
    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &MaterialFloat::name);
        t.Field("value", &MaterialFloat::value);
    }
};
struct MaterialTexture {
    std::string name;
    // `name` interned on first use (PropertyToID).
    mutable PropertyId id = kPropertyNone;
    PropertyId Id() const { return id ? id : (id = PropertyToID(name)); }
    std::shared_ptr<Texture> value;
    template <class B>
    static void Reflect(B& t) {
        t.Field("name", &MaterialTexture::name);
        t.Field("value", &MaterialTexture::value);
    }
};

class Material : public Asset {
public:
    std::string shader = "Standard";
    // Authored properties; a Set of a name that is not there adds it.
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialTexture> textures;

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    // Unknown names read as clear (0, 0, 0, 0), 0 and no texture, as an unset uniform would.
    void SetColor(const std::string& name, const Color& c);
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // Whether a colour, float or texture of that name exists.
    bool HasProperty(const std::string& name) const;
    // By interned id, for the renderer: no string is compared or copied.
    const Color* FindColor(PropertyId id) const;
    const float* FindFloat(PropertyId id) const;
    const Texture* FindTexture(PropertyId id) const;
    // `shader` interned (kShaderStandard for the default "Standard").
    PropertyId shaderId() const;

    // "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    // "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("shader", &Material::shader);
        t.Field("colors", &Material::colors);
        t.Field("floats", &Material::floats);
        t.Field("textures", &Material::textures);
    }

private:
    mutable std::string shaderInterned_;
    mutable PropertyId shaderId_ = kPropertyNone;
};

}  // namespace engine
