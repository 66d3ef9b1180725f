/*
 * Compares values within a tolerance, blends two points and converts between Cartesian and polar
 * pairs. The functions keep no state and work only on their arguments and the two angle factors.
 */
#include "game/characters/yMath.h"

#include <cmath>

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

glm::vec3 yMath::Lerp(const glm::vec3& A, const glm::vec3& B, float t) {
    return A + (B - A) * t;
}

bool yMath::Approximately(const glm::vec3& A, const glm::vec3& B, float error) {
    if (error < 0.0f) return false;
    // Written as "<=" so that a NaN difference compares false and fails the test.
    return std::fabs(A.x - B.x) <= error && std::fabs(A.y - B.y) <= error &&
           std::fabs(A.z - B.z) <= error;
}

bool yMath::Approximately(float A, float B, float error) {
    if (error < 0.0f) return false;
    return std::fabs(A - B) <= error;
}

glm::vec2 yMath::CartesianToPolar(const glm::vec2& vec) {
    const float length = std::sqrt(vec.x * vec.x + vec.y * vec.y);
    // A squared length under 1e-10 means a length under 0.00001; returning zeros here also keeps
    // 0/0 away from the quotients below.
    if (vec.x * vec.x + vec.y * vec.y < 1e-10f) return {0.0f, 0.0f};
    float angle;
    if (vec.x == 0.0f && vec.y == -1.0f) {
        angle = -90.0f;
    } else if (vec.x >= 0.0f && vec.y >= 0.0f) {
        angle = std::atan(vec.y / vec.x) * kRadToDeg;
    } else if (vec.x > 0.0f && vec.y < 0.0f) {
        // The arctangent is negative in this quadrant, so adding a full turn brings it between 270
        // and 360: (1, -1) gives -45, hence 315.
        angle = 360.0f + std::atan(vec.y / vec.x) * kRadToDeg;
    } else {
        // x < 0, and the leftover x = 0, y < 0 where the quotient is infinite: 90 for +0, 270
        // for -0.
        angle = 180.0f + std::atan(vec.y / vec.x) * kRadToDeg;
    }
    return {length, angle};
}

glm::vec2 yMath::PolarToCartesian(const glm::vec2& vec) {
    const float r = vec.x;
    const float theta = vec.y * kDegToRad;
    return {r * std::cos(theta), r * std::sin(theta)};
}
