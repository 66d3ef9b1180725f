// Meshes described by a few numbers in content, and modelled meshes read from glTF files.
#include "engine/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/content/Resources.h"
#include "engine/render/GltfMesh.h"
#include "tests/TempDir.h"

using namespace engine;

namespace {

// Triangles whose winding disagrees with their first vertex's normal (0 for a good mesh).
int WronglyWound(const Mesh& m) {
    int wrong = 0;
    for (int t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 a = m.positions[m.indices[t * 3]];
        const glm::vec3 b = m.positions[m.indices[t * 3 + 1]];
        const glm::vec3 c = m.positions[m.indices[t * 3 + 2]];
        const glm::vec3 g = glm::cross(b - a, c - a);
        // A triangle squeezed to nearly nothing, as at the pole of a sphere, has no dependable
        // direction to compare.
        if (glm::length(g) < 1e-9f) continue;
        // The three corner normals are added up, so on rounded parts the winding is held against
        // their common direction. The sum is not scaled to length 1, as only the sign of the dot
        // product counts.
        const glm::vec3 n = m.normals[m.indices[t * 3]] + m.normals[m.indices[t * 3 + 1]] +
                            m.normals[m.indices[t * 3 + 2]];
        if (glm::dot(g, n) <= 0.0f) ++wrong;
    }
    return wrong;
}

ProceduralMesh Shape(MeshShape s) {
    // Everything but the shape keeps its default, so a test sets just the numbers it is about.
    ProceduralMesh m;
    m.shape = s;
    return m;
}

TEST(ProceduralMeshTest, EveryShapeIsWellFormedSizedAndWoundOutward) {
    struct Case {
        const char* name;
        ProceduralMesh mesh;
        glm::vec3 extents;  // expected half size
    };
    ProceduralMesh tile = Shape(MeshShape::HexPrism);
    tile.radius = 0.5f;
    tile.height = 0.2f;
    tile.bevel = 0.05f;
    tile.bevelSegments = 1;
    ProceduralMesh box = Shape(MeshShape::Box);
    box.size = {2, 1, 3};
    box.cornerRadius = 0.3f;
    box.bevel = 0.2f;
    box.bevelBottom = true;
    ProceduralMesh cylinder = Shape(MeshShape::Cylinder);
    cylinder.radius = 0.5f;
    cylinder.height = 2.0f;
    cylinder.bevel = 0.1f;
    ProceduralMesh capsule = Shape(MeshShape::Capsule);
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    ProceduralMesh sphere = Shape(MeshShape::Sphere);
    sphere.radius = 0.5f;
    ProceduralMesh island = Shape(MeshShape::Island);
    island.size = {10, 2, 14};
    island.cornerRadius = 3.0f;
    island.bevel = 0.4f;
    // The underside is left open, yet the height must still measure 2 and stay centred on y = 0.
    island.closeBottom = false;
    // An L-shaped shore: concave, wound clockwise, smoothed.
    ProceduralMesh shore = Shape(MeshShape::Island);
    // Width and depth are zero because the footprint comes from the outline; of the size, the
    // height is what remains in use.
    shore.size = {0, 1, 0};
    shore.outline = {{0, 0}, {0, 6}, {2, 6}, {2, 2}, {6, 2}, {6, 0}};
    shore.smoothing = 2;
    shore.bevel = 0.3f;
    const Case cases[] = {
        {"tile", tile, {0.5f, 0.1f, 0.5f * std::sqrt(3.0f) / 2}},
        {"box", box, {1.0f, 0.5f, 1.5f}},
        {"cylinder", cylinder, {0.5f, 1.0f, 0.5f}},
        {"capsule", capsule, {0.5f, 1.0f, 0.5f}},
        {"sphere", sphere, {0.5f, 0.5f, 0.5f}},
        {"island", island, {5.0f, 1.0f, 7.0f}},
    };
    // Taken by value because Build fills in the mesh it is called on, and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        ASSERT_TRUE(c.mesh.Build(why)) << why;
        ASSERT_GT(c.mesh.triangleCount(), 0);
        const MeshBounds b = c.mesh.bounds();
        EXPECT_NEAR(b.center.y, 0.0f, 1e-4f);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-3f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-3f);
        EXPECT_NEAR(b.extents.z, c.extents.z, 1e-3f);
        for (const glm::vec3& n : c.mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
        EXPECT_EQ(WronglyWound(c.mesh), 0);
    }
    std::string why;
    // The shore is kept out of the table since smoothing and bevel change its footprint, so it is
    // measured by the area of its top instead.
    ASSERT_TRUE(shore.Build(why)) << why;
    EXPECT_EQ(WronglyWound(shore), 0);
    // The top face covers the L (20 square units; less once the corners are cut and the top is
    // inset by the bevel), not its convex hull (28).
    float area = 0.0f;
    // The L is 2 x 6 plus 4 x 2 = 20. Its hull is the 6 x 6 square less a corner triangle of 4 * 4
    // / 2 = 8, which leaves 28. A triangulation that bridged the inner corner would come out above
    // 20.
    for (int t = 0; t < shore.triangleCount(); ++t) {
        const glm::vec3 a = shore.positions[shore.indices[t * 3]];
        const glm::vec3 bb = shore.positions[shore.indices[t * 3 + 1]];
        const glm::vec3 cc = shore.positions[shore.indices[t * 3 + 2]];
        const glm::vec3 g = glm::cross(bb - a, cc - a);
        // For a flat triangle facing up, the cross product points along y with twice the area as
        // its length, so half of g.y is the area. The normal test keeps the sloping bevel out of
        // the sum.
        if (shore.normals[shore.indices[t * 3]].y > 0.999f && g.y > 0.0f) area += 0.5f * g.y;
    }
    EXPECT_GT(area, 10.0f);
    EXPECT_LT(area, 20.0f);
}

