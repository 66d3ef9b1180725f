/*
 * Fills the engine's lookup tables, which tie strings to C++ types and functions: component and
 * asset type names, animatable property names and file extensions. One public function runs three
 * file-local helpers in turn, for presentation components, physics components and assets. The
 * helpers keep no state of their own; all results land in the component, asset, AnimationBindings
 * and Resources registries. An animated value later reaches its component through a setter
 * registered here, and a file becomes an Asset through the loader registered for its extension.
 */
#include "engine/EngineTypes.h"

#include "engine/HexGrid.h"
#include "engine/TypeInfo.h"
#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/GltfMesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine {

namespace {

// Colour channels of a component's `color` as animatable floats ("Image.color.a").
template <class T>
void BindColor(const std::string& type, Color T::*member) {
    // The member pointer is captured by value because the setter outlives this call. The
    // static_cast is unchecked, so `type` must be the name under which T itself is registered;
    // another name would hand the setter a component of the wrong class.
    AnimationBindings::Register(
        type, "color.r", [member](Component& c, float v) { (static_cast<T&>(c).*member).r = v; });
    AnimationBindings::Register(
        type, "color.g", [member](Component& c, float v) { (static_cast<T&>(c).*member).g = v; });
    AnimationBindings::Register(
        type, "color.b", [member](Component& c, float v) { (static_cast<T&>(c).*member).b = v; });
    AnimationBindings::Register(
        type, "color.a", [member](Component& c, float v) { (static_cast<T&>(c).*member).a = v; });
}

// Registers the visual, audio and UI components, then the setters that let clips drive some of
// their fields. A setter is found by component name plus property name, so the names in the
// bindings must match the registered ones exactly.
void RegisterPresentationTypes() {
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<VirtualCamera>("VirtualCamera");
    RegisterComponent<CameraBrain>("CameraBrain");
    RegisterComponent<Light>("Light");
    RegisterComponent<Animator>("Animator");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<AudioSource>("AudioSource");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<CanvasScaler>("CanvasScaler");
    RegisterComponent<CanvasGroup>("CanvasGroup");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<TextMesh>("TextMesh");
    RegisterComponent<Button>("Button");
    RegisterComponent<EventSystem>("EventSystem");

    // What the UI's clips animate.
    BindColor<Image>("Image", &Image::color);
    BindColor<Text>("Text", &Text::color);
    BindColor<TextMesh>("TextMesh", &TextMesh::color);
    // Plain fields are stored as they come: the setter neither clamps the value nor notifies the
    // component.
    AnimationBindings::Register("Image", "fillAmount", [](Component& c, float v) {
        static_cast<Image&>(c).fillAmount = v;
    });
    AnimationBindings::Register("CanvasGroup", "alpha", [](Component& c, float v) {
        static_cast<CanvasGroup&>(c).alpha = v;
    });
    // Each axis has its own setter, so the other one is read back and passed along unchanged. With
    // a position of (10, 20), a value of 5 for x sets (5, 20), and separate curves for x and y can
    // run together.
    AnimationBindings::Register("RectTransform", "anchoredPosition.x", [](Component& c, float v) {
        auto& rt = static_cast<RectTransform&>(c);
        rt.SetAnchoredPosition({v, rt.anchoredPosition.y});
    });
    AnimationBindings::Register("RectTransform", "anchoredPosition.y", [](Component& c, float v) {
        auto& rt = static_cast<RectTransform&>(c);
        rt.SetAnchoredPosition({rt.anchoredPosition.x, v});
    });
    AnimationBindings::Register("RectTransform", "sizeDelta.x", [](Component& c, float v) {
        auto& rt = static_cast<RectTransform&>(c);
        // Here the field is written directly, so Apply has to follow the write; called before it,
        // it would still see the old size.
        rt.sizeDelta.x = v;
        rt.Apply();
    });
    AnimationBindings::Register("RectTransform", "sizeDelta.y", [](Component& c, float v) {
        auto& rt = static_cast<RectTransform&>(c);
        rt.sizeDelta.y = v;
        rt.Apply();
    });
}

// Covers the 3D and 2D colliders and bodies. Grid is registered here too, although it only
// converts between cells and positions and draws its outline.
void RegisterPhysicsTypes() {
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<HexPrismCollider>("HexPrismCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<BoxCollider2D>("BoxCollider2D");
    RegisterComponent<CircleCollider2D>("CircleCollider2D");
    RegisterComponent<Rigidbody2D>("Rigidbody2D");
    RegisterComponent<Grid>("Grid");
}

// Presentation data that content names by type or loads from files by extension.
void RegisterPresentationAssets() {
    RegisterAsset<Mesh>("Mesh");
    RegisterAsset<ProceduralMesh>("ProceduralMesh");
    RegisterAsset<Texture>("Texture");
    RegisterAsset<Sprite>("Sprite");
    RegisterAsset<Material>("Material");
    RegisterAsset<AnimationClip>("AnimationClip");
    RegisterAsset<AnimatorController>("AnimatorController");
    RegisterAsset<AudioClip>("AudioClip");
    RegisterAsset<Font>("Font");

    // Each loader returns its result as a shared_ptr to Asset, so one signature serves all file
    // kinds. The concrete type is recovered later: the field reader for asset pointers casts back
    // dynamically and reports a mismatch, such as an AudioClip in a Texture field. The error
    // string is passed on for Load to fill.
    auto sound = [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(AudioClip::Load(file.string(), error));
    };
    Resources::RegisterLoader(".wav", sound);
    Resources::RegisterLoader(".ogg", sound);
    Resources::RegisterLoader(".png", [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(Texture::LoadPng(file.string(), error));
    });
    auto font = [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(Font::Load(file.string(), error));
    };
    auto model = [](const std::filesystem::path& file, std::string& error) {
        return std::shared_ptr<Asset>(GltfMesh::Load(file.string(), error));
    };
    // Both extensions share one loader and produce a GltfMesh, which has no type name registered
    // above.
    Resources::RegisterLoader(".gltf", model);
    Resources::RegisterLoader(".glb", model);
    Resources::RegisterLoader(".ttf", font);
    Resources::RegisterLoader(".otf", font);
}

}  // namespace

// There is no run-once flag: a second call repeats every registration, so the registries have to
// accept a name or extension they already hold.
void RegisterEngineTypes() {
    RegisterPresentationTypes();
    RegisterPhysicsTypes();
    RegisterPresentationAssets();
}

}  // namespace engine
