// Laid tiles: the use counter, the wait, the sink-and-fade and the way back to the pool; and the
// grid's snapping.
#include "game/world/Hexagon.h"

#include <gtest/gtest.h>

#include <utility>

#include <map>

#include <cmath>

#include "engine/HexGrid.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/characters/EnemyController.h"
#include "game/world/GridManager.h"
#include "game/world/HexagonObject.h"
#include "game/world/HexagonRendererActivator.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"
#include "tests/game/support/StepSamples.h"

namespace {

class HexagonTest : public ::testing::Test {
protected:
    HexagonTest() { race.settings->HexagonDisappearingTime = 2; }

    // A runner-like object the tile can be entered by.
    engine::Collider& Runner(const char* name) {
        engine::SceneObject& o = race.world.CreateObject(name);
        o.transform().SetPosition({100, 0, 100});
        o.AddComponent<EnemyController>();
        return o.AddComponent<engine::CapsuleCollider>();
    }
    Hexagon& Lay(const glm::vec3& at) {
        engine::SceneObject* tile = race.grid->SpawnHexagon(at, false);
        EXPECT_NE(tile, nullptr);
        return *tile->GetComponent<Hexagon>();
    }
    float Fade(Hexagon& h) { return h._renderer->material().GetFloat("_Fade"); }

    racetest::RaceWorld race;
};

TEST_F(HexagonTest, PositionsInOneCellGiveOneSpotRaisedAndTurned) {
    engine::Grid& grid = *race.grid->_grid;
    const glm::vec3 a(0.1f, 0.0f, 0.1f);
    const glm::ivec3 cell = grid.WorldToCell(a);
    const glm::vec3 expected = grid.CellToWorld(cell) + glm::vec3(0, 0.1f, 0);
    // Another point of the same cell: halfway to the reference point.
    const glm::vec3 b = (a + grid.CellToWorld(cell)) * 0.5f;
    ASSERT_EQ(grid.WorldToCell(b), cell);
    Hexagon& h1 = Lay(a);
    Hexagon& h2 = Lay(b);
    EXPECT_NE(&h1, &h2);  // no check for a tile already there
    for (Hexagon* h : {&h1, &h2}) {
        const glm::vec3 p = h->transform().position();
        EXPECT_NEAR(p.x, expected.x, 1e-5f);
        EXPECT_NEAR(p.y, expected.y, 1e-5f);
        EXPECT_NEAR(p.z, expected.z, 1e-5f);
        EXPECT_NEAR(h->transform().eulerAngles().y, 90.0f, 1e-3f);
        EXPECT_TRUE(h->placementParticle->isPlaying());
        EXPECT_TRUE(h->placementParticle->gameObject().activeSelf());
        EXPECT_EQ(h->status, Hexagon::Status::WaitingForCounterEnabled);
    }
}

TEST_F(HexagonTest, BridgeTilesPlayNoPlacementEffect) {
    engine::SceneObject* tile = race.grid->SpawnHexagon({3, 0, 3}, true);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetComponent<Hexagon>(), nullptr);
}

TEST_F(HexagonTest, OwnRunnerOnceNeverSinks) {
    engine::Collider& runner = Runner("a");
    Hexagon& h = Lay({0, 0, 0});
    h.OnTriggerEnter(runner);
    race.Run(6.0f);
    EXPECT_EQ(h.UseCounter(), 1);
    EXPECT_FALSE(h.isUsed());
    EXPECT_EQ(h.status, Hexagon::Status::Idle);
    EXPECT_TRUE(h.gameObject().activeSelf());
}

TEST_F(HexagonTest, SameRunnerWithinTheFirstSecondIsNotCountedAfterItIs) {
    engine::Collider& runner = Runner("a");
    Hexagon& h = Lay({0, 0, 0});
    h.OnTriggerEnter(runner);
    race.Run(0.5f);
    h.OnTriggerEnter(runner);
    EXPECT_EQ(h.UseCounter(), 1);
    race.Run(0.6f);  // past the 1 s timeout
    EXPECT_EQ(h.status, Hexagon::Status::Idle);
    h.OnTriggerEnter(runner);
    EXPECT_EQ(h.UseCounter(), 2);
    EXPECT_TRUE(h.isUsed());
    EXPECT_EQ(h.status, Hexagon::Status::WaitingForDisappear);
}

