/*
 * Turns each OnFade event into the animator's "fade" trigger; with no animator set, the request is
 * dropped.
 */
#include "game/feedback/FadeScreenManager.h"

#include "engine/anim/Animator.h"

namespace Korvel::FadeScreen {

engine::Event<> FadeScreenManager::OnFade;

void FadeScreenManager::OnEnable() {
    Listen(OnFade, &FadeScreenManager::Fade);
}

void FadeScreenManager::Fade() {
    if (auto* a = screenAN.Get()) a->SetTrigger("fade");
}

}  // namespace Korvel::FadeScreen
