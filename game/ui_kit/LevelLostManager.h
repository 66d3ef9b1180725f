#pragma once
// The level-lost popup: dims the screen, opens its animated body with an emoticon and reveals the
// continue button, which starts the screen fade, hides the popup and tells the game to replay the
// level (HideLevelLostAction).
#include "game/ui_kit/KUIElements.h"
#include "game/ui_kit/KUIPopup.h"

namespace KUI {

class LevelLostManager : public KUIPopup {
public:
    LevelLostManager();

    void OnEnable() override;

    void SetSettings(LevelLost::COLOR _color);
    void Show();
    void ActiveStarsAndCoins();
    void ActiveButtonContainer();

    template <class B>
    static void Reflect(B& t) {
        KUIPopup::Reflect(t);
        t.Method("ActiveStarsAndCoins", &LevelLostManager::ActiveStarsAndCoins);
        t.Method("ActiveButtonContainer", &LevelLostManager::ActiveButtonContainer);
    }
};

}  // namespace KUI
