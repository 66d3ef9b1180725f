/*
 * Collects debug lines in one list shared by the whole program. The box and polygon helpers break
 * their shapes into DrawLine calls, Lines hands the list out for reading, and it grows until Clear
 * is called. There is no lock, so all use belongs on one thread.
 */
#include "engine/render/Gizmos.h"

#include <cmath>

namespace engine {

namespace {
std::vector<GizmoLine>& List() {
    static std::vector<GizmoLine> lines;
    return lines;
}
}  // namespace

bool Gizmos::enabled = false;

void Gizmos::DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color) {
    if (enabled) List().push_back({from, to, color});
}

void Gizmos::DrawWireBox(const glm::mat4& model, const glm::vec3& size, const Color& color) {
    if (!enabled) return;
    const glm::vec3 h = size * 0.5f;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is +x, -y, +z.
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        c[i] = glm::vec3(model * glm::vec4(local, 1.0f));
    }
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) DrawLine(c[i], c[i | bit], color);
}

void Gizmos::DrawWirePolygon(const glm::vec3& center, float radius, int corners, float startDegrees,
                             const Color& color) {
    if (!enabled || corners < 3) return;
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    auto corner = [&](int k) {
        const float a =
            (startDegrees + 360.0f * static_cast<float>(k) / static_cast<float>(corners)) *
            kDegrees;
        return center + glm::vec3(radius * std::cos(a), 0.0f, radius * std::sin(a));
    };
    // The last line ends at corner number `corners`, a full turn past the first, which closes the
    // outline.
    for (int k = 0; k < corners; ++k) DrawLine(corner(k), corner(k + 1), color);
}

const std::vector<GizmoLine>& Gizmos::Lines() {
    return List();
}

void Gizmos::Clear() {
    List().clear();
}

}  // namespace engine
