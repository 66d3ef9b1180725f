/*
 * Compares authored content with what the game's code asks of it and hands each mismatch to a
 * report callback. RegisterPresentationRules enters two rules that receive the root of an object
 * tree and one that receives a single asset. The tree rules share Walk to reach the objects, and
 * the animator rule takes the runners' needs from the two parameter lists at the end. Those lists
 * are written by hand, so a parameter newly set by a controller goes unchecked until it is added
 * there.
 */
#include "game/core/PresentationRules.h"

#include <functional>
#include <memory>

#include "engine/SceneObject.h"
#include "engine/TypeInfo.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentRules.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/ui_kit/KUIPauseResources.h"
#include "game/ui_kit/KUIPopup.h"
#include "game/ui_kit/PauseManager.h"

namespace game {

namespace {

using engine::AnimatorParameterType;

// CheckAnimator compares these names as text with the kinds in the parameter lists, so both must
// be spelled alike; a changed name here would make every use of that kind a mismatch.
const char* KindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the four cases; it equals none of the listed kinds, so such
    // a parameter is reported.
    return "?";
}

// Visits a parent before its children, and one child's whole subtree before the next child.
void Walk(const engine::SceneObject& o, const std::function<void(const engine::SceneObject&)>& f) {
    f(o);
    for (const engine::Transform* c : o.transform().children()) Walk(c->gameObject(), f);
}

// One animator that `user`'s code drives with `uses`.
void CheckAnimator(const engine::Animator* a, const engine::SceneObject& root,
                   const std::string& user, const std::vector<AnimatorParameterUse>& uses,
                   const engine::ContentReport& report) {
    if (!a) return;  // a missing reference is the loader's and the component's business
    const std::string at = engine::ContentRules::PathOf(a->gameObject(), root);
    // One line stands for the whole list here, instead of one for each parameter that cannot be
    // found.
    if (!a->controller) {
        report(at, "Animator has no controller, but " + user + " sets its parameters");
        return;
    }
    // A controller with an empty path still gets a readable message.
    const std::string name = a->controller->path.empty() ? "its controller" : a->controller->path;
    for (const AnimatorParameterUse& u : uses) {
        // Looked up by name alone, so a "run" authored as a Trigger is reported as the wrong kind
        // and not as missing.
        const engine::AnimatorParameter* p = a->controller->FindParameter(u.name);
        if (!p)
            report(at, "Animator controller " + name + " lacks the " + u.kind + " \"" + u.name +
                           "\" that " + user + " sets");
        else if (u.kind != KindName(p->type))
            report(at, "Animator controller " + name + " has \"" + u.name + "\" as a " +
                           KindName(p->type) + ", but " + user + " sets a " + u.kind);
    }
}

void AnimatorRule(const engine::SceneObject& root, const engine::ContentReport& report) {
    Walk(root, [&](const engine::SceneObject& o) {
        // The player is tested first and the branches exclude each other, so a runner is checked
        // against one list: 11 parameters for the player, 8 for an opponent.
        if (o.GetComponent<PlayerController>())
            CheckAnimator(o.GetComponent<engine::Animator>(), root, "PlayerController",
                          PlayerAnimatorParameters(), report);
        else if (o.GetComponent<EnemyController>())
            CheckAnimator(o.GetComponent<engine::Animator>(), root, "EnemyController",
                          RunnerAnimatorParameters(), report);
        // The UI components name their animator in a field, so it may sit on another object; the
        // reported path is the animator's, not the component's.
        for (const KUI::KUIPopup* p : o.GetComponents<KUI::KUIPopup>())
            CheckAnimator(p->animator.Get(), root, p->Type().Name(), {{"hide", "Trigger"}}, report);
        // The trigger names are asked of each component, so the check follows whatever names that
        // instance uses.
        for (const KUI::PauseManager* p : o.GetComponents<KUI::PauseManager>())
            CheckAnimator(p->animator.Get(), root, "PauseManager",
                          {{p->openTrigger(), "Trigger"}, {p->closeTrigger(), "Trigger"}}, report);
        for (const auto* f : o.GetComponents<Korvel::FadeScreen::FadeScreenManager>())
            CheckAnimator(f->screenAN.Get(), root, "FadeScreenManager", {{"fade", "Trigger"}},
                          report);
    });
}

// Sprite lists and single sprites that components draw from. An Image's own sprite may be empty
// (a plain coloured rectangle); every other sprite a component names is meant to show.
void SpriteRule(const engine::SceneObject& root, const engine::ContentReport& report) {
    using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;
    Walk(root, [&](const engine::SceneObject& o) {
        for (const auto& c : o.components()) {
            if (dynamic_cast<const engine::Image*>(c.get())) continue;
            auto& component = const_cast<engine::Component&>(*c);
            // Only fields listed in the component's type information are seen; a sprite member
            // that is not listed there passes unnoticed.
            for (const auto& f : c->Type().Fields()) {
                const std::string where = c->Type().Name() + "." + f->Name();
                // Address gives an untyped pointer, so the exact type must be confirmed before the
                // cast. Fields of other types, such as a list of another asset, are skipped.
                if (f->ValueType() == typeid(SpriteList)) {
                    const auto& list = *static_cast<const SpriteList*>(f->Address(component));
                    // Entries are checked one by one, so a list with no entries reports nothing,
                    // while an empty third entry is reported with the suffix "[2]".
                    for (size_t i = 0; i < list.size(); ++i)
                        if (!list[i])
                            report(engine::ContentRules::PathOf(o, root),
                                   where + "[" + std::to_string(i) + "] is an empty sprite");
                } else if (f->ValueType() == typeid(std::shared_ptr<engine::Sprite>)) {
                    if (!*static_cast<const std::shared_ptr<engine::Sprite>*>(
                            f->Address(component)))
                        report(engine::ContentRules::PathOf(o, root),
                               where + " is an empty sprite");
                }
            }
        }
    });
}

void PauseSetRule(const engine::Asset& asset, const engine::ContentReport& report) {
    const auto* set = dynamic_cast<const KUI::KUIPauseResources*>(&asset);
    // Assets of other kinds pass through here too and are ignored.
    if (!set) return;
    // Pairs each label with a pointer to the set's own member, so no shared pointer is copied. A
    // sprite added to the set needs an entry here to be checked.
    const std::pair<const char*, const std::shared_ptr<engine::Sprite>*> sprites[] = {
        {"pauseUP", &set->pauseUP},         {"pauseDOWN", &set->pauseDOWN},
        {"vibrationON", &set->vibrationON}, {"vibrationOFF", &set->vibrationOFF},
        {"reloadUP", &set->reloadUP},       {"reloadDOWN", &set->reloadDOWN},
        {"soundsON", &set->soundsON},       {"soundsOFF", &set->soundsOFF}};
    for (const auto& [name, sprite] : sprites)
        if (!*sprite) report("", std::string(name) + " is an empty sprite");
}

}  // namespace