TEST(ProceduralMeshTest, ASoftBevelRoundsTheTopEdgeAndKeepsTheFootprint) {
    ProceduralMesh tile = Shape(MeshShape::HexPrism);
    tile.radius = 0.5f;
    tile.height = 0.2f;
    tile.bevel = 0.05f;
    // With several segments there are rings between the wall and the top, and those carry the
    // slanted normals counted below.
    tile.bevelSegments = 3;
    std::string why;
    ASSERT_TRUE(tile.Build(why)) << why;
    // Normals between straight out and straight up exist only on the rounded edge, and every
    // vertex at the very top sits inside the footprint by the bevel.
    int slanted = 0;
    for (size_t i = 0; i < tile.positions.size(); ++i) {
        const glm::vec3 n = tile.normals[i];
        if (n.y > 0.1f && n.y < 0.99f) ++slanted;
        // The tile is centred, so a height of 0.2 puts its top at y = 0.1, and the limit just
        // under that picks out the top vertices. They may reach 0.5 - 0.05 = 0.45 from the axis,
        // plus a small tolerance.
        if (tile.positions[i].y > 0.0999f) {
            EXPECT_LE(std::hypot(tile.positions[i].x, tile.positions[i].z), 0.5f - 0.05f + 1e-3f);
        }
    }
    EXPECT_GT(slanted, 0);
    // The corner on +x is still there at the bottom, as the tiles' collider has it.
    bool cornerOnX = false;
    for (const glm::vec3& p : tile.positions)
        if (std::abs(p.z) < 1e-5f && std::abs(p.x - 0.5f) < 1e-5f) cornerOnX = true;
    EXPECT_TRUE(cornerOnX);
}

TEST(ProceduralMeshTest, AWobbleIsTheSameForTheSameSeedAndOffsetMovesEverything) {
    ProceduralMesh a = Shape(MeshShape::Island);
    a.size = {8, 1, 8};
    a.cornerRadius = 2.0f;
    a.wobble = 0.5f;
    a.seed = 3;
    a.smoothing = 1;
    // Copied before anything is built, so all three start from the same numbers and differ just in
    // the seed of `c` and the offset of `b`.
    ProceduralMesh b = a, c = a;
    c.seed = 4;
    b.offset = {0, 0.1f, 0};
    std::string why;
    ASSERT_TRUE(a.Build(why) && b.Build(why) && c.Build(why)) << why;
    ASSERT_EQ(a.positions.size(), b.positions.size());
    // Vertices are compared index by index, which works because the same seed must give the same
    // number in the same order. The size check above stops the test before a shorter list could be
    // read past its end.
    for (size_t i = 0; i < a.positions.size(); ++i)
        EXPECT_NEAR(b.positions[i].y - a.positions[i].y, 0.1f, 1e-5f);
    bool differs = false;
    // Another seed is not required to give the same number of vertices, so the loop stays within
    // the shorter list. One vertex that has moved is enough.
    for (size_t i = 0; i < std::min(a.positions.size(), c.positions.size()); ++i)
        differs = differs || glm::length(a.positions[i] - c.positions[i]) > 1e-3f;
    EXPECT_TRUE(differs);
}

