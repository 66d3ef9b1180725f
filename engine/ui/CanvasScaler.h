#pragma once
// Scales a screen-space canvas from the reference resolution the UI was laid out for (portrait
// 1080 x 1920) to the actual screen: by width, by height, or a blend (`matchWidthOrHeight` 0 =
// width, 1 = height) in log space, so that halving and doubling balance.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0-1

    // Scale from reference pixels to screen pixels for a screen of this size.
    float ScaleFactorFor(int screenWidth, int screenHeight) const;

    template <class B>
    static void Reflect(B& t) {
        t.Field("referenceResolution", &CanvasScaler::referenceResolution);
        t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }
};

}  // namespace engine
