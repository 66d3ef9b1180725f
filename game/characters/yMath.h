#pragma once
// Small vector tests and conversions shared by the opponents and the bridges. Angles of the polar
// form are degrees, counter-clockwise from +x.
#include <glm/glm.hpp>

class yMath {
public:
    yMath() = delete;

    // A + (B - A) * t per component; t is not clamped, so it extrapolates outside [0, 1].
    static glm::vec3 Lerp(const glm::vec3& A, const glm::vec3& B, float t);
    // Inside the axis-aligned box of half-size `error` around B (inclusive); a box, not a sphere.
    // A negative error, or a difference that is not a number, fails.
    static bool Approximately(const glm::vec3& A, const glm::vec3& B, float error);
    static bool Approximately(float A, float B, float error);
    // (x, y) -> (length, angle in degrees).
    static glm::vec2 CartesianToPolar(const glm::vec2& vec);
    // (length, angle in degrees) -> (x, y).
    static glm::vec2 PolarToCartesian(const glm::vec2& vec);
};
