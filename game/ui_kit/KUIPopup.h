#pragma once
// What the level-complete and level-lost popups share: a dimming panel, an animated body with an
// emoticon, and a continue button that starts the screen fade, closes the popup and tells the game
// through the popup's hide action.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace KUI {

class KUIPopup : public engine::Component {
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

    void Start() override;

    void Hide();
    void Fade(bool fadeIN);

    template <class B>
    static void Reflect(B& t) {
        t.Field("buttonSprites", &KUIPopup::buttonSprites);
        t.Field("emoticons", &KUIPopup::emoticons);
        t.Field("popupBackgrounds", &KUIPopup::popupBackgrounds);
        t.Field("popUpImage", &KUIPopup::popUpImage);
        t.Field("animator", &KUIPopup::animator);
        t.Field("container", &KUIPopup::container);
        t.Field("ButtonContinue", &KUIPopup::ButtonContinue);
        t.Field("emoticonImage", &KUIPopup::emoticonImage);
        t.Field("panelBackGround", &KUIPopup::panelBackGround);
        t.Field("opacity", &KUIPopup::opacity);
    }

protected:
    // `name` prefixes error lines; `hideAction` is raised when the continue button is tapped.
    KUIPopup(const char* name, engine::Event<>& hideAction)
        : name_(name), hideAction_(&hideAction) {}

    // Dresses the panel and the continue button with the colour's sprites (indices into
    // popupBackgrounds and buttonSprites).
    void ApplyColourSprites(int panel, int button);
    // Opens the body: the derived class's ActiveStarsAndCoins runs half a second later.
    void Open(const char* sound);

    const char* name_;

private:
    engine::Event<>* hideAction_;  // one of KUIActions' static events
};

}  // namespace KUI
