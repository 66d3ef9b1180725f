#pragma once
// Triangle mesh data shared by renderers: positions, normals, texture coordinates and indices.
// The game's models are built from the generated primitives below (tiles, islands, runner rigs).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/render/Revision.h"

namespace engine {

// Axis-aligned box in some space: centre and half-extents.
struct MeshBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

class Mesh : public Asset {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    // Per-vertex tint, multiplied with the material colour; empty draws white.
    std::vector<Color> colors;
    // Three per triangle (a, b, c), ordered so that cross(b - a, c - a) points out of the surface.
    std::vector<uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    MeshBounds bounds() const;
    // False (with the reason) when indices point past the vertices or the arrays disagree.
    bool Validate(std::string* why = nullptr) const;
    // Changes whenever the arrays change: the renderer rebuilds its GPU buffers only then. Code
    // that edits the arrays of a mesh already drawn calls MarkChanged.
    uint64_t revision() const { return revision_.value(); }
    void MarkChanged() { revision_.Bump(); }

    // --- Generated primitives, all centred on the origin ------------------------------------
    // Flat hexagonal prism standing on y: `radius` is the centre-to-corner distance in x-z,
    // corners at 30 + 60k degrees from +x, so two corners point along +z and -z and the flat
    // sides face +x and -x (the grid's tiles meet edge to edge in x).
    static std::shared_ptr<Mesh> HexPrism(float radius = 0.5f, float height = 0.2f);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    // Along y; `segments` around (>= 3).
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = 24);
    // Along y; total height includes both caps (clamped to at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 16, int rings = 8);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
    // In x-z facing +y, `size` wide and deep, split into `cells` x `cells` quads.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
    // In x-y facing -z (towards a camera that looks along +z), 1 x 1.
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);

    template <class B>
    static void Reflect(B& t) {
        t.Field("positions", &Mesh::positions);
        t.Field("normals", &Mesh::normals);
        t.Field("uvs", &Mesh::uvs);
        t.Field("indices", &Mesh::indices);
        t.Field("colors", &Mesh::colors);
    }

private:
    Revision revision_;
};

}  // namespace engine
