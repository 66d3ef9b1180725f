#pragma once
// A sprite (or a plain colour) filling its rectangle. A Sliced image keeps the sprite's border
// unstretched (panels, buttons); a Filled image shows only `fillAmount` of itself, cut along
// `fillMethod` from `fillOrigin` (progress bars, timers). Tiled images draw as Simple.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: see UiRadialFill.
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0-1; values outside are clamped when used
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The fill in use: clamped to 0-1, and 1 unless the image is Filled.
    float visibleFill() const;
    // The local rectangle the sprite fills: all of it, or with preserveAspect the largest box of
    // the sprite's shape centred in it.
    UiRect drawnLocalRect() const;
    // The part of the drawn rectangle that is shown (the whole of it for radial fills, which the
    // shader cuts by angle).
    UiRect visibleLocalRect() const;
    // Sets the rectangle to the sprite's size in pixels.
    void SetNativeSize();

    UiDraw MakeDraw() const override;

    template <class B>
    static void Reflect(B& t) {
        Graphic::Reflect(t);
        t.Field("sprite", &Image::sprite);
        t.Field("type", &Image::type);
        t.Field("fillMethod", &Image::fillMethod);
        t.Field("fillOrigin", &Image::fillOrigin);
        t.Field("fillAmount", &Image::fillAmount);
        t.Field("fillClockwise", &Image::fillClockwise);
        t.Field("preserveAspect", &Image::preserveAspect);
    }
};

}  // namespace engine
