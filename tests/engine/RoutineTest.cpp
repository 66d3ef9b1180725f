// Timed routines and delayed calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

// Kept as a local inside a routine, it logs when the routine's frame is destroyed, which makes a
// stop visible. The vector it points to has to outlive that frame.
struct Marker {
    std::vector<std::string>* out;
    ~Marker() { out->push_back("local destroyed"); }
};

// Its routines and Poke write the frame number to the log as they run, so the tests can compare
// exactly when each part resumed.
class Runner : public Component {
public:
    std::vector<std::string> log;
    int value = 0;
    Routine Waits(float seconds, bool real) {
        log.push_back("begin");
        if (real)
            co_await WaitRealSeconds(seconds);
        else
            co_await WaitSeconds(seconds);
        log.push_back("after " + std::to_string(world().time().frameCount));
    }
    // Goes through the kinds of wait in turn. The last one is far longer than the tests run, so
    // the routine stays alive until something stops it and the marker's line comes from that stop.
    Routine Frames() {
        Marker m{&log};
        log.push_back("frame " + std::to_string(world().time().frameCount));
        co_await NextFrame();
        log.push_back("frame " + std::to_string(world().time().frameCount));
        co_await EndOfFrame();
        log.push_back("end of frame " + std::to_string(world().time().frameCount));
        co_await WaitUntil([this] { return value == 1; });
        log.push_back("until " + std::to_string(world().time().frameCount));
        co_await WaitSeconds(100.0f);
        log.push_back("never");
    }
    void Poke() { log.push_back("poke " + std::to_string(world().time().frameCount)); }
    template <class B>
    static void Reflect(B& t) {
        t.Method("Poke", &Runner::Poke);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in the order declared: the object needs the world, and the runner
    // needs the object.
    SceneObject& obj = world.CreateObject("o");
    Runner& r = obj.AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsBeforeStartRoutineReturns) {
    // No frame is stepped here: the body runs up to its first co_await inside StartRoutine.
    r.StartRoutine(r.Waits(1.0f, false));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, WaitSecondsFollowsScaledTimeAndRealSecondsIgnoresTheScale) {
    world.time().timeScale = 0.5f;
    r.StartRoutine(r.Waits(0.3f, false));  // needs 0.6 s of frames at half speed
    Runner& real = obj.AddComponent<Runner>();
    real.StartRoutine(real.Waits(0.3f, true));
    world.StepFrames(10, kDt);
    // At half speed each frame adds 0.05 s of game time, so 0.3 s takes six frames; in real time
    // it takes three.
    EXPECT_EQ(r.log.back(), "after 6");
    EXPECT_EQ(real.log.back(), "after 3");
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndWaitUntil) {
    world.Step(kDt);  // frame 1
    r.StartRoutine(r.Frames());
    world.Step(kDt);  // frame 2
    world.Step(kDt);  // frame 3
    r.value = 1;
    world.Step(kDt);  // frame 4
    // Frame 2 resumes the routine twice, once for NextFrame and again at its end. On frame 3 the
    // condition is still false, so the last line waits for frame 4.
    EXPECT_EQ(r.log, (std::vector<std::string>{"frame 1", "frame 2", "end of frame 2", "until 4"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndRunsLocalDestructors) {
    r.StartRoutine(r.Frames());
    obj.SetActive(false);
    EXPECT_EQ(r.log.back(), "local destroyed");
    obj.SetActive(true);
    world.StepFrames(3, kDt);
    // The two lines are the first frame line and the marker's; switching the object on again does
    // not restart the routine.
    EXPECT_EQ(r.log.size(), 2u);  // never resumed
}

// Each switching off stops what was started since the last one, and only the owner's routines.
TEST_F(RoutineTest, EachDeactivationStopsTheRoutinesStartedSinceTheLast) {
    SceneObject& otherObj = world.CreateObject("other");
    Runner& other = otherObj.AddComponent<Runner>();
    // Belongs to another object, so it must survive both rounds below.
    RoutineHandle kept = other.StartRoutine(other.Frames());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        RoutineHandle h = r.StartRoutine(r.Frames());
        ASSERT_TRUE(world.IsRoutineRunning(h));
        obj.SetActive(false);
        EXPECT_FALSE(world.IsRoutineRunning(h));
        EXPECT_EQ(r.log.back(), "local destroyed");
        obj.SetActive(true);
    }
    obj.SetActive(false);  // nothing left to stop
    EXPECT_TRUE(world.IsRoutineRunning(kept));
    world.Step(kDt);
    EXPECT_EQ(other.log.back(), "end of frame 1");
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    RoutineHandle h = r.StartRoutine(r.Waits(0.25f, false));
    // Unlike deactivating the object, this leaves the wait running and the routine finishes
    // normally.
    r.SetEnabled(false);
    world.StepFrames(3, kDt);
    EXPECT_EQ(r.log.back(), "after 3");
    EXPECT_FALSE(world.IsRoutineRunning(h));
}

TEST_F(RoutineTest, StopThroughTheHandle) {
    RoutineHandle h = r.StartRoutine(r.Frames());
    EXPECT_TRUE(world.IsRoutineRunning(h));
    r.StopRoutine(h);
    EXPECT_FALSE(world.IsRoutineRunning(h));
    EXPECT_EQ(r.log.back(), "local destroyed");
    r.StopRoutine(h);  // harmless the second time
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    r.StartRoutine(r.Frames());
    world.Destroy(obj);
    world.Step(kDt);
    SUCCEED();  // ASan would flag a resumed frame of a freed component
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithAnError) {
    LogCapture capture;
    obj.SetActive(false);
    RoutineHandle h = r.StartRoutine(r.Frames());
    // The refused start returns an empty handle, so callers can test for it.
    EXPECT_FALSE(h);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, DelayedCallsRunAfterGameTimeAndDieWithTheComponent) {
    RegisterComponent<Runner>("Runner");
    r.Invoke(&Runner::Poke, 0.25f);
    r.Invoke("Poke", 0.45f);
    world.StepFrames(6, kDt);
    // The delays of 0.25 s and 0.45 s end on the frames at 0.3 s and 0.5 s, whether the method was
    // given by pointer or by name.
    EXPECT_EQ(r.log, (std::vector<std::string>{"poke 3", "poke 5"}));

    Runner& other = world.CreateObject("x").AddComponent<Runner>();
    other.Invoke(&Runner::Poke, 0.1f);
    EXPECT_TRUE(other.IsInvoking());
    world.Destroy(other.gameObject());
    world.StepFrames(3, kDt);  // would crash or log if it ran on the freed component
    // Both of this runner's calls have already run, so none is pending.
    EXPECT_FALSE(r.IsInvoking());
}

TEST_F(RoutineTest, CancelInvokeByName) {
    r.Invoke("Poke", 0.1f);
    r.CancelInvoke("Poke");
    world.StepFrames(3, kDt);
    EXPECT_TRUE(r.log.empty());
}

TEST_F(RoutineTest, UnknownDelayedMethodIsAnError) {
    LogCapture capture;
    r.Invoke("Nope", 0.1f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
    // The unknown name is reported at the Invoke call itself, and nothing is queued.
    EXPECT_FALSE(r.IsInvoking());
}

}  // namespace
