// The bundled content's tiles, runners and course parts with the world's components: the pools
// fill from the prefabs, and three opponents race the first level to the podium.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/EngineTypes.h"
#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "game/GameTypes.h"
#include "game/characters/EnemyController.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/world/Bridge.h"
#include "game/world/CourseLayers.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/HexagonBridge.h"
#include "game/world/Platform.h"
#include "game/world/PodiumBehaviour.h"
#include "game/world/PoolManager.h"
#include "game/world/Spawner.h"
#include "tests/game/support/MainSceneTest.h"
#include "tests/game/support/RaceFixture.h"

namespace {

class ContentCourseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine::Resources::SetContentRoot(HEXWAY_SOURCE_DIR "/content");
    }
    void TearDown() override {
        engine::Resources::Clear();
        engine::Assets::Clear();
    }
    static racetest::Templates FromContent(engine::World& w) {
        racetest::Templates t;
        t.hexagon = engine::Resources::LoadTemplate(w, "prefabs/hexagon");
        t.hexagonBridge = engine::Resources::LoadTemplate(w, "prefabs/hexagon_bridge");
        t.hexagonObject = engine::Resources::LoadTemplate(w, "prefabs/hexagon_object");
        t.enemy = engine::Resources::LoadTemplate(w, "prefabs/enemy");
        t.splash = engine::Resources::LoadTemplate(w, "prefabs/splash");
        return t;
    }
};

TEST_F(ContentCourseTest, PrefabsCarryWhatTheTilesAndRunnersNeed) {
    racetest::RaceWorld race(4, &FromContent);
    ASSERT_NE(race.templates.hexagon, nullptr);
    ASSERT_NE(race.templates.enemy, nullptr);
    engine::SceneObject* tile = race.grid->SpawnHexagon({0, 0, 0}, false);
    ASSERT_NE(tile, nullptr);
    auto* hex = tile->GetComponent<Hexagon>();
    ASSERT_NE(hex, nullptr);
    EXPECT_TRUE(hex->placementParticle);
    EXPECT_TRUE(hex->movementParticle);
    EXPECT_TRUE(hex->_renderer);
    EXPECT_EQ(tile->layer, CourseLayers::kHexagon);
    engine::SceneObject* bridgeTile = race.grid->SpawnHexagon({3, 0, 3}, true);
    ASSERT_NE(bridgeTile, nullptr);
    auto* hb = bridgeTile->GetComponent<HexagonBridge>();
    ASSERT_NE(hb, nullptr);
    EXPECT_TRUE(hb->_meshCollider);
    EXPECT_TRUE(hb->_boxCollider);
    EXPECT_TRUE(hb->_boxCollider->isTrigger);
    EXPECT_FALSE(hb->_meshCollider->isTrigger);
    engine::SceneObject* enemy = race.pool->instantiate("enemy");
    ASSERT_NE(enemy, nullptr);
    auto* e = enemy->GetComponent<EnemyController>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->HexPivot);
    EXPECT_TRUE(e->Crown);
    EXPECT_TRUE(e->SpawnParticle);
    EXPECT_TRUE(e->_collider);
    EXPECT_NE(e->_material(), nullptr);
    e->AddHexagons(3);
    EXPECT_EQ(e->CurrentHexagons(), 3);
}

