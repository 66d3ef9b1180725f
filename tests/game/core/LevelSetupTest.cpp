// Level set-up: theme colours, the runners placed, and the bridge stencil.
#include "game/core/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/world/Bridge.h"
#include "game/world/EditorBridgeBehaviour.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Platform.h"
#include "tests/game/core/RaceLoop.h"
#include "tests/game/support/RaceFixture.h"

using namespace engine;

namespace {

// Builds small levels in code, runs Level::Init on them and checks what it leaves behind: platform
// and water colours, the placed runners and the bridge tiles. MakeLevel lays out the islands and
// spawn points in the world of a RaceLoop that was given no level templates. Whatever Init should
// take into account, such as the level index or the bridge slabs, has to be in place before the
// call. The results are then read from the scene objects and from the game manager.
struct CodeLevel {
    Level* level = nullptr;
    StartPlatform* start = nullptr;
    FinalPlatform* finish = nullptr;
    std::vector<Platform*> islands;  // start first
    std::vector<SceneObject*> spawns;
};

// A start at z = 0, islands at the given z, the finish at z = 60.
CodeLevel MakeLevel(racetest::RaceLoop& r, std::vector<float> islandZ, int spawnPoints = 3) {
    CodeLevel l;
    l.level = &r.world.CreateObject("Level").AddComponent<Level>();
    l.start = &racetest::Island<StartPlatform>(r.world, {0, 0, 0}, {12, 2, 10});
    l.islands.push_back(l.start);
    SceneObject& p = r.world.CreateObject("PlayerSpawn");
    p.transform().SetPosition({0, 0.1f, -2});
    l.start->PlayerSpawnPoint = &p;
    for (int i = 0; i < spawnPoints; ++i) {
        SceneObject& s = r.world.CreateObject("EnemySpawn");
        // With the default three points, x comes out as -4, 0 and 4, far enough apart to tell
        // which point a runner stands on.
        s.transform().SetPosition({-4.0f + 4.0f * i, 0.1f, -3});
        // Turned so that an opponent copying its spawn point's rotation would be noticed; they
        // must stand at identity.
        s.transform().SetEulerAngles({0, 45, 0});
        l.start->EnemiesSpawnPoints.emplace_back(&s);
        l.spawns.push_back(&s);
    }
    for (float z : islandZ) l.islands.push_back(&racetest::Island(r.world, {0, 0, z}, {10, 2, 10}));
    l.finish = &racetest::FinishIsland(r.world, {0, 0, 60}, {14, 2, 10});
    return l;
}

Color ColorOf(const Component& c) {
    return c.GetComponent<MeshRenderer>()->material().GetColor("_Color");
}

// Compares the three colour channels and leaves alpha out. The tolerance absorbs rounding in the
// gradient's interpolation.
void ExpectColor(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
}

TEST(LevelSetupTest, ThemeByLevelIndexAndPlatformColoursAlongTheCourse) {
    struct Case {
        int levelIndex;
        int theme;
    };
    // The cases fit a cycle of four themes: 5 gives 1, 4 gives 0 and 7 gives 3. Index -1 has to
    // wrap to the last theme, although -1 % 4 is -1 in C++ and could not be used as an index.
    for (Case c : {Case{5, 1}, Case{4, 0}, Case{7, 3}, Case{-1, 3}}) {
        SCOPED_TRACE(c.levelIndex);
        racetest::RaceLoop r({});
        r.levels->levelManagerPrefab->currLevelIndex = c.levelIndex;
        CodeLevel l = MakeLevel(r, {30});
        // A renderer below the platform in the hierarchy, to check that decorations take their
        // platform's colour too.
        SceneObject& decor = r.world.CreateObject("Flag", &l.finish->transform());
        decor.AddComponent<MeshRenderer>();
        l.level->Init();
        const Theme& theme = r.gm->themes->themeArray[static_cast<size_t>(c.theme)];
        // The start is the farthest island (60 units), the middle one 30 units out.
        ExpectColor(ColorOf(*l.start), theme.colorGrad.Evaluate(0.0f));
        // The gradient position is 1 minus the distance to the finish over the largest such
        // distance: 1 - 30/60 = 0.5 here, and 1 - 0/60 = 1 for the finish itself.
        ExpectColor(ColorOf(*l.islands[1]), theme.colorGrad.Evaluate(0.5f));
        ExpectColor(ColorOf(*l.finish), theme.colorGrad.Evaluate(1.0f));
        ExpectColor(decor.GetComponent<MeshRenderer>()->material().GetColor("_Color"),
                    theme.colorGrad.Evaluate(1.0f));
        ExpectColor(r.gm->Water->GetComponent<MeshRenderer>()->material().GetColor("_DeepWater"),
                    theme.waterTone);
        EXPECT_EQ(r.gm->finalPlatform.Get(), l.finish);
    }
}

TEST(LevelSetupTest, EveryIslandAtTheFinishTakesTheFinishColour) {
    racetest::RaceLoop r({});
    CodeLevel l = MakeLevel(r, {});
    // Puts both platforms at one point, so the largest distance is 0 and a plain division would be
    // 0/0, a NaN colour. The end of the gradient is expected instead.
    l.start->transform().SetPosition(l.finish->transform().position());
    l.level->Init();
    const Color c = ColorOf(*l.start);
    EXPECT_FALSE(std::isnan(c.r));
    ExpectColor(c, r.gm->themes->themeArray[0].colorGrad.Evaluate(1.0f));
}

TEST(LevelSetupTest, OneOpponentPerSpawnPointAtIdentityRotation) {
    std::set<std::vector<int>> orders;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Seeded before anything is built, so that each pass draws a repeatable order.
        Random::Seed(seed);
        racetest::RaceLoop r({});
        CodeLevel l = MakeLevel(r, {30});
        l.level->Init();
        auto opponents = r.world.FindObjectsOfType<EnemyController>();
        ASSERT_EQ(opponents.size(), 3u);
        std::vector<int> order;
        std::set<int> used;
        for (EnemyController* e : opponents) {
            // Stays -1 if the opponent stands on none of the spawn points, which the assertion
            // below turns into a failure.
            int at = -1;
            for (size_t k = 0; k < l.spawns.size(); ++k)
                if (glm::length(e->transform().position() - l.spawns[k]->transform().position()) <
                    1e-4f)
                    at = static_cast<int>(k);
            ASSERT_GE(at, 0);
            used.insert(at);
            order.push_back(at);
            const glm::quat q = e->transform().rotation();
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // spawn points' 45 degree yaw would give cos(22.5°), about 0.92.
            EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
            EXPECT_EQ(e->CurrentHexagons(), r.gm->settings->StartingHexStackCardinality);
            EXPECT_FLOAT_EQ(e->_speed, r.gm->settings->EnemySpeed);
            EXPECT_FALSE(e->_controllable);
        }
        // Three different indexes for three opponents: no spawn point is shared.
        EXPECT_EQ(used.size(), 3u);
        orders.insert(order);
        // The player stands on its spawn point, facing +z, carrying its tiles, held back.
        EXPECT_LT(glm::length(r.player->transform().position() - glm::vec3(0, 0.1f, -2)), 1e-4f);
        EXPECT_FALSE(r.player->_controllable);
        // The three opponents and the player.
        EXPECT_EQ(r.gm->positionsArray.size(), 4u);
    }
    EXPECT_GT(orders.size(), 1u);  // the draw is random
}

