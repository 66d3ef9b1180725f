#pragma once
// A button that hides and shows chosen UI elements (to take clean pictures of a scene). Hidden,
// the button turns fully transparent but stays clickable, so the next click brings all back.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ToggleHideUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> images;  // what the button hides and shows
    bool state = true;                                     // true: shown

    void Start() override;
    void Toggle();

    template <class B>
    static void Reflect(B& t) {
        t.Field("images", &ToggleHideUI::images).Field("state", &ToggleHideUI::state);
        t.Method("Toggle", &ToggleHideUI::Toggle);
    }

private:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::Text> txt;
};
