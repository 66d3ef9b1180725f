/*
 * Turns the settings asset into the set of UI elements placed under a new "KUI" root. Construction
 * does all the work; afterwards the object only hands out the settings and the root.
 */
#include "game/ui_kit/KUIManager.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/PreserveInScenes.h"

namespace KUI {

KUIManager::KUIManager(std::shared_ptr<KUISettings> s, engine::World& world)
    : settings(std::move(s)) {
    // Created before the settings check, so Root() has an object even when no element is built.
    engine::SceneObject& root = world.CreateObject("KUI");
    root.AddComponent<PreserveInScenes>();
    root_ = &root;
    if (!settings) {
        engine::Log::Error("KUIManager: no KUISettings asset; no element is built");
        return;
    }
    const KUISettings& k = *settings;
    engine::Transform& parent = root.transform();
    if (k.tutorialType != Tutorial::TYPE::NULL_) Tutorial(k.tutorialType, parent);
    // Pause and level-complete are built whatever their settings say; the other elements each
    // depend on a condition.
    Pause(k.pauseColor, k.soundsEnable, parent);
    LevelComplete(k.levelCompleteColor, k.levelCompleteCoins, k.levelCompleteStars, parent);
    if (k.LevelLostColor != LevelLost::COLOR::NULL_) LevelLost(k.LevelLostColor, parent);
    // The coin label has no switch of its own: it exists only when the level-complete popup awards
    // coins.
    if (k.levelCompleteCoins == LevelComplete::COINS::YES)
        Coins(k.levelCompleteCoins, k.CoinsColorContainer, parent);
    if (k.ProgressBar_type != Progressbar::TYPE::NULL_)
        Progressbar(k.ProgressBar_type, k.ProgressBar_colorBar, k.ProgressBar_colorBase,
                    k.ProgressBar_colorDotted, parent);
    if (k.LevelLabel_color != KUILevel::COLOR_LEVEL::NULL_) KUILevel(k.LevelLabel_color, parent);
    if (k.Gratifications_color != Gratifications::COLOR_GRATIFICATIONS::NULL_)
        Gratifications(k.Gratifications_color, k.Gratifications_particlesON, parent);
    if (k.scoreTYPE == KUIScore::TYPE::ON) KUIScore(k.scoreTYPE, parent);
}

}  // namespace KUI
