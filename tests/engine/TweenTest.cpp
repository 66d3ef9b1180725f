#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <algorithm>

#include <cmath>

#include "engine/World.h"

using namespace engine;

namespace {

constexpr float kDt = 0.1f;

TEST(EaseTest, EachCurveMatchesItsFormula) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 1.0f, 1.0f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InCirc, 1.0f, 1.0f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.1f, 1.0f - 0.81f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, -(std::cos(pi * 0.25f) - 1.0f) / 2.0f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::OutBounce, 1.0f, 1.0f},
        {Ease::OutQuad, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

class TweenTest : public ::testing::Test {
protected:
    World world;
    SceneObject& obj = world.CreateObject("o");
    Transform& t = obj.transform();
};

TEST_F(TweenTest, MoveReachesItsEndAndCompletesOnce) {
    int completed = 0, started = 0;
    DOMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnStart([&] { ++started; }).OnComplete([&] {
        ++completed;
    });
    world.Step(kDt);  // the frame it was made in shows its start
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(t.position().x, 0.0f);
    world.StepFrames(5, kDt);
    EXPECT_NEAR(t.position().x, 5.0f, 1e-4f);
    world.StepFrames(10, kDt);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeMoveAddsToTheValueAtItsStart) {
    t.SetPosition({0, 3, 0});
    DOMoveY(t, -2.0f, 0.5f).SetRelative().SetDelay(0.3f);
    t.SetPosition({0, 5, 0});  // the start is read when the delay is over
    world.StepFrames(20, kDt);
    EXPECT_FLOAT_EQ(t.position().y, 3.0f);
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
    bool completed = false;
    Tween tw = DOMoveX(t, 10.0f, 1.0f).OnComplete([&] { completed = true; });
    world.StepFrames(4, kDt);
    const float x = t.position().x;
    tw.Kill();
    world.StepFrames(20, kDt);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(t.position().x, x);
    EXPECT_FALSE(tw.IsActive());
    tw.SetEase(Ease::Linear);  // harmless on an ended tween
}

TEST_F(TweenTest, KillByTargetAndKillWithCompletion) {
    bool completed = false;
    DOMoveX(t, 10.0f, 1.0f);
    DOScale(t, 2.0f, 1.0f).OnComplete([&] { completed = true; });
    world.Step(kDt);
    EXPECT_EQ(world.tweens().Kill(obj, true), 2);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(t.position().x, 10.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
}

// Killing by target finds a tween by the object it is tied to now, however many it had and
// whatever else tied to the same object ended or was killed before.
TEST(TweenKillTest, KillByTargetFindsWhatIsTiedToTheObjectNow) {
    struct Case {
        const char* what;
        // Ties tweens to `a` and `b` (and steps the world); then Kill(a) and Kill(b) are counted.
        void (*setUp)(World& w, SceneObject& a, SceneObject& b);
        int killedOfA, killedOfB;
    };
    const Case cases[] = {
        {"none tied", [](World&, SceneObject&, SceneObject&) {}, 0, 0},
        {"tied to one, then to the other",
         [](World& w, SceneObject& a, SceneObject& b) {
             w.tweens().DelayedCall(1.0f, [] {}).SetTarget(a).SetTarget(b);
         },
         0, 1},
        {"two on one, the short one ended",
         [](World& w, SceneObject& a, SceneObject&) {
             DOMoveX(a.transform(), 1.0f, 0.1f);
             DOMoveY(a.transform(), 1.0f, 5.0f);
             w.StepFrames(5, kDt);
         },
         1, 0},
        {"ended, then a new one on the same object",
         [](World& w, SceneObject& a, SceneObject&) {
             DOMoveX(a.transform(), 1.0f, 0.1f);
             w.StepFrames(5, kDt);
             DOMoveX(a.transform(), 2.0f, 1.0f);
         },
         1, 0},
        {"in a sequence tied to the other",
         [](World& w, SceneObject& a, SceneObject& b) {
             Tween move = DOMoveX(a.transform(), 1.0f, 1.0f);
             w.tweens().CreateSequence().Append(move).SetTarget(b);
         },
         0, 1},
        {"killed by target before, then a new one",
         [](World& w, SceneObject& a, SceneObject&) {
             DOMoveX(a.transform(), 1.0f, 1.0f);
             w.tweens().Kill(a);
             w.StepFrames(1, kDt);
             w.tweens().DelayedCall(1.0f, [] {}).SetTarget(a);
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        SceneObject& a = w.CreateObject("a");
        SceneObject& b = w.CreateObject("b");
        c.setUp(w, a, b);
        EXPECT_EQ(w.tweens().IsTweening(a), c.killedOfA > 0);
        EXPECT_EQ(w.tweens().Kill(a), c.killedOfA);
        EXPECT_EQ(w.tweens().Kill(b), c.killedOfB);
    }
}

// Killing with completion runs the completions in the order the tweens were made, whenever
// each was tied to the object; a tween killed by an earlier completion is not completed, and one
// made by a completion lives on.
TEST(TweenKillTest, KillWithCompletionCompletesInTheOrderTheTweensWereMade) {
    World w;
    SceneObject& a = w.CreateObject("a");
    SceneObject& b = w.CreateObject("b");
    std::vector<std::string> completed;
    auto note = [&completed](const char* what) {
        return [&completed, what] { completed.push_back(what); };
    };
    Tween late;
    DOMoveX(a.transform(), 1.0f, 1.0f).OnComplete([&] {
        completed.push_back("move");
        DOMoveY(a.transform(), 1.0f, 1.0f);  // made by a completion: not killed
    });
    Tween wait = w.tweens().DelayedCall(5.0f, [] {}).OnComplete(note("wait"));
    DOScale(a.transform(), 2.0f, 1.0f).OnComplete([&] {
        completed.push_back("scale");
        late.Kill();
    });
    DOMoveZ(b.transform(), 1.0f, 1.0f).OnComplete(note("other object"));
    late = w.tweens().DelayedCall(5.0f, [] {}).OnComplete(note("late")).SetTarget(a);
    Tween retied = w.tweens().DelayedCall(5.0f, [] {}).OnComplete(note("re-tied"));
    retied.SetTarget(a).SetTarget(b).SetTarget(a);
    wait.SetTarget(a);  // tied after those made after it
    w.Step(kDt);

    EXPECT_EQ(w.tweens().Kill(a, true), 4);
    EXPECT_EQ(completed, (std::vector<std::string>{"move", "wait", "scale", "re-tied"}));
    EXPECT_FALSE(late.IsActive());
    EXPECT_TRUE(w.tweens().IsTweening(a));
    EXPECT_EQ(w.tweens().Kill(a), 1);
    EXPECT_FALSE(w.tweens().IsTweening(a));
    EXPECT_TRUE(w.tweens().IsTweening(b));
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheirCountSays) {
    SceneObject& other = world.CreateObject("p");
    DOMoveX(t, 4.0f, 0.5f).SetLoops(2, LoopType::Yoyo);                  // there and back
    DOMoveX(other.transform(), 4.0f, 0.5f).SetLoops(3, LoopType::Yoyo);  // there, back, there
    world.StepFrames(40, kDt);
    EXPECT_FLOAT_EQ(t.position().x, 0.0f);
    EXPECT_FLOAT_EQ(other.transform().position().x, 4.0f);
}

TEST_F(TweenTest, SequencePlaysInsertedTweensAtTheirTimes) {
    std::vector<float> callbackTimes;
    Sequence s = world.tweens().CreateSequence();
    s.Insert(0.0f, DOMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Insert(1.0f, DOMoveY(t, 2.0f, 0.5f).SetEase(Ease::Linear));
    s.InsertCallback(0.75f,
                     [&] { callbackTimes.push_back(static_cast<float>(world.time().time)); });
    bool done = false;
    s.OnComplete([&] { done = true; });
    world.Step(kDt);  // start
    world.StepFrames(5, kDt);
    EXPECT_FLOAT_EQ(t.position().x, 1.0f);
    EXPECT_FLOAT_EQ(t.position().y, 0.0f);
    world.StepFrames(3, kDt);
    ASSERT_EQ(callbackTimes.size(), 1u);
    world.StepFrames(10, kDt);
    EXPECT_FLOAT_EQ(t.position().y, 2.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    world.time().timeScale = 0.0f;
    SceneObject& other = world.CreateObject("p");
    DOMoveX(t, 1.0f, 0.5f).SetUpdate(true);
    DOMoveX(other.transform(), 1.0f, 0.5f);
    world.StepFrames(8, kDt);
    EXPECT_FLOAT_EQ(t.position().x, 1.0f);
    EXPECT_FLOAT_EQ(other.transform().position().x, 0.0f);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    t.SetEulerAngles({0, 350, 0});
    DORotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    world.Step(kDt);
    world.StepFrames(5, kDt);
    // Halfway along the short 20 degree arc is yaw 0, not 180.
    const glm::vec3 f = t.forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-3f);
}

TEST_F(TweenTest, ShakeEndsAtTheOriginalScale) {
    t.SetLocalScale({2, 2, 2});
    bool moved = false;
    DOShakeScale(t, 0.5f, 0.3f, 10, 90.0f, true).OnUpdate([&] {
        if (t.localScale() != glm::vec3(2.0f)) moved = true;
    });
    world.StepFrames(10, kDt);
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.localScale(), glm::vec3(2.0f));
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsQuietly) {
    bool completed = false;
    DOMoveX(t, 1.0f, 0.5f).OnComplete([&] { completed = true; });
    world.Step(kDt);
    world.Destroy(obj);
    world.StepFrames(10, kDt);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

// x of a linear 0.5 s move made part-way into a run of frames of `frameDt`, after each physics
// step counted from the last one before it was made; and the step its completion came in.
struct StepRun {
    std::map<long, float> x;
    long completedAt = -1;
};
StepRun MoveInPhysicsSteps(float frameDt) {
    World w;
    Transform& t = w.CreateObject("o").transform();
    w.StepSeconds(0.26f, frameDt);
    const double made = w.time().fixedTime;
    StepRun run;
    auto step = [&] { return std::lround((w.time().fixedTime - made) * 60.0); };
    DOMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).InPhysicsSteps().OnComplete([&] {
        run.completedAt = step();
    });
    while (w.time().fixedTime - made < 0.7) {
        w.Step(frameDt);
        run.x[step()] = t.position().x;
    }
    return run;
}

TEST(PhysicsStepTweenTest, PlaysStepForStepAlikeAtEveryFrameRate) {
    const StepRun slow = MoveInPhysicsSteps(1.0f / 30.0f), fast = MoveInPhysicsSteps(1.0f / 144.0f);
    // Its first step shows the start; each later step moves it a 30th of the way.
    for (const StepRun* run : {&slow, &fast}) {
        for (const auto& [step, x] : run->x) {
            const float expected = std::clamp(static_cast<float>(step - 1) / 30.0f, 0.0f, 1.0f);
            ASSERT_NEAR(x, expected, 1e-4f) << "physics step " << step;
        }
        EXPECT_EQ(run->completedAt, 31);
    }
    // At 144 frames per second most frames have no physics step, and the move waits for one.
    EXPECT_GT(fast.x.size(), slow.x.size());
}

TEST(PhysicsStepTweenTest, FrameTweensDoNotMoveInPhysicsStepsNorTheOtherWay) {
    World w;
    Transform& byFrame = w.CreateObject("a").transform();
    Transform& byStep = w.CreateObject("b").transform();
    w.Step(1.0f / 60.0f);
    DOMoveX(byFrame, 1.0f, 0.5f).SetEase(Ease::Linear);
    DOMoveX(byStep, 1.0f, 0.5f).SetEase(Ease::Linear).InPhysicsSteps();
    // Frames too short for a physics step: only the frame tween moves.
    w.time().fixedDeltaTime = 1.0f;
    w.StepFrames(6, 0.05f);
    EXPECT_NEAR(byFrame.position().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(byStep.position().x, 0.0f);
    // Paused (time scale 0) the physics steps stop, and so does the step tween.
    w.time().fixedDeltaTime = 1.0f / 60.0f;
    w.StepFrames(10, 1.0f / 60.0f);
    const float before = byStep.position().x;
    EXPECT_GT(before, 0.0f);
    w.time().timeScale = 0.0f;
    w.StepFrames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(byStep.position().x, before);
    w.time().timeScale = 1.0f;
    w.StepFrames(40, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(byStep.position().x, 1.0f);
}

TEST(PhysicsStepTweenTest, DelayedCallComesOnceAfterItsWaitAndDiesWithItsTarget) {
    World w;
    SceneObject& keeper = w.CreateObject("keeper");
    SceneObject& gone = w.CreateObject("gone");
    int kept = 0, lost = 0;
    w.tweens().DelayedCall(0.5f, [&] { ++kept; }).SetTarget(keeper).InPhysicsSteps();
    w.tweens().DelayedCall(0.5f, [&] { ++lost; }).SetTarget(gone).InPhysicsSteps();
    w.StepSeconds(0.3f, 1.0f / 60.0f);
    w.Destroy(gone);
    w.StepSeconds(0.19f, 1.0f / 60.0f);
    EXPECT_EQ(kept, 0);
    w.StepSeconds(0.1f, 1.0f / 60.0f);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(lost, 0);
    w.StepSeconds(1.0f, 1.0f / 60.0f);
    EXPECT_EQ(kept, 1);
}

// Intervals are places on a sequence's timeline: what is appended after one starts where it
// ends, and one at the end makes the sequence last that much longer.
TEST(SequenceIntervalTest, IntervalsHoldTheirPlaceOnTheTimeline) {
    struct Case {
        const char* what;
        void (*build)(Sequence& s, Transform& t);
        float duration;  // seconds
    };
    const Case cases[] = {
        {"an interval alone", [](Sequence& s, Transform&) { s.AppendInterval(0.5f); }, 0.5f},
        {"two intervals",
         [](Sequence& s, Transform&) { s.AppendInterval(0.5f).AppendInterval(0.25f); }, 0.75f},
        {"between two moves",
         [](Sequence& s, Transform& t) {
             s.Append(DOMoveX(t, 1.0f, 0.25f)).AppendInterval(0.5f).Append(DOMoveY(t, 1.0f, 0.25f));
         },
         1.0f},
        {"after a longer move at the start",
         [](Sequence& s, Transform& t) {
             s.Insert(0.0f, DOMoveX(t, 1.0f, 1.0f)).AppendInterval(0.25f);
         },
         1.25f},
        {"before a shorter move at the start",
         [](Sequence& s, Transform& t) {
             s.AppendInterval(0.5f).Insert(0.0f, DOMoveX(t, 1.0f, 0.25f));
         },
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Transform& moved = w.CreateObject("moved").transform();
        Sequence s = w.tweens().CreateSequence();
        c.build(s, moved);
        EXPECT_FLOAT_EQ(s.Duration(), c.duration);
        // A callback appended now comes at the end of the timeline.
        double calledAt = -1.0;
        s.AppendCallback([&] { calledAt = w.time().time; });
        EXPECT_FLOAT_EQ(s.Duration(), c.duration);
        w.StepSeconds(c.duration + 1.0f, kDt);
        // The first frame shows the start; the timeline plays from the next.
        const double played = calledAt - kDt;
        EXPECT_GE(played, c.duration - 1e-4);
        EXPECT_LT(played, c.duration + kDt - 1e-4);
    }
}

}  // namespace