// Set by CharacterController (idle1, IdleFloat, bringing, placing, float, jump2, win) and by the
// player's and the opponents' controllers (run); the playback speed needs no parameter.
const std::vector<AnimatorParameterUse>& RunnerAnimatorParameters() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<AnimatorParameterUse> uses = {
        {"idle1", "Trigger"}, {"IdleFloat", "Float"}, {"bringing", "Bool"}, {"placing", "Bool"},
        {"float", "Bool"},    {"jump2", "Trigger"},   {"win", "Trigger"},   {"run", "Bool"}};
    return uses;
}

// ... and by the game manager on the player's runner when the level is lost.
const std::vector<AnimatorParameterUse>& PlayerAnimatorParameters() {
    // Works on a copy of the runners' list, which stays at 8 entries while this one gets 3 more.
    static const std::vector<AnimatorParameterUse> uses = [] {
        std::vector<AnimatorParameterUse> u = RunnerAnimatorParameters();
        for (const char* t : {"frustration1", "frustration2", "frustration3"})
            u.push_back({t, "Trigger"});
        return u;
    }();
    return uses;
}

// Only hands the functions over; nothing is checked during this call.
void RegisterPresentationRules() {
    engine::ContentRules::Add("animator parameters", AnimatorRule);
    engine::ContentRules::Add("sprite sets", SpriteRule);
    engine::ContentRules::AddAssetRule("pause sprite sets", PauseSetRule);
}

}  // namespace game
