/*
 * Counts points for the score label and fades it in and out. Points arrive through either of two
 * actions, and nothing is written to the preferences, so the count lasts only until the next Show.
 */
#include "game/ui_kit/KUIScoreManager.h"

#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

void KUIScoreManager::OnEnable() {
    Listen(KUIActions::ShowScoreAction, &KUIScoreManager::Show);
    Listen(KUIActions::HideScoreAction, &KUIScoreManager::Hide);
    Listen(KUIActions::AddScoreAction, &KUIScoreManager::AddPoints);
    // Points sent to the progress bar are added to the score as well.
    Listen(KUIActions::AddPointsAction, &KUIScoreManager::AddPoints);
    // Showing the level label shows the score too, so either show action restarts the count.
    Listen(KUIActions::ShowLevelLabelAction, &KUIScoreManager::Show);
    Listen(KUIActions::HideLevelLabelAction, &KUIScoreManager::Hide);
}

void KUIScoreManager::UpdateTextUI() {
    if (auto* t = textLevel.Get()) t->text = std::to_string(currentPoints);
}

void KUIScoreManager::Show() {
    // Cleared before the text is redrawn, so the fade-in starts with "0" on the label.
    currentPoints = 0;
    UpdateTextUI();
    engine::Text* t = textLevel.Get();
    if (!t) return;
    world().tweens().Kill(*t);
    engine::DOColor(*t, t->color.WithAlpha(1.0f), speedAnimation);
}

void KUIScoreManager::Hide() {
    engine::Text* t = textLevel.Get();
    if (!t) return;
    world().tweens().Kill(*t);
    engine::DOColor(*t, t->color.WithAlpha(0.0f), speedAnimation);
}

void KUIScoreManager::AddPoints(int n) {
    currentPoints += n;
    UpdateTextUI();
    if (!animate) return;
    // Four yoyo loops of 0.1 s go 1 to 1.1 and back twice; the even count ends the pulse at the
    // starting scale.
    if (auto* t = textLevel.Get())
        engine::DOScale(t->transform(), 1.1f, 0.1f).SetLoops(4, engine::LoopType::Yoyo);
}

}  // namespace KUI