// A bridge whose path is a slab on layer "Bridge" from x0 to x1 along z0..z1, top at `top`.
SceneObject& Slab(World& w, float x0, float x1, float z0, float z1, float top) {
    Bridge& bridge = racetest::MakeBridge(w, {(x0 + x1) / 2, 0, z0}, {(x0 + x1) / 2, 0, z1});
    SceneObject& o = *bridge.GetComponent<EditorBridgeBehaviour>()->Mesh;
    // The box is 0.2 thick and centred on the object, so the centre goes 0.1 below the wanted top:
    // a top of -0.01 puts it at -0.11.
    o.transform().SetPosition({(x0 + x1) / 2, top - 0.1f, (z0 + z1) / 2});
    auto* c = o.GetComponent<BoxCollider>();
    c->size = {x1 - x0, 0.2f, z1 - z0};
    return o;
}

TEST(LevelSetupTest, BridgeStencilGivesOneTilePerCoveredCell) {
    racetest::RaceLoop r({});
    CodeLevel l = MakeLevel(r, {});
    Slab(r.world, -1, 1, 10, 20, -0.01f);
    Slab(r.world, -1, 1, 15, 25, -0.02f);  // overlaps the first from z = 15 to 20
    Slab(r.world, 10, 12, 10, 20, -2.4f);  // lower than 2 units: the rays stop short
    // Far along a long course and off to the side, where a fixed scan window of 140 rows and
    // 100 columns ended.
    Slab(r.world, -1, 1, 150, 160, -0.01f);
    Slab(r.world, -60, -58, 30, 34, -0.01f);
    // The slabs were moved and resized after they were created; a step lets physics take that in
    // before Init casts its rays.
    r.world.Step(racetest::RaceLoop::kDt);
    l.level->Init();

    const Grid& grid = *GridManager::Instance()->_grid;
    std::set<std::tuple<int, int>> cells;
    int expected = 0;
    int far = 0, aside = 0;
    for (int x = -80; x <= 80; ++x)
        for (int y = -10; y <= 230; ++y) {
            const glm::vec3 c = grid.CellToWorld({x, y, 0});
            // The first two slabs are counted as one area from z = 10 to 25, so cells in their
            // overlap count once. Counting each slab separately would expect two tiles per cell
            // between 15 and 20.
            if (c.x >= -1 && c.x <= 1 && c.z >= 10 && c.z <= 25) ++expected;
            if (c.x >= -1 && c.x <= 1 && c.z >= 150 && c.z <= 160) ++far;
            if (c.x >= -60 && c.x <= -58 && c.z >= 30 && c.z <= 34) ++aside;
        }
    // Guards against an empty comparison: if the scan found no cell centres, the equality below
    // could hold with no tiles at all.
    ASSERT_GT(expected, 20);
    ASSERT_GT(far, 10);
    ASSERT_GT(aside, 4);
    expected += far + aside;
    EXPECT_EQ(static_cast<int>(r.gm->bridgeHexagons.size()), expected);
    for (const auto& t : r.gm->bridgeHexagons) {
        const glm::vec3 p = t->transform().position();
        const glm::ivec3 cell = grid.WorldToCell(p);
        // insert reports false for a cell already in the set, which is how a doubled tile in the
        // overlap shows up.
        EXPECT_TRUE(cells.insert({cell.x, cell.y}).second) << "two tiles on one cell";
        // On the cell's centre (raised by the grid manager), not where the ray hit.
        const glm::vec3 c = grid.CellToWorld(cell);
        EXPECT_NEAR(p.x, c.x, 1e-4f);
        EXPECT_NEAR(p.z, c.z, 1e-4f);
        // The low slab spans x = 10 to 12; the extra unit on either side also catches tiles just
        // off its edge.
        EXPECT_FALSE(p.x > 9.0f && p.x < 13.0f) << "none on the low slab";
    }
}

}  // namespace