class ContentMeshTest : public ::testing::Test {
protected:
    // Resources is used through static calls and outlives the fixture, so it is cleared and
    // pointed at this test's directory. The engine types are registered first, as the files
    // written below name theirs in "type".
    void SetUp() override {
        RegisterEngineTypes();
        Resources::Clear();
        Resources::SetContentRoot(dir.path());
    }
    // Runs while `dir` still exists, since gtest destroys the fixture after TearDown. The usual
    // root is put back so that later tests do not look into this directory.
    void TearDown() override {
        Resources::Clear();
        Resources::SetContentRoot("content");
    }
    hexway_test::TempDir dir;
};

TEST_F(ContentMeshTest, AMeshAssetIsBuiltFromItsNumbersAndBadNumbersAreNamed) {
    dir.Write("meshes/tile.json",
              R"({"type": "ProceduralMesh", "shape": "HexPrism", "radius": 0.5, "height": 0.2,
                  "bevel": 0.04, "bevelSegments": 1})");
    // The bevel of 0.3 is larger than the whole height of 0.2, so it cannot fit.
    dir.Write("meshes/flat.json",
              R"({"type": "ProceduralMesh", "shape": "HexPrism", "radius": 0.5, "height": 0.2,
                  "bevel": 0.3})");
    // The three points lie on one line, so the outline has no inside to fill.
    dir.Write("meshes/line.json",
              R"({"type": "ProceduralMesh", "shape": "Island", "size": [1, 1, 1],
                  "outline": [[0, 0], [1, 1], [2, 2]]})");
    dir.Write("meshes/odd.json", R"({"type": "ProceduralMesh", "shape": "Torus"})");
    // The name is given without its extension, and as a plain Mesh although the file says
    // ProceduralMesh.
    auto tile = Resources::Load<Mesh>("meshes/tile");
    ASSERT_NE(tile, nullptr);
    // The six side walls alone take 6 * 2 = 12 triangles, so a tile with caps and a bevel must
    // have more.
    EXPECT_GT(tile->triangleCount(), 12);
    EXPECT_NEAR(tile->bounds().extents.y, 0.1f, 1e-4f);

    // Made after the good load, so the messages checked below come from the three bad files. Each
    // must give null and an error, and the errors must say which file or value was wrong.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Mesh>("meshes/flat"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("meshes/line"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("meshes/odd"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "meshes/flat.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bevel must be"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "encloses no area"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Torus"));
}

// One triangle in the x-y plane facing the file's +z (its front), moved by its node 2 units
// along the file's +x, which is the engine's -x.
const char* kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 44,
    "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

TEST_F(ContentMeshTest, AGltfModelLoadsMirroredIntoTheEngineAndStillFacesItsFront) {
    dir.Write("meshes/tri.gltf", kTriangleGltf);
    auto m = Resources::Load<Mesh>("meshes/tri");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->triangleCount(), 1);
    const MeshBounds b = m->bounds();
    // In the file x runs from 0 to 1 and the node adds 2, giving 2 to 3. Mirrored, that is -3 to
    // -2. Leaving out the node's move would give -1 to 0, and leaving out the mirroring 2 to 3.
    EXPECT_NEAR(b.min().x, -3.0f, 1e-5f);
    EXPECT_NEAR(b.max().x, -2.0f, 1e-5f);
    // The face's normal (computed, the file has none) points along +z, the model's front, and
    // agrees with the winding.
    EXPECT_GT(m->normals[0].z, 0.99f);
    // Mirroring one axis turns the corner order of a triangle round. The loader has to swap it
    // back, or the winding would point along -z, against the normal.
    EXPECT_EQ(WronglyWound(*m), 0);

    // Two different failures: the first file breaks off in the middle of its JSON, the second can
    // be read but holds no mesh. Both load as null, and the log must tell them apart.
    dir.Write("meshes/broken.gltf", R"({"asset": {"version": "2.0"}, "meshes": [)");
    dir.Write("meshes/empty.gltf", R"({"asset": {"version": "2.0"}})");
    LogCapture log;
    EXPECT_EQ(Resources::Load<Mesh>("meshes/broken"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("meshes/empty"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.gltf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a readable glTF"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no triangles"));
}

}  // namespace
