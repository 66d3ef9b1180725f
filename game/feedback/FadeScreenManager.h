#pragma once
// An animated full-screen overlay that plays its "fade" animation whenever anyone raises OnFade
// (the result popups do when their continue button is pressed).
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace Korvel::FadeScreen {

class FadeScreenManager : public engine::Component {
public:
    engine::Ref<engine::Animator> screenAN;  // has the trigger "fade"

    static engine::Event<> OnFade;

    void OnEnable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("screenAN", &FadeScreenManager::screenAN);
    }

private:
    void Fade();
};

}  // namespace Korvel::FadeScreen
