/*
 * Runs the level-complete popup as a timed sequence. Show hides the button, stars and reward,
 * picks the texts and opens the body; half a second later ActiveStarsAndCoins reveals the stars
 * and reward, and ActiveButtonContainer finally shows the button. SetSettings supplies the colours
 * and switches beforehand.
 */
#include "game/ui_kit/LevelCompleteManager.h"

#include "engine/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

namespace {
// The base class keeps this pointer, so it must refer to text that outlives the popup.
constexpr const char* kName = "LevelCompleteManager";

// Indices into popupBackgrounds, starsBaseSprites and buttonSprites; PINK, for example, takes
// entries 3, 2 and 1.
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

LevelCompleteManager::LevelCompleteManager()
    : KUIPopup(kName, KUIActions::HideLevelCompleteAction) {}

void LevelCompleteManager::OnEnable() {
    Listen(KUIActions::ShowLevelCompleteAction, &LevelCompleteManager::Show);
    // The continue button raises this same action, so a tap and a call from the game close the
    // popup the same way.
    Listen(KUIActions::HideLevelCompleteAction, &KUIPopup::Hide);
}

void LevelCompleteManager::SetSettings(LevelComplete::COINS _coins, LevelComplete::COLOR _color,
                                       LevelComplete::STARS _stars) {
    if (auto* t = TXT_coinsToEarn.Get())
        t->text = "+" + std::to_string(coinsRewardAtLevelCompletes);
    // The settings can only switch these flags on; NO leaves the authored value in place.
    if (_stars != LevelComplete::STARS::NO) starsON = true;
    if (_coins != LevelComplete::COINS::NO) coinsON = true;

    const int c = static_cast<int>(_color);
    // Guards the table against a number from content that matches no row; the flags and coin text
    // are already set by then.
    if (c < 0 || c >= static_cast<int>(std::size(kSprites))) {
        engine::Log::Error(std::string(kName) + ": unknown colour " + std::to_string(c));
        return;
    }
    const SpriteChoice& s = kSprites[c];
    ApplyColourSprites(s.panel, s.button);
    if (auto* img = starsBaseImage.Get())
        if (auto* sp = At(starsBaseSprites, s.starBase, kName, "starsBaseSprites"))
            img->sprite = *sp;
}

LevelCompleteManager::StarsChoice LevelCompleteManager::ChooseStars(bool starsOn, int requested,
                                                                    int randomIndex) {
    if (!starsOn) return {0, randomIndex};
    int n = requested;
    // With stars on, 0 and counts above 3 fall back to one star: 2 gives {2, 1}, while 0 and 7
    // both give {1, 0}. With stars off, the result is no stars and the random title.
    if (n == 0 || n >= 4) n = 1;
    return {n, n >= 1 ? n - 1 : randomIndex};
}

void LevelCompleteManager::Show(int _stars) {
    // The popup can open again, so whatever the previous run revealed is hidden first.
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
        // For two stars, entries 0 and 1 go on and entry 2 off; their container stays hidden until
        // ActiveStarsAndCoins.
        for (size_t k = 0; k < stars.size(); ++k)
            SetActive(stars[k], static_cast<int>(k) < choice.stars);
    }
    Open("win");
}

void LevelCompleteManager::ActiveStarsAndCoins() {
    if (starsON) SetActive(starsContainer, true);
    if (coinsON) {
        SetActive(reward, true);
        // With coins the button appears about 3.5 s after opening, otherwise after 0.5 s. The name
        // must match the one registered in Reflect.
        Invoke("ActiveButtonContainer", 3.0f);
    } else {
        ActiveButtonContainer();
    }
}

void LevelCompleteManager::ActiveButtonContainer() {
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(true);
    // Coins are credited when the button appears, not when it is tapped.
    if (coinsON && KUIActions::AddCoinsAction.HasSubscribers())
        KUIActions::AddCoinsAction.Raise(coinsRewardAtLevelCompletes);
}

}  // namespace KUI
