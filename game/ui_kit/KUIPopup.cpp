/*
 * Implements the opening, closing and dimming shared by the popups. Start wires the continue
 * button to the hide action, and a derived class listens to that action to run Hide.
 */
#include "game/ui_kit/KUIPopup.h"

#include <string>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/ui/UiTweens.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

void KUIPopup::Start() {
    engine::Button* button = ButtonContinue.Get();
    if (!button) {
        engine::Log::Error(std::string(name_) + ": ButtonContinue is not set");
        return;
    }
    // The listener captures the event pointer rather than this, so it doesn't touch the popup
    // itself.
    engine::Event<>* hide = hideAction_;
    button->onClick.AddListener([hide] {
        Korvel::FadeScreen::FadeScreenManager::OnFade.Raise();
        hide->Raise();
        PlaySound("BT_big");
    });
}

void KUIPopup::ApplyColourSprites(int panel, int button) {
    if (auto* img = popUpImage.Get())
        if (auto* sp = At(popupBackgrounds, panel, name_, "popupBackgrounds")) img->sprite = *sp;
    if (auto* b = ButtonContinue.Get())
        if (auto* img = b->targetImage())
            if (auto* sp = At(buttonSprites, button, name_, "buttonSprites")) img->sprite = *sp;
}

void KUIPopup::Open(const char* sound) {
    // Looked up by name, so the derived class must register ActiveStarsAndCoins in its Reflect.
    Invoke("ActiveStarsAndCoins", 0.5f);
    SetActive(container, true);
    Fade(true);
    PlaySound(sound);
}

void KUIPopup::Hide() {
    Fade(false);
    if (auto* a = animator.Get()) a->SetTrigger("hide");
}

void KUIPopup::Fade(bool fadeIN) {
    engine::Image* panel = panelBackGround.Get();
    if (!panel) return;
    world().tweens().Kill(*panel);
    // Starts from the exact end value, not the current alpha: with opacity 0.3, showing runs 0 to
    // 0.3 and hiding 0.3 to 0.
    panel->color = engine::Color(0, 0, 0, fadeIN ? 0.0f : opacity);
    engine::DOColor(*panel, engine::Color(0, 0, 0, fadeIN ? opacity : 0.0f), 1.0f)
        .SetEase(engine::Ease::Linear);
}

}  // namespace KUI
