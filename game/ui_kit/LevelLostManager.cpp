/*
 * Opens and closes the level-lost popup through the show and hide actions, the latter going
 * straight to the base class. Colour is applied separately from a fixed table by SetSettings. Show
 * starts with the continue button hidden, and one of the two methods registered in Reflect has to
 * be called to bring it out.
 */
#include "game/ui_kit/LevelLostManager.h"

#include "engine/Random.h"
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

LevelLostManager::LevelLostManager() : KUIPopup(kName, KUIActions::HideLevelLostAction) {}

void LevelLostManager::OnEnable() {
    Listen(KUIActions::ShowLevelLostAction, &LevelLostManager::Show);
    Listen(KUIActions::HideLevelLostAction, &KUIPopup::Hide);
}

void LevelLostManager::SetSettings(LevelLost::COLOR _color) {
    const int c = static_cast<int>(_color);
    // Index 0 is refused although the table has a row for it, as are negative values and values
    // past the end; the sprites then stay as they were. Index 2 passes and gives panel 1, button
    // 1.
    if (c < 1 || c >= static_cast<int>(std::size(kSprites))) {
        engine::Log::Error(std::string(kName) + ": unknown colour " + std::to_string(c));
        return;
    }
    ApplyColourSprites(kSprites[c].panel, kSprites[c].button);
}

void LevelLostManager::Show() {
    // The button may still be visible from an earlier showing.
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(false);
    if (auto* img = emoticonImage.Get())
        if (auto* s = At(emoticons, engine::Random::Range(0, 3), kName, "emoticons"))
            img->sprite = *s;
    if (auto* a = animator.Get()) a->gameObject().SetActive(true);
    Open("lost");
}

void LevelLostManager::ActiveStarsAndCoins() {
    ActiveButtonContainer();
}

void LevelLostManager::ActiveButtonContainer() {
    if (auto* b = ButtonContinue.Get()) b->gameObject().SetActive(true);
}

}  // namespace KUI
