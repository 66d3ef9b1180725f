/*
 * Turns content paths into files below one root and keeps what was loaded from them in
 * process-wide tables. A load resolves the path, looks the file up among earlier successes and
 * failures, and only then parses or calls a loader. Failures are remembered until Clear, so a
 * broken file is reported once and not parsed again on every request. Assets are shared by the
 * whole process, while templates are built once per world. The Quiet variants leave a missing file
 * to their caller through the missing flag, and the plain variants log it.
 */
#include "engine/content/Resources.h"

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentReader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Assets are held by shared pointer and stay alive until Clear. Templates are held only as handles
// that can go empty, so each lookup has to check them.
struct State {
    fs::path root = "content";
    std::map<std::string, std::shared_ptr<Asset>> assets;  // by resolved file
    std::map<std::string, bool> failedAssets;              // file -> missing
    std::map<std::string, Ref<SceneObject>> templates;     // by world + file
    std::map<std::string, bool> failedTemplates;           // file -> missing
    std::set<std::string> building;                        // templates being built (cycles)
    std::vector<std::pair<std::string, Resources::Loader>> loaders;
};

State& S() {
    static State s;
    return s;
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Content paths stay inside the root: no absolute paths, no way up.
bool SafePath(const std::string& path) {
    if (path.empty()) return false;
    const fs::path p(path);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Normalizing first folds steps that cancel out: "a/../b" becomes "b" and passes, while
    // "a/../../b" becomes "../b" and is refused.
    for (const auto& part : p.lexically_normal())
        if (part == "..") return false;
    return true;
}

// The key holds the world's address, which a later world may get again, so a hit also has to be
// compared with the object's own world.
std::string WorldKey(const World& w, const std::string& file) {
    std::ostringstream s;
    s << static_cast<const void*>(&w) << '|' << file;
    return s.str();
}

}  // namespace

void Resources::SetContentRoot(const fs::path& root) {
    S().root = root;
    // The tables are keyed by files below the old root, so they must not outlive it.
    Clear();
}

const fs::path& Resources::ContentRoot() {
    return S().root;
}

fs::path Resources::FindContentRoot(const fs::path& exe, const std::string& appName) {
    std::error_code ec;
    // Resolving links first means that a program started through a symlink looks beside the real
    // executable, not beside the link.
    fs::path dir = fs::weakly_canonical(exe, ec).parent_path();
    if (ec) dir = exe.parent_path();
    const fs::path candidates[] = {dir / "content", dir / ".." / "share" / appName / "content",
                                   dir / ".." / "share" / appName};
    // A candidate counts only if it holds a "scenes" directory, and the first match wins. For
    // /usr/bin/demo with appName "demo" the order is /usr/bin/content, /usr/share/demo/content,
    // /usr/share/demo. With no match the result is an empty path.
    for (const auto& c : candidates)
        if (fs::is_directory(c / "scenes", ec)) return c.lexically_normal();
    return {};
}

