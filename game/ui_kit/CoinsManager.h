#pragma once
// The coins label: shows the player's coin total, which lives in the preferences under "coins".
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/KUIElements.h"

namespace KUI {

class CoinsManager : public engine::Component {
public:
    // Largest coin total kept: a billion coins is far beyond any play, and well inside an int.
    static constexpr int kMaxCoins = 1000000000;
    engine::Ref<engine::Button> container;  // the body; its animator has the trigger "hide"
    engine::Ref<engine::Text> TM_coins;
    engine::Ref<engine::Image> containerImage;
    std::vector<std::shared_ptr<engine::Sprite>> containerSprites;  // by Coins::COLOR_CONTAINER

    void OnEnable() override;
    void Awake() override;

    void SetSettings(Coins::COLOR_CONTAINER colorContainer);
    void Show();
    void Hide();
    void AddCoins(int n);
    void RemoveCoins(int n);
    void AnimateTXT();

    int total() const { return coins; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("container", &CoinsManager::container);
        t.Field("TM_coins", &CoinsManager::TM_coins);
        t.Field("containerImage", &CoinsManager::containerImage);
        t.Field("containerSprites", &CoinsManager::containerSprites);
    }

private:
    void WriteText();
    int coins = 0;  // 0 to the largest int, whatever is added or removed
};

}  // namespace KUI
