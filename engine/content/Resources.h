#pragma once
// Content by path under the content root: configuration assets, templates, text resources, and
// (through registered loaders) textures, sounds and fonts. Paths are relative to the root and
// name files without their extension where the game names them ("gamertags", "KUI/PauseMenu");
// an explicit extension is also accepted.
//
// Everything loaded is cached: an asset is made once and shared; a template is built once per
// world (until released). A missing or bad item gives nullptr (or nullopt) and one error line per
// problem, and the failure is remembered so that it is reported once.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class SceneObject;
class World;

class Resources {
public:
    // --- The content root ----------------------------------------------------------------------
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();
    // Where the bundled content of the app `appName` is for an executable at `exe`:
    // <exe dir>/content, then <exe dir>/../share/<appName>/content, then
    // <exe dir>/../share/<appName>. Empty when none exists.
    static std::filesystem::path FindContentRoot(const std::filesystem::path& exe,
                                                 const std::string& appName);
    // The file a content path names ("" when none): the path itself when it has an extension,
    // else the first of <path>.json, <path>.txt and the registered loaders' extensions.
    static std::filesystem::path Resolve(const std::string& path);
    // How a file under the root is named in error lines ("content/levels/level_03.json").
    static std::string DisplayName(const std::filesystem::path& file);

    // --- Loading ---------------------------------------------------------------------------------
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);
    // Any asset type.
    static std::shared_ptr<Asset> LoadAsset(const std::string& path);
    static std::optional<std::string> LoadText(const std::string& path);
    // An inert template built in World::Current() (a source for Instantiate), or nullptr.
    static SceneObject* LoadTemplate(const std::string& path);
    static SceneObject* LoadTemplate(World& world, const std::string& path);
    // Destroys the template built from `path` in `world` (if any) and forgets it: the next load
    // reads the file again. For a template used now and then, such as a level: a built level
    // takes far more memory than its file, and reading it again takes a few milliseconds.
    // Templates it included stay cached. Copies already made are not affected.
    static void ReleaseTemplate(World& world, const std::string& path);

    // Loaders for non-JSON assets by file extension (".png", ".wav"); `error` explains a failure.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                        std::string& error)>;
    static void RegisterLoader(const std::string& extension, Loader loader);
    static std::vector<std::string> LoaderExtensions();
    static bool HasLoader(const std::string& extension);

    // Forgets every cached asset, template and failure (tests, a change of content root).
    static void Clear();
    // Counts the file at `path` as failed to load (it was reported already), so that later
    // loads of it neither parse it nor report it again.
    static void MarkFailed(const std::string& path);

    // For the content loader: loads without reporting a missing file (the referring field
    // reports it). `missing` tells the two failures apart.
    static std::shared_ptr<Asset> LoadAssetQuiet(const std::string& path, bool& missing);
    static SceneObject* LoadTemplateQuiet(World& world, const std::string& path, bool& missing);
    // True while the template at `path` is being built (an instance of it inside itself).
    static bool IsBeingBuilt(const std::string& path);

private:
    static void ReportWrongType(const std::string& path, const Asset& asset,
                                const std::string& wanted);
    static std::string NameOf(const std::type_info& type);
};

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
    std::shared_ptr<Asset> a = LoadAsset(path);
    if (!a) return nullptr;
    auto t = std::dynamic_pointer_cast<T>(a);
    if (!t) ReportWrongType(path, *a, NameOf(typeid(T)));
    return t;
}

}  // namespace engine
