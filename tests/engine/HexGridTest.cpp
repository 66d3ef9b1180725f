// The hexagonal grid: points inside a hexagon map to its cell and back to the same reference
// point; neighbours are one cell apart and tiles of the grid's size meet edge to edge.
#include "engine/HexGrid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr float kR = 0.5f;  // corner radius of the tiles
const float kApothem = kR * std::sqrt(3.0f) / 2.0f;

struct HexGridTest : ::testing::Test {
    World w;
    Grid* grid = nullptr;
    void SetUp() override {
        SceneObject& o = w.CreateObject("grid");
        grid = &o.AddComponent<Grid>();
        grid->cellSize = glm::vec3(2.0f * kApothem, 2.0f * kR, 1.0f);
    }
    // The six neighbours of a pointy-topped hexagon in rows whose odd rows sit half a cell
    // to the right.
    static std::vector<glm::ivec3> Neighbours(const glm::ivec3& c) {
        const int odd = c.y & 1;
        return {{c.x - 1, c.y, c.z},           {c.x + 1, c.y, c.z},
                {c.x - 1 + odd, c.y - 1, c.z}, {c.x + odd, c.y - 1, c.z},
                {c.x - 1 + odd, c.y + 1, c.z}, {c.x + odd, c.y + 1, c.z}};
    }
};

TEST_F(HexGridTest, EveryPointInsideAHexagonMapsToItsCellAndBack) {
    Random::Seed(3);
    const glm::ivec3 cells[] = {{0, 0, 0},     {1, 0, 0},  {0, 1, 0},   {-1, -1, 0},
                                {-50, 139, 0}, {49, 0, 0}, {-3, -7, 0}, {7, 3, 0}};
    for (const auto& cell : cells) {
        const glm::vec3 ref = grid->CellToWorld(cell);
        EXPECT_FLOAT_EQ(ref.y, 0.0f);
        int inside = 0;
        while (inside < 400) {
            const float dx = Random::Range(-kApothem, kApothem);
            const float dz = Random::Range(-kR, kR);
            // Pointy-topped in world x-z: corners at +-z, flats at +-x.
            if (std::fabs(dz) + std::fabs(dx) / std::sqrt(3.0f) > kR * 0.999f ||
                std::fabs(dx) > kApothem * 0.999f)
                continue;
            ++inside;
            const glm::vec3 p = ref + glm::vec3(dx, Random::Range(-0.3f, 0.3f), dz);
            ASSERT_EQ(grid->WorldToCell(p), cell) << "offset " << dx << ", " << dz;
            ASSERT_EQ(grid->CellToWorld(grid->WorldToCell(p)), ref);
        }
    }
}

TEST_F(HexGridTest, CellsRoundTripOverTheWholeScanWindow) {
    for (int x = -50; x < 50; ++x)
        for (int y = -3; y < 140; ++y)
            for (int z = -1; z <= 1; ++z) {
                const glm::ivec3 c(x, y, z);
                ASSERT_EQ(grid->WorldToCell(grid->CellToWorld(c)), c);
            }
    // Rows follow each other along world z, three quarters of a corner-to-corner height apart.
    EXPECT_NEAR(grid->CellToWorld({0, 1, 0}).z - grid->CellToWorld({0, 0, 0}).z, 0.75f, 1e-6f);
    EXPECT_NEAR(grid->CellToWorld({0, 1, 0}).x, kApothem, 1e-6f);
    EXPECT_NEAR(grid->CellToWorld({0, 0, 2}).y, 2.0f, 1e-6f);
    // A runner a little below the grid plane is still on level 0.
    EXPECT_EQ(grid->WorldToCell({0, -0.3f, 0}).z, 0);
}

TEST_F(HexGridTest, NeighboursAreOneCellSizeApart) {
    for (const glm::ivec3 c :
         {glm::ivec3(0, 0, 0), glm::ivec3(3, 1, 0), glm::ivec3(-2, -1, 0), glm::ivec3(-5, -4, 0)}) {
        for (const auto& n : Neighbours(c)) {
            const float d = glm::length(grid->CellToWorld(n) - grid->CellToWorld(c));
            EXPECT_NEAR(d, grid->cellSize.x, 1e-5f) << n.x << "," << n.y;
            // The midpoint between them is on the shared edge: it belongs to one of the two.
            const glm::vec3 mid = 0.5f * (grid->CellToWorld(n) + grid->CellToWorld(c));
            const glm::ivec3 m = grid->WorldToCell(mid);
            EXPECT_TRUE(m == c || m == n);
        }
    }
}

TEST_F(HexGridTest, TilesOfTheGridsSizeMeetEdgeToEdge) {
    // Tiles are turned a quarter about y, as the grid manager lays them.
    const glm::ivec3 a(2, 3, 0);
    for (const auto& n : Neighbours(a)) {
        World tiles;
        for (const glm::ivec3& c : {a, n}) {
            SceneObject& t = tiles.CreateObject("tile");
            t.transform().SetPosition(grid->CellToWorld(c));
            t.transform().SetEulerAngles({0, 90, 0});
            t.AddComponent<HexPrismCollider>().radius = kR;
        }
        const glm::vec3 ca = grid->CellToWorld(a), cn = grid->CellToWorld(n);
        const glm::vec3 along = glm::normalize(cn - ca);
        const glm::vec3 mid = 0.5f * (ca + cn);
        for (float s : {-0.06f, 0.06f}) {
            const glm::vec3 p = mid + along * s;
            EXPECT_TRUE(Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f))
                << "gap next to the edge toward " << n.x << "," << n.y;
        }
        // Past the far side of the pair there is nothing.
        EXPECT_FALSE(Physics::Raycast(cn + along * (kApothem + 0.05f) + glm::vec3(0, 1, 0),
                                      {0, -1, 0}, 2.0f));
    }
}

TEST_F(HexGridTest, TheGridsTransformPlacesTheCells) {
    grid->transform().SetPosition({10, -0.5f, 5});
    EXPECT_EQ(grid->CellToWorld({0, 0, 0}), glm::vec3(10, -0.5f, 5));
    EXPECT_EQ(grid->WorldToCell({10 + 2 * kApothem, -0.5f, 5}), glm::ivec3(1, 0, 0));
    EXPECT_EQ(grid->GetCellCenterWorld({1, 0, 0}), grid->CellToWorld({1, 0, 0}));
}

TEST_F(HexGridTest, RectangleLayoutUsesCornersAndCentres) {
    grid->cellLayout = Grid::CellLayout::Rectangle;
    grid->cellSize = {1, 2, 1};
    EXPECT_EQ(grid->WorldToCell({0.5f, 0.2f, 1.9f}), glm::ivec3(0, 0, 0));
    EXPECT_EQ(grid->WorldToCell({-0.5f, 0.2f, 2.1f}), glm::ivec3(-1, 1, 0));
    EXPECT_EQ(grid->CellToWorld({1, 1, 0}), glm::vec3(1, 0, 2));
    EXPECT_EQ(grid->GetCellCenterWorld({1, 1, 0}), glm::vec3(1.5f, 0.5f, 3));
}

}  // namespace
