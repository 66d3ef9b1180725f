/*
 * Steps particle effects through simulated time and checks when they emit, end and report their
 * end. The fixture builds one object carrying a listener and a one-second, non-looping effect that
 * throws five particles at time 0. Each test then adjusts the effect, plays it and advances the
 * world in steps of an eighth of a second, so eight steps are exactly one second. An effect's end
 * shows through isPlaying(), the listener's count, or what became of the object, depending on the
 * stop action.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {

// Counts stop notifications, as the tiles' renderer activator and the spawners' relay do.
class StopListener : public Component {
public:
    int stopped = 0;
    void OnParticleSystemStopped() { ++stopped; }
    template <class B>
    static void Reflect(B& t) {
        t.Method("OnParticleSystemStopped", &StopListener::OnParticleSystemStopped);
    }
};

constexpr float kDt = 0.125f;  // exact in binary, so step counts are exact

class ParticleSystemTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in declaration order, and each initialiser below uses the ones above
    // it: the object needs the world, and the listener and the effect need the object. Reordering
    // them would use an unbound reference.
    SceneObject& obj = world.CreateObject("effect");
    StopListener& listener = obj.AddComponent<StopListener>();
    ParticleSystem& ps = [this]() -> ParticleSystem& {
        // Configured while switched off, as content is before it goes live.
        obj.SetActive(false);
        auto& p = obj.AddComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.loop = false;
        p.duration = 1.0f;
        p.startLifetime = 0.5f;
        p.rateOverTime = 0.0f;
        p.bursts = {{0.0f, 5}};
        obj.SetActive(true);
        return p;
    }();
};

TEST_F(ParticleSystemTest, AStoppedEffectNotifiesItsObjectOnceWithTheCallbackAction) {
    ps.stopAction = ParticleSystemStopAction::Callback;
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    world.Step(kDt);
    EXPECT_EQ(ps.particleCount(), 5);
    // Emits for the 1 s duration; the burst's particles live 0.5 s; stopped at 1 s.
    world.StepFrames(6, kDt);
    // Seven steps make 0.875 s, so the effect still plays although its particles died at 0.5 s.
    // The eighth step reaches 1.0 s and ends it.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(listener.stopped, 0);
    world.Step(kDt);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(listener.stopped, 1);
    world.StepFrames(10, kDt);
    EXPECT_EQ(listener.stopped, 1);
}

TEST_F(ParticleSystemTest, StopLetsTheLastParticlesDieFirstAndClearingStopsAtOnce) {
    ps.stopAction = ParticleSystemStopAction::Callback;
    ps.loop = true;
    // Three steps since Play are at most 0.375 s, so the burst still lives at the first check.
    // Five steps put it past 0.4 s on the second.
    ps.startLifetime = 0.4f;
    ps.Play();
    world.Step(kDt);
    ps.Stop();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    world.StepFrames(2, kDt);
    EXPECT_TRUE(ps.isPlaying());
    world.StepFrames(2, kDt);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(listener.stopped, 1);

    ps.Play();
    world.Step(kDt);
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    // The count runs on from the first stop. No step lies between Stop and this check, so clearing
    // notifies inside the call.
    EXPECT_EQ(listener.stopped, 2);
}

TEST_F(ParticleSystemTest, DisableAndDestroyStopActions) {
    ps.stopAction = ParticleSystemStopAction::Disable;
    ps.Play();
    world.StepFrames(8, kDt);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(listener.stopped, 0);

    SceneObject& other = world.CreateObject("splash");
    // The handle turns false once the object is destroyed. The plain references to the object and
    // its effect dangle from then on, so only the handle may be read after the steps.
    Ref<SceneObject> handle(other);
    auto& p = other.AddComponent<ParticleSystem>();
    p.loop = false;
    p.duration = 0.25f;
    p.startLifetime = 0.25f;
    p.stopAction = ParticleSystemStopAction::Destroy;
    world.StepFrames(8, kDt);  // played on awake
    EXPECT_FALSE(handle);
}

TEST_F(ParticleSystemTest, EmissionRateAndStartColour) {
    ps.bursts.clear();
    ps.rateOverTime = 10.0f;
    // Longer than the three seconds simulated, so no particle dies and the count equals the number
    // emitted: 10 per second for the 2 s duration gives 20.
    ps.startLifetime = 10.0f;
    ps.duration = 2.0f;
    ps.startColor = Color::Red();
    ps.Play();
    world.StepFrames(8, kDt);  // 1 s at 10 per second
    EXPECT_EQ(ps.particleCount(), 10);
    // Colour is fixed when a particle is emitted, so the first ten stay red. The list runs from
    // oldest to newest, which is why front is red and back is blue.
    ps.startColor = Color::Blue();
    world.StepFrames(8, kDt);
    ASSERT_EQ(ps.particleCount(), 20);
    EXPECT_EQ(ps.particles().front().color, Color::Red());
    EXPECT_EQ(ps.particles().back().color, Color::Blue());
    world.StepFrames(8, kDt);  // past the duration of a non-looping effect: no more particles
    EXPECT_EQ(ps.particleCount(), 20);
    ps.maxParticles = 3;
    ps.Clear();
    // Emit adds particles by hand even though the duration is over, but stops at maxParticles: 3
    // of the 10 asked for.
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleSystemTest, LoopingEffectsRepeatTheirBursts) {
    ps.loop = true;
    ps.duration = 0.5f;
    ps.startLifetime = 100.0f;
    ps.Play();
    // A burst due at exactly 1.0 s falls to the ninth step; otherwise the count would be 15.
    world.StepFrames(8, kDt);  // 1 s: bursts at 0 and 0.5
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWheneverTheObjectIsSwitchedOnAndPlayReachesChildren) {
    SceneObject& parent = world.CreateObject("countdown");
    SceneObject& child = world.CreateObject("sparks", &parent.transform());
    auto& a = parent.AddComponent<ParticleSystem>();
    auto& b = child.AddComponent<ParticleSystem>();
    a.playOnAwake = false;
    b.playOnAwake = false;
    a.Play();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    a.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(b.isPlaying());

    b.playOnAwake = true;
    // Switching only the child off and on restarts the child alone. Starting reaches down from a
    // parent, not up to it.
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_TRUE(b.isPlaying());
    EXPECT_FALSE(a.isPlaying());

    child.SetActive(false);
    b.Play();  // a switched-off effect cannot play
    EXPECT_FALSE(b.isPlaying());
}

}  // namespace
