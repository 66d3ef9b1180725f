// Trigger enter and stay: once per entry, every step while inside, to both objects, after the
// step; switched-off colliders and inactive objects leave; static triggers see static colliders.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using namespace engine;
using physics_test::Box;
using physics_test::Runner;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Counts the trigger hooks its object receives, by the other collider's object name.
class TriggerLog : public Component {
public:
    std::map<std::string, int> enters, stays;
    std::vector<std::string> order;
    void OnTriggerEnter(Collider& other) override {
        ++enters[other.gameObject().name];
        order.push_back("enter " + other.gameObject().name);
    }
    void OnTriggerStay(Collider& other) override {
        ++stays[other.gameObject().name];
        order.push_back("stay " + other.gameObject().name);
    }
};

// A second listener on the same object, to show every component hears it.
class EnterOnly : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

struct Course {
    World w;
    SceneObject& runner;
    SceneObject& volume;
    Course()
        : runner(Runner(w, "runner", {0, 0, -5})),
          volume(Box(w, "volume", Layers::kDefault, {0, 1, 0}, {2, 2, 2}, true)) {
        runner.GetComponent<Rigidbody>()->useGravity = false;
        runner.AddComponent<TriggerLog>();
        volume.AddComponent<TriggerLog>();
    }
    TriggerLog& runnerLog() { return *runner.GetComponent<TriggerLog>(); }
    TriggerLog& volumeLog() { return *volume.GetComponent<TriggerLog>(); }
    void MoveRunner(float z) { runner.transform().SetPosition({0, 0, z}); }
};

TEST(TriggerTest, EnterOncePerEntryAndStayEveryStepForBothObjects) {
    Course c;
    c.w.StepFrames(3, kDt);
    EXPECT_TRUE(c.volumeLog().order.empty());

    c.MoveRunner(0);
    c.w.Step(kDt);
    EXPECT_EQ(c.volumeLog().enters["runner"], 1);
    EXPECT_EQ(c.runnerLog().enters["volume"], 1);
    EXPECT_EQ(c.volumeLog().stays["runner"], 0);

    c.w.StepFrames(10, kDt);
    EXPECT_EQ(c.volumeLog().enters["runner"], 1);  // the capsule touches at many points: one pair
    EXPECT_EQ(c.volumeLog().stays["runner"], 10);
    EXPECT_EQ(c.runnerLog().stays["volume"], 10);

    // Walking about inside is still the same stay.
    c.MoveRunner(0.5f);
    c.w.Step(kDt);
    EXPECT_EQ(c.volumeLog().stays["runner"], 11);

    c.MoveRunner(5);
    c.w.StepFrames(2, kDt);
    EXPECT_EQ(c.volumeLog().stays["runner"], 11);
    c.MoveRunner(0);
    c.w.Step(kDt);
    EXPECT_EQ(c.volumeLog().enters["runner"], 2);
    EXPECT_EQ(c.runnerLog().enters["volume"], 2);
}

