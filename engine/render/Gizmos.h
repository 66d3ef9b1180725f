#pragma once
// Debug lines in world space (collider outlines, grid cells) that the renderer draws over each
// camera's picture when its debug switch is on. Whatever draws them adds them during the frame;
// the render step clears the list once the frame has been handed over. Never used in normal play.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"

namespace engine {

struct GizmoLine {
    glm::vec3 from{0.0f}, to{0.0f};
    Color color = Color::Green();
};

class Gizmos {
public:
    // Off: every Draw call returns at once (the app switches it on with --gizmos).
    static bool enabled;
    static void DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color);
    // The twelve edges of a box of `size` centred on the local origin of `model`.
    static void DrawWireBox(const glm::mat4& model, const glm::vec3& size, const Color& color);
    // A flat polygon of `corners` corners at `radius` around `center`, in x-z, the first corner
    // at `startDegrees` from +x (hexagonal grid cells: 6, 30).
    static void DrawWirePolygon(const glm::vec3& center, float radius, int corners,
                                float startDegrees, const Color& color);
    static const std::vector<GizmoLine>& Lines();
    static void Clear();
};

}  // namespace engine
