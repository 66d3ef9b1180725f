#include "game/ui_kit/LevelLostManager.h"

#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

namespace {
constexpr const char* kName = "LevelLostManager";

struct SpriteChoice {
    int panel, button;
};
// Indexed by LevelLost::COLOR; NULL_ never builds the popup.
constexpr SpriteChoice kSprites[] = {
    {0, 4},  // NULL_
    {0, 4},  // BLUE
    {1, 1},  // ORANGE
    {3, 1},  // PINK
    {2, 4},  // GRAY
    {0, 4},  // TRANSPARENT
};
}  // namespace

void LevelLostManager::OnEnable() {
    KUIActions::ShowLevelLostAction.Add(this, &LevelLostManager::Show);
    KUIActions::HideLevelLostAction.Add(this, &LevelLostManager::Hide);
}

void LevelLostManager::OnDisable() {
    KUIActions::ShowLevelLostAction.Remove(this, &LevelLostManager::Show);
    KUIActions::HideLevelLostAction.Remove(this, &LevelLostManager::Hide);
}

void LevelLostManager::Start() {
    engine::Button* button = ButtonContinue.Get();
    if (!button) {
        engine::Log::Error(std::string(kName) + ": ButtonContinue is not set");
        return;
    }
    button->onClick.AddListener([] {
        Korvel::FadeScreen::FadeScreenManager::OnFade.Raise();
        KUIActions::HideLevelLostAction.Raise();
        PlaySound("BT_big");
    });
}

void LevelLostManager::SetSettings(LevelLost::COLOR _color) {
    const int c = static_cast<int>(_color);
    if (c < 1 || c >= static_cast<int>(std::size(kSprites))) {
        engine::Log::Error(std::string(kName) + ": unknown colour " + std::to_string(c));
        return;
    }
    const SpriteChoice& s = kSprites[c];
    if (auto* img = popUpImage.Get())
        if (auto* sp = At(popupBackgrounds, s.panel, kName, "popupBackgrounds")) img->sprite = *sp;
    if (auto* b = ButtonContinue.Get())
        if (auto* img = b->targetImage())
            if (auto* sp = At(buttonSprites, s.button, kName, "buttonSprites")) img->sprite = *sp;
}

void LevelLostManager::Show() {
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(false);
    if (auto* img = emoticonImage.Get())
        if (auto* s = At(emoticons, engine::Random::Range(0, 3), kName, "emoticons"))
            img->sprite = *s;
    if (auto* a = animator.Get()) a->gameObject().SetActive(true);
    Invoke("ActiveStarsAndCoins", 0.5f);
    SetActive(container, true);
    Fade(true);
    PlaySound("lost");
}

void LevelLostManager::ActiveStarsAndCoins() {
    ActiveButtonContainer();
}

void LevelLostManager::ActiveButtonContainer() {
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(true);
}

void LevelLostManager::Hide() {
    Fade(false);
    if (auto* a = animator.Get()) a->SetTrigger("hide");
}

void LevelLostManager::Fade(bool fadeIN) {
    engine::Image* panel = panelBackGround.Get();
    if (!panel) return;
    world().tweens().Kill(*panel);
    panel->color = engine::Color(0, 0, 0, fadeIN ? 0.0f : opacity);
    TweenColor(*panel, engine::Color(0, 0, 0, fadeIN ? opacity : 0.0f), 1.0f)
        .SetEase(engine::Ease::Linear);
}

}  // namespace KUI