TEST_F(ContentCourseTest, ThreeOpponentsRaceTheFirstLevel) {
    engine::Random::Seed(11);
    racetest::RaceWorld race(100, &FromContent);
    race.settings->EnemySpeed = 3.0f;
    racetest::Water(race.world);
    engine::SceneObject* levelTemplate =
        engine::Resources::LoadTemplate(race.world, "levels/level_01");
    ASSERT_NE(levelTemplate, nullptr);
    race.world.Instantiate(*levelTemplate);
    racetest::TestLevel level;
    level.start = race.world.FindObjectOfType<StartPlatform>();
    level.finish = race.world.FindObjectOfType<FinalPlatform>();
    ASSERT_NE(level.start, nullptr);
    ASSERT_NE(level.finish, nullptr);
    EXPECT_GT(race.PaveBridges({-10, -10}, {10, 50}), 20);
    std::vector<EnemyController*> opponents =
        race.SetUpRunners(level, std::vector<EnemyStats>(3), nullptr);
    ASSERT_EQ(opponents.size(), 3u);
    race.world.StepFrames(5, 1.0f / 60.0f);
    race.SetPlaying(true);
    for (EnemyController* e : opponents) e->StartAI();
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 60 * 60 && race.gm->podium.size() < 3; ++frame) {
        race.world.Step(dt);
        race.Rank();
    }
    ASSERT_EQ(race.gm->podium.size(), 3u);
    for (EnemyController* e : opponents) {
        EXPECT_TRUE(e->Finish());
        EXPECT_NE(std::find(race.gm->podium.begin(), race.gm->podium.end(),
                            engine::Ref<CharacterController>(e)),
                  race.gm->podium.end());
    }

    // The finishers walk onto the podium's steps and stay there, in their order: the body is
    // held while it is moved there and afterwards, and the steps are solid.
    engine::SceneObject* places[3] = {level.finish->firstPlace.Get(),
                                      level.finish->secondPlace.Get(),
                                      level.finish->thirdPlace.Get()};
    auto* podium = level.finish->GetComponentInChildren<PodiumBehaviour>();
    ASSERT_NE(podium, nullptr) << "the finish island builds its podium";
    ASSERT_EQ(podium->Columns.size(), 3u);
    for (float wait : {1.5f, 3.0f}) {
        race.world.StepSeconds(wait, dt);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(places[i], nullptr);
            ASSERT_TRUE(podium->Columns[static_cast<size_t>(i)]);
            CharacterController* runner = race.gm->podium[static_cast<size_t>(i)].Get();
            ASSERT_NE(runner, nullptr);
            const glm::vec3 at = runner->transform().position();
            const glm::vec3 place = places[i]->transform().position();
            EXPECT_NEAR(at.x, place.x, 0.05f) << "place " << i << " after " << wait << " s";
            EXPECT_NEAR(at.z, place.z, 0.05f) << "place " << i << " after " << wait << " s";
            EXPECT_NEAR(at.y, place.y + 1.0f, 0.05f) << "place " << i << " after " << wait << " s";
            // On top of its own step, not floating above the island's floor.
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(at + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0),
                                                 hit, 1.0f,
                                                 engine::Layers::Bit(CourseLayers::kPlatform)))
                << "place " << i;
            EXPECT_EQ(hit.gameObject, podium->Columns[static_cast<size_t>(i)].Get())
                << "place " << i;
            EXPECT_NEAR(hit.point.y, at.y, 0.05f) << "place " << i;
        }
    }
}

