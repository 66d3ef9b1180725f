// The bundled content's tiles, runners and course parts with the world's components: the pools
// fill from the prefabs, and three opponents race the first level to the podium.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineTypes.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "game/GameTypes.h"
#include "game/characters/EnemyController.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/HexagonBridge.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"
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
    EXPECT_EQ(tile->layer, engine::Layers::kHexagon);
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
}

}  // namespace
