/*
 * Drives the level label from the KUIActions events: it fades the text in and out and keeps the
 * level number in the preferences. Show reloads the stored number before drawing it, while
 * UpdateLevel and Reset write it back.
 */
#include "game/ui_kit/KUILevelManager.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

void KUILevelManager::OnEnable() {
    Listen(KUIActions::ShowLevelLabelAction, &KUILevelManager::Show);
    Listen(KUIActions::HideLevelLabelAction, &KUILevelManager::Hide);
    Listen(KUIActions::UpgradeLevelLabelAction, &KUILevelManager::UpdateLevel);
    Listen(KUIActions::ResetLevelLabelAction, &KUILevelManager::Reset);
}

void KUILevelManager::SetSettings(KUILevel::COLOR_LEVEL colorLevel) {
    engine::Text* t = textLevel.Get();
    if (!t) return;
    // Entry 0 serves COLOR_LEVEL 1, hence the minus one. A value of 0 gives index -1, which At
    // reports, and the text keeps its colour.
    if (auto* c = At(colorsText, static_cast<int>(colorLevel) - 1, "KUILevelManager", "colorsText"))
        t->color = c->WithAlpha(0.0f);  // starts invisible; Show fades it in
}

void KUILevelManager::UpdateTextUI() {
    if (auto* t = textLevel.Get()) t->text = std::to_string(currentLevel);
}

void KUILevelManager::Show() {
    currentLevel = engine::Platform::Prefs().GetInt("KUILevel", 1);
    UpdateTextUI();
    engine::Text* t = textLevel.Get();
    if (!t) return;
    // Stops a fade still running, which would otherwise go on writing the same colour.
    world().tweens().Kill(*t);
    engine::DOColor(*t, t->color.WithAlpha(1.0f), speedAnimation);
}

void KUILevelManager::Hide() {
    engine::Text* t = textLevel.Get();
    if (!t) return;
    world().tweens().Kill(*t);
    engine::DOColor(*t, t->color.WithAlpha(0.0f), speedAnimation);
}

void KUILevelManager::UpdateLevel() {
    // Stops at the cap: 1000001 plus one stays 1000001.
    currentLevel = std::min(engine::Prefs::SaturatingAdd(currentLevel, 1), kMaxLevel);
    engine::Platform::Prefs().SetInt("KUILevel", currentLevel);
}

void KUILevelManager::Reset() {
    currentLevel = 1;
    engine::Platform::Prefs().SetInt("KUILevel", 1);
    // Unlike an upgrade, a reset redraws the number at once.
    UpdateTextUI();
}

}  // namespace KUI
