#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kDegrees = glm::pi<float>() / 180.0f;

// Where a ray from `c` (inside or on the unit square) at `angle` degrees leaves the square.
glm::vec2 RayToSquareEdge(const glm::vec2& c, float angle) {
    glm::vec2 d(std::cos(angle * kDegrees), std::sin(angle * kDegrees));
    // A direction along an edge comes out of cos / sin a hair off zero; on the edge it must stay.
    for (int i = 0; i < 2; ++i)
        if (std::fabs(d[i]) < 1e-6f) d[i] = 0.0f;
    float t = 1e9f;
    for (int i = 0; i < 2; ++i) {
        if (d[i] > 0.0f) t = std::min(t, (1.0f - c[i]) / d[i]);
        if (d[i] < 0.0f) t = std::min(t, -c[i] / d[i]);
    }
    return glm::clamp(c + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

}  // namespace

std::vector<glm::vec2> RadialFillFan(const UiRadialFill& fill) {
    const float amount = fill.amount == fill.amount ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) return {};
    const int origin = ((fill.origin % 4) + 4) % 4;
    glm::vec2 centre(0.5f);
    float turn = 360.0f;  // degrees of a full fill
    float start = 0.0f;   // degrees, counter-clockwise from +x
    const float cw = fill.clockwise ? 1.0f : -1.0f;
    switch (fill.method) {
        case FillMethod::Radial90: {
            static const glm::vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // The sweep starts along the corner's side that a clockwise turn leaves first.
            static const float kStartCw[4] = {90.0f, 0.0f, 270.0f, 180.0f};
            centre = kCorner[origin];
            turn = 90.0f;
            start = fill.clockwise ? kStartCw[origin] : kStartCw[origin] - 90.0f;
            break;
        }
        case FillMethod::Radial180: {
            static const glm::vec2 kSide[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float kStartCw[4] = {180.0f, 90.0f, 0.0f, 270.0f};
            centre = kSide[origin];
            turn = 180.0f;
            start = fill.clockwise ? kStartCw[origin] : kStartCw[origin] - 180.0f;
            break;
        }
        default: {
            static const float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
            start = kStart[origin];
            break;
        }
    }
    const float sweep = amount * turn;
    std::vector<glm::vec2> fan{centre, RayToSquareEdge(centre, start)};
    // Corners strictly inside the sweep, in the order the sweep meets them.
    std::vector<std::pair<float, glm::vec2>> corners;
    static const glm::vec2 kSquare[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const glm::vec2& k : kSquare) {
        const glm::vec2 d = k - centre;
        if (glm::length(d) < 1e-6f) continue;
        const float a = std::atan2(d.y, d.x) / kDegrees;
        float along = std::fmod(-cw * (a - start), 360.0f);
        if (along < 0.0f) along += 360.0f;
        if (along > 1e-4f && along < sweep - 1e-4f) corners.push_back({along, k});
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& k : corners) fan.push_back(k.second);
    fan.push_back(RayToSquareEdge(centre, start - cw * sweep));
    return fan;
}

}  // namespace engine
