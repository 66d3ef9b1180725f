#pragma once
// Scene-wide lighting that is not a component: the ambient term the lit shader adds everywhere
// (the level's theme sets it with its colours), and the most lights one frame takes.
#include "engine/Color.h"

namespace engine {

struct RenderSettings {
    // Light from the sky and the water's bounce that reaches surfaces the lights miss.
    static Color ambientLight;
    // Lights beyond this many per camera frame are left out (directional lights first, then the
    // nearest to the camera); the shaders hold arrays of this size.
    static constexpr int kMaxLights = 8;
};

}  // namespace engine