// Hundreds of tiles lie on the water in a race: none of them is visited once a frame.
static_assert((engine::detail::HookMaskOf<Hexagon>() &
               (engine::kHookUpdate | engine::kHookFixedUpdate)) == 0);

TEST_F(HexagonTest, AnIdleTileWaitsForItsSecondRunnerAndThenSinksOnTime) {
    engine::Collider& a = Runner("a");
    engine::Collider& b = Runner("b");
    Hexagon& h = Lay({0, 0, 0});
    race.Run(1.5f);
    ASSERT_EQ(h.status, Hexagon::Status::Idle);
    h.OnTriggerEnter(a);
    EXPECT_EQ(h.status, Hexagon::Status::Idle);  // one runner: nothing to wait for
    h.OnTriggerEnter(b);
    EXPECT_EQ(h.status, Hexagon::Status::WaitingForDisappear);
    race.Run(1.9f);
    EXPECT_FALSE(h.movementParticle->gameObject().activeSelf());
    race.Run(0.2f);  // the 2 s wait is over: it sinks
    EXPECT_TRUE(h.movementParticle->gameObject().activeSelf());
}

TEST_F(HexagonTest, SecondRunnerCountsAtOnceAndOthersAreIgnored) {
    engine::Collider& a = Runner("a");
    engine::Collider& b = Runner("b");
    engine::SceneObject& rock = race.world.CreateObject("rock");
    engine::Collider& notARunner = rock.AddComponent<engine::BoxCollider>();
    Hexagon& h = Lay({0, 0, 0});
    h.OnTriggerEnter(notARunner);
    EXPECT_EQ(h.UseCounter(), 0);
    h.OnTriggerEnter(a);
    h.OnTriggerEnter(b);
    EXPECT_EQ(h.UseCounter(), 2);
    EXPECT_EQ(h.status, Hexagon::Status::WaitingForDisappear);
}

TEST_F(HexagonTest, SinksAfterTheWaitFadesAndGoesBackToThePool) {
    engine::Collider& a = Runner("a");
    engine::Collider& b = Runner("b");
    Hexagon& h = Lay({0, 0, 0});
    const glm::vec3 laid = h.transform().position();
    h.OnTriggerEnter(a);
    h.OnTriggerEnter(b);
    const float dt = 0.05f;
    // The fade starts in the first frame whose timer reaches 2 s: the 40th frame of 0.05 s, or
    // the 41st where the float sum falls just short.
    int frames = 0;
    while (!h.movementParticle->gameObject().activeSelf() && frames < 100) {
        race.world.Step(dt);
        ++frames;
    }
    EXPECT_GE(frames, 40);
    EXPECT_LE(frames, 41);
    EXPECT_EQ(h.status, Hexagon::Status::Idle);
    EXPECT_EQ(h.UseCounter(), 2);
    // Just before the end of the 0.5 s fade: lower, nearly faded out, still out of the pool.
    race.world.StepFrames(9, dt);
    EXPECT_TRUE(h.gameObject().activeSelf());
    EXPECT_LT(h.transform().position().y, laid.y - 0.2f);
    EXPECT_LT(Fade(h), 0.5f);
    const int readyBefore = race.pool->ReadyCount(race.pool->IndexByTag("hexagon"));
    race.world.StepFrames(2, dt);
    EXPECT_FALSE(h.gameObject().activeSelf());
    EXPECT_EQ(race.pool->ReadyCount(race.pool->IndexByTag("hexagon")), readyBefore + 1);
    // Reset on the way back: fully visible again, at the recorded position; counter cleared.
    EXPECT_FLOAT_EQ(Fade(h), 1.0f);
    EXPECT_EQ(h.UseCounter(), 0);
    EXPECT_FALSE(h.placementParticle->gameObject().activeSelf());
    EXPECT_FALSE(h.movementParticle->gameObject().activeSelf());
}