// A runner and a trigger volume meet exactly where their shapes overlap: deep inside, across a
// face or the top by a few millimetres or clear of it by as much, through a volume thinner than
// the runner, and beside a turned volume where the unturned one would hold it.
TEST(TriggerTest, ARunnerMeetsAVolumeExactlyWhereTheyOverlap) {
    struct Case {
        const char* what;
        glm::vec3 feet;  // of the runner (radius 0.3, axis from 0.3 to 1.7 above its feet)
        glm::vec3 size;  // of the volume, centred at (0, 1, 0)
        float yawDegrees;
        bool meets;
    };
    constexpr float kMm = 0.005f;
    const glm::vec3 cube(2, 2, 2);            // faces at x, z = -1 and 1, y = 0 and 2
    const float kEdge = 0.34f * 0.70710678f;  // 0.34 along the diagonal, in x and in z
    const Case cases[] = {
        {"inside", {0, 0, 0}, cube, 0, true},
        {"axis just inside a face", {1 - kMm, 0, 0}, cube, 0, true},
        {"across a face", {1.3f - kMm, 0, 0}, cube, 0, true},
        {"clear of a face", {1.3f + kMm, 0, 0}, cube, 0, false},
        // The volume's rounding margin (0.04) rounds its upright edges: a runner whose axis lies
        // nearer the edge's core (at x, z = 0.96) than its radius and the margin meets it.
        {"across an upright edge", {0.96f + kEdge - kMm, 0, 0.96f + kEdge - kMm}, cube, 0, true},
        {"clear of an upright edge", {0.96f + kEdge + kMm, 0, 0.96f + kEdge + kMm}, cube, 0, false},
        {"sunk into the top", {0, 2 - kMm, 0}, cube, 0, true},
        {"standing clear above the top", {0, 2 + kMm, 0}, cube, 0, false},
        {"through a thin volume", {0, 0, 0}, {2, 0.2f, 2}, 0, true},
        {"above a thin volume", {0, 1.1f + kMm, 0}, {2, 0.2f, 2}, 0, false},
        // Turned by 45 degrees the volume's side lies 1.414 from its centre along the diagonal
        // and the runner stands 1.344 out, 4 cm clear of it.
        {"inside a turned volume", {0.6f, 0, 0.6f}, cube, 45, true},
        {"beside a turned volume", {0.95f, 0, 0.95f}, cube, 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        SceneObject& runner = Runner(w, "runner", c.feet);
        runner.GetComponent<Rigidbody>()->useGravity = false;
        auto& log = runner.AddComponent<TriggerLog>();
        SceneObject& volume = Box(w, "volume", Layers::kDefault, {0, 1, 0}, c.size, true);
        volume.transform().SetEulerAngles({0, c.yawDegrees, 0});
        w.StepFrames(2, kDt);
        EXPECT_EQ(log.enters["volume"], c.meets ? 1 : 0);
        EXPECT_EQ(log.stays["volume"], c.meets ? 1 : 0);
    }
}

TEST(TriggerTest, NoStepNoEvents) {
    Course c;
    c.MoveRunner(0);
    c.w.Step(kDt * 0.5f);  // no fixed step falls due in this frame
    EXPECT_TRUE(c.volumeLog().order.empty());
    c.w.Step(kDt * 0.5f);
    EXPECT_EQ(c.volumeLog().enters["runner"], 1);
}

TEST(TriggerTest, EveryComponentOfTheObjectHearsIt) {
    Course c;
    auto& extra = c.volume.AddComponent<EnterOnly>();
    c.MoveRunner(0);
    c.w.Step(kDt);
    EXPECT_EQ(extra.enters, 1);
    EXPECT_EQ(c.volumeLog().enters["runner"], 1);
    // A switched-off component hears nothing.
    extra.SetEnabled(false);
    c.MoveRunner(5);
    c.w.Step(kDt);
    c.MoveRunner(0);
    c.w.Step(kDt);
    EXPECT_EQ(extra.enters, 1);
    EXPECT_EQ(c.volumeLog().enters["runner"], 2);
}

TEST(TriggerTest, SwitchedOffCollidersAndInactiveObjectsLeaveTheWorld) {
    Course c;
    c.MoveRunner(0);
    c.w.Step(kDt);
    ASSERT_EQ(c.volumeLog().enters["runner"], 1);

    c.runner.GetComponent<CapsuleCollider>()->SetEnabled(false);
    c.w.StepFrames(3, kDt);
    EXPECT_EQ(c.volumeLog().stays["runner"], 0);
    c.runner.GetComponent<CapsuleCollider>()->SetEnabled(true);
    c.w.Step(kDt);
    EXPECT_EQ(c.volumeLog().enters["runner"], 2);  // back in the world: a new entry

    c.volume.SetActive(false);
    c.w.StepFrames(3, kDt);
    EXPECT_EQ(c.runnerLog().stays["volume"], 0);
    c.volume.SetActive(true);
    c.w.Step(kDt);
    EXPECT_EQ(c.runnerLog().enters["volume"], 3);

    c.w.Destroy(c.volume);
    c.w.StepFrames(3, kDt);
    EXPECT_EQ(c.runnerLog().enters["volume"], 3);
}

TEST(TriggerTest, AStaticTriggerReportsAnotherStaticCollider) {
    World w;
    // Two bridges at one height; the adjustment volume of the first overlaps the second.
    SceneObject& bridgeA = Box(w, "bridgeA", physics_test::kBridge, {0, 0, 0}, {2, 0.2f, 6});
    Box(w, "bridgeB", physics_test::kBridge, {1.5f, 0, 0}, {2, 0.2f, 6});
    SceneObject& adjust = w.CreateObject("adjust", &bridgeA.transform());
    auto& volume = adjust.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2.2f, 0.4f, 6.2f};
    auto& log = adjust.AddComponent<TriggerLog>();
    w.StepFrames(3, kDt);
    // It hears the other bridge, not its own parent.
    EXPECT_EQ(log.enters["bridgeB"], 1);
    EXPECT_EQ(log.stays["bridgeB"], 2);
    EXPECT_EQ(log.enters.count("bridgeA"), 0u);

    // Lowering the first bridge by 0.01 keeps the overlap: no new entry.
    bridgeA.transform().SetPosition({0, -0.01f, 0});
    w.Step(kDt);
    EXPECT_EQ(log.enters["bridgeB"], 1);
    EXPECT_EQ(log.stays["bridgeB"], 3);

    // Moved apart the pair ends; brought back it is a new entry.
    bridgeA.transform().SetPosition({0, 5, 0});
    w.Step(kDt);
    EXPECT_EQ(log.stays["bridgeB"], 3);
    bridgeA.transform().SetPosition({0, 0, 0});
    w.Step(kDt);
    EXPECT_EQ(log.enters["bridgeB"], 2);

    // Two trigger volumes without bodies do not report each other.
    Box(w, "otherVolume", 0, {0, 0, 0}, {1, 1, 1}, true);
    w.Step(kDt);
    EXPECT_EQ(log.enters.count("otherVolume"), 0u);
}