// A path with an extension is tried as written, then endings are added in a fixed order: .json,
// .txt, then the loaders' in order of registration. The result is empty when nothing fits.
fs::path Resources::Resolve(const std::string& path) {
    if (!SafePath(path)) return {};
    std::error_code ec;
    const fs::path base = S().root / path;
    if (fs::path(path).has_extension() && fs::is_regular_file(base, ec)) return base;
    std::vector<std::string> exts = {".json", ".txt"};
    for (const auto& [ext, loader] : S().loaders) exts.push_back(ext);
    for (const auto& ext : exts) {
        fs::path f = base;
        // The ending is appended, not swapped in, so "level.v2" finds "level.v2.json". "hud" and
        // "hud.json" give the same file and so share one table entry.
        f += ext;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

std::string Resources::DisplayName(const fs::path& file) {
    const fs::path rel = file.lexically_relative(S().root);
    const std::string r = rel.empty() ? file.generic_string() : rel.generic_string();
    // The prefix is fixed whatever the root directory is called: with root /usr/share/demo, the
    // file /usr/share/demo/ui/hud.json is shown as content/ui/hud.json.
    return "content/" + r;
}

std::string Resources::NameOf(const std::type_info& type) {
    return content::TypeNameOf(type);
}

void Resources::ReportWrongType(const std::string& path, const Asset& asset,
                                const std::string& wanted) {
    // typeid on the reference gives the asset's actual derived class, not Asset.
    Log::Error(DisplayName(Resolve(path)) + ": asset is a " + content::TypeNameOf(typeid(asset)) +
               ", not a " + wanted);
}

std::shared_ptr<Asset> Resources::LoadAsset(const std::string& path) {
    bool missing = false;
    auto a = LoadAssetQuiet(path, missing);
    // Only a missing file is logged here, since other failures were logged when the load was first
    // tried.
    if (!a && missing) Log::Error("content/" + path + ": no such asset");
    return a;
}

std::shared_ptr<Asset> Resources::LoadAssetQuiet(const std::string& path, bool& missing) {
    missing = false;
    const fs::path file = Resolve(path);
    if (file.empty()) {
        missing = true;
        return nullptr;
    }
    const std::string key = file.generic_string();
    State& s = S();
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second;
    if (auto it = s.failedAssets.find(key); it != s.failedAssets.end()) {
        missing = it->second;
        return nullptr;
    }
    const std::string display = DisplayName(file);
    const std::string ext = Lower(file.extension().string());
    std::shared_ptr<Asset> asset;
    // JSON files go to the document builder before the loaders are looked at, so a loader
    // registered for .json is not called from here.
    if (ext == ".json") {
        Json doc;
        if (content::ParseFile(file, display, doc)) {
            ContentReader r(display);
            if (content::KindOfDocument(doc) != content::DocumentKind::Asset)
                r.Error("not an asset (an asset file names its \"type\")");
            else
                asset = content::BuildAsset(doc, r);
        }
    } else {
        Loader loader;
        for (const auto& [e, l] : s.loaders)
            if (e == ext) loader = l;
        if (!loader) {
            Log::Error(display + ": no loader for " +
                       (ext.empty() ? "files without extension" : "\"" + ext + "\" files"));
        } else {
            std::string error;
            // A loader may fail by returning null with a text in error or by throwing a
            // std::exception; both end as one error line and a remembered failure.
            try {
                asset = loader(file, error);
            } catch (const std::exception& e) {
                error = e.what();
                asset = nullptr;
            }
            if (!asset) Log::Error(display + ": " + (error.empty() ? "could not load" : error));
        }
    }
    if (!asset) {
        // False means that the file exists but did not load, so later calls return null without
        // calling it missing.
        s.failedAssets[key] = false;
        return nullptr;
    }
    // The path keeps the spelling of the first request, because later requests are answered from
    // the table above.
    asset->path = path;
    if (asset->name.empty()) asset->name = fs::path(path).stem().string();
    s.assets[key] = asset;
    Assets::Add(asset);
    return asset;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const fs::path file = Resolve(path);
    if (file.empty()) {
        Log::Error("content/" + path + ": no such text resource");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::Error(DisplayName(file) + ": could not be read");
        return std::nullopt;
    }
    return text.str();
}

SceneObject* Resources::LoadTemplate(const std::string& path) {
    World* w = World::Current();
    if (!w) {
        Log::Error("content/" + path + ": no world to build the template in");
        return nullptr;
    }
    return LoadTemplate(*w, path);
}

SceneObject* Resources::LoadTemplate(World& world, const std::string& path) {
    bool missing = false;
    SceneObject* t = LoadTemplateQuiet(world, path, missing);
    if (!t && missing) Log::Error("content/" + path + ": no such template");
    return t;
}

SceneObject* Resources::LoadTemplateQuiet(World& world, const std::string& path, bool& missing) {
    missing = false;
    const fs::path file = Resolve(path);
    // Templates exist only as JSON, so a path that resolves to another kind of file counts as
    // missing.
    if (file.empty() || Lower(file.extension().string()) != ".json") {
        missing = true;
        return nullptr;
    }
    const std::string key = file.generic_string();
    State& s = S();
    // Failures are keyed by file alone, so a template that failed in one world is not tried again
    // in another.
    if (auto it = s.failedTemplates.find(key); it != s.failedTemplates.end()) return nullptr;
    const std::string wkey = WorldKey(world, key);
    if (auto it = s.templates.find(wkey); it != s.templates.end()) {
        // A handle from a world that has gone (or an object destroyed since) reads empty.
        SceneObject* t = it->second.Get();
        if (t && &t->world() == &world && t->isTemplate()) return t;
        s.templates.erase(it);
    }
    const std::string display = DisplayName(file);
    // If a includes b and b includes a, the inner request for a ends here instead of recursing
    // forever. It is not recorded as a failure, because the outer build of a is still running.
    if (s.building.count(key)) return nullptr;  // the including field reports the cycle
    SceneObject* built = nullptr;
    Json doc;
    if (content::ParseFile(file, display, doc)) {
        ContentReader r(display);
        if (content::KindOfDocument(doc) != content::DocumentKind::Template) {
            r.Error("not a template (it is a scene or an asset)");
        } else {
            s.building.insert(key);
            built = content::BuildTemplate(world, doc, r);
            s.building.erase(key);
        }
    }
    if (!built) {
        s.failedTemplates[key] = false;
        return nullptr;
    }
    s.templates[wkey] = Ref<SceneObject>(built);
    return built;
}

void Resources::ReleaseTemplate(World& world, const std::string& path) {
    const fs::path file = Resolve(path);
    if (file.empty()) return;
    State& s = S();
    const auto it = s.templates.find(WorldKey(world, file.generic_string()));
    if (it == s.templates.end()) return;
    // The object is destroyed only if it still lives in this world as a template. The entry goes
    // either way, so the next load builds the template anew.
    if (SceneObject* t = it->second.Get(); t && &t->world() == &world && t->isTemplate())
        world.DestroyImmediate(*t);
    s.templates.erase(it);
}

// A null from LoadTemplateQuiet with missing false can mean a cycle or a failure; asking this
// during the build tells them apart.
bool Resources::IsBeingBuilt(const std::string& path) {
    const fs::path file = Resolve(path);
    return !file.empty() && S().building.count(file.generic_string()) > 0;
}

namespace {
// ".wav", "wav" and ".WAV" name the same loader.
std::string LoaderKey(const std::string& extension) {
    return Lower(extension.empty() || extension[0] == '.' ? extension : "." + extension);
}
}  // namespace

// Replacing a loader keeps its place in the order Resolve tries. Files already loaded or failed
// stay in the tables, so a new loader affects them only after Clear.
void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    const std::string ext = LoaderKey(extension);
    for (auto& [e, l] : S().loaders)
        if (e == ext) {
            l = std::move(loader);
            return;
        }
    S().loaders.emplace_back(ext, std::move(loader));
}

std::vector<std::string> Resources::LoaderExtensions() {
    std::vector<std::string> out;
    for (const auto& [e, l] : S().loaders) out.push_back(e);
    return out;
}

// Covers registered loaders only: ".json" gives false unless someone registered it, though JSON
// assets load without one.
bool Resources::HasLoader(const std::string& extension) {
    const std::string ext = LoaderKey(extension);
    for (const auto& [e, l] : S().loaders)
        if (e == ext) return true;
    return false;
}

void Resources::MarkFailed(const std::string& path) {
    const fs::path file = Resolve(path);
    if (file.empty()) return;
    // Both tables are marked because the path does not tell which kind of file it is. An asset
    // already loaded is still returned, since LoadAssetQuiet looks at loaded assets first, but a
    // template already built is not, since failures are checked first there.
    S().failedAssets[file.generic_string()] = false;
    S().failedTemplates[file.generic_string()] = false;
}

void Resources::Clear() {
    State& s = S();
    // Assets must be unregistered while the table still holds their pointers. Template objects are
    // not destroyed here, only their handles are dropped, and registered loaders stay.
    for (auto& [k, a] : s.assets) Assets::Remove(a.get());
    s.assets.clear();
    s.failedAssets.clear();
    s.templates.clear();
    s.failedTemplates.clear();
    s.building.clear();
}

}  // namespace engine
