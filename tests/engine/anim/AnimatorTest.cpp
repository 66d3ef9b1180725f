/*
 * Drives Animator components through whole world frames and checks the state they are in, the
 * events they fire and the values their clips write. Most tests build a small controller in code,
 * hand it to an Animator, set parameters and step the world, because a new controller or parameter
 * takes effect in the next step. The popup fixture pairs the Animator with a component that logs
 * event calls, while the curve fixture uses an object with a child part. The frame length is
 * usually 0.1 s, so the expected times can be counted in frames.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Ten of these frames play a one-second clip once.
constexpr float kDt = 0.1f;

// Records the animation events it receives.
class EventLog : public Component {
public:
    std::vector<std::string> calls;
    void OnHidden() { calls.push_back("OnHidden"); }
    void Step(int n) { calls.push_back("Step " + std::to_string(n)); }
    // Deactivates its own object from inside an event call, while the Animator that sent the event
    // is still being stepped.
    void Off() { gameObject().SetActive(false); }
    template <class B>
    static void Reflect(B& t) {
        // Events name their target by string, so each method is registered under the name that the
        // clips in these tests use.
        t.Method("OnHidden", &EventLog::OnHidden);
        t.Method("Step", &EventLog::Step);
        t.Method("Off", &EventLog::Off);
    }
};

// Makes a clip without events or curves; the caller adds them through the returned pointer, which
// the controller's states then share.
std::shared_ptr<AnimationClip> Clip(float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->length = length;
    c->loop = loop;
    return c;
}

// Leaves the argument kind at its default, which suits methods without parameters. A test that
// wants a number passed sets argument and intParameter afterwards.
AnimationEvent Event(float time, const std::string& fn) {
    AnimationEvent e;
    e.time = time;
    e.functionName = fn;
    return e;
}

AnimatorCondition Cond(const std::string& p, AnimatorConditionMode m, float threshold = 0.0f) {
    return {p, m, threshold};
}

// A popup's controller: "Shown" loops until the trigger "hide" moves it to "Hide", a one-second
// clip with an event half-way; "Hide" goes back to "Shown" on the bool "again".
std::shared_ptr<AnimatorController> PopupController() {
    auto c = std::make_shared<AnimatorController>();
    // No transition reads "IdleFloat" or "level"; they are there to be set and read back.
    c->parameters = {{"hide", AnimatorParameterType::Trigger},
                     {"again", AnimatorParameterType::Bool},
                     {"IdleFloat", AnimatorParameterType::Float},
                     {"level", AnimatorParameterType::Int}};
    auto shown = Clip(0.5f, true);
    auto hide = Clip(1.0f, false);
    hide->events = {Event(0.5f, "OnHidden")};
    // "Shown" comes first and is the state a fresh Animator enters, while "Hide" has index 1. The
    // test with the swapped controller relies on that index.
    c->states = {{"Shown", shown}, {"Hide", hide}};
    AnimatorTransition toHide;
    toHide.from = "Shown";
    toHide.to = "Hide";
    toHide.conditions = {Cond("hide", AnimatorConditionMode::If)};
    AnimatorTransition back;
    back.from = "Hide";
    back.to = "Shown";
    back.conditions = {Cond("again", AnimatorConditionMode::If)};
    // Validation tests change these by position: 0 leads to "Hide" and 1 leads back.
    c->transitions = {toHide, back};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, and each of the following ones needs
    // those above it, so this order has to stay.
    World world;
    SceneObject& obj = world.CreateObject("popup");
    EventLog& log = obj.AddComponent<EventLog>();
    // The lambda is called on the spot, which lets the controller be set as part of the
    // initialisation. AddComponent returns before the controller is assigned, so the first Step is
    // what enters "Shown".
    Animator& anim = [this]() -> Animator& {
        auto& a = obj.AddComponent<Animator>();
        a.controller = PopupController();
        return a;
    }();
};

TEST_F(AnimatorTest, ATriggerChangesStateAndTheClipsEventCallsTheMethod) {
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Shown");
    anim.SetTrigger("hide");
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Hide");
    EXPECT_TRUE(log.calls.empty());
    // The frame that entered "Hide" already played 0.1 s of it, so four more frames make 0.5 s and
    // reach the event.
    world.StepFrames(4, kDt);  // 0.5 s into "Hide"
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], "OnHidden");
    world.StepFrames(20, kDt);  // the clip does not loop: the event stays at one call
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(anim.currentStateName(), "Hide");
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionItFires) {
    anim.SetTrigger("hide");
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Hide");
    anim.SetBool("again", true);
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Shown");
    anim.SetBool("again", false);
    // "again" is off now, so a trigger that was still set would move the state to "Hide" within
    // these frames and keep it there.
    world.StepFrames(3, kDt);
    EXPECT_EQ(anim.currentStateName(), "Shown");  // the old trigger does not fire again
    anim.SetTrigger("hide");
    // Clears the trigger before any step has seen it, so the transition never gets its chance.
    anim.ResetTrigger("hide");
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Shown");
}

TEST_F(AnimatorTest, ParametersTheControllerDoesNotHaveAreHarmless) {
    LogCapture capture;
    anim.SetTrigger("jump");
    anim.SetBool("running", true);
    anim.SetFloat("speed", 3.0f);
    anim.SetInteger("lives", 2);
    anim.SetBool("hide", true);  // a trigger set as a bool: wrong type, ignored
    // The getters return false or zero for names the controller lacks. They add no warnings, since
    // the setters above have already reported the same names.
    EXPECT_FALSE(anim.GetBool("running"));
    EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 0.0f);
    EXPECT_EQ(anim.GetInteger("lives"), 0);
    EXPECT_FALSE(anim.HasParameter("jump"));
    world.StepFrames(3, kDt);
    EXPECT_EQ(anim.currentStateName(), "Shown");
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // One warning per name the controller lacks (or has with another type), not one per call.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 5);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no trigger parameter \"jump\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no bool parameter \"hide\""));
    anim.SetTrigger("jump");
    anim.SetFloat("speed", 1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 5);
    // The history keeps each trigger request, even for a missing parameter, and repeats are not
    // merged. "hide" is absent because it was set as a bool.
    EXPECT_EQ(anim.triggerHistory(), (std::vector<std::string>{"jump", "jump"}));

    anim.SetFloat("IdleFloat", 0.25f);
    anim.SetInteger("level", 4);
    EXPECT_FLOAT_EQ(anim.GetFloat("IdleFloat"), 0.25f);
    EXPECT_EQ(anim.GetInteger("level"), 4);
}

// A trigger on a transition from any state is a request to play its target: asked again while
// the target plays, it starts it over (unless the content says not to). Lasting conditions never
// restart the state they hold in, or it would start over every frame.
TEST(AnimatorAnyStateTest, TriggersReEnterTheirStateLastingConditionsDoNot) {
    struct Case {
        const char* what;
        AnimatorParameterType type;
        bool canTransitionToSelf;
        bool restarts;
    };
    // A bool stays true after the first request, so it shows that allowing a transition to itself
    // is not enough to restart a state: only a trigger does.
    for (const Case& k : {Case{"trigger", AnimatorParameterType::Trigger, true, true},
                          Case{"trigger, opted out", AnimatorParameterType::Trigger, false, false},
                          Case{"bool", AnimatorParameterType::Bool, true, false}}) {
        World world;
        SceneObject& o = world.CreateObject("fade");
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"go", k.type}};
        c->states = {{"Idle", Clip(0.1f, false)}, {"Fade", Clip(1.0f, false)}};
        AnimatorTransition t;
        t.from = "Any";
        t.to = "Fade";
        t.conditions = {Cond("go", AnimatorConditionMode::If)};
        t.canTransitionToSelf = k.canTransitionToSelf;
        c->transitions = {t};
        auto& a = o.AddComponent<Animator>();
        a.controller = c;
        auto request = [&] {
            if (k.type == AnimatorParameterType::Trigger)
                a.SetTrigger("go");
            else
                a.SetBool("go", true);
        };
        request();
        world.Step(kDt);
        ASSERT_EQ(a.currentStateName(), "Fade") << k.what;
        // Together with the entering frame this makes 0.5 s of a one-second clip, so before is
        // about 0.5.
        world.StepFrames(4, kDt);
        const float before = a.normalizedTime();
        request();
        world.Step(kDt);
        EXPECT_EQ(a.currentStateName(), "Fade") << k.what;
        // A restarted clip stands at about 0.1 after this frame, below before; one that carried on
        // stands at about 0.6.
        EXPECT_EQ(a.normalizedTime() < before, k.restarts) << k.what;
        world.StepFrames(2, kDt);
        // After a single restart the time is now about 0.3. If the state restarted every frame it
        // would stay near 0.1, which is why the limit is 0.15. Without a restart it has reached
        // about 0.8.
        EXPECT_GT(a.normalizedTime(), k.restarts ? 0.15f : before) << k.what << ": no restart loop";
    }
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsHarmless) {
    // Takes away the controller the fixture had set. Setting a trigger and stepping must still
    // work, with an empty state name and a Play that reports failure.
    anim.controller = nullptr;
    anim.SetTrigger("hide");
    world.StepFrames(2, kDt);
    EXPECT_EQ(anim.currentStateName(), "");
    EXPECT_FALSE(anim.Play("Hide"));
}

TEST_F(AnimatorTest, PlaybackSpeedScalesTime) {
    struct Case {
        float speed;
        int framesToEvent;  // frames of 0.1 s after entering "Hide"
    };
    // The event lies at 0.5 s. At speed 1 a frame adds 0.1 s, so the fifth reaches it; at speed 2
    // the times are 0.2, 0.4 and 0.6, so the third passes it; at speed 0.5 it takes ten frames of
    // 0.05 s.
    for (const Case c : {Case{1.0f, 5}, Case{2.0f, 3}, Case{0.5f, 10}}) {
        SCOPED_TRACE(c.speed);
        log.calls.clear();
        anim.speed = c.speed;
        // From the second case on "Hide" is already the current state, so Play has to start it
        // from zero again for the frame counts to hold.
        ASSERT_TRUE(anim.Play("Hide"));
        world.StepFrames(c.framesToEvent - 1, kDt);
        EXPECT_TRUE(log.calls.empty());
        world.Step(kDt);
        EXPECT_EQ(log.calls.size(), 1u);
    }
    log.calls.clear();
    anim.speed = 0.0f;
    anim.Play("Hide");
    // With speed 0 the time never leaves the start of the clip, however many frames pass.
    world.StepFrames(30, kDt);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, FloatIntAndExitTimeTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", AnimatorParameterType::Float}, {"Lap", AnimatorParameterType::Int}};
    c->states = {{"Idle", Clip(1, true)},
                 {"Run", Clip(1, true)},
                 {"Cheer", Clip(0.5f, false)},
                 {"Bow", Clip(1, false)}};
    AnimatorTransition run{"Idle", "Run", {Cond("Speed", AnimatorConditionMode::Greater, 0.1f)}};
    AnimatorTransition stop{"Run", "Idle", {Cond("Speed", AnimatorConditionMode::Less, 0.1f)}};
    AnimatorTransition cheer{"Any", "Cheer", {Cond("Lap", AnimatorConditionMode::Equals, 3)}};
    // The last two values switch on the exit time and set it to 1.0, counted in clip lengths
    // rather than seconds. "Cheer" lasts 0.5 s and is left after about 0.7 s in the test below,
    // which would be too early for a full second.
    AnimatorTransition bow{"Cheer", "Bow", {}, true, 1.0f};
    c->transitions = {run, stop, cheer, bow};
    std::string why;
    // Stops here with the validator's own explanation if the controller is malformed, before any
    // state is checked.
    ASSERT_TRUE(c->Validate(&why)) << why;
    anim.controller = c;

    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    anim.SetFloat("Speed", 0.5f);
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Run");
    anim.SetFloat("Speed", 0.0f);
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    // "Lap" keeps this value over the next frames, so the condition goes on holding while "Cheer"
    // plays.
    anim.SetInteger("Lap", 3);
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Cheer");
    world.StepFrames(3, kDt);  // the any-state transition does not restart it every frame
    EXPECT_EQ(anim.currentStateName(), "Cheer");
    anim.SetInteger("Lap", 4);  // else the any-state transition would take "Bow" back at once
    world.StepFrames(3, kDt);   // past its end: the exit-time transition moves on
    EXPECT_EQ(anim.currentStateName(), "Bow");
}

TEST_F(AnimatorTest, ValidateNamesWhatIsMissing) {
    auto c = PopupController();
    c->transitions[0].to = "Gone";
    std::string why;
    EXPECT_FALSE(c->Validate(&why));
    EXPECT_NE(why.find("Gone"), std::string::npos);
    // Starts from a fresh controller, so the missing state from the first half cannot be what the
    // second validation reports.
    c = PopupController();
    c->transitions[1].conditions[0].parameter = "nope";
    EXPECT_FALSE(c->Validate(&why));
    EXPECT_NE(why.find("nope"), std::string::npos);
}

TEST_F(AnimatorTest, LoopingClipsFireTheirEventsOncePerLoopWithArguments) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = Clip(1.0f, true);
    AnimationEvent start = Event(0.0f, "Step");
    // Selects which parameter is handed to the method: the number below arrives as the argument of
    // EventLog::Step.
    start.argument = AnimationEventArgument::Int;
    start.intParameter = 0;
    AnimationEvent mid = Event(0.5f, "Step");
    mid.argument = AnimationEventArgument::Int;
    mid.intParameter = 1;
    clip->events = {start, mid};
    c->states = {{"Loop", clip}};
    anim.controller = c;
    // 0.125 is exact in binary, so the sum lands precisely on 2.5 and the last event is included.
    // Adding up 0.1 could stop just short of it.
    world.StepFrames(20, 0.125f);  // 2.5 s: starts at 0, 1, 2 and halves at 0.5, 1.5, 2.5
    const std::vector<std::string> expected = {"Step 0", "Step 1", "Step 0",
                                               "Step 1", "Step 0", "Step 1"};
    EXPECT_EQ(log.calls, expected);
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsOneErrorLine) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = Clip(1.0f, false);
    clip->events = {Event(0.2f, "NoSuchMethod")};
    c->states = {{"S", clip}};
    anim.controller = c;
    LogCapture capture;
    // Passes the event at 0.2 s once and then runs beyond the end of the clip. As it does not
    // loop, there is no second attempt and no second error.
    world.StepFrames(12, kDt);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("NoSuchMethod"));
}

TEST_F(AnimatorTest, ReEnablingStartsOverInTheDefaultState) {
    anim.SetTrigger("hide");
    world.Step(kDt);
    ASSERT_EQ(anim.currentStateName(), "Hide");
    // Switching off and on happens without a frame in between, and the default state can be read
    // right away, before the next Step.
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_EQ(anim.currentStateName(), "Shown");
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Shown");
}

TEST_F(AnimatorTest, ASwappedControllerIsReadSafelyUntilTheNextStep) {
    anim.SetFloat("IdleFloat", 0.7f);
    anim.SetTrigger("hide");
    world.Step(kDt);
    ASSERT_EQ(anim.currentStateName(), "Hide");  // state 1 of the popup controller
    // A controller with a single state: nothing may read the old state index into it.
    auto single = std::make_shared<AnimatorController>();
    single->states = {{"Idle", Clip(4.0f, false)}};
    anim.controller = single;
    // Between the swap and the next step the Animator counts as being in no state, so the name is
    // empty and the time zero.
    EXPECT_EQ(anim.currentStateName(), "");
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(anim.GetFloat("IdleFloat"), 0.0f);  // the new controller has no such float
    world.Step(kDt);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    // The first step enters "Idle" and plays one frame of it: 0.1 s of a 4 s clip is 0.025.
    EXPECT_NEAR(anim.normalizedTime(), kDt / 4.0f, 1e-5f);
}

TEST_F(AnimatorTest, AnEventThatSwitchesItsObjectOffDoesNotStopOtherAnimators) {
    auto offClip = Clip(1.0f, false);
    // The time equals the length of one frame, so the very first step fires the event. The same
    // goes for the other animator's event below.
    offClip->events = {Event(0.1f, "Off")};
    auto offController = std::make_shared<AnimatorController>();
    offController->states = {{"S", offClip}};
    anim.controller = offController;

    // Created after the popup object, so its Animator comes later in the same pass and would be
    // the one skipped if the deactivation upset that pass.
    SceneObject& other = world.CreateObject("other");
    auto& otherLog = other.AddComponent<EventLog>();
    auto& otherAnim = other.AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    auto clip = Clip(1.0f, false);
    clip->events = {Event(0.1f, "OnHidden")};
    c->states = {{"S", clip}};
    otherAnim.controller = c;

    world.Step(kDt);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(otherLog.calls.size(), 1u);  // ran in the same frame, after the first one
}

class AnimatorCurveTest : public ::testing::Test {
protected:
    // Runs after the members below are built but before a test body, so the types are registered
    // before any clip is played.
    void SetUp() override { RegisterEngineTypes(); }
    World world;
    SceneObject& rig = world.CreateObject("rig");
    SceneObject& arm = world.CreateObject("Arm", &rig.transform());
    Animator& anim = rig.AddComponent<Animator>();
};

TEST_F(AnimatorCurveTest, ClipsMoveThePartsTheyName) {
    auto clip = Clip(1.0f, false);
    // An empty path means the Animator's own object, and other paths lead to its children by name.
    // The last curve names a part that does not exist, and the others must still be applied.
    clip->curves = {{"", "localPosition.y", {{0.0f, 0.0f}, {1.0f, 2.0f}}},
                    {"Arm", "localEulerAngles.x", {{0.0f, 0.0f}, {1.0f, 90.0f}}},
                    {"Arm", "localScale.z", {{0.0f, 1.0f}, {1.0f, 3.0f}}},
                    {"Missing/Part", "localPosition.x", {{0.0f, 5.0f}}}};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"S", clip}};
    anim.controller = c;
    // Half of the one-second clip, so each value is midway between its keys: 1 of 0 to 2, 45 of 0
    // to 90, and 2 of 1 to 3.
    world.StepFrames(5, kDt);
    EXPECT_NEAR(rig.transform().localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(arm.transform().localEulerAngles().x, 45.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().localScale().z, 2.0f, 1e-4f);
    world.StepFrames(10, kDt);  // held at the last key after the end
    EXPECT_NEAR(rig.transform().localPosition().y, 2.0f, 1e-4f);
}

TEST_F(AnimatorCurveTest, ClipsAnimateRegisteredUiProperties) {
    auto& image = arm.AddComponent<Image>();
    image.type = ImageType::Filled;
    auto clip = Clip(1.0f, false);
    // The last curve drives a switch instead of a number. Its key at 0.95 holds it at 1 until just
    // before the end, so the part is still on at 0.3 s, when the first checks are made.
    clip->curves = {{"Arm", "Image.fillAmount", {{0.0f, 0.0f}, {1.0f, 1.0f}}},
                    {"Arm", "Image.color.a", {{0.0f, 1.0f}, {1.0f, 0.0f}}},
                    {"Arm", "active", {{0.0f, 1.0f}, {0.95f, 1.0f}, {1.0f, 0.0f}}}};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"S", clip}};
    anim.controller = c;
    world.StepFrames(3, kDt);
    EXPECT_NEAR(image.fillAmount, 0.3f, 1e-4f);
    EXPECT_NEAR(image.color.a, 0.7f, 1e-4f);
    EXPECT_TRUE(arm.activeSelf());
    // Makes eleven frames in all, about 1.1 s, so the clip is past its end and the switch has its
    // last value, 0.
    world.StepFrames(8, kDt);
    EXPECT_FALSE(arm.activeSelf());  // the clip's end switches the part off
}

TEST_F(AnimatorCurveTest, ABlendStateMixesItsMotionsByTheFloat) {
    auto low = Clip(1.0f, true);
    // A single key makes a constant curve, so the result depends on the blend alone and not on the
    // time played.
    low->curves = {{"Arm", "localPosition.x", {{0.0f, 0.0f}}}};
    auto high = Clip(1.0f, true);
    high->curves = {{"Arm", "localPosition.x", {{0.0f, 10.0f}}}};
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"IdleFloat", AnimatorParameterType::Float}};
    AnimatorState idle;
    idle.name = "Idle";
    idle.blendParameter = "IdleFloat";
    // Each motion is paired with the value of the float at which it has full weight. At 0.25 the
    // mix is 0.75 * 0 + 0.25 * 10 = 2.5.
    idle.blendMotions = {{low, 0.0f}, {high, 1.0f}};
    c->states = {idle};
    anim.controller = c;
    for (const float v : {0.0f, 0.25f, 1.0f, 2.0f}) {
        anim.SetFloat("IdleFloat", v);
        world.Step(kDt);
        // The value 2.0 lies beyond the last motion and must give the same 10 as 1.0, without
        // extrapolating to 20.
        EXPECT_NEAR(arm.transform().localPosition().x, 10.0f * std::min(v, 1.0f), 1e-4f) << v;
    }
}

}  // namespace
