#pragma once
// A persistent full-screen image with its own canvas and camera that covers (FadeOut) or reveals
// (FadeIn) the scene by tweening the image's alpha in real time, so fades also finish while the
// game's time scale is 0.
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Korvel::FadeScreen {

class ScreenFadeController : public engine::Component {
public:
    engine::Ref<engine::Image> fadeImg;
    engine::Ref<engine::Canvas> canvas;  // on from the start of a fade until a fade-in ends
    engine::Ref<engine::Camera> cam;     // its object is active over the same span
    float fadeInDuration = 0.3f;         // seconds to become transparent
    float fadeOutDuration = 0.4f;        // seconds to become opaque

    // The first controller created (nullptr before, and once it is destroyed).
    static ScreenFadeController* Instance() { return instance.Get(); }

    void Awake() override;

    void FadeIn(bool startBlack, std::function<void()> callback = {});
    void FadeOut(std::function<void()> callback = {});

    template <class B>
    static void Reflect(B& t) {
        t.Field("fadeImg", &ScreenFadeController::fadeImg);
        t.Field("canvas", &ScreenFadeController::canvas);
        t.Field("cam", &ScreenFadeController::cam);
        t.Field("fadeInDuration", &ScreenFadeController::fadeInDuration);
        t.Field("fadeOutDuration", &ScreenFadeController::fadeOutDuration);
    }

private:
    // False (after one error line, the cover off and `callback` run) when there is no image.
    bool CanFade(const std::function<void()>& callback);
    void ShowCover(bool on);
    static engine::Ref<ScreenFadeController> instance;
};

}  // namespace Korvel::FadeScreen
