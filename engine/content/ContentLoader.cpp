/*
 * Turns JSON documents into assets, templates and scenes, and checks a whole content folder.
 * ParseFile reads the text and KindOfDocument sorts it; BuildAsset fills a registered type, while
 * BuildTemplate and BuildScene run a Builder that makes objects node by node. Faults are collected
 * in the ContentReader so that one pass can report several, and an item with a fault is then
 * thrown away whole. References are resolved after the objects exist, and live scene roots are
 * switched on last of all.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentReader.h"
#include "engine/content/ContentRules.h"
#include "engine/content/Resources.h"

namespace fs = std::filesystem;

namespace engine {

namespace content {

using PathScope = content::PathScope;

// On failure the error is already logged under display, so callers just stop. An empty file
// reaches the parser as empty text and is reported as bad JSON.
bool ParseFile(const fs::path& file, const std::string& display, Json& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(display + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The arguments are no callback, exceptions on, and comments allowed; the handler below
        // depends on the exceptions being on.
        out = Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        std::string what = e.what();
        if (const size_t close = what.find("] ");
            what.rfind("[json.", 0) == 0 && close != what.npos)
            what = what.substr(close + 2);
        Log::Error(display + ": bad JSON: " + what);
        return false;
    }
    return true;
}

// "objects" is tested first, so a document with both "objects" and "type" is a scene. Whatever
// fits neither test, even an array or a "type" that is not a string, counts as a template, and
// BuildNode then reports what is wrong with it.
DocumentKind KindOfDocument(const Json& doc) {
    if (doc.is_object() && doc.contains("objects")) return DocumentKind::Scene;
    if (doc.is_object() && doc.contains("type") && doc["type"].is_string())
        return DocumentKind::Asset;
    return DocumentKind::Template;
}

// The document must already be known to be an asset, since "type" is read without a test for its
// presence. The reader should come in without errors, because its total count decides success.
std::shared_ptr<Asset> BuildAsset(const Json& doc, ContentReader& r) {
    try {
        const std::string typeName = doc["type"].get<std::string>();
        const AssetType* type = FindAssetType(typeName);
        if (!type) {
            PathScope s(r, std::string("type"));
            r.Error("unknown asset type \"" + typeName + "\"");
            return nullptr;
        }
        std::shared_ptr<Asset> a = type->create();
        ReadStruct(r, doc, a.get(), *type->fields, "type");
        // Stops before OnLoaded, so that hook sees just assets whose fields were all read without
        // error.
        if (r.ErrorCount() > 0) return nullptr;
        if (std::string why; !a->OnLoaded(why)) {
            r.Error(why);
            return nullptr;
        }
        return a;
    } catch (const std::exception& e) {
        // Exceptions from the factory, the field reading or the hook become an ordinary content
        // error, so one bad file does not end the caller's run.
        r.Error(std::string("could not be read: ") + e.what());
        return nullptr;
    }
}

namespace {

// Builds object trees for one content file, either inert (templates) or live but held inactive
// until the whole item exists (scenes).
class Builder {
public:
    // Keeps references to the world and the reader, so both must outlive the builder. The inert
    // flag decides in Make whether nodes become templates or live objects.
    Builder(World& world, ContentReader& r, bool inert) : world_(world), r_(r), inert_(inert) {}

    // Makes one node and, through Apply, its children, which come back here with their parent set.
    // A null result means the error has been reported; Apply ignores it and goes on with the next
    // sibling, so that further faults are found too.
    SceneObject* BuildNode(const Json& node, Transform* parent) {
        if (!node.is_object()) {
            r_.Error("expected an object node {\"name\": ..., \"components\": ...}");
            return nullptr;
        }
        CheckNodeKeys(node, true);
        SceneObject* o = nullptr;
        if (auto t = node.find("template"); t != node.end()) {
            PathScope s(r_, std::string("template"));
            if (!t->is_string()) {
                r_.Error("expected the content path of a template");
                return nullptr;
            }
            const std::string path = t->get<std::string>();
            // Must come before the load: a template still under construction has no finished tree
            // to copy.
            if (Resources::IsBeingBuilt(path)) {
                r_.Error("template \"" + path + "\" contains an instance of itself");
                return nullptr;
            }
            // Tells a path with no template from a template that exists but failed, so that the
            // message points to the right place.
            bool missing = false;
            SceneObject* source = Resources::LoadTemplateQuiet(world_, path, missing);
            if (!source) {
                r_.Error(missing ? "no template at \"" + path + "\""
                                 : "template \"" + path + "\" did not load");
                return nullptr;
            }
            // The instance starts as a full copy, and the node's own keys are laid over it
            // afterwards.
            o = &Clone(*source, parent);
        } else {
            std::string name = "GameObject";
            if (auto n = node.find("name"); n != node.end() && n->is_string())
                name = n->get<std::string>();
            o = &Make(name, parent);
        }
        // The last argument is true for an instance, so that "components" changes the copied
        // components instead of adding second ones.
        Apply(node, *o, node.contains("template"));
        // Overrides come after the node's own keys, so they can also reach children that this node
        // has just added, and they win where both set the same value.
        if (auto ov = node.find("overrides"); ov != node.end()) {
            PathScope s(r_, std::string("overrides"));
            ApplyOverrides(*ov, *o);
        }
        return o;
    }

    // Objects made at the root, in order.
    const std::vector<SceneObject*>& Roots() const { return roots_; }

    // Live roots become active (as authored) once the item is complete.
    void Activate() {
        // Gives each root the state stored by SetActive, true unless the content said otherwise.
        // By now the other roots and the references exist, so hooks that run here can use them.
        for (SceneObject* root : roots_) root->SetActive(rootActive_[root]);
    }
    void Abandon() {
        // Removes what was built so far, so a failed item leaves no half-made objects in the
        // world.
        for (SceneObject* root : roots_) world_.DestroyImmediate(*root);
        roots_.clear();
    }

private:
    SceneObject& Make(const std::string& name, Transform* parent) {
        SceneObject& o =
            inert_ ? world_.CreateTemplate(name, parent) : world_.CreateObject(name, parent);
        if (!parent) {
            // Held inactive so that no hook runs before the whole item and its references exist.
            if (!inert_) o.SetActive(false);
            // Objects with a parent are not listed: they hang below a root and are held back by
            // its inactive state.
            roots_.push_back(&o);
            rootActive_[&o] = true;
        }
        return o;
    }

    // For a live root the wish is just noted and applied in Activate; switching it on here would
    // run hooks on a half-built scene. Children and templates take the state at once.
    void SetActive(SceneObject& o, bool active) {
        if (auto it = rootActive_.find(&o); it != rootActive_.end() && !inert_)
            it->second = active;
        else
            o.SetActive(active);
    }

    // A copy of an already built template; references inside it follow the copy.
    SceneObject& Clone(const SceneObject& source, Transform* parent) {
        // Works in two passes. CloneTree makes all objects and components and notes old to new in
        // the map; then the fields are copied. Copying during the first pass would miss a
        // reference to a component that is made later in the walk.
        std::map<const Object*, Object*> map;
        std::vector<std::pair<const Component*, Component*>> pairs;
        SceneObject& root = CloneTree(source, parent, map, pairs);
        const RefMap remap = [&map](Object* o) -> Object* {
            auto it = map.find(o);
            // A reference to something outside the template is not in the map and stays as it is.
            return it == map.end() ? o : it->second;
        };
        for (const auto& [src, dst] : pairs)
            for (const auto& f : src->Type().Fields()) f->Copy(*dst, *src, remap);
        return root;
    }

    SceneObject& CloneTree(const SceneObject& source, Transform* parent,
                           std::map<const Object*, Object*>& map,
                           std::vector<std::pair<const Component*, Component*>>& pairs) {
        SceneObject& o = Make(source.name, parent);
        map[&source] = &o;
        o.tag = source.tag;
        o.layer = source.layer;
        // Goes through the builder's own SetActive, so that an instance at the root of a scene
        // stays held back even if its template is active.
        SetActive(o, source.activeSelf());
        o.transform().SetLocalPosition(source.transform().localPosition());
        o.transform().SetLocalRotation(source.transform().localRotation());
        o.transform().SetLocalScale(source.transform().localScale());
        for (const auto& sc : source.components()) {
            Component* c = o.AddComponent(sc->Type());
            if (!c) continue;  // cannot happen for a built template: it was made the same way
            c->SetEnabled(sc->enabled());
            // Components are mapped as well as objects, since a field may refer to either.
            map[sc.get()] = c;
            pairs.emplace_back(sc.get(), c);
        }
        for (Transform* child : source.transform().children())
            CloneTree(child->gameObject(), &o.transform(), map, pairs);
        return o;
    }

    // Reports misspelt keys, which would otherwise have no effect and go unnoticed. With
    // allowTemplate false, "template" and "overrides" count as unknown too.
    void CheckNodeKeys(const Json& node, bool allowTemplate) {
        static const char* const kKeys[] = {"name",     "tag",      "layer",    "active",
                                            "position", "rotation", "scale",    "components",
                                            "children", "template", "overrides"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!allowTemplate && (it.key() == "template" || it.key() == "overrides"))
                known = false;
            if (!known) r_.Error("unknown key \"" + it.key() + "\" in an object node");
        }
        if (node.contains("overrides") && !node.contains("template"))
            r_.Error("\"overrides\" belong to a template instance (a node with \"template\")");
    }

    // Name, tag, layer, activity, placement, components and children of a node, on a new object
    // or (for instances and overrides) on top of an existing one.
    void Apply(const Json& node, SceneObject& o, bool existing) {
        if (auto it = node.find("name"); it != node.end()) {
            PathScope s(r_, std::string("name"));
            ReadString(r_, *it, o.name);
        }
        if (auto it = node.find("tag"); it != node.end()) {
            PathScope s(r_, std::string("tag"));
            ReadString(r_, *it, o.tag);
        }
        if (auto it = node.find("layer"); it != node.end()) {
            PathScope s(r_, std::string("layer"));
            ReadLayer(*it, o.layer);
        }
        if (auto it = node.find("active"); it != node.end()) {
            PathScope s(r_, std::string("active"));
            bool active = true;
            // Reads into a local first, so a bad value reports an error and leaves the current
            // state untouched.
            if (ReadBool(r_, *it, active)) SetActive(o, active);
        }
        if (auto it = node.find("position"); it != node.end()) {
            PathScope s(r_, std::string("position"));
            glm::vec3 p(0.0f);
            if (ReadFloats(r_, *it, &p[0], 3)) o.transform().SetLocalPosition(p);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            PathScope s(r_, std::string("rotation"));
            // The glm constructor takes w first, so this is the identity rotation.
            glm::quat q(1, 0, 0, 0);
            if (ReadRotation(r_, *it, q)) o.transform().SetLocalRotation(q);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            PathScope s(r_, std::string("scale"));
            glm::vec3 sc(1.0f);
            // A single number scales all three axes: 2 means (2, 2, 2).
            if (it->is_number()) {
                sc = glm::vec3(it->get<float>());
                o.transform().SetLocalScale(sc);
            } else if (ReadFloats(r_, *it, &sc[0], 3)) {
                o.transform().SetLocalScale(sc);
            }
        }
        if (auto it = node.find("components"); it != node.end()) {
            PathScope s(r_, std::string("components"));
            ReadComponents(*it, o, existing);
        }
        if (auto it = node.find("children"); it != node.end()) {
            PathScope s(r_, std::string("children"));
            size_t n = 0;
            if (ReadArraySize(r_, *it, n)) {
                // Children are added, not matched: on an instance they join the copied ones.
                // Changing a copied child takes "overrides".
                for (size_t i = 0; i < n; ++i) {
                    PathScope c(r_, i);
                    BuildNode((*it)[i], &o.transform());
                }
            }
        }
    }

    // Takes a layer name or a number from 0 to 31. An unknown name or a bad number is reported and
    // leaves layer unchanged.
    void ReadLayer(const Json& j, int& layer) {
        if (j.is_string()) {
            const int l = Layers::NameToLayer(j.get<std::string>());
            if (l < 0)
                r_.Error("unknown layer \"" + j.get<std::string>() + "\"");
            else
                layer = l;
            return;
        }
        long long v = 0;
        if (ReadInteger(r_, j, v, 0, 31)) layer = static_cast<int>(v);
    }

    // "Type" or "Type#N": N tells several components of one type apart; on an existing object
    // "Type#N" is its N-th component of that type (1 when absent), added when it has fewer.
    void ReadComponents(const Json& comps, SceneObject& o, bool existing) {
        if (!comps.is_object()) {
            r_.Error("expected an object of components {\"TypeName\": {fields}}");
            return;
        }
        for (auto it = comps.begin(); it != comps.end(); ++it) {
            const std::string key = it.key();
            PathScope s(r_, key);
            std::string typeName = key;
            int ordinal = 1;
            // "AudioSource#2" splits into type "AudioSource" and ordinal 2. Without a "#" the
            // ordinal stays 1.
            if (const size_t hash = key.find('#'); hash != std::string::npos) {
                typeName = key.substr(0, hash);
                try {
                    ordinal = std::stoi(key.substr(hash + 1));
                } catch (const std::exception&) {
                    // Text that is not a number, or is too large for int, ends up as 0 and so gets
                    // the same error as an ordinal below 1.
                    ordinal = 0;
                }
                if (ordinal < 1) {
                    r_.Error("expected \"" + typeName + "#N\" with N a number from 1");
                    continue;
                }
            }
            const TypeInfo* type = TypeInfo::Find(typeName);
            if (!type) {
                r_.Error("unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* c = nullptr;
            if (existing) {
                int seen = 0;
                for (const auto& have : o.components())
                    if (&have->Type() == type && ++seen == ordinal) {
                        c = have.get();
                        break;
                    }
            }
            // Reached on a new object for each key, and on an existing one when it has too few of
            // the type.
            if (!c) c = o.AddComponent(*type);
            if (!c) {
                r_.Error("component type \"" + typeName + "\" cannot be made (abstract)");
                continue;
            }
            ReadFields(it.value(), *c);
        }
    }

    void ReadFields(const Json& fields, Component& c) {
        if (fields.is_null()) return;  // "Init": null, a component without authored fields
        if (!fields.is_object()) {
            r_.Error("expected an object of fields");
            return;
        }
        const TypeInfo& type = c.Type();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // Declared fields are looked up first, so a type with its own "enabled" field gets
            // that one; otherwise the key switches the component itself on or off.
            const FieldBase* f = type.FindField(it.key());
            if (!f && it.key() == "enabled") {
                PathScope s(r_, it.key());
                bool enabled = true;
                if (ReadBool(r_, it.value(), enabled)) c.SetEnabled(enabled);
                continue;
            }
            if (!f) {
                r_.Error("unknown field \"" + it.key() + "\" of " + type.Name());
                continue;
            }
            // The scope must be open before Read, so that an error raised there names this field.
            PathScope s(r_, it.key());
            f->Read(c, it.value(), r_);
        }
    }

    // {"Path/Inside": {node keys}}: changes to objects inside an instance, paths relative to it.
    void ApplyOverrides(const Json& overrides, SceneObject& instance) {
        if (!overrides.is_object()) {
            r_.Error("expected an object {\"path/inside/the/instance\": {changes}}");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            PathScope s(r_, it.key());
            // A path that finds nothing is an error, but the remaining overrides are still applied
            // so their faults show as well.
            SceneObject* target = FindBelow(instance, it.key());
            if (!target) {
                r_.Error("no object at \"" + it.key() + "\" in the instance");
                continue;
            }
            if (!it.value().is_object()) {
                r_.Error("expected an object of changes");
                continue;
            }
            // An object inside an instance already exists, so it cannot be turned into an instance
            // of another template here.
            CheckNodeKeys(it.value(), false);
            Apply(it.value(), *target, true);
        }
    }

    // Walks down by child name: "Body/Arm" takes the child "Body" of root, then its child "Arm".
    // Empty parts and "." are skipped, so an empty path means root itself. Among children of the
    // same name the first one wins.
    static SceneObject* FindBelow(SceneObject& root, const std::string& path) {
        SceneObject* at = &root;
        std::string part;
        std::istringstream in(path);
        while (at && std::getline(in, part, '/')) {
            if (part.empty() || part == ".") continue;
            SceneObject* next = nullptr;
            for (Transform* c : at->transform().children())
                if (c->gameObject().name == part) {
                    next = &c->gameObject();
                    break;
                }
            at = next;
        }
        return at;
    }

    World& world_;
    ContentReader& r_;
    bool inert_;
    std::vector<SceneObject*> roots_;
    // The state each root should get in Activate; SetActive uses membership here to recognise a
    // root.
    std::map<SceneObject*, bool> rootActive_;
};

}  // namespace

// Returns the finished inert root, or null with the errors in the reader. As in BuildScene, the
// reader must come in without errors, since an earlier one would make this build fail.
SceneObject* BuildTemplate(World& world, const Json& doc, ContentReader& r) {
    Builder b(world, r, true);
    try {
        r.AcceptReferences(true);
        b.BuildNode(doc, nullptr);
        // Nothing was made, so there is nothing to abandon, and BuildNode has already reported
        // why.
        if (b.Roots().empty()) return nullptr;
        r.SetRoots({b.Roots().front()}, false);
        // Runs after the whole tree is built, because a reference may name an object that comes
        // later in the document.
        r.Resolve();
    } catch (const std::exception& e) {
        r.Error(std::string("could not be read: ") + e.what());
    }
    // Also reached after an exception, which was turned into an error above, so the partial tree
    // is removed in that case too.
    if (r.ErrorCount() > 0 || b.Roots().empty()) {
        b.Abandon();
        return nullptr;
    }
    return b.Roots().front();
}

// All or nothing: one error anywhere destroys every root and returns false with roots empty. A
// scene with an empty "objects" array is valid and gives true with no roots. Roots are left
// inactive or inert until the very end.
bool BuildScene(World& world, const Json& doc, ContentReader& r, bool inert,
                std::vector<SceneObject*>& roots) {
    roots.clear();
    Builder b(world, r, inert);
    try {
        r.AcceptReferences(true);
        if (!doc.is_object()) {
            r.Error("a scene is an object {\"objects\": [...]}");
        } else {
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (it.key() != "objects") r.Error("unknown key \"" + it.key() + "\" in a scene");
            const auto objects = doc.find("objects");
            PathScope s(r, std::string("objects"));
            size_t n = 0;
            if (objects == doc.end()) {
                r.Error("a scene needs \"objects\": [...]");
            } else if (ReadArraySize(r, *objects, n)) {
                for (size_t i = 0; i < n; ++i) {
                    PathScope e(r, i);
                    b.BuildNode((*objects)[i], nullptr);
                }
            }
        }
        // All roots are handed over together, so that references can reach from one root's tree to
        // another's.
        r.SetRoots(b.Roots(), true);
        r.Resolve();
    } catch (const std::exception& e) {
        r.Error(std::string("could not be read: ") + e.what());
    }
    if (r.ErrorCount() > 0) {
        b.Abandon();
        return false;
    }
    roots = b.Roots();
    // Comes last because hooks may run from here on; an error found later could no longer be
    // undone quietly.
    if (!inert) b.Activate();
    return true;
}

}  // namespace content

// The name is relative to "scenes/" and has no extension: "intro" is looked up as "scenes/intro".
// False means the reason was reported.
bool LoadScene(World& world, const std::string& name) {
    const std::string path = "scenes/" + name;
    const fs::path file = Resources::Resolve(path);
    // The path carries no extension, so the file found might be of another kind; just JSON can be
    // a scene.
    if (file.empty() || file.extension() != ".json") {
        Log::Error("content/" + path + ".json: no such scene");
        return false;
    }
    const std::string display = Resources::DisplayName(file);
    Json doc;
    if (!content::ParseFile(file, display, doc)) return false;
    ContentReader r(display);
    // Checked before building, so that a template or asset in the scenes folder gets one clear
    // message.
    if (content::KindOfDocument(doc) != content::DocumentKind::Scene) {
        r.Error("not a scene (a scene is {\"objects\": [...]})");
        return false;
    }
    std::vector<SceneObject*> roots;
    return content::BuildScene(world, doc, r, false, roots);
}

// Gives the world a function to load scenes by name, so the world code need not depend on the
// content code.
void InstallSceneBuilder(World& world) {
    world.SetSceneBuilder([](World& w, const std::string& name) { return LoadScene(w, name); });
}

// Loads each recognised file below root as the game would, but without live objects, and returns
// the number of errors logged meanwhile. The content root is switched for the run and put back at
// the end; more lets the caller add checks that count in the same total.
int CheckContent(const fs::path& root, const std::function<void()>& more) {
    const fs::path previousRoot = Resources::ContentRoot();
    Resources::SetContentRoot(root);
    // Errors are counted from the log, so those raised inside the loaders count without being
    // passed back here.
    LogCapture capture(/*echo=*/true);
    int files = 0;
    {
        World world;  // inert builds only: no game code runs during the check
        std::error_code ec;
        std::vector<fs::path> all;
        if (!fs::is_directory(root, ec)) {
            Log::Error(root.string() + ": no content directory");
        } else {
            // Walks with an error code instead of exceptions. A failure to open or advance ends
            // the loop and is logged, and the files found before it are still checked.
            for (auto it = fs::recursive_directory_iterator(root, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec)) all.push_back(it->path());
            if (ec) Log::Error(root.string() + ": " + ec.message());
        }
        // Directory order differs between systems; sorting makes reports come out in the same
        // order each time.
        std::sort(all.begin(), all.end());
        for (const fs::path& file : all) {
            // The path as content names it: "scenes/intro.json" below root, with forward slashes
            // on any platform.
            const std::string rel = file.lexically_relative(root).generic_string();
            std::string ext = file.extension().string();
            // Lowered so that ".JSON" is checked like ".json".
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".json") {
                ++files;
                const std::string display = Resources::DisplayName(file);
                Json doc;
                if (!content::ParseFile(file, display, doc)) {
                    Resources::MarkFailed(rel);  // files that include it do not parse it again
                    continue;
                }
                // Assets and templates are loaded through Resources by path, as other content
                // would reach them. A scene is built straight from the document parsed here.
                switch (content::KindOfDocument(doc)) {
                    case content::DocumentKind::Asset:
                        if (auto a = Resources::LoadAsset(rel)) ContentRules::Check(*a, display);
                        break;
                    case content::DocumentKind::Template:
                        if (SceneObject* t = Resources::LoadTemplate(world, rel))
                            ContentRules::Check(*t, display);
                        break;
                    case content::DocumentKind::Scene: {
                        ContentReader r(display);
                        std::vector<SceneObject*> roots;
                        // The scene is built inert, so Activate is not called; its roots are
                        // destroyed after their rules are checked, before the next file is looked
                        // at.
                        if (content::BuildScene(world, doc, r, true, roots))
                            for (SceneObject* o : roots) {
                                ContentRules::Check(*o, display + ": " + o->name);
                                world.DestroyImmediate(*o);
                            }
                        break;
                    }
                }
            } else if (ext == ".txt") {
                ++files;
                Resources::LoadText(rel);
            } else if (Resources::HasLoader(ext)) {
                ++files;
                Resources::LoadAsset(rel);
            }
        }
        // Runs while the checked root is still set and the log is still captured, so its errors
        // add to the result.
        if (more) more();
        // Must come before the end of this block: the templates were built in the local world, and
        // the cache would otherwise outlive the objects it refers to.
        Resources::Clear();
    }
    // Read after the block has closed, so errors logged while the world is torn down are included.
    const int problems = capture.Count(LogLevel::Error);
    Log::Info("content check: " + std::to_string(files) + " files, " + std::to_string(problems) +
              " problems");
    Resources::SetContentRoot(previousRoot);
    return problems;
}

}  // namespace engine
