/*
 * Measures and checks triangle meshes, and generates primitive shapes centred on the origin. The
 * static builders each create a new Mesh and fill it through the helpers in the unnamed namespace:
 * Face for flat quads, Lathe for surfaces turned around y, Cap for discs. Positions, normals and
 * uvs grow together, one entry each per vertex, so an index returned by Vertex is valid for all
 * three. Where a normal or uv has to jump, at a sharp edge or a texture seam, the vertex is
 * repeated.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends one vertex and returns its index.
uint32_t Vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void Triangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad a-b-c-d wound so that `normal` faces out.
void Face(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec3& normal) {
    // Each quad gets four vertices of its own, so neighbouring faces keep their flat normals and
    // the edge between them stays sharp.
    const uint32_t i0 = Vertex(m, a, normal, {0, 0});
    const uint32_t i1 = Vertex(m, b, normal, {1, 0});
    const uint32_t i2 = Vertex(m, c, normal, {1, 1});
    const uint32_t i3 = Vertex(m, d, normal, {0, 1});
    // Orient by the geometric normal so callers need not care about corner order.
    const glm::vec3 g = glm::cross(b - a, c - a);
    // Example: Box's +x face has g along +x and keeps a-b-c; its -x face passes the same corner
    // order with normal (-1, 0, 0), the dot is negative, and both triangles have their last two
    // indices swapped.
    if (glm::dot(g, normal) >= 0.0f) {
        Triangle(m, i0, i1, i2);
        Triangle(m, i0, i2, i3);
    } else {
        Triangle(m, i0, i2, i1);
        Triangle(m, i0, i3, i2);
    }
}

// cos(+-pi/2) in floats is not quite 0; poles must be single points.
float PoleSafe(float v) {
    return std::abs(v) < 1e-6f ? 0.0f : v;
}

// A ring of vertices around y, for cylinders, capsules and spheres.
void Lathe(Mesh& m, const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals,
           int segments) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // Runs to `segments` inclusive: the last column repeats the first one's position (to float
        // rounding) but has u = 1 instead of 0, so the texture does not run backwards across the
        // seam. With 24 segments a ring has 25 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const float radius = PoleSafe(profile[r].x);
            const glm::vec3 p(radius * c, profile[r].y, radius * sn);
            glm::vec3 n(normals[r].x * c, normals[r].y, normals[r].x * sn);
            if (glm::length(n) > 0.0f) n = glm::normalize(n);
            Vertex(m, p, n,
                   {static_cast<float>(s) / static_cast<float>(segments),
                    rings > 1 ? static_cast<float>(r) / static_cast<float>(rings - 1) : 0.0f});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on ring r, c and d the vertices above them. At a pole two of
            // the four coincide, so one of the two triangles there has no area.
            const uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            const uint32_t b = a + 1, c = a + stride, d = c + 1;
            // Rings go up in y; angle grows from +x towards +z, which seen from outside is
            // clockwise in a left-handed view, so wind a-c-b.
            Triangle(m, a, c, b);
            Triangle(m, b, c, d);
        }
    }
}

// A flat disc cap at height y facing up (+1) or down (-1).
void Cap(Mesh& m, float radius, float y, float facing, int segments) {
    const glm::vec3 n(0, facing, 0);
    const uint32_t centre = Vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s < segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Vertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = first + static_cast<uint32_t>(s);
        // Wraps the last rim point back to the first. No repeated seam column is needed here,
        // because the uvs are a flat projection of the disc and not an unrolled strip.
        const uint32_t b = first + static_cast<uint32_t>((s + 1) % segments);
        if (facing > 0)
            Triangle(m, centre, b, a);
        else
            Triangle(m, centre, a, b);
    }
}

}  // namespace

MeshBounds Mesh::bounds() const {
    // front() on an empty vector is undefined, so a mesh without vertices reports a zero box at
    // the origin.
    if (positions.empty()) return {};
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Stops at the first problem, and writes `why` only on failure and only when it is given. Normals,
// uvs and colours may each be missing entirely, but a partly filled array fails. The index check
// comes last and shows that each index reaches a vertex, and with it an entry in the other arrays
// that are not empty.
bool Mesh::Validate(std::string* why) const {
    auto fail = [why](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
    if (!normals.empty() && normals.size() != positions.size())
        return fail("normal count differs from vertex count");
    if (!uvs.empty() && uvs.size() != positions.size())
        return fail("uv count differs from vertex count");
    if (!colors.empty() && colors.size() != positions.size())
        return fail("colour count differs from vertex count");
    for (uint32_t i : indices)
        if (i >= positions.size()) return fail("index " + std::to_string(i) + " out of range");
    return true;
}

// Six side quads with their own vertices plus two fans of seven vertices: 6 x 4 + 2 x 7 = 38
// vertices, and 12 + 12 = 24 triangles.
std::shared_ptr<Mesh> Mesh::HexPrism(float radius, float height) {
    auto m = std::make_shared<Mesh>();
    m->name = "HexPrism";
    const float h = height * 0.5f;
    glm::vec3 corner[6];
    for (int k = 0; k < 6; ++k) {
        // Corners at local +-x, like HexPrismCollider: the grid turns tiles a quarter about y,
        // which puts the corners along world z as its pointy-topped rows need.
        const float a = (60.0f * static_cast<float>(k)) * kPi / 180.0f;
        corner[k] = {radius * std::cos(a), 0.0f, radius * std::sin(a)};
    }
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 a = corner[k], b = corner[(k + 1) % 6];
        const glm::vec3 out = glm::normalize((a + b) * 0.5f);
        Face(*m, a + glm::vec3(0, -h, 0), b + glm::vec3(0, -h, 0), b + glm::vec3(0, h, 0),
             a + glm::vec3(0, h, 0), out);
    }
    for (float side : {1.0f, -1.0f}) {
        const glm::vec3 n(0, side, 0);
        const uint32_t centre = Vertex(*m, {0, side * h, 0}, n, {0.5f, 0.5f});
        uint32_t ring[6];
        // Maps the circle through the corners onto the uv square: with radius 0.5 the corner at x
        // = 0.5 gets u = 1 and the opposite one u = 0.
        for (int k = 0; k < 6; ++k)
            ring[k] =
                Vertex(*m, corner[k] + glm::vec3(0, side * h, 0), n,
                       {0.5f + corner[k].x / (2 * radius), 0.5f + corner[k].z / (2 * radius)});
        for (int k = 0; k < 6; ++k) {
            if (side > 0)
                Triangle(*m, centre, ring[(k + 1) % 6], ring[k]);
            else
                Triangle(*m, centre, ring[k], ring[(k + 1) % 6]);
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const glm::vec3 e = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        const glm::vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        for (float s : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[a] * s;
            const glm::vec3 c = n * e;
            const glm::vec3 du = u * e, dv = v * e;
            Face(*m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    const float h = height * 0.5f;
    Lathe(*m, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
    Cap(*m, radius, h, 1.0f, segments);
    Cap(*m, radius, -h, -1.0f, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->name = "Capsule";
    // Radius 0.5 and height 2 give 0.5. A height of 0.6 gives max(-0.2, 0) = 0: the two
    // hemispheres meet and the shape is 2 * radius tall.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere, from the pole up to the equator
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    // The equator is emitted twice, at -half and at +half, both times with horizontal normals;
    // Lathe joins these two rings into the straight side. With 8 rings per hemisphere the profile
    // has 18 entries.
    for (int r = 0; r <= rings; ++r) {  // top hemisphere, from the equator to the pole
        const float a = (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(*m, profile, normals, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        // Sweeps from the pole at -90 degrees to the one at +90, since Lathe's winding needs a
        // profile that rises in y.
        const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a)});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(*m, profile, normals, segments);
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float size, int cells) {
    cells = std::max(cells, 1);
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const float step = size / static_cast<float>(cells);
    const float start = -size * 0.5f;
    // A size of 10 in 10 cells gives step 1, start -5, 11 x 11 = 121 shared vertices and 200
    // triangles.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            Vertex(*m,
                   {start + step * static_cast<float>(x), 0, start + step * static_cast<float>(z)},
                   {0, 1, 0},
                   {static_cast<float>(x) / static_cast<float>(cells),
                    static_cast<float>(z) / static_cast<float>(cells)});
    const uint32_t stride = static_cast<uint32_t>(cells + 1);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const uint32_t a = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
            Triangle(*m, a, a + stride, a + 1);
            Triangle(*m, a + 1, a + stride, a + stride + 1);
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float e = size * 0.5f;
    // In this order the corners alone would face +z; the normal (0, 0, -1) makes Face reverse
    // them.
    Face(*m, {-e, -e, 0}, {e, -e, 0}, {e, e, 0}, {-e, e, 0}, {0, 0, -1});
    return m;
}

}  // namespace engine
