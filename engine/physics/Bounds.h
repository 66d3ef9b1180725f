#pragma once
// An axis-aligned box in world space (collider bounds), given by its centre and full size.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& s) : center(c), size(s) {}
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }
    // Points on the faces count as inside.
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z &&
               b0.z <= a1.z;
    }
    // Grows the box so that it holds `p`.
    void Encapsulate(const glm::vec3& p) {
        *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
    }
};

}  // namespace engine
