// Life cycle of scene objects and components through the frame.
#include "engine/World.h"

#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Points at the running fixture's log, or is null between tests. The hooks of components have no
// other way to reach the fixture.
std::vector<std::string>* g_log = nullptr;

// Joins the two parts with a dot, so "r" and "Awake" give "r.Awake". With g_log null the entry is
// dropped, so a hook that runs after TearDown writes nowhere.
void Record(const std::string& who, const std::string& what) {
    if (g_log) g_log->push_back(who + "." + what);
}

class Recorder : public Component {
public:
    // Awake and OnEnable of a component added to an active object run inside AddComponent, before
    // a test can set this, so they are logged as "r". Names given on a template or under an
    // inactive parent are in place before Awake.
    std::string id = "r";
    void Awake() override { Record(id, "Awake"); }
    void OnEnable() override { Record(id, "OnEnable"); }
    void OnDisable() override { Record(id, "OnDisable"); }
    void Start() override { Record(id, "Start"); }
    void Update() override { Record(id, "Update"); }
    void LateUpdate() override { Record(id, "LateUpdate"); }
    void FixedUpdate() override { Record(id, "FixedUpdate"); }
    void OnDestroy() override { Record(id, "OnDestroy"); }
    template <class B>
    static void Reflect(B& t) {
        t.Field("id", &Recorder::id);
    }
};

// Carries one reference into its own object tree, one out of it, a plain number and a list mixing
// both kinds of reference, so that a copy can be checked for each. It overrides no hook and leaves
// no log entries.
class Holder : public Component {
public:
    Ref<SceneObject> inner;
    Ref<SceneObject> outer;
    int count = 0;
    std::vector<Ref<SceneObject>> list;
    template <class B>
    static void Reflect(B& t) {
        t.Field("inner", &Holder::inner)
            .Field("outer", &Holder::outer)
            .Field("count", &Holder::count)
            .Field("list", &Holder::list);
    }
};

class WorldTest : public ::testing::Test {
protected:
    // Must come before the first AddComponent of the test body, or the Awake entries would be
    // lost.
    void SetUp() override { g_log = &log; }
    // Runs before the members are destroyed, so nothing that happens while the world goes down can
    // reach the log.
    void TearDown() override { g_log = nullptr; }
    // Copies the log and then empties it, so each expectation sees only what happened since the
    // previous call. Calling it without using the result throws away the set-up noise.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
    World world;
};

