#pragma once
// A mesh described by a few numbers in content ("meshes/tile": a hexagonal prism of radius 0.5
// with a soft top edge), built when it is loaded:
//     { "type": "ProceduralMesh", "shape": "HexPrism", "radius": 0.5, "height": 0.2,
//       "bevel": 0.05 }
// The rounded shapes (hexagonal prism, box, cylinder, island) are one outline in x-z extruded
// along y, with the top edge (and optionally the bottom edge) rounded by `bevel` units over
// `bevelSegments` steps. An island's outline is authored or a rounded rectangle of `size`,
// roughened by `wobble` and smoothed, and may flare out toward the water line.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/FieldTraits.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class MeshShape { HexPrism, Box, Cylinder, Capsule, Sphere, Island, Plane, Quad };

template <>
struct EnumNames<MeshShape> {
    static std::vector<std::pair<std::string, MeshShape>> Values() {
        return {{"HexPrism", MeshShape::HexPrism}, {"Box", MeshShape::Box},
                {"Cylinder", MeshShape::Cylinder}, {"Capsule", MeshShape::Capsule},
                {"Sphere", MeshShape::Sphere},     {"Island", MeshShape::Island},
                {"Plane", MeshShape::Plane},       {"Quad", MeshShape::Quad}};
    }
};

class ProceduralMesh : public Mesh {
public:
    MeshShape shape = MeshShape::Box;
    // Box and Island: width (x), height (y), depth (z); Plane: size.x; Quad: size.x.
    glm::vec3 size{1.0f};
    // HexPrism: centre to corner; Cylinder, Capsule, Sphere: radius. Units.
    float radius = 0.5f;
    // HexPrism, Cylinder, Capsule: total height along y. Units.
    float height = 1.0f;
    // Box and Island: radius of the corners seen from above. Units.
    float cornerRadius = 0.0f;
    // Radius of the rounded top edge (0 keeps it sharp), units; at most half the height and
    // half the smallest width.
    float bevel = 0.0f;
    int bevelSegments = 2;     // steps of the rounding; 1 is a chamfer with smooth normals
    bool bevelBottom = false;  // also round the bottom edge (parts seen from below)
    bool closeBottom = true;   // false leaves out the bottom face (islands in the water)
    // Island: extra width at the bottom, units (a shore that widens toward the water).
    float flare = 0.0f;
    // Island: the outline in x-z (at least 3 points, either winding); empty takes a rounded
    // rectangle of size.x by size.z.
    std::vector<glm::vec2> outline;
    float wobble = 0.0f;  // Island: largest random push of the outline in or out, units
    int seed = 1;         // Island: which wobble
    int smoothing = 0;    // Island: corner-cutting passes over the outline (0-4)
    // Circle segments (Cylinder, Capsule, Sphere, rounded corners) and rings (Capsule, Sphere).
    int segments = 24;
    int rings = 8;
    // Moves every vertex, units (a tile whose top is at its origin, an island top at y 0.1).
    glm::vec3 offset{0.0f};

    // Builds the vertices from the fields above; false (and why) for numbers that make no shape.
    bool Build(std::string& error);
    bool OnLoaded(std::string& error) override { return Build(error); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("shape", &ProceduralMesh::shape);
        t.Field("size", &ProceduralMesh::size);
        t.Field("radius", &ProceduralMesh::radius);
        t.Field("height", &ProceduralMesh::height);
        t.Field("cornerRadius", &ProceduralMesh::cornerRadius);
        t.Field("bevel", &ProceduralMesh::bevel);
        t.Field("bevelSegments", &ProceduralMesh::bevelSegments);
        t.Field("bevelBottom", &ProceduralMesh::bevelBottom);
        t.Field("closeBottom", &ProceduralMesh::closeBottom);
        t.Field("flare", &ProceduralMesh::flare);
        t.Field("outline", &ProceduralMesh::outline);
        t.Field("wobble", &ProceduralMesh::wobble);
        t.Field("seed", &ProceduralMesh::seed);
        t.Field("smoothing", &ProceduralMesh::smoothing);
        t.Field("segments", &ProceduralMesh::segments);
        t.Field("rings", &ProceduralMesh::rings);
        t.Field("offset", &ProceduralMesh::offset);
    }
};

// An outline in x-z extruded along y from -height / 2 to height / 2, rounded as above. Corners
// that turn by more than 35 degrees keep a crease; gentler ones are shaded smooth.
struct Extrusion {
    std::vector<glm::vec2> outline;
    float height = 1.0f;
    float bevel = 0.0f;
    int bevelSegments = 2;
    bool bevelBottom = false;
    bool closeBottom = true;
    float flare = 0.0f;
};
void Extrude(Mesh& out, const Extrusion& e);

}  // namespace engine
