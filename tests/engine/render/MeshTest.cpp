/*
 * Checks the built-in mesh shapes, the validator and the revision number of a Mesh. One table of
 * primitives goes through the same checks for size, centre, normals and winding, so a new shape
 * needs one more row. The other tests build small meshes by hand and break or change one thing at
 * a time.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

struct Primitive {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    // Half of what the maker is given as full size: a box of 2 x 1 x 3 has 1, 0.5 and 1.5 here.
    // The hexagon is narrower in z, where 0.5 * sqrt(3) / 2 is about 0.433.
    glm::vec3 extents;  // expected half size
    bool closed;        // a solid whose faces all point away from its centre
};

TEST(MeshTest, PrimitivesAreWellFormedSizedAndFaceOutwards) {
    const float r = 0.5f;
    const Primitive cases[] = {
        {"hex",
         [] { return Mesh::HexPrism(0.5f, 0.2f); },
         {r, 0.1f, r * std::sqrt(3.0f) / 2},
         true},
        {"box",
         [] {
             return Mesh::Box({2, 1, 3});
         },
         {1.0f, 0.5f, 1.5f},
         true},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 24); }, {0.5f, 1.0f, 0.5f}, true},
        {"capsule", [] { return Mesh::Capsule(0.5f, 2.0f); }, {0.5f, 1.0f, 0.5f}, true},
        {"sphere", [] { return Mesh::Sphere(0.5f); }, {0.5f, 0.5f, 0.5f}, true},
        {"plane", [] { return Mesh::Plane(10.0f, 4); }, {5.0f, 0.0f, 5.0f}, false},
        {"quad", [] { return Mesh::Quad(1.0f); }, {0.5f, 0.5f, 0.0f}, false},
    };
    for (const Primitive& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        std::string why;
        EXPECT_TRUE(m->Validate(&why)) << why;
        ASSERT_GT(m->triangleCount(), 0);
        const MeshBounds b = m->bounds();
        EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);
        EXPECT_NEAR(b.center.y, 0.0f, 1e-4f);
        EXPECT_NEAR(b.center.z, 0.0f, 1e-4f);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-3f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-3f);
        EXPECT_NEAR(b.extents.z, c.extents.z, 1e-3f);
        for (const glm::vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        int wrong = 0;
        for (int t = 0; t < m->triangleCount(); ++t) {
            const glm::vec3 a = m->positions[m->indices[t * 3]];
            const glm::vec3 bb = m->positions[m->indices[t * 3 + 1]];
            const glm::vec3 cc = m->positions[m->indices[t * 3 + 2]];
            // The cross product points to the side from which the corners run in the mesh's front
            // order, and its length is twice the area. A triangle with no area has no direction to
            // test and is skipped below.
            const glm::vec3 g = glm::cross(bb - a, cc - a);
            if (glm::length(g) < 1e-9f) continue;  // pole slivers
            // These solids are convex and centred on the origin, so the way from the origin to a
            // triangle's middle points outwards. A flat sheet has no inside, so its own normal
            // serves instead.
            const glm::vec3 out = c.closed ? (a + bb + cc) / 3.0f : m->normals[m->indices[t * 3]];
            if (glm::dot(g, out) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Tiles share the collider's local layout (corners on +-x); the grid's quarter turn about y puts
// the corners along world z.
TEST(MeshTest, HexPrismCornersPointAlongXAndFlatSidesFaceZ) {
    auto m = Mesh::HexPrism(1.0f, 1.0f);
    bool cornerOnX = false;
    for (const glm::vec3& p : m->positions)
        if (std::abs(p.z) < 1e-5f && std::abs(p.x - 1.0f) < 1e-5f) cornerOnX = true;
    EXPECT_TRUE(cornerOnX);
    // The flat side is at the apothem in z.
    EXPECT_NEAR(m->bounds().extents.z, std::sqrt(3.0f) / 2.0f, 1e-5f);
}

TEST(MeshTest, ValidateNamesTheFault) {
    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // With three positions the highest usable index is 2, so 3 is one past the end.
    m.indices = {0, 1, 3};
    std::string why;
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("index 3"), std::string::npos);
    // Two indices do not make a whole triangle.
    m.indices = {0, 1};
    EXPECT_FALSE(m.Validate(&why));
    m.indices = {0, 1, 2};
    // One normal for three positions: a list that is given must match the positions, while the
    // cleared list below is accepted as absent and lets the colour check be reached.
    m.normals = {{0, 0, 1}};
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("normal"), std::string::npos);
    m.normals.clear();
    m.colors = {Color::Red()};
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("colour"), std::string::npos);
}

// The renderer keeps GPU buffers under a mesh's revision: it must change with MarkChanged, and
// two meshes (a copy included) must never share one.
TEST(MeshTest, RevisionsChangeWhenMarkedAndAreNeverShared) {
    auto a = Mesh::Box();
    const uint64_t first = a->revision();
    EXPECT_EQ(a->revision(), first);
    // Writing to the positions is not noticed by itself; code that edits a mesh must call
    // MarkChanged afterwards, or the revision gives no sign of it.
    a->positions[0].x += 1.0f;
    a->MarkChanged();
    EXPECT_NE(a->revision(), first);
    // The copy has equal contents but can be edited on its own from now on, so it needs a number
    // of its own.
    Mesh copy = *a;
    EXPECT_NE(copy.revision(), a->revision());
    EXPECT_NE(Mesh::Box()->revision(), Mesh::Box()->revision());
}

}  // namespace