TEST_F(WorldTest, HookOrderThroughTheLifeOfOneObject) {
    // The step lengths below are multiples of this value: 0.02 gives one fixed step and 0.04 gives
    // two.
    world.time().fixedDeltaTime = 0.02f;
    SceneObject* o = nullptr;
    struct Stage {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The stages form one continuous story, and each relies on the state left by the one before,
    // so their order matters. The lambdas capture o by reference and therefore see the object the
    // first stage creates. After the stage that ends its life o dangles, and the last stage only
    // steps the world.
    const std::vector<Stage> stages = {
        {"creation",
         [&] {
             o = &world.CreateObject("o");
             o->AddComponent<Recorder>();
         },
         {"r.Awake", "r.OnEnable"}},
        // A 0.02 s frame with a 0.02 s fixed step has one fixed step, before Start: no
        // FixedUpdate for a component that has not started.
        {"first frame", [&] { world.Step(0.02f); }, {"r.Start", "r.Update", "r.LateUpdate"}},
        {"second frame", [&] { world.Step(0.02f); }, {"r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"two fixed steps in one frame",
         [&] { world.Step(0.04f); },
         {"r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"deactivation", [&] { o->SetActive(false); }, {"r.OnDisable"}},
        {"inactive frame", [&] { world.Step(0.02f); }, {}},
        {"reactivation", [&] { o->SetActive(true); }, {"r.OnEnable"}},
        {"frame after reactivation, no second Start",
         [&] { world.Step(0.02f); },
         {"r.FixedUpdate", "r.Update", "r.LateUpdate"}},
        {"destroy is deferred", [&] { world.Destroy(*o); }, {}},
        {"end of frame destroys",
         [&] { world.Step(0.02f); },
         {"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}},
        {"gone", [&] { world.Step(0.02f); }, {}},
    };
    for (const Stage& s : stages) {
        s.act();
        // Taking the log here also empties it for the next stage. An empty expected list is a real
        // check: it proves that no hook ran.
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

TEST_F(WorldTest, AwakeWaitsUntilTheObjectFirstBecomesActive) {
    SceneObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = world.CreateObject("child", &parent.transform());
    // The inactive parent holds Awake back, so the name is set in time and the entries below read
    // "child" instead of "r".
    child.AddComponent<Recorder>().id = "child";
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the object's own switch, which nobody turned off; activeInHierarchy also takes
    // the inactive parent into account.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

// The first expectation also shows that templates stay silent: four components' worth of set-up
// calls would give more than the four entries of the single copy. Each object finishes both Awake
// and OnEnable before its child begins.
TEST_F(WorldTest, ActivationRunsParentBeforeChildrenAndDeactivationReachesChildren) {
    SceneObject& tmpl = world.CreateTemplate("t");
    tmpl.AddComponent<Recorder>().id = "a";
    SceneObject& c = world.CreateTemplate("c", &tmpl.transform());
    c.AddComponent<Recorder>().id = "b";
    SceneObject& copy = world.Instantiate(tmpl);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    copy.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
}

TEST_F(WorldTest, ObjectsMadeDuringAFrameStartNextFrameBeforeTheirFirstUpdate) {
    class Spawner : public Component {
    public:
        void Update() override {
            // Lets only the first Update spawn, so the second frame's log holds the entries of one
            // recorder.
            if (done) return;
            done = true;
            auto& o = world().CreateObject("late");
            o.AddComponent<Recorder>().id = "late";
        }
        bool done = false;
    };
    world.CreateObject("s").AddComponent<Spawner>();
    world.Step(0.01f);
    // Awake ran inside AddComponent, before the spawner renamed the recorder.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    world.Step(0.01f);
    // The new name is in use from Start on. The first frame logged no Start, Update or LateUpdate
    // for the late object, although it was created while that frame's updates were running.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(WorldTest, DisabledComponentDoesNotStartUntilEnabled) {
    SceneObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    // The component was already enabled inside AddComponent, so switching it off logs OnDisable.
    // Start has not run yet and stays pending for as long as the component is disabled.
    r.SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    world.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    r.SetEnabled(true);
    world.Step(0.01f);
    auto got = Take();
    // Guards the two indexed reads below. Only the first two entries are compared, because the
    // rest of the frame's hooks follow them and are not the subject here.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "r.OnEnable");
    EXPECT_EQ(got[1], "r.Start");
}

TEST_F(WorldTest, HandlesReadEmptyAfterTheEndOfTheFrame) {
    SceneObject& o = world.CreateObject("o");
    Recorder& r = o.AddComponent<Recorder>();
    Ref<SceneObject> ro(o);
    Ref<Recorder> rr(r);
    // Converts a handle to the derived type into one to its base class; both must turn empty
    // together when the component goes.
    Ref<Component> rc = rr;
    world.Destroy(o);
    EXPECT_TRUE(ro);                      // still reachable during its frame
    EXPECT_EQ(world.Find("o"), nullptr);  // but no longer found
    world.Step(0.01f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rr.Get(), nullptr);
    // A new object in the freed slot is not mistaken for the old one.
    SceneObject& n = world.CreateObject("n");
    EXPECT_FALSE(ro);
    EXPECT_NE(n.InstanceId(), 0);
}

TEST_F(WorldTest, DestroyingATemplateAtOnceLeavesTheFramesOtherDestructionsToItsEnd) {
    SceneObject& o = world.CreateObject("o");
    o.AddComponent<Recorder>().id = "o";
    // Gets Start and the first updates out of the way, so that the log is empty before the
    // destructions begin.
    world.Step(0.01f);
    Take();
    Ref<SceneObject> ro(o);
    world.Destroy(o);
    SceneObject& t = world.CreateTemplate("t");
    world.CreateTemplate("child", &t.transform());
    Ref<SceneObject> rt(t);
    // Acts on the template and its child alone. If it also flushed the destructions already
    // waiting, ro would be empty and the log would hold o's OnDisable and OnDestroy before the
    // frame had ended.
    world.DestroyImmediate(t);
    EXPECT_FALSE(rt) << "the template is gone at once";
    EXPECT_TRUE(ro) << "an object destroyed in this frame is still reachable until its end";
    EXPECT_TRUE(Take().empty()) << "and its OnDisable and OnDestroy wait for the end of the frame";
    world.Step(0.01f);
    EXPECT_FALSE(ro);
    const std::vector<std::string> got = Take();
    // Without two entries the index size() - 2 would wrap around, since size() is unsigned. The
    // last two are compared because o still takes part in the frame and logs its updates first.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], "o.OnDisable");
    EXPECT_EQ(got.back(), "o.OnDestroy");
}

TEST_F(WorldTest, DestroyingAParentDestroysChildrenAndDetaches) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& a = world.CreateObject("a", &root.transform());
    SceneObject& b = world.CreateObject("b", &a.transform());
    b.AddComponent<Recorder>().id = "b";
    Ref<SceneObject> rb(b);
    // Destroys the middle of the chain root, a, b. The child b must go with it, while root
    // survives and has to lose its link to a.
    world.Destroy(a);
    world.Step(0.01f);
    EXPECT_FALSE(rb);
    EXPECT_EQ(root.transform().childCount(), 0);
    EXPECT_EQ(Take().back(), "b.OnDestroy");
}

TEST_F(WorldTest, InstantiateCopiesFieldsAndRedirectsInternalReferences) {
    SceneObject& outside = world.CreateObject("outside");
    SceneObject& t = world.CreateTemplate("t");
    t.tag = "spawner";
    t.layer = 9;
    SceneObject& child = world.CreateTemplate("child", &t.transform());
    child.transform().SetLocalPosition({1, 2, 3});
    auto& h = t.AddComponent<Holder>();
    // This target lies inside the tree being copied, so the copy's field must point at the copied
    // child. The next one lies outside, so the copy must keep pointing at the very same object.
    // The list repeats both cases for references held in a container.
    h.inner = child;
    h.outer = outside;
    h.count = 7;
    h.list = {child, outside};
    // glm::quat takes w first, so this is the identity rotation. The child's world position is
    // then the plain sum (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
    SceneObject& copy = world.Instantiate(t, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    auto* hc = copy.GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->count, 7);
    EXPECT_EQ(copy.tag, "spawner");
    EXPECT_EQ(copy.layer, 9);
    ASSERT_EQ(copy.transform().childCount(), 1);
    SceneObject& copiedChild = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(hc->inner.Get(), &copiedChild);
    EXPECT_EQ(hc->outer.Get(), &outside);
    EXPECT_EQ(hc->list[0].Get(), &copiedChild);
    EXPECT_EQ(hc->list[1].Get(), &outside);
    EXPECT_EQ(copiedChild.transform().position(), glm::vec3(11, 2, 3));
    // Templates are never found or updated.
    EXPECT_EQ(world.FindObjectsOfType<Holder>().size(), 1u);
}

TEST_F(WorldTest, ACopyMadeUnderAParentWakesWithItsAuthoredFields) {
    SceneObject& parent = world.CreateObject("parent");
    SceneObject& t = world.CreateTemplate("t");
    t.AddComponent<Recorder>().id = "authored";
    // The two calls use different overloads, with the parent alone and with a pose and a parent.
    // Each has to fill in the fields before the active parent lets the copy wake, or the log would
    // read "r.Awake".
    world.Instantiate(t, &parent.transform());
    world.Instantiate(t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &parent.transform());
    // Awake and OnEnable run once per copy, after the fields are in.
    EXPECT_EQ(Take(), (std::vector<std::string>{"authored.Awake", "authored.OnEnable",
                                                "authored.Awake", "authored.OnEnable"}));
}

TEST_F(WorldTest, FindsSkipInactiveUnlessAsked) {
    SceneObject& a = world.CreateObject("a");
    a.tag = "Finish";
    a.AddComponent<Recorder>();
    SceneObject& b = world.CreateObject("b");
    b.AddComponent<Recorder>();
    b.SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(world.FindWithTag("Finish"), &a);
    EXPECT_EQ(world.FindGameObjectsWithTag("none").size(), 0u);
    // The search includes the object it is called on, so it finds a's own component. For b the
    // object itself is inactive, which hides its component unless inactive ones are asked for.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), a.GetComponent<Recorder>());
    EXPECT_EQ(b.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(b.GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(WorldTest, SceneLoadReplacesSceneObjectsAndKeepsPersistentOnes) {
    int built = 0;
    // Stands in for real scene content: it counts its calls and makes one object named after the
    // scene. Returning true reports success.
    world.SetSceneBuilder([&](World& w, const std::string& name) {
        ++built;
        w.CreateObject("from " + name);
        return true;
    });
    SceneObject& keep = world.CreateObject("keep");
    world.DontDestroyOnLoad(keep);
    world.CreateObject("old");
    bool done = false;
    // Stores the reported result instead of just true, so the check on done below fails both when
    // the callback never runs and when it reports a failure.
    world.LoadScene("level", [&](bool ok) { done = ok; });
    world.Step(0.01f);  // request frame: the old scene goes at its end
    EXPECT_EQ(world.Find("old"), nullptr);
    EXPECT_FALSE(done);
    // The builder and the callback run in the frame after the request, when the old objects are
    // already gone.
    world.Step(0.01f);
    EXPECT_TRUE(done);
    EXPECT_EQ(built, 1);
    EXPECT_NE(world.Find("from level"), nullptr);
    EXPECT_NE(world.Find("keep"), nullptr);
}

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    // Declared before world so that it outlives the component and the phase hooks that write to
    // it.
    std::vector<std::string> order;
    World world;
    class C : public Component {
    public:
        // The hooks use it without a null check, so it has to be set before the first Step. Adding
        // the component beforehand is harmless, as this class overrides neither Awake nor
        // OnEnable.
        std::vector<std::string>* out = nullptr;
        void FixedUpdate() override { out->push_back("FixedUpdate"); }
        void Start() override { out->push_back("Start"); }
        void Update() override {
            out->push_back("Update");
            // Sets up the routine, the delayed call and the tween once. The zero delay does not
            // fire within the same frame: the only DelayedCall entry appears in the second one.
            // The tween lasts 10 seconds, so it is still running then.
            if (!started) {
                started = true;
                StartRoutine(Tick());
                Invoke(&C::Delayed, 0.0f);
                world().tweens().Custom(
                    {}, [this](float) { out->push_back("Tween"); }, 10.0f);
            }
        }
        void LateUpdate() override { out->push_back("LateUpdate"); }
        void Delayed() { out->push_back("DelayedCall"); }
        // Begins in the first frame and waits at once, so its two entries fall into the second
        // frame: "Routine" after the Update calls and "EndOfFrameRoutine" after rendering.
        Routine Tick() {
            while (true) {
                co_await NextFrame();
                out->push_back("Routine");
                co_await EndOfFrame();
                out->push_back("EndOfFrameRoutine");
            }
        }
        bool started = false;
    };
    auto& c = world.CreateObject("c").AddComponent<C>();
    c.out = &order;
    world.AddPhaseHook(FramePhase::PlatformEvents, [&](float) { order.push_back("Platform"); });
    world.AddPhaseHook(FramePhase::PhysicsStep, [&](float) { order.push_back("Physics"); });
    world.AddPhaseHook(FramePhase::Animate, [&](float) { order.push_back("Animate"); });
    world.AddPhaseHook(FramePhase::Render, [&](float) { order.push_back("Render"); });
    world.Step(1.0f / 60.0f);  // first frame: starts the routine, schedules the calls
    order.clear();
    world.Step(1.0f / 60.0f);
    // One FixedUpdate and one Physics entry are expected, so this depends on the default fixed
    // step placing exactly one step in the second frame of 1/60 s.
    EXPECT_EQ(order, (std::vector<std::string>{"Platform", "FixedUpdate", "Physics", "Update",
                                               "Routine", "DelayedCall", "Tween", "Animate",
                                               "LateUpdate", "Render", "EndOfFrameRoutine"}));
}

// Wakes the components it is given during its Update, and switches an object back on.
class Waker : public Component {
public:
    std::vector<Component*> wake;
    SceneObject* switchOn = nullptr;
    bool armed = false;
    void Update() override {
        Record("waker", "Update");
        if (!armed) return;
        // Disarms first, so the waking happens in a single frame and the following one shows the
        // normal order.
        armed = false;
        for (Component* c : wake) c->SetResting(false);
        if (switchOn) switchOn->SetActive(true);
    }
};

TEST_F(WorldTest, RestingComponentsSkipUpdateAndWakeInThePassOfTheirWakerWhenTheyComeAfterIt) {
    // Goes through Take, so each call also empties the log.
    auto updates = [&] {  // the frame's log without the fixed steps
        std::vector<std::string> out;
        for (const std::string& e : Take())
            if (e.find("FixedUpdate") == std::string::npos) out.push_back(e);
        return out;
    };
    // The order of creation is the order of updates here: before, waker, after, pooled. The names
    // tell on which side of the waker each one stands.
    Recorder& before = world.CreateObject("before").AddComponent<Recorder>();
    before.id = "before";
    Waker& waker = world.CreateObject("waker").AddComponent<Waker>();
    Recorder& after = world.CreateObject("after").AddComponent<Recorder>();
    after.id = "after";
    SceneObject& pooled = world.CreateObject("pooled");
    pooled.AddComponent<Recorder>().id = "pooled";
    // Lets every component have its Start, so none shows up in the logs compared below.
    world.Step(0.02f);
    // Resting drops only Update: both recorders still log LateUpdate in the next frame. The
    // deactivated pooled object logs nothing at all.
    before.SetResting(true);
    after.SetResting(true);
    pooled.SetActive(false);
    Take();
    world.Step(0.02f);
    EXPECT_EQ(updates(),
              (std::vector<std::string>{"waker.Update", "before.LateUpdate", "after.LateUpdate"}));
    // Woken (or switched on) by a component that updates before them: in this very pass; the
    // one that comes before its waker from the next frame on, in creation order as ever.
    waker.wake = {&before, &after};
    waker.switchOn = &pooled;
    waker.armed = true;
    // When the waker runs, the place of "before" in the pass is already behind it, so that one
    // only gets LateUpdate. "after" and "pooled" are still ahead and update in this frame, with
    // OnEnable logged at the moment of switching on.
    world.Step(0.02f);
    EXPECT_EQ(updates(), (std::vector<std::string>{
                             "waker.Update", "pooled.OnEnable", "after.Update", "pooled.Update",
                             "before.LateUpdate", "after.LateUpdate", "pooled.LateUpdate"}));
    world.Step(0.02f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"before.Update", "waker.Update", "after.Update",
                                                   "pooled.Update", "before.LateUpdate",
                                                   "after.LateUpdate", "pooled.LateUpdate"}));
    EXPECT_FALSE(before.resting());
}

}  // namespace
