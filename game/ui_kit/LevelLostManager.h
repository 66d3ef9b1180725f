#pragma once
// The level-lost popup: dims the screen, opens its animated body with an emoticon and reveals the
// continue button, which starts the screen fade, hides the popup and tells the game to replay the
// level (HideLevelLostAction).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui_kit/KUIElements.h"

namespace KUI {

class LevelLostManager : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> buttonSprites;     // 1 and 4
    std::vector<std::shared_ptr<engine::Sprite>> emoticons;         // 0-2
    std::vector<std::shared_ptr<engine::Sprite>> popupBackgrounds;  // 0-3
    engine::Ref<engine::Image> popUpImage;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::Button> ButtonContinue;
    engine::Ref<engine::Image> emoticonImage;
    engine::Ref<engine::Image> panelBackGround;
    float opacity = 0.3f;  // alpha of the dimming panel when fully shown

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SetSettings(LevelLost::COLOR _color);
    void Show();
    void Hide();
    void Fade(bool fadeIN);
    void ActiveStarsAndCoins();
    void ActiveButtonContainer();

    template <class B>
    static void Reflect(B& t) {
        t.Field("buttonSprites", &LevelLostManager::buttonSprites);
        t.Field("emoticons", &LevelLostManager::emoticons);
        t.Field("popupBackgrounds", &LevelLostManager::popupBackgrounds);
        t.Field("popUpImage", &LevelLostManager::popUpImage);
        t.Field("animator", &LevelLostManager::animator);
        t.Field("container", &LevelLostManager::container);
        t.Field("ButtonContinue", &LevelLostManager::ButtonContinue);
        t.Field("emoticonImage", &LevelLostManager::emoticonImage);
        t.Field("panelBackGround", &LevelLostManager::panelBackGround);
        t.Field("opacity", &LevelLostManager::opacity);
        t.Method("ActiveStarsAndCoins", &LevelLostManager::ActiveStarsAndCoins);
        t.Method("ActiveButtonContainer", &LevelLostManager::ActiveButtonContainer);
    }
};

}  // namespace KUI
