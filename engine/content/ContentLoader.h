#pragma once
// Builds scene objects from content documents: templates (one object tree), scenes (a list of
// root trees) and nested template instances with overrides. The JSON format is described in
// docs/content-format.md.
//
// An item with any problem is abandoned as a whole (nothing of it stays in the world) after every
// problem of it has been reported, one error line each.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldTraits.h"

namespace engine {

class Asset;
class ContentReader;
class SceneObject;
class World;

// Builds content/scenes/<name>.json into the world's active scene group. Awake and OnEnable run
// once every object and reference of the scene exists. False (with error lines) when the scene
// could not be built; nothing of it remains then.
bool LoadScene(World& world, const std::string& name);
// Makes World::LoadScene build scenes from content.
void InstallSceneBuilder(World& world);

// Loads every template, scene, asset and text under `root`, reporting each problem as one error
// line, then runs `more` (further checks over the same loaded content, so that a broken file is
// reported once however many checks reach it). Returns the number of problems. Nothing of the
// check stays loaded.
int CheckContent(const std::filesystem::path& root, const std::function<void()>& more = {});

namespace content {

// Reads a content file (comments allowed); false after one error line naming the file.
bool ParseFile(const std::filesystem::path& file, const std::string& display, Json& out);

// The document builders behind Resources and LoadScene.
std::shared_ptr<Asset> BuildAsset(const Json& doc, ContentReader& r);
// An inert template (World::CreateTemplate) or nullptr.
SceneObject* BuildTemplate(World& world, const Json& doc, ContentReader& r);
// Scene roots; `inert` builds them as templates (the content check), otherwise as live objects
// that are activated at the end. Empty (and nothing left) on failure.
bool BuildScene(World& world, const Json& doc, ContentReader& r, bool inert,
                std::vector<SceneObject*>& roots);

// Is a document a scene ({"objects": [...]}), an asset ({"type": ...}) or a template?
enum class DocumentKind { Template, Scene, Asset };
DocumentKind KindOfDocument(const Json& doc);

}  // namespace content

}  // namespace engine
