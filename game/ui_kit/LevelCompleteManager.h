#pragma once
// The level-complete popup: dims the screen, opens its animated body with a title, an emoticon, up
// to three stars and an optional coin reward, then reveals the continue button. The button starts
// the screen fade, hides the popup and tells the game to go on (HideLevelCompleteAction).
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/KUIElements.h"
#include "game/ui_kit/KUIPopup.h"

namespace KUI {

class LevelCompleteManager : public KUIPopup {
public:
    bool coinsON = false;
    bool starsON = false;
    std::vector<std::string> titleTexts;                            // 0-2: one, two, three stars
    std::vector<std::shared_ptr<engine::Sprite>> starsBaseSprites;  // 0-2
    engine::Ref<engine::Text> TXT_coinsToEarn;
    engine::Ref<engine::SceneObject> starsContainer;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    engine::Ref<engine::SceneObject> reward;
    engine::Ref<engine::Text> TXT_title;
    engine::Ref<engine::Image> starsBaseImage;
    int coinsRewardAtLevelCompletes = 0;

    LevelCompleteManager();

    void OnEnable() override;

    void SetSettings(LevelComplete::COINS _coins, LevelComplete::COLOR _color,
                     LevelComplete::STARS _stars);
    void Show(int _stars);
    void ActiveStarsAndCoins();
    void ActiveButtonContainer();

    // Stars shown and title/emoticon index for a requested number of stars; `randomIndex` (0-2)
    // is used where the title is left to chance.
    struct StarsChoice {
        int stars;
        int title;
    };
    static StarsChoice ChooseStars(bool starsON, int requested, int randomIndex);

    template <class B>
    static void Reflect(B& t) {
        KUIPopup::Reflect(t);
        t.Field("coinsON", &LevelCompleteManager::coinsON);
        t.Field("starsON", &LevelCompleteManager::starsON);
        t.Field("titleTexts", &LevelCompleteManager::titleTexts);
        t.Field("starsBaseSprites", &LevelCompleteManager::starsBaseSprites);
        t.Field("TXT_coinsToEarn", &LevelCompleteManager::TXT_coinsToEarn);
        t.Field("starsContainer", &LevelCompleteManager::starsContainer);
        t.Field("stars", &LevelCompleteManager::stars);
        t.Field("reward", &LevelCompleteManager::reward);
        t.Field("TXT_title", &LevelCompleteManager::TXT_title);
        t.Field("starsBaseImage", &LevelCompleteManager::starsBaseImage);
        t.Field("coinsRewardAtLevelCompletes", &LevelCompleteManager::coinsRewardAtLevelCompletes);
        t.Method("ActiveStarsAndCoins", &LevelCompleteManager::ActiveStarsAndCoins);
        t.Method("ActiveButtonContainer", &LevelCompleteManager::ActiveButtonContainer);
        t.Method("Hide", &LevelCompleteManager::Hide);
    }
};

}  // namespace KUI