// A runner that falls in reappears at the centre of the island it last stood on and runs
// straight for the far end of the bridge it was crossing. On the first level that straight run
// stays on the bridge for every bridge: without tiles, open water on the way is a fall each time.
TEST_F(ContentCourseTest, FirstLevelBridgesCanBeRejoinedFromTheirIslandsCentre) {
    racetest::RaceWorld race(4, &FromContent);
    engine::SceneObject* levelTemplate =
        engine::Resources::LoadTemplate(race.world, "levels/level_01");
    ASSERT_NE(levelTemplate, nullptr);
    race.world.Instantiate(*levelTemplate);
    race.world.Step(1.0f / 60.0f);
    const uint32_t ground =
        engine::Layers::Bit(CourseLayers::kPlatform) | engine::Layers::Bit(CourseLayers::kBridge);
    std::vector<Bridge*> bridges = race.world.FindObjectsOfType<Bridge>();
    ASSERT_EQ(bridges.size(), 4u);
    for (Bridge* b : bridges) {
        ASSERT_GE(b->bridgePoints.size(), 2u);
        glm::vec3 ends[2] = {b->bridgePoints[0]->transform().position(),
                             b->bridgePoints[1]->transform().position()};
        if (ends[0].z > ends[1].z) std::swap(ends[0], ends[1]);
        Platform* from = nullptr;
        for (Platform* p : race.world.FindObjectsOfType<Platform>())
            if (p->_collider && p->_collider->bounds().Contains(ends[0])) from = p;
        ASSERT_NE(from, nullptr) << b->gameObject().name;
        const glm::vec3 centre = from->transform().position();
        float water = 0.0f, longest = 0.0f;
        constexpr int kSamples = 200;
        for (int k = 0; k <= kSamples; ++k) {
            const glm::vec3 p = glm::mix(centre, ends[1], static_cast<float>(k) / kSamples);
            engine::RaycastHit hit;
            const bool dry = engine::Physics::Raycast(p + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                                                      hit, 3.0f, ground);
            water = dry ? 0.0f : water + glm::distance(centre, ends[1]) / kSamples;
            longest = std::max(longest, water);
        }
        EXPECT_LT(longest, 0.3f) << b->gameObject().name << " from " << from->gameObject().name;
    }
}

// The stencil looks for bridges only under the bridges' bounds. On every shipped level it finds
// exactly the cells that a scan of every cell around the course finds, wherever they lie: on
// levels 6, 8 and 12 a bridge reaches behind the start line (cells of negative row), which a scan
// window fixed to the rows from 0 to 139 left bare.
TEST_F(ContentCourseTest, TheBridgeStencilFindsEveryCoveredCellOfEveryShippedLevel) {
    for (int n = 1; n <= 12; ++n) {
        const std::string name =
            std::string("levels/level_") + (n < 10 ? "0" : "") + std::to_string(n);
        SCOPED_TRACE(name);
        racetest::RaceWorld race(4, &FromContent);
        engine::SceneObject* levelTemplate = engine::Resources::LoadTemplate(race.world, name);
        ASSERT_NE(levelTemplate, nullptr);
        race.world.Instantiate(*levelTemplate);
        race.world.Step(1.0f / 60.0f);
        const engine::Grid& grid = *race.grid->_grid;
        const uint32_t bridge = engine::Layers::Bit(CourseLayers::kBridge);
        const auto covered = [&](int x, int y) {
            engine::RaycastHit hit;
            return engine::Physics::Raycast(grid.CellToWorld({x, y, 0}) + glm::vec3(0, 1, 0),
                                            glm::vec3(0, -1, 0), hit, 3.0f, bridge);
        };
        std::set<std::pair<int, int>> stencil;
        for (const glm::ivec2& c : Level::CellsUnderBridges(race.world, grid))
            if (covered(c.x, c.y)) stencil.emplace(c.x, c.y);
        std::set<std::pair<int, int>> everywhere;
        for (int x = -80; x <= 80; ++x)
            for (int y = -10; y <= 180; ++y)
                if (covered(x, y)) everywhere.emplace(x, y);
        EXPECT_GT(stencil.size(), 20u);
        EXPECT_EQ(stencil, everywhere);
    }
}

}  // namespace

