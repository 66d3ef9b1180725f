// Spawners: the first pile, the period, cumulative growth, collecting, and standing still while
// the race is not on.
#include "game/world/Spawner.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/world/HexStackParticleEventhandler.h"
#include "game/world/PoolManager.h"
#include "tests/game/support/RaceFixture.h"

namespace {

// Builds a spawner in a test race world and checks when its pile of ten hexagons appears, grows
// and is given back. Most tests call MakeSpawner, switch the race on or off, then let Run step the
// world while it counts effect starts in the shared requests field. Others call Spawn, Clean or
// the particle relay directly. MakeSpawner must come before Run, which reads the spawner pointer
// it stores.
class SpawnerTest : public ::testing::Test {
protected:
    Spawner& MakeSpawner(bool cumulative) {
        engine::SceneObject& o = race.world.CreateObject("spawner");
        o.tag = "spawner";
        o.transform().SetPosition({2, 0.5f, 3});
        auto& volume = o.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        // Starts disabled, so a test that later finds the volume enabled knows that spawning
        // switched it on.
        volume.SetEnabled(false);
        engine::SceneObject& container = race.world.CreateObject("container", &o.transform());
        engine::SceneObject& effect = race.world.CreateObject("effect", &o.transform());
        Spawner& s = o.AddComponent<Spawner>();
        s._cumulative = cumulative;
        s.hexaContainer = &container;
        auto& ps = effect.AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        ps.loop = false;
        // Short and not looping, so the effect has ended long before the next request and its
        // restart shows up as a new start.
        ps.duration = 0.2f;
        ps.startLifetime = 0.2f;
        ps.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        s.spawnParticle = &ps;
        spawner = &s;
        return s;
    }
    // Steps `seconds` of game time, counting the times the spawn effect starts (one per request).
    void Run(float seconds) {
        const double end = race.world.time().time + seconds;
        // The small slack absorbs rounding in the summed time, which could otherwise add an extra
        // frame; Run(dt) has to be a single step.
        while (race.world.time().time < end - 1e-6) {
            // Only a change from stopped to playing across one step counts, so an effect that
            // plays over many frames adds one request.
            const bool before = spawner->spawnParticle->isPlaying();
            race.world.Step(dt);
            if (!before && spawner->spawnParticle->isPlaying()) ++requests;
        }
    }
    Spawner* spawner = nullptr;
    int requests = 0;
    racetest::RaceWorld race;
    const float dt = 0.02f;
};

TEST_F(SpawnerTest, FirstPileAppearsOneAndAHalfSecondsAfterTheStart) {
    Spawner& s = MakeSpawner(false);
    race.world.Step(dt);  // the level is built and started before its race
    race.SetPlaying(true);
    Run(dt);  // the request, in the first frame of the race
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(s.status, Spawner::Status::Waiting);
    // Brings the time since the race began to 1.46 s, just short of the delay; the next Run passes
    // it at 1.56 s.
    Run(1.44f);
    EXPECT_EQ(s.HexaCount(), 0);
    Run(0.1f);
    // An assert, so the test ends here rather than asking the container for children it lacks.
    ASSERT_EQ(s.HexaCount(), 10);
    EXPECT_TRUE(s._collider->enabled());
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 p = s.hexaContainer->transform().GetChild(i)->position();
        // Spawner height 0.5 plus 1, then one unit per piece: 1.5 for the first, 10.5 for the
        // tenth.
        EXPECT_NEAR(p.y, 0.5f + 1.0f + static_cast<float>(i), 1e-5f);
        EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    }
}

TEST_F(SpawnerTest, CleanGivesThePileBackAndSwitchesTheVolumeOff) {
    Spawner& s = MakeSpawner(false);
    s.Clean();  // empty: only the volume goes off
    EXPECT_EQ(s.HexaCount(), 0);
    EXPECT_FALSE(s._collider->enabled());
    // Spawn is called here without a request before it, so the test supplies the base position
    // itself.
    s._basePosition = s.transform().position();
    s.Spawn();
    EXPECT_TRUE(s._collider->enabled());
    // Read after spawning, so the ten returned pieces show as a rise of exactly ten.
    const int ready = race.pool->ReadyCount(race.pool->IndexByTag("hexagonObject"));
    s.Clean();
    EXPECT_EQ(s.HexaCount(), 0);
    EXPECT_FALSE(s._collider->enabled());
    EXPECT_EQ(race.pool->ReadyCount(race.pool->IndexByTag("hexagonObject")), ready + 10);
}

TEST_F(SpawnerTest, NonCumulativeSkipsPeriodsWhileItsPileWaits) {
    Spawner& s = MakeSpawner(false);
    race.SetPlaying(true);
    Run(2.0f);
    ASSERT_EQ(s.HexaCount(), 10);
    Run(24.0f);  // two further requests come and find the pile there
    EXPECT_EQ(s.HexaCount(), 10);
    EXPECT_EQ(requests, 1);
    s.Clean();
    Run(11.5f);  // the next request finds it empty
    EXPECT_EQ(requests, 2);
}

TEST_F(SpawnerTest, CumulativeGrowsEveryPeriodStackedAbove) {
    Spawner& s = MakeSpawner(true);
    race.SetPlaying(true);
    Run(1.6f);
    ASSERT_EQ(s.HexaCount(), 10);
    // Reaches 13.1 s of race time, enough for the second pile to land; the third is checked at
    // 24.6 s.
    Run(11.5f);
    ASSERT_EQ(s.HexaCount(), 20);
    // The second pile continues the column: piece 10 sits at 11.5, right above piece 9 at 10.5,
    // and piece 19 at 20.5.
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(s.hexaContainer->transform().GetChild(i)->position().y, 1.5f + i, 1e-4f);
    Run(11.5f);
    EXPECT_EQ(s.HexaCount(), 30);
}

TEST_F(SpawnerTest, NothingWhileNotPlayingButAStartedRequestFinishes) {
    Spawner& s = MakeSpawner(false);
    race.SetPlaying(false);
    Run(20.0f);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(s.HexaCount(), 0);
    race.SetPlaying(true);
    // One frame of racing is enough to start a request, which must then outlive the switch back to
    // not playing.
    Run(dt);
    race.SetPlaying(false);
    Run(2.0f);
    EXPECT_EQ(s.HexaCount(), 10);
    EXPECT_EQ(s.status, Spawner::Status::Waiting);
    EXPECT_FLOAT_EQ(s._timer, 0.0f);  // the timer stood still
}

TEST_F(SpawnerTest, ParticleRelaySpawnsWhenItsEffectStops) {
    Spawner& s = MakeSpawner(false);
    auto& relay = s.spawnParticle->gameObject().AddComponent<HexStackParticleEventhandler>();
    relay.spawner = &s;
    // The relay needs this step before its stop action on the effect can be checked.
    race.world.Step(dt);
    EXPECT_EQ(s.spawnParticle->stopAction, engine::ParticleSystemStopAction::Callback);
    s._basePosition = s.transform().position();
    // Invokes the handler by name, so the pile comes from the relay without waiting for the effect
    // to play out.
    EXPECT_TRUE(relay.CallMethod("OnParticleSystemStopped"));
    EXPECT_EQ(s.HexaCount(), 10);
}

}  // namespace