TEST_F(HexagonTest, NextEnableStartsAfresh) {
    engine::Collider& a = Runner("a");
    engine::Collider& b = Runner("b");
    Hexagon& h = Lay({0, 0, 0});
    h.OnTriggerEnter(a);
    h.OnTriggerEnter(b);
    race.pool->destroy(h.gameObject());  // the level clearing, mid-countdown
    h.transform().SetPosition({7, 0, 7});
    h.gameObject().SetActive(true);
    EXPECT_EQ(h.status, Hexagon::Status::WaitingForCounterEnabled);
    EXPECT_EQ(h.UseCounter(), 0);
    EXPECT_FALSE(h.isUsed());
    EXPECT_EQ(h._lastID, 0);
    EXPECT_EQ(h._initialPosition, glm::vec3(7, 0, 7));
    EXPECT_EQ(h.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(HexagonTest, RendererComesOnWhenTheActivatorsEffectEnds) {
    Hexagon& h = Lay({0, 0, 0});
    h._renderer->SetEnabled(false);  // a tile authored to appear after its effect
    auto& activator = h.placementParticle->gameObject().AddComponent<HexagonRendererActivator>();
    activator.hexagon = &h;
    race.world.Step(0.02f);  // Start: the effect now notifies instead of switching off
    EXPECT_EQ(h.placementParticle->stopAction, engine::ParticleSystemStopAction::Callback);
    h.placementParticle->Play();
    race.Run(1.0f);
    EXPECT_FALSE(h.placementParticle->isPlaying());
    EXPECT_TRUE(h._renderer->enabled());
}

TEST_F(HexagonTest, CarriedTileIsPureRedWhenTaken) {
    engine::SceneObject* t = race.pool->instantiate("hexagonObject");
    ASSERT_NE(t, nullptr);
    auto* r = t->GetComponent<engine::MeshRenderer>();
    r->material().SetColor("_Color", engine::Color(0, 1, 0, 1));
    t->transform().SetRotation(engine::EulerToQuat({0, 40, 0}));
    race.pool->destroy(*t);
    engine::SceneObject* again = race.pool->instantiate("hexagonObject");
    ASSERT_EQ(again, t);
    EXPECT_EQ(r->material().GetColor("_Color"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(t->transform().rotation(), glm::quat(1, 0, 0, 0));
}

// A laid tile entered by two runners, one half a second after it was laid: its height and whether
// it is still out of the pool after each physics step counted from its laying; frames of
// `frameDt`.
racetest::HeightAndThere SecondEntryAt(float frameDt) {
    racetest::RaceWorld race;
    race.settings->HexagonDisappearingTime = 2;
    auto runner = [&](const char* name) -> engine::Collider& {
        engine::SceneObject& o = race.world.CreateObject(name);
        o.transform().SetPosition({100, 0, 100});
        o.AddComponent<EnemyController>();
        return o.AddComponent<engine::CapsuleCollider>();
    };
    engine::Collider& a = runner("a");
    engine::Collider& b = runner("b");
    race.Run(0.26f, frameDt);
    const double laidAt = race.world.time().fixedTime;
    engine::SceneObject* tile = race.grid->SpawnHexagon({0, 0, 0}, false);
    EXPECT_NE(tile, nullptr);
    racetest::HeightAndThere samples;
    if (!tile) return samples;
    auto& h = *tile->GetComponent<Hexagon>();
    h.OnTriggerEnter(a);
    bool secondIn = false;
    while (race.world.time().fixedTime - laidAt < 3.5) {
        race.world.Step(frameDt);
        if (!secondIn && race.world.time().fixedTime - laidAt >= 0.5 - 1e-6) {
            h.OnTriggerEnter(b);
            secondIn = true;
        }
        samples[racetest::StepsSince(race.world, laidAt)] = {tile->transform().position().y,
                                                             tile->activeSelf()};
    }
    return samples;
}

TEST(HexagonFrameRateTest, SinksAndGoesBackStepForStepAlikeAt30And144FramesPerSecond) {
    const auto slow = SecondEntryAt(1.0f / 30.0f);
    const auto fast = SecondEntryAt(1.0f / 144.0f);
    EXPECT_TRUE(racetest::SameAtEveryStep(slow, fast));
    bool gone = false;
    for (const auto& entry : slow) gone = gone || !entry.second.second;
    EXPECT_TRUE(gone);
}

}  // namespace
