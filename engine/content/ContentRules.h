#pragma once
// Checks that --check-content makes of built content beyond "it loads": every template and scene
// it builds (inert) and every asset it loads is shown to each rule, and a rule reports what it
// finds as error lines through the reporter it is given. The engine's own rules (a renderer that
// is drawn needs a mesh and a material; an effect under a canvas lives in the canvas's space) are
// always on; the game adds rules that know its components (what its code asks of animators and
// sprite sets).
#include <functional>
#include <string>

namespace engine {

class Asset;
class SceneObject;

// `file` is the display name ("content/prefabs/player.json"); `report` takes the path of the
// object inside the item ("Rig/Body", "" for the root) and what is wrong with it.
using ContentReport = std::function<void(const std::string& objectPath, const std::string& what)>;
using TemplateRule = std::function<void(const SceneObject& root, const ContentReport& report)>;
using AssetRule = std::function<void(const Asset& asset, const ContentReport& report)>;

class ContentRules {
public:
    // Rules are kept for the whole process; registering the same name again replaces the rule
    // (registration functions may run more than once).
    static void Add(const std::string& name, TemplateRule rule);
    static void AddAssetRule(const std::string& name, AssetRule rule);

    // Runs every rule over one built item; each problem becomes one error line
    // "<file>: <object path>: <what>". Returns the number of problems.
    static int Check(const SceneObject& root, const std::string& file);
    static int Check(const Asset& asset, const std::string& file);

    // "Level/Island 2/Spawner" below `root` (root itself is "").
    static std::string PathOf(const SceneObject& o, const SceneObject& root);
};

}  // namespace engine
