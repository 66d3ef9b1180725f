/*
 * Writes the countdown number and the player's rank into two overlay texts, and hides either by
 * emptying its string rather than disabling the object. A text reference that is not set turns the
 * call into a no-op.
 */
#include "game/core/CanvasManager.h"

#include "engine/Tween.h"
#include "engine/particles/ParticleSystem.h"

std::string CanvasManager::PositionLabel(int n) {
    return "<size=73.8>" + std::to_string(n) + "</size>" + "<size=52.2>名</size>";
}

std::shared_ptr<engine::Font> CanvasManager::GetFont(int pos) const {
    // Ranks start at 1; anything below 1 would only come from a caller's fault and takes the
    // shared fourth font rather than reading outside the list.
    const size_t i = pos >= 1 && pos < 4 ? static_cast<size_t>(pos - 1) : 3;
    // With fewer than four fonts, ranks past the end of the list get null, which SetPlayerPosition
    // assigns as it is.
    return i < textFonts.size() ? textFonts[i] : nullptr;
}

void CanvasManager::UpdateCountdownNumber(int n) {
    engine::Text* text = countdownText.Get();
    if (!text) return;
    text->text = std::to_string(n);
    engine::DOShakeScale(text->transform(), 0.2f, 1.0f, 10, 90.0f, true);
}

void CanvasManager::HideCountDownCanvas(bool triggerParticles) {
    engine::Text* text = countdownText.Get();
    if (!text) return;
    text->text.clear();
    // GameManager passes true when the countdown runs out and false when a restart cuts it short.
    if (!triggerParticles) return;
    for (engine::ParticleSystem* p : text->GetComponentsInChildren<engine::ParticleSystem>())
        p->Play(false);
}

void CanvasManager::SetPlayerPosition(int n) {
    engine::Text* text = positionText.Get();
    if (!text) return;
    text->font = GetFont(n);
    text->text = PositionLabel(n);
}

void CanvasManager::HidePlayerPosition() {
    if (engine::Text* text = positionText.Get()) text->text.clear();
}
