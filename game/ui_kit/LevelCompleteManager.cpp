#include "game/ui_kit/LevelCompleteManager.h"

#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

namespace {
constexpr const char* kName = "LevelCompleteManager";

struct SpriteChoice {
    int panel, starBase, button;
};
// Indexed by LevelComplete::COLOR.
constexpr SpriteChoice kSprites[] = {
    {0, 2, 4},  // BLUE
    {1, 0, 4},  // GREEN
    {3, 2, 1},  // PINK
    {2, 1, 4},  // GRAY
    {0, 2, 4},  // TRANSPARENT
};
}  // namespace

void LevelCompleteManager::OnEnable() {
    KUIActions::ShowLevelCompleteAction.Add(this, &LevelCompleteManager::Show);
    KUIActions::HideLevelCompleteAction.Add(this, &LevelCompleteManager::Hide);
}

void LevelCompleteManager::OnDisable() {
    KUIActions::ShowLevelCompleteAction.Remove(this, &LevelCompleteManager::Show);
    KUIActions::HideLevelCompleteAction.Remove(this, &LevelCompleteManager::Hide);
}

void LevelCompleteManager::Start() {
    engine::Button* button = ButtonContinue.Get();
    if (!button) {
        engine::Log::Error(std::string(kName) + ": ButtonContinue is not set");
        return;
    }
    button->onClick.AddListener([] {
        Korvel::FadeScreen::FadeScreenManager::OnFade.Raise();
        KUIActions::HideLevelCompleteAction.Raise();
        PlaySound("BT_big");
    });
}

void LevelCompleteManager::SetSettings(LevelComplete::COINS _coins, LevelComplete::COLOR _color,
                                       LevelComplete::STARS _stars) {
    if (auto* t = TXT_coinsToEarn.Get())
        t->text = "+" + std::to_string(coinsRewardAtLevelCompletes);
    if (_stars != LevelComplete::STARS::NO) starsON = true;
    if (_coins != LevelComplete::COINS::NO) coinsON = true;

    const int c = static_cast<int>(_color);
    if (c < 0 || c >= static_cast<int>(std::size(kSprites))) {
        engine::Log::Error(std::string(kName) + ": unknown colour " + std::to_string(c));
        return;
    }
    const SpriteChoice& s = kSprites[c];
    if (auto* img = popUpImage.Get())
        if (auto* sp = At(popupBackgrounds, s.panel, kName, "popupBackgrounds")) img->sprite = *sp;
    if (auto* img = starsBaseImage.Get())
        if (auto* sp = At(starsBaseSprites, s.starBase, kName, "starsBaseSprites"))
            img->sprite = *sp;
    if (auto* b = ButtonContinue.Get())
        if (auto* img = b->targetImage())
            if (auto* sp = At(buttonSprites, s.button, kName, "buttonSprites")) img->sprite = *sp;
}

LevelCompleteManager::StarsChoice LevelCompleteManager::ChooseStars(bool starsOn, int requested,
                                                                    int randomIndex) {
    if (!starsOn) return {0, randomIndex};
    int n = requested;
    if (n == 0 || n >= 4) n = 1;
    return {n, n >= 1 ? n - 1 : randomIndex};
}

void LevelCompleteManager::Show(int _stars) {
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(false);
    SetActive(starsContainer, false);
    SetActive(reward, false);

    const StarsChoice choice = ChooseStars(starsON, _stars, engine::Random::Range(0, 3));
    if (auto* t = TXT_title.Get())
        if (auto* s = At(titleTexts, choice.title, kName, "titleTexts")) t->text = *s;
    if (auto* img = emoticonImage.Get())
        if (auto* s = At(emoticons, choice.title, kName, "emoticons")) img->sprite = *s;

    if (auto* a = animator.Get()) a->gameObject().SetActive(true);
    if (choice.stars == 0) {
        SetActive(starsContainer, false);
    } else {
        for (size_t k = 0; k < stars.size(); ++k)
            SetActive(stars[k], static_cast<int>(k) < choice.stars);
    }
    Invoke("ActiveStarsAndCoins", 0.5f);
    SetActive(container, true);
    Fade(true);
    PlaySound("win");
}

void LevelCompleteManager::ActiveStarsAndCoins() {
    if (starsON) SetActive(starsContainer, true);
    if (coinsON) {
        SetActive(reward, true);
        Invoke("ActiveButtonContainer", 3.0f);
    } else {
        ActiveButtonContainer();
    }
}

void LevelCompleteManager::ActiveButtonContainer() {
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(true);
    if (coinsON && KUIActions::AddCoinsAction.HasSubscribers())
        KUIActions::AddCoinsAction.Raise(coinsRewardAtLevelCompletes);
}

void LevelCompleteManager::Hide() {
    Fade(false);
    if (auto* a = animator.Get()) a->SetTrigger("hide");
}

void LevelCompleteManager::Fade(bool fadeIN) {
    engine::Image* panel = panelBackGround.Get();
    if (!panel) return;
    world().tweens().Kill(*panel);
    panel->color = engine::Color(0, 0, 0, fadeIN ? 0.0f : opacity);
    TweenColor(*panel, engine::Color(0, 0, 0, fadeIN ? opacity : 0.0f), 1.0f)
        .SetEase(engine::Ease::Linear);
}

}  // namespace KUI
