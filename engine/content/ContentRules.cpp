/*
 * Runs rules over built objects and loaded assets, logs each finding as an error line and returns
 * how many there were. Template rules and asset rules sit in two process-wide lists, filled
 * through Add and AddAssetRule. Each Check makes a reporter that logs and counts, runs the
 * built-in checks first, then the registered rules in list order.
 */
#include "engine/content/ContentRules.h"

#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/anim/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Each Rule type gets its own list, created on first use, so registering from a static initializer
// elsewhere works too. A rule must not register another while Check runs, because growing the
// vector would invalidate the loop over it.
template <class Rule>
std::vector<std::pair<std::string, Rule>>& RulesOf() {
    static std::vector<std::pair<std::string, Rule>> rules;
    return rules;
}

template <class Rule>
void AddRule(const std::string& name, Rule rule) {
    // Replacing in place keeps the rule's position, so the order of the error lines does not
    // change.
    for (auto& [n, r] : RulesOf<Rule>())
        if (n == name) {
            r = std::move(rule);
            return;
        }
    RulesOf<Rule>().emplace_back(name, std::move(rule));
}

void Walk(const SceneObject& o, const std::function<void(const SceneObject&)>& visit) {
    visit(o);
    for (const Transform* c : o.transform().children()) Walk(c->gameObject(), visit);
}

// The climb starts at the object itself, so an effect on the very object that holds the Canvas
// counts as under it.
bool UnderCanvas(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

// What the renderer needs of everything it may draw: an enabled renderer draws its mesh with its
// material (also on objects that are switched off now and on later), and an effect draws in the
// space it lives in.
void EngineRules(const SceneObject& root, const ContentReport& report) {
    Walk(root, [&](const SceneObject& o) {
        const std::string at = ContentRules::PathOf(o, root);
        for (const MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
            if (!r->enabled()) continue;
            if (!r->mesh) report(at, "MeshRenderer has no mesh");
            if (!r->sharedMaterial) report(at, "MeshRenderer has no material");
        }
        for (const ParticleSystem* p : o.GetComponents<ParticleSystem>()) {
            const bool canvas = UnderCanvas(o);
            if (canvas && !p->uiSpace)
                report(at,
                       "ParticleSystem under a canvas is not uiSpace (it would be drawn in "
                       "the world at pixel coordinates)");
            if (!canvas && p->uiSpace) report(at, "ParticleSystem is uiSpace but under no canvas");
        }
    });
}

}  // namespace

void ContentRules::Add(const std::string& name, TemplateRule rule) {
    AddRule(name, std::move(rule));
}

void ContentRules::AddAssetRule(const std::string& name, AssetRule rule) {
    AddRule(name, std::move(rule));
}

int ContentRules::Check(const SceneObject& root, const std::string& file) {
    int problems = 0;
    // The reporter refers to locals of this call, so a rule may use it only while it runs and must
    // not store it.
    const ContentReport report = [&](const std::string& at, const std::string& what) {
        Log::Error(file + ": " + (at.empty() ? std::string(".") : at) + ": " + what);
        ++problems;
    };
    EngineRules(root, report);
    for (const auto& [name, rule] : RulesOf<TemplateRule>()) rule(root, report);
    return problems;
}

int ContentRules::Check(const Asset& asset, const std::string& file) {
    int problems = 0;
    const ContentReport report = [&](const std::string& at, const std::string& what) {
        // An asset has no object paths, so an empty place is left out here, where a template's
        // root is shown as ".".
        Log::Error(file + ": " + (at.empty() ? std::string("") : at + ": ") + what);
        ++problems;
    };
    // A controller whose transitions name states or parameters it does not have.
    if (const auto* c = dynamic_cast<const AnimatorController*>(&asset)) {
        std::string why;
        if (!c->Validate(&why)) report("", why);
    }
    for (const auto& [name, rule] : RulesOf<AssetRule>()) rule(asset, report);
    return problems;
}

std::string ContentRules::PathOf(const SceneObject& o, const SceneObject& root) {
    std::string path;
    // Names are put in front while climbing: Body under Rig gives "Body", then "Rig/Body", and the
    // loop stops before adding the root's name. If the object is not below root, the climb ends at
    // its topmost parent and the path holds every name up to there.
    for (const SceneObject* at = &o; at && at != &root;) {
        path = path.empty() ? at->name : at->name + "/" + path;
        const Transform* parent = at->transform().parent();
        at = parent ? &parent->gameObject() : nullptr;
    }
    return path;
}

}  // namespace engine
