/*
 * Builds a mesh from shape parameters, either by extruding a 2D outline in (x, z) along y with
 * bevels and flare, or by copying one of Mesh's primitives. Build clears the arrays, checks the
 * parameters, makes an outline and passes it to Extrude, which fixes its direction, computes
 * corner directions, stacks profile rings into side strips and closes the ends with triangulated
 * caps. Everything in Extrude after CounterClockwise relies on that direction. Outlines close
 * implicitly: the last point joins the first and is not repeated.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Outline corners that turn by more than this keep a crease (a hexagon's 60 degrees do, an
// island's smoothed shore does not).
constexpr float kCreaseDegrees = 35.0f;
// An inset never moves a sharp corner further than this many times the inset itself.
constexpr float kMaxMiter = 3.0f;

uint32_t Vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// One triangle wound so that its face normal agrees with `outward`.
void Triangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
    // Reads the positions of all three vertices, so they must be appended before the call.
    // Swapping the last two indices reverses the winding.
    const glm::vec3 g =
        glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(g, outward) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

// Shoelace sum, positive for counter-clockwise order with x to the right and z up: (0,0), (1,0),
// (1,1) gives 0.5, and the reverse order -0.5.
float SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

// Counter-clockwise in (x, z), so that (d.y, -d.x) of an edge d points out.
std::vector<glm::vec2> CounterClockwise(std::vector<glm::vec2> p) {
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    return p;
}

// Turns the edge a quarter clockwise: for an edge along (1, 0) the normal is (0, -1), the outside
// of a counter-clockwise outline. An edge without length yields a zero vector instead of a
// division by zero.
glm::vec2 EdgeNormal(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    return len > 0.0f ? glm::vec2(d.y, -d.x) / len : glm::vec2(0.0f);
}

// Directions at one outline point. `miter` points outward, so users subtract miter * inset, and a
// negative inset, as the flare makes, moves the point out.
struct Corner {
    glm::vec2 miter;   // the inset direction x how far it moves per unit of inset
    glm::vec2 smooth;  // the averaged outward normal
    bool crease;
};

std::vector<Corner> Corners(const std::vector<glm::vec2>& p) {
    const size_t n = p.size();
    std::vector<Corner> out(n);
    const float creaseCos = std::cos(kCreaseDegrees * kPi / 180.0f);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 n0 = EdgeNormal(p[(i + n - 1) % n], p[i]);
        const glm::vec2 n1 = EdgeNormal(p[i], p[(i + 1) % n]);
        glm::vec2 avg = n0 + n1;
        avg = glm::length(avg) > 1e-6f ? glm::normalize(avg) : n1;
        // c is the cosine of half the turn, so dividing by it keeps the moved edges parallel to
        // the old ones at the inset distance. A square corner has c = 0.707 and moves 1.41 per
        // unit; the floor of 1/3 caps sharper corners at 3.
        const float c = std::max(glm::dot(avg, n0), 1.0f / kMaxMiter);
        // cos(35 degrees) is about 0.82: a hexagon's corner has dot 0.5 and creases, while the 15
        // degree turns of a 24-sided circle have 0.97 and stay smooth.
        out[i] = {avg / c, avg, glm::dot(n0, n1) < creaseCos};
    }
    return out;
}

// Whether p lies inside the triangle a-b-c (counter-clockwise), edges included.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    auto side = [](const glm::vec2& u, const glm::vec2& v, const glm::vec2& w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    return side(a, b, p) >= 0.0f && side(b, c, p) >= 0.0f && side(c, a, p) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; indices into `p`.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& p) {
    // For n >= 3 points the result is n - 2 triangles however the loop ends: each clipped ear
    // removes one point, and the closing fan covers what is left.
    std::vector<uint32_t> left(p.size()), tris;
    for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                           ic = left[(i + 1) % left.size()];
            const glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0.0f) continue;  // reflex
            bool empty = true;
            for (uint32_t k : left)
                if (k != ia && k != ib && k != ic && InTriangle(p[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            tris.insert(tris.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // a self-touching outline: fan the rest
    }
    for (size_t i = 1; i + 1 < left.size(); ++i)
        tris.insert(tris.end(), {left[0], left[i], left[i + 1]});
    return tris;
}

// A flat face over the outline inset by `inset`, at height y, facing up (+1) or down (-1).
void Cap(Mesh& m, const std::vector<glm::vec2>& p, const std::vector<Corner>& corners, float inset,
         float y, float facing, const glm::vec2& lo, const glm::vec2& span) {
    std::vector<glm::vec2> ring(p.size());
    // The side strips use the same formula, so the cap's rim lies on their end ring; its vertices
    // are repeated because the cap needs a vertical normal.
    for (size_t i = 0; i < p.size(); ++i) ring[i] = p[i] - corners[i].miter * inset;
    const glm::vec3 n(0, facing, 0);
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (const glm::vec2& q : ring) Vertex(m, {q.x, y, q.y}, n, (q - lo) / span);
    const std::vector<uint32_t> tris = Triangulate(ring);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        Triangle(m, base + tris[t], base + tris[t + 1], base + tris[t + 2], n);
}

std::vector<glm::vec2> RoundedRect(float w, float d, float r, int segments) {
    r = std::clamp(r, 0.0f, 0.5f * std::min(w, d));
    const int steps = r > 0.0f ? std::max(1, segments / 4) : 0;
    const glm::vec2 centres[4] = {{w / 2 - r, d / 2 - r},
                                  {-w / 2 + r, d / 2 - r},
                                  {-w / 2 + r, -d / 2 + r},
                                  {w / 2 - r, -d / 2 + r}};
    std::vector<glm::vec2> out;
    // Corners go round by quadrant from (+x, +z), corner c covering the angles from c * 90 to (c +
    // 1) * 90 degrees. With 24 segments each takes 6 steps and 7 points, 28 in all; with r = 0
    // each is a single point.
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= steps; ++s) {
            const float a =
                (static_cast<float>(c) + (steps ? static_cast<float>(s) / steps : 0.0f)) *
                (kPi / 2);
            out.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
            if (steps == 0) break;
        }
    }
    return out;
}

std::vector<glm::vec2> Circle(float radius, int segments, float startDegrees) {
    std::vector<glm::vec2> out;
    for (int k = 0; k < segments; ++k) {
        const float a =
            (startDegrees + 360.0f * static_cast<float>(k) / static_cast<float>(segments)) * kPi /
            180.0f;
        out.push_back(radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

// Splits long edges so that a wobble has points to move, then pushes each point along its
// normal by smooth noise of the seed (the same numbers on every machine).
std::vector<glm::vec2> Wobble(std::vector<glm::vec2> p, float amount, int seed) {
    std::vector<glm::vec2> fine;
    const float step = 1.0f;  // a point about every unit of shore
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
        // An edge 2.5 long is cut into ceil(2.5) = 3 pieces. Its end point is left to the next
        // edge, which starts with it.
        const int n = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / step)));
        for (int k = 0; k < n; ++k) fine.push_back(a + (b - a) * (static_cast<float>(k) / n));
    }
    const std::vector<Corner> corners = Corners(fine);
    float perimeter = 0.0f;
    std::vector<float> along(fine.size());
    for (size_t i = 0; i < fine.size(); ++i) {
        along[i] = perimeter;
        perimeter += glm::length(fine[(i + 1) % fine.size()] - fine[i]);
    }
    const float s = static_cast<float>(seed);
    for (size_t i = 0; i < fine.size(); ++i) {
        // Three waves whose counts fit the perimeter, so the shore closes on itself.
        const float u = 2.0f * kPi * along[i] / std::max(perimeter, 1e-3f);
        // The weights add up to 1, so no point moves further than the size of `amount`. The seed
        // only shifts the phases of the waves.
        const float n = 0.5f * std::sin(3.0f * u + 1.7f * s) +
                        0.3f * std::sin(5.0f * u + 2.9f * s) + 0.2f * std::sin(9.0f * u + 0.6f * s);
        fine[i] += corners[i].smooth * (amount * n);
    }
    return fine;
}

// Corner cutting: each pass replaces every edge by its points at 1/4 and 3/4, so the old corners
// vanish and the point count doubles; 4 points become 16 after two passes. Zero passes return the
// outline unchanged.
std::vector<glm::vec2> Chaikin(std::vector<glm::vec2> p, int passes) {
    for (int k = 0; k < passes; ++k) {
        std::vector<glm::vec2> q;
        for (size_t i = 0; i < p.size(); ++i) {
            const glm::vec2 a = p[i], b = p[(i + 1) % p.size()];
            q.push_back(a * 0.75f + b * 0.25f);
            q.push_back(a * 0.25f + b * 0.75f);
        }
        p = std::move(q);
    }
    return p;
}

// Shifts the copied indices by the number of vertices already there. Per-vertex colours are not
// carried over; the primitives it is used for have none.
void Append(Mesh& to, const Mesh& from) {
    const uint32_t base = static_cast<uint32_t>(to.positions.size());
    to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
    to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    to.uvs.insert(to.uvs.end(), from.uvs.begin(), from.uvs.end());
    for (uint32_t i : from.indices) to.indices.push_back(base + i);
}

}  // namespace

// Adds to the mesh and leaves its present contents alone; an outline of fewer than 3 points adds
// nothing. Without a bevel a hexagon gets 2 rings, so 6 x 2 x 2 = 24 side vertices and 12 side
// triangles, plus 6 vertices and 4 triangles per cap.
void Extrude(Mesh& m, const Extrusion& e) {
    const std::vector<glm::vec2> p = CounterClockwise(e.outline);
    const size_t n = p.size();
    if (n < 3) return;
    const std::vector<Corner> corners = Corners(p);
    const float top = e.height * 0.5f, bottom = -top;
    const float b = std::max(e.bevel, 0.0f);
    const int steps = b > 0.0f ? std::max(e.bevelSegments, 1) : 0;

    // The profile from the bottom up: how far each ring sits inside the outline, its height,
    // and its normal as (outward, up).
    struct Ring {
        float inset, y;
        glm::vec2 normal;
    };
    std::vector<Ring> rings;
    if (e.bevelBottom && steps > 0) {
        for (int k = 0; k <= steps; ++k) {
            const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(k) / steps;
            rings.push_back({b * (1.0f - std::cos(a)),
                             bottom + b + b * std::sin(a),
                             {std::cos(a), std::sin(a)}});
        }
    } else {
        // The flare acts only here, as a negative inset that widens the foot; a bevelled bottom
        // starts from an inset ring and takes no flare.
        rings.push_back({-e.flare, bottom, {1.0f, 0.0f}});
    }
    if (steps == 0) {
        rings.push_back({0.0f, top, {1.0f, 0.0f}});
    } else {
        // With height 1, bevel 0.1 and 2 steps the rings have insets 0, 0.029, 0.1 and heights
        // 0.4, 0.471, 0.5: a quarter circle that ends on the top face. Its first normal is
        // horizontal, so the shading runs on from the wall without a break.
        for (int k = 0; k <= steps; ++k) {
            const float a = (kPi / 2) * static_cast<float>(k) / steps;
            rings.push_back(
                {b * (1.0f - std::cos(a)), top - b + b * std::sin(a), {std::cos(a), std::sin(a)}});
        }
    }

    glm::vec2 lo = p[0], hi = p[0];
    float perimeter = 0.0f;
    // Has one entry more than the outline has points: the last strip ends at along[n] = perimeter,
    // so at u = 1, instead of falling back to u = 0.
    std::vector<float> along(n + 1, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
        perimeter += glm::length(p[(i + 1) % n] - p[i]);
        along[i + 1] = perimeter;
    }
    // Measured on the outline before any inset, so the uvs of a bevelled cap stop short of 0 and
    // 1, and those of a flared bottom go past them.
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-4f));

    // Sides: one strip per outline edge, so creased corners get a normal per face.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const glm::vec2 edge = EdgeNormal(p[i], p[j]);
        // At a crease each strip keeps its own edge normal; elsewhere the two strips that meet use
        // the same averaged one, which hides the joint.
        const glm::vec2 outA = corners[i].crease ? edge : corners[i].smooth;
        const glm::vec2 outB = corners[j].crease ? edge : corners[j].smooth;
        std::vector<uint32_t> a(rings.size()), c(rings.size());
        for (size_t r = 0; r < rings.size(); ++r) {
            const Ring& g = rings[r];
            const float v = (g.y - bottom) / std::max(e.height, 1e-4f);
            const glm::vec2 qa = p[i] - corners[i].miter * g.inset;
            const glm::vec2 qb = p[j] - corners[j].miter * g.inset;
            const glm::vec3 na =
                glm::normalize(glm::vec3(outA.x * g.normal.x, g.normal.y, outA.y * g.normal.x));
            const glm::vec3 nb =
                glm::normalize(glm::vec3(outB.x * g.normal.x, g.normal.y, outB.y * g.normal.x));
            a[r] = Vertex(m, {qa.x, g.y, qa.y}, na, {along[i] / perimeter, v});
            c[r] = Vertex(m, {qb.x, g.y, qb.y}, nb, {along[i + 1] / perimeter, v});
        }
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            // Used only to settle the winding: the edge normal and the normals of both rings,
            // added up. The tiny upward term keeps this normalize from receiving a zero vector
            // when the edge has no length.
            const glm::vec3 out = glm::normalize(
                glm::vec3(edge.x, 0.0f, edge.y) * (rings[r].normal.x + rings[r + 1].normal.x) +
                glm::vec3(0, rings[r].normal.y + rings[r + 1].normal.y, 0) +
                glm::vec3(0, 1e-4f, 0));
            Triangle(m, a[r], c[r], c[r + 1], out);
            Triangle(m, a[r], c[r + 1], a[r + 1], out);
        }
    }
    Cap(m, p, corners, rings.back().inset, top, 1.0f, lo, span);
    if (e.closeBottom) Cap(m, p, corners, rings.front().inset, bottom, -1.0f, lo, span);
}

// The arrays are emptied first and each parameter check comes before geometry is added, so a
// rejected shape leaves them empty, with the reason in `error`. The last step runs Validate on the
// finished mesh, which writes `error` only if it fails.
bool ProceduralMesh::Build(std::string& error) {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    const bool extruded = shape == MeshShape::HexPrism || shape == MeshShape::Box ||
                          shape == MeshShape::Cylinder || shape == MeshShape::Island;
    if (segments < 3 || segments > 256) return fail("segments must be 3 to 256");
    if (rings < 2 || rings > 128) return fail("rings must be 2 to 128");
    if (bevelSegments < 1 || bevelSegments > 16) return fail("bevelSegments must be 1 to 16");
    // Each pass doubles the outline, so 4 already means sixteen times its points.
    if (smoothing < 0 || smoothing > 4) return fail("smoothing must be 0 to 4");

    Extrusion e;
    e.bevel = bevel;
    e.bevelSegments = bevelSegments;
    e.bevelBottom = bevelBottom;
    e.closeBottom = closeBottom;
    float thinnest = 0.0f;  // the smallest width across, for the bevel's limit
    switch (shape) {
        case MeshShape::HexPrism:
            if (radius <= 0.0f || height <= 0.0f)
                return fail("a HexPrism needs radius and height > 0");
            // Corners on local +-x, as Mesh::HexPrism and the tiles' collider have them.
            e.outline = Circle(radius, 6, 0.0f);
            e.height = height;
            thinnest = radius * std::sqrt(3.0f);
            break;
        case MeshShape::Box:
            if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f)
                return fail("a Box needs a size > 0 on every axis");
            e.outline = RoundedRect(size.x, size.z, cornerRadius, segments);
            e.height = size.y;
            thinnest = std::min(size.x, size.z);
            break;
        case MeshShape::Cylinder:
            if (radius <= 0.0f || height <= 0.0f)
                return fail("a Cylinder needs radius and height > 0");
            e.outline = Circle(radius, segments, 0.0f);
            e.height = height;
            thinnest = 2.0f * radius;
            break;
        case MeshShape::Island: {
            if (size.y <= 0.0f) return fail("an Island needs a height (size.y) > 0");
            // A working copy, so the authored outline stays as it was through wobble and
            // smoothing.
            std::vector<glm::vec2> o = outline;
            if (o.empty()) {
                if (size.x <= 0.0f || size.z <= 0.0f)
                    return fail("an Island needs an outline or a size > 0 in x and z");
                o = RoundedRect(size.x, size.z, cornerRadius, segments);
            } else if (o.size() < 3) {
                return fail("an Island outline needs at least 3 points");
            }
            if (std::abs(SignedArea(o)) < 1e-4f) return fail("the Island outline encloses no area");
            // Comes before smoothing, so that Chaikin also rounds the points the wobble has moved.
            if (wobble != 0.0f) o = Wobble(o, wobble, seed);
            e.outline = Chaikin(o, smoothing);
            e.height = size.y;
            e.flare = flare;
            glm::vec2 lo = e.outline[0], hi = e.outline[0];
            for (const glm::vec2& q : e.outline) {
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            thinnest = std::min(hi.x - lo.x, hi.y - lo.y);
            break;
        }
        case MeshShape::Capsule:
            if (radius <= 0.0f || height <= 0.0f)
                return fail("a Capsule needs radius and height > 0");
            Append(*this, *Mesh::Capsule(radius, height, segments, rings));
            break;
        case MeshShape::Sphere:
            if (radius <= 0.0f) return fail("a Sphere needs a radius > 0");
            Append(*this, *Mesh::Sphere(radius, segments, rings));
            break;
        case MeshShape::Plane:
            if (size.x <= 0.0f) return fail("a Plane needs a size > 0");
            Append(*this, *Mesh::Plane(size.x, std::max(1, segments / 2)));
            break;
        case MeshShape::Quad:
            if (size.x <= 0.0f) return fail("a Quad needs a size > 0");
            Append(*this, *Mesh::Quad(size.x));
            break;
    }
    if (extruded) {
        // Bevels at both ends may take half the height each, one at the top alone all of it, and
        // neither may reach past the middle of the narrowest width. A hexagon of radius 0.5 and
        // height 0.2 with a bevelled bottom gets min(0.1, 0.433) = 0.1.
        const float most = std::min(e.height * (bevelBottom ? 0.5f : 1.0f), 0.5f * thinnest);
        if (bevel < 0.0f || bevel > most)
            return fail("bevel must be 0 to " + std::to_string(most) + " for this shape");
        Extrude(*this, e);
    }
    // Moves the finished shape as a whole; the uvs and the bevel limit were worked out around the
    // origin and do not depend on it.
    for (glm::vec3& q : positions) q += offset;
    MarkChanged();
    return Validate(&error);
}

}  // namespace engine
