#pragma once
// A sprite (or a plain colour) filling its rectangle. A Filled image shows only `fillAmount` of
// itself, cut along `fillMethod` from `fillOrigin` (progress bars, timers).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the side or corner it starts.
enum class FillOrigin { LeftOrBottom = 0, RightOrTop = 1 };

template <>
struct EnumNames<ImageType> {
    static std::vector<std::pair<std::string, ImageType>> Values() {
        return {{"Simple", ImageType::Simple},
                {"Sliced", ImageType::Sliced},
                {"Tiled", ImageType::Tiled},
                {"Filled", ImageType::Filled}};
    }
};

template <>
struct EnumNames<FillMethod> {
    static std::vector<std::pair<std::string, FillMethod>> Values() {
        return {{"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical},
                {"Radial90", FillMethod::Radial90},
                {"Radial180", FillMethod::Radial180},
                {"Radial360", FillMethod::Radial360}};
    }
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0-1; values outside are clamped when used
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The fill in use: clamped to 0-1, and 1 unless the image is Filled.
    float visibleFill() const;
    // The part of the local rectangle that is drawn (the whole of it for radial fills, which the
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