TEST(TriggerTest, TriggersOnIgnoredLayerPairsStaySilent) {
    Course c;
    c.volume.layer = physics_test::kHexagon;
    Physics::IgnoreLayerCollision(Layers::kDefault, physics_test::kHexagon, true);
    c.MoveRunner(0);
    c.w.StepFrames(2, kDt);
    Physics::IgnoreLayerCollision(Layers::kDefault, physics_test::kHexagon, false);
    EXPECT_TRUE(c.volumeLog().order.empty());
    c.w.Step(kDt);
    EXPECT_EQ(c.volumeLog().enters["runner"], 1);
}

// Switches another collider off from inside a trigger hook.
class SwitchOff : public Component {
public:
    Ref<Collider> victim;
    void OnTriggerEnter(Collider&) override {
        if (Collider* v = victim.Get()) v->SetEnabled(false);
    }
};

TEST(TriggerTest, HooksRunAfterTheStepAndMaySwitchCollidersOff) {
    Course c;
    SceneObject& second = Runner(c.w, "second", {0, 0, 5});
    second.GetComponent<Rigidbody>()->useGravity = false;
    auto& secondLog = second.AddComponent<TriggerLog>();
    auto& off = c.runner.AddComponent<SwitchOff>();
    off.victim = second.GetComponent<Collider>();
    c.MoveRunner(0);
    second.transform().SetPosition({0.9f, 0, 0});
    c.w.Step(kDt);
    // The first entry switched the second runner off before its own entry was delivered.
    EXPECT_EQ(c.volumeLog().enters["runner"], 1);
    EXPECT_EQ(c.volumeLog().enters.count("second"), 0u);
    EXPECT_TRUE(secondLog.order.empty());
    c.w.StepFrames(2, kDt);
    EXPECT_EQ(c.volumeLog().stays.count("second"), 0u);
}

TEST(TriggerTest, ColliderOnAChildOfABodyAlsoTellsTheBodysObject) {
    World w;
    SceneObject& body = w.CreateObject("body");
    body.AddComponent<Rigidbody>().useGravity = false;
    auto& bodyLog = body.AddComponent<TriggerLog>();
    SceneObject& part = w.CreateObject("part", &body.transform());
    part.AddComponent<SphereCollider>().radius = 0.5f;
    Box(w, "volume", 0, {0, 0, 0}, {2, 2, 2}, true);
    w.Step(kDt);
    EXPECT_EQ(bodyLog.enters["volume"], 1);
    EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidbody(), body.GetComponent<Rigidbody>());
}

}  // namespace
