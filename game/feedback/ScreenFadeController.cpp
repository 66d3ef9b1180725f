/*
 * Fades a full-screen image by tweening its alpha, after switching on the canvas and camera that
 * show it. A fade-out leaves the cover on when it ends, so a later fade-in has to take it away.
 * Both run their callback even without an image.
 */
#include "game/feedback/ScreenFadeController.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Korvel::FadeScreen {

engine::Ref<ScreenFadeController> ScreenFadeController::instance;

void ScreenFadeController::Awake() {
    if (instance) {
        world().Destroy(*this);  // the object stays; only this second controller goes
    } else {
        instance = this;
    }
    world().DontDestroyOnLoad(gameObject());
}

void ScreenFadeController::ShowCover(bool on) {
    if (auto* c = canvas.Get()) c->SetEnabled(on);
    // The camera is switched through its object, so whatever else sits on that object goes with
    // it.
    if (auto* c = cam.Get()) c->gameObject().SetActive(on);
}

bool ScreenFadeController::CanFade(const std::function<void()>& callback) {
    if (fadeImg) return true;
    // Nothing to fade with: the game still goes on as if the fade had finished at once.
    engine::Log::Error("ScreenFadeController: fadeImg is not set; the fade is skipped");
    ShowCover(false);
    if (callback) callback();
    return false;
}

void ScreenFadeController::FadeIn(bool startBlack, std::function<void()> callback) {
    if (!CanFade(callback)) return;
    ShowCover(true);
    engine::Image* img = fadeImg.Get();
    // Without startBlack the fade begins at the image's present alpha, such as 1 after a completed
    // FadeOut.
    if (startBlack) img->color = engine::Color(0, 0, 0, 1);
    // The controller may be gone when the tween ends or after the callback, so the lambda holds a
    // Ref and checks it before hiding the cover.
    engine::Ref<ScreenFadeController> self(this);
    engine::DOFade(*img, 0.0f, fadeInDuration).SetUpdate(true).OnComplete([self, callback] {
        if (callback) callback();
        if (auto* s = self.Get()) s->ShowCover(false);
    });
}

void ScreenFadeController::FadeOut(std::function<void()> callback) {
    if (!CanFade(callback)) return;
    ShowCover(true);
    engine::Image* img = fadeImg.Get();
    engine::DOFade(*img, 1.0f, fadeOutDuration).SetUpdate(true).OnComplete([callback] {
        if (callback) callback();
    });
}

}  // namespace Korvel::FadeScreen
