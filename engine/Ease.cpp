/*
 * Turns a tween's progress into eased progress, one closed formula per curve, with no state kept.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    // Past 1, InCirc would take the root of a negative number and return NaN.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutBounce: {
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            if (t < 2.0f / d) {
                // Shifting t centres the arc on its low point: it dips from 1 to 0.75 and returns
                // to 1 at 2/d.
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
        case Ease::InOutSine:
            return -(std::cos(3.14159265358979f * t) - 1.0f) / 2.0f;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

}  // namespace engine