namespace {

// The shipped main scene sizes its pools for the largest shipped level: a pool that grows in the
// middle of the level cycle holds the extra copies for good, so memory would rise at the first
// lap through the levels instead of staying flat from the start.
class ShippedPoolsTest : public racetest::MainSceneTest {
protected:
    // Loads level `index` (stored progress) the way the race's end does, and waits for its
    // set-up: the level is paved once its finish is named.
    void LoadLevel(int index) {
        const int templ = index % LevelManager::Instance()->LevelCount();
        if (index > 0 || gm().status != GameManager::Status::Undefined) {
            engine::Platform::Prefs().SetInt("level_progress", index);
            gm().status = GameManager::Status::LevelLoading;
            Frame();
        }
        ASSERT_TRUE(RunUntil(
            [&] {
                return gm().status == GameManager::Status::WaitingForTap &&
                       gm().finalPlatform.Get() &&
                       LevelManager::Instance()->CurrentTemplate() == templ;
            },
            5.0f));
    }
    int PoolIndex(const std::string& tag) {
        const int i = pool().IndexByTag(tag);
        EXPECT_EQ(pool().objects[static_cast<size_t>(i)].tag, tag);
        return i;
    }
    PoolManager& pool() { return *PoolManager::Existing(); }
};

TEST_F(ShippedPoolsTest, TheBridgeTilePoolHoldsEveryShippedLevel) {
    const int bridgePool = PoolIndex("hexagonBridge");
    const int stock = pool().objects[static_cast<size_t>(bridgePool)].BaseCardinality;
    const int levels = LevelManager::Instance()->LevelCount();
    ASSERT_EQ(levels, 12);
    size_t most = 0;
    for (int i = 0; i < levels; ++i) {
        SCOPED_TRACE("template " + std::to_string(i));
        LoadLevel(i);
        const size_t tiles = gm().bridgeHexagons.size();
        EXPECT_GT(tiles, 20u);
        // Every tile came from the stock made up front: the pool did not have to grow.
        EXPECT_LE(tiles, static_cast<size_t>(stock));
        EXPECT_EQ(static_cast<size_t>(pool().ReadyCount(bridgePool)),
                  static_cast<size_t>(stock) - tiles);
        most = std::max(most, tiles);
    }
    // The stock is not far beyond the largest level either (each copy is memory and start-up time).
    EXPECT_LE(static_cast<size_t>(stock), most + most / 10 + 10);
}

// The tile piles left on the islands at the end of a level go back to the pool with the level's
// other tiles, so that the next level's piles are handed out rather than made anew.
TEST_F(ShippedPoolsTest, PilesLeftOnTheIslandsGoBackToThePool) {
    const int tilePool = PoolIndex("hexagonObject");
    LoadLevel(0);
    const int stockOnTheFirstLevel = pool().ReadyCount(tilePool);
    EXPECT_GT(stockOnTheFirstLevel, 0);
    const int levels = LevelManager::Instance()->LevelCount();
    for (int i = 1; i <= levels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        // The piles a race raises, still standing when the level ends.
        const int before = pool().ReadyCount(tilePool);
        for (Spawner* s : world->FindObjectsOfType<Spawner>()) s->Spawn();
        ASSERT_LT(pool().ReadyCount(tilePool), before) << "the level has spawners";
        LoadLevel(i);
    }
    // A lap later, on the same level: the same stock.
    EXPECT_EQ(pool().ReadyCount(tilePool), stockOnTheFirstLevel);
}

// The pooled tiles, the runners and the islands carry effects that play for a moment (dust as a
// tile crumbles or lands, a splash); once one is over it holds no particles' storage, so the
// pools' thousand copies do not each keep their largest burst's worth for the rest of the run.
TEST_F(ShippedPoolsTest, EffectsThatAreOverHoldNoParticleStorage) {
    std::vector<game::RaceResult> results;
    AddBot(results);
    LoadLevel(0);
    std::set<const engine::ParticleSystem*> played;
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (++frames % 10 == 0)
                for (const engine::ParticleSystem* p :
                     world->FindObjectsOfType<engine::ParticleSystem>())
                    if (p->particleCount() > 0) played.insert(p);
            return !results.empty();
        },
        240.0f));
    EXPECT_GT(played.size(), 20u) << "a race sets many tiles' effects going";
    size_t over = 0;
    for (const engine::ParticleSystem* p : world->FindObjectsOfType<engine::ParticleSystem>(true)) {
        if (p->isPlaying()) continue;
        ++over;
        EXPECT_EQ(p->particles().capacity(), 0u) << p->gameObject().name;
    }
    EXPECT_GT(over, played.size() / 2);
}

}  // namespace
