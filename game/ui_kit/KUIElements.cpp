/*
 * Builds the kit's elements from resource templates. Each constructor picks a template path, has
 * InstantiateElement place a copy under the parent and, where the element takes settings, fetches
 * its manager with ManagerOf and passes them on. A failure is logged and ends that element's setup
 * without an exception, so the other elements can still be built. Since constructors return
 * nothing, the log is the only sign that an element is missing or was left unconfigured.
 */
#include "game/ui_kit/KUIElements.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "game/ui_kit/CoinsManager.h"
#include "game/ui_kit/DotProgressbarManager.h"
#include "game/ui_kit/GratificationsManger.h"
#include "game/ui_kit/KUILevelManager.h"
#include "game/ui_kit/LevelCompleteManager.h"
#include "game/ui_kit/LevelLostManager.h"
#include "game/ui_kit/PauseManager.h"
#include "game/ui_kit/ProgressbarManager.h"

namespace KUI {

engine::SceneObject* InstantiateElement(const char* path, engine::Transform& parent) {
    engine::SceneObject* source = engine::Resources::LoadTemplate(path);
    if (!source) {
        engine::Log::Error(std::string("KUI: template \"") + path +
                           "\" is missing; element not built");
        return nullptr;
    }
    // The copy is made in the parent's own world, so no world has to be passed in.
    return &parent.gameObject().world().Instantiate(*source, &parent);
}

namespace {
// The element's manager on the new instance's top object, or an error line naming the template.
template <class M>
M* ManagerOf(engine::SceneObject* element, const char* path, const char* manager) {
    // InstantiateElement has already logged the missing template, so a second error line would
    // only mislead.
    if (!element) return nullptr;
    // Looks on the top object alone; a manager placed on a child of the template is reported as
    // missing.
    M* m = element->GetComponent<M>();
    if (!m)
        engine::Log::Error(std::string("KUI: template \"") + path + "\" has no " + manager +
                           " on its top object");
    return m;
}
}  // namespace

const char* Tutorial::TemplatePath(TYPE type) {
    switch (type) {
        case TYPE::MOVE:
            return "KUI/Tutorials/TutorialMove";
        case TYPE::TAP:
            return "KUI/Tutorials/TutorialTap";
        case TYPE::SLIDE_HORIZONTAL:
            return "KUI/Tutorials/TutorialSlideHorizontal";
        case TYPE::SLIDE_VERTICAL:
            return "KUI/Tutorials/TutorialSlideVertical";
        case TYPE::HOLD_RELEASE:
            return "KUI/Tutorials/TutorialHoldAndRelease";
        case TYPE::SWIPE:
            return "KUI/Tutorials/TutorialSwipe";
        default:
            return "";
    }
}

Tutorial::Tutorial(TYPE type, engine::Transform& parent) {
    const char* path = TemplatePath(type);
    // NULL_ ends up here as well, so a caller that wants no tutorial should not construct one, or
    // an error is logged.
    if (!*path) {
        engine::Log::Error("KUI: unknown tutorial type " + std::to_string(static_cast<int>(type)));
        return;
    }
    InstantiateElement(path, parent);  // its TutorialManager needs no settings
}

Pause::Pause(MENU_COLOR color, bool soundON, engine::Transform& parent) {
    const char* path = "KUI/Pause/PauseMenu";
    if (auto* m = ManagerOf<PauseManager>(InstantiateElement(path, parent), path, "PauseManager"))
        m->Initialize(color, soundON);
}

LevelComplete::LevelComplete(COLOR color, COINS coins, STARS stars, engine::Transform& parent) {
    // The transparent look has a template of its own, LevelCompletedNoPanel; the other colours
    // share LevelCompleted and are told apart by the manager. The string is a named local so that
    // the pointers from c_str() stay valid through both calls.
    const std::string path = std::string("KUI/LevelCompleted/") + "LevelCompleted" +
                             (color == COLOR::TRANSPARENT ? "NoPanel" : "");
    if (auto* m = ManagerOf<LevelCompleteManager>(InstantiateElement(path.c_str(), parent),
                                                  path.c_str(), "LevelCompleteManager"))
        m->SetSettings(coins, color, stars);
}

LevelLost::LevelLost(COLOR color, engine::Transform& parent) {
    // Same scheme as LevelComplete but with another suffix: TRANSPARENT loads
    // LevelLostTransparent, and every other value, NULL_ included, loads LevelLost.
    const std::string path = std::string("KUI/LevelLost/") + "LevelLost" +
                             (color == COLOR::TRANSPARENT ? "Transparent" : "");
    if (auto* m = ManagerOf<LevelLostManager>(InstantiateElement(path.c_str(), parent),
                                              path.c_str(), "LevelLostManager"))
        m->SetSettings(color);
}

// The first argument is unnamed and has no effect: the label is built for NO as well, so leaving
// it out is up to the caller.
Coins::Coins(LevelComplete::COINS, COLOR_CONTAINER colorContainer, engine::Transform& parent) {
    const char* path = "KUI/Coins/Coins";
    if (auto* m = ManagerOf<CoinsManager>(InstantiateElement(path, parent), path, "CoinsManager"))
        m->SetSettings(colorContainer);
}

Progressbar::Progressbar(TYPE type, COLOR_BAR colorBar, COLOR_BASE colorBase,
                         COLOR_DOTTED colorDotted, engine::Transform& parent) {
    // The type alone selects the template; colours are applied afterwards by the manager. A type
    // without a template is logged by its number and nothing is built.
    const char* path = type == TYPE::ROUNDED   ? "KUI/ProgressBar/ProgressbarRounded"
                       : type == TYPE::SQUARED ? "KUI/ProgressBar/ProgressbarSquared"
                       : type == TYPE::DOTTED  ? "KUI/ProgressBar/DotProgressbar"
                                               : "";
    if (!*path) {
        engine::Log::Error("KUI: unknown progress bar type " +
                           std::to_string(static_cast<int>(type)));
        return;
    }
    engine::SceneObject* element = InstantiateElement(path, parent);
    // The dotted bar has a different manager class and uses only colorDotted, while the rounded
    // and squared bars share one and use colorBar and colorBase. Asking for the wrong class would
    // log an error and leave the bar with its authored look. A null element passes through
    // ManagerOf, so it needs no check here.
    if (type == TYPE::DOTTED) {
        if (auto* m = ManagerOf<DotProgressbarManager>(element, path, "DotProgressbarManager"))
            m->SetSettings(colorDotted);
    } else if (auto* m = ManagerOf<ProgressbarManager>(element, path, "ProgressbarManager")) {
        m->SetSettings(colorBar, colorBase);
    }
}

// One template serves all colours; NULL_ is handed to the manager like any other value.
KUILevel::KUILevel(COLOR_LEVEL colorLevel, engine::Transform& parent) {
    const char* path = "KUI/KUILevel/KUILevel";
    if (auto* m =
            ManagerOf<KUILevelManager>(InstantiateElement(path, parent), path, "KUILevelManager"))
        m->SetSettings(colorLevel);
}

Gratifications::Gratifications(COLOR_GRATIFICATIONS color, PARTICLES_GRATIFICATIONS particles,
                               engine::Transform& parent) {
    // Colour and particles do not affect the choice of template; SetSettings applies both to the
    // new instance.
    const char* path = "KUI/Gratifications/Gratifications";
    if (auto* m = ManagerOf<GratificationsManger>(InstantiateElement(path, parent), path,
                                                  "GratificationsManger"))
        m->SetSettings(color, particles);
}

// The type is not read, so OFF builds the element too; the caller has to decide whether to
// construct it.
KUIScore::KUIScore(TYPE, engine::Transform& parent) {
    InstantiateElement("KUI/KUIScore/KUIScore", parent);  // its KUIScoreManager needs no settings
}

}  // namespace KUI
