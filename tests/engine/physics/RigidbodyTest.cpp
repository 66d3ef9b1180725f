// The runners' rigid bodies: standing on the water and on islands and tiles, falling once their
// collider is off, landing again, velocity, kinematic bodies and the layer matrix.
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using namespace engine;
using physics_test::Box;
using physics_test::Hex;
using physics_test::Runner;

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(RigidbodyTest, RunnerFallsThroughTheWaterWhenItsColliderIsOffAndLandsOnAnIslandAgain) {
    World w;
    Box(w, "water", physics_test::kPlane, {0, -0.5f, 0}, {100, 1, 100});  // top at y = 0
    Box(w, "island", physics_test::kPlatform, {20, 0.0f, 0}, {6, 1, 6});  // top at y = 0.5
    SceneObject& r = Runner(w, "runner", {0, 0.5f, 0});
    auto* body = r.GetComponent<Rigidbody>();
    auto* capsule = r.GetComponent<CapsuleCollider>();

    w.StepSeconds(1.0f, kDt);
    EXPECT_NEAR(r.transform().position().y, 0.0f, 0.01f);  // standing on the water
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.2f);

    // The game walks it along through its transform; it keeps standing.
    for (int i = 0; i < 30; ++i) {
        glm::vec3 p = r.transform().position();
        r.transform().SetPosition(p + glm::vec3(0.05f, 0, 0));
        w.Step(kDt);
    }
    EXPECT_NEAR(r.transform().position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(r.transform().position().y, 0.0f, 0.01f);

    capsule->SetEnabled(false);
    w.StepSeconds(0.8f, kDt);
    EXPECT_LT(r.transform().position().y, -1.0f);
    EXPECT_LT(body->velocity().y, -5.0f);

    // Respawn two units above the island and switch the collider back on.
    r.transform().SetPosition({20, 2.5f, 0});
    capsule->SetEnabled(true);
    w.StepSeconds(1.5f, kDt);
    EXPECT_NEAR(r.transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(r.transform().position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.2f);
}

TEST(RigidbodyTest, RunnerStandsOnHexTilesAndOnTheEdgeBetweenTwo) {
    World w;
    const float apothem = 0.5f * 0.8660254f;
    // Two tiles side by side, corners along z after the grid's quarter turn.
    Hex(w, "a", physics_test::kHexagon, {0, 0, 0}, 0.5f, 0.2f)
        .transform()
        .SetEulerAngles({0, 90, 0});
    Hex(w, "b", physics_test::kHexagon, {2 * apothem, 0, 0}, 0.5f, 0.2f)
        .transform()
        .SetEulerAngles({0, 90, 0});
    Hex(w, "c", physics_test::kHexagon, {0, 0, 5}, 0.5f, 0.2f)
        .transform()
        .SetEulerAngles({0, 90, 0});
    SceneObject& r1 = Runner(w, "r1", {0, 1, 5});
    SceneObject& r2 = Runner(w, "r2", {apothem, 1, 0});
    w.StepSeconds(1.5f, kDt);
    EXPECT_NEAR(r1.transform().position().y, 0.1f, 0.01f);
    EXPECT_NEAR(r2.transform().position().y, 0.1f, 0.01f);
    EXPECT_NEAR(r2.transform().position().x, apothem, 0.01f);
}

// A runner that its velocity carries along into another one (which it then pushes) is found
// where it is after each step, by a ray cast down at it, and no longer where it was.
TEST(RigidbodyTest, AMovingBodyIsFoundWhereItIsAfterEachStep) {
    World w;
    SceneObject& walker = Runner(w, "walker", {0, 0, 0});
    auto& body = *walker.GetComponent<Rigidbody>();
    body.useGravity = false;
    body.SetVelocity({6, 0, 0});  // 0.1 units a step: it meets the other at x = 4.4
    SceneObject& stander = Runner(w, "stander", {5, 0, 0});
    stander.GetComponent<Rigidbody>()->useGravity = false;
    bool pushed = false;
    for (int step = 0; step < 60 && !pushed; ++step) {
        w.Step(kDt);
        const glm::vec3 at = walker.transform().position();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 2.5f,
                                     Layers::Bit(Layers::kDefault)))
            << "step " << step;
        EXPECT_EQ(hit.gameObject, &walker) << "step " << step;
        EXPECT_FALSE(Physics::Raycast(at + glm::vec3(-0.7f, 3, 0), {0, -1, 0}, 2.5f,
                                      Layers::Bit(Layers::kDefault)))
            << "step " << step;
        pushed = stander.transform().position().x > 5.0f;
    }
    EXPECT_TRUE(pushed);
}

TEST(RigidbodyTest, VelocityMovesTheBodyAndCanBeReadAndWritten) {
    World w;
    SceneObject& o = w.CreateObject("o");
    auto& b = o.AddComponent<Rigidbody>();
    b.useGravity = false;
    b.SetVelocity({150, 0, 0});
    EXPECT_EQ(b.velocity(), glm::vec3(150, 0, 0));
    w.StepFrames(60, kDt);
    EXPECT_NEAR(o.transform().position().x, 150.0f, 0.01f);

    b.useGravity = true;
    b.SetVelocity({0, 0, 0});
    w.StepSeconds(1.0f, kDt);
    EXPECT_NEAR(b.velocity().y, Physics::gravity.y, 0.2f);

    // A kinematic body only follows its transform.
    b.isKinematic = true;
    const glm::vec3 at = o.transform().position();
    w.StepFrames(10, kDt);
    EXPECT_EQ(o.transform().position(), at);

    // A body switched off and on again starts at rest.
    b.isKinematic = false;
    b.SetVelocity({0, -8, 0});
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(b.velocity(), glm::vec3(0.0f));

    // Impulses change the velocity by impulse / mass at the next step.
    b.isKinematic = false;
    b.useGravity = false;
    b.mass = 2.0f;
    b.SetVelocity({0, 0, 0});
    b.AddForce({0, 0, 10}, ForceMode::Impulse);
    w.Step(kDt);
    EXPECT_NEAR(b.velocity().z, 5.0f, 1e-4f);
}

TEST(RigidbodyTest, IgnoredLayerPairsPassThroughEachOther) {
    World w;
    Box(w, "water", physics_test::kPlane, {0, -0.5f, 0}, {100, 1, 100});
    SceneObject& r = Runner(w, "runner", {0, 0.5f, 0});
    Physics::IgnoreLayerCollision(Layers::kDefault, physics_test::kPlane, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(physics_test::kPlane, Layers::kDefault));
    w.StepSeconds(0.8f, kDt);
    const float y = r.transform().position().y;
    Physics::IgnoreLayerCollision(Layers::kDefault, physics_test::kPlane, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(physics_test::kPlane, Layers::kDefault));
    EXPECT_LT(y, -1.0f);
}

TEST(RigidbodyTest, TwoBodiesPushEachOtherApart) {
    World w;
    SceneObject& a = Runner(w, "a", {0, 0, 0});
    SceneObject& b = Runner(w, "b", {0.4f, 0, 0});
    a.GetComponent<Rigidbody>()->useGravity = false;
    b.GetComponent<Rigidbody>()->useGravity = false;
    w.StepFrames(10, kDt);
    const float gap = b.transform().position().x - a.transform().position().x;
    EXPECT_NEAR(gap, 0.6f, 0.01f);  // two radii of 0.3
    EXPECT_NEAR(a.transform().position().x + b.transform().position().x, 0.4f, 0.01f);
}

// A runner beside a tile, an island's box or another runner, overlapping it by a few
// millimetres or clear of it by as much, at the shapes' corners, sides and edges: the contact
// is found (the runner is pushed out along the side's normal) right up to where they meet.
TEST(RigidbodyTest, ContactsBesideTilesBoxesAndRunnersAreFoundUpToWhereTheyMeet) {
    enum class Other { Tile, TiltedTile, Box, Runner };
    struct Case {
        const char* what;
        Other other;
        float yawDegrees;     // of the other shape
        glm::vec2 anchor;     // nearest point of the other's outline (x, z), at height 1
        float normalDegrees;  // outward direction there, from +x toward +z
    };
    const float apothem = 0.5f * 0.8660254f;
    const auto at = [](float degrees, float length) {
        const float a = glm::radians(degrees);
        return glm::vec2(std::cos(a), std::sin(a)) * length;
    };
    const Case cases[] = {
        {"tile corner", Other::Tile, 0, at(0, 0.5f), 0},
        {"tile corner, turned tile", Other::Tile, 90, at(90, 0.5f), 90},
        {"tile side", Other::Tile, 0, at(30, apothem), 30},
        {"tile side, turned tile", Other::Tile, 90, at(60, apothem), 60},
        {"tile corner seen off its axis", Other::Tile, 0, at(0, 0.5f), 20},
        {"tilted tile's corner", Other::TiltedTile, 0, at(0, 0.5f), 0},
        {"box face", Other::Box, 0, {0.5f, 0.0f}, 0},
        {"box's narrow face", Other::Box, 0, {0.0f, 0.3f}, 90},
        // The box's rounding margin (0.04) rounds its edges.
        {"box edge", Other::Box, 0, glm::vec2(0.46f, 0.26f) + at(45, 0.04f), 45},
        {"turned box's face", Other::Box, 90, {0.0f, 0.5f}, 90},
        {"runner", Other::Runner, 0, at(0, 0.3f), 0},
        {"runner, aslant", Other::Runner, 0, at(135, 0.3f), 135},
    };
    constexpr float kRadius = 0.3f;  // the runner's
    constexpr float kOverlap = 0.005f;
    for (const Case& c : cases) {
        for (const float into : {kOverlap, -kOverlap}) {
            SCOPED_TRACE(std::string(c.what) + (into > 0 ? ", overlapping" : ", clear"));
            World w;
            SceneObject* other = nullptr;
            switch (c.other) {
                case Other::Tile:
                case Other::TiltedTile:
                    other = &Hex(w, "tile", physics_test::kHexagon, {0, 1, 0}, 0.5f, 0.2f);
                    break;
                case Other::Box:
                    other = &Box(w, "box", physics_test::kPlatform, {0, 1, 0}, {1.0f, 2.0f, 0.6f});
                    break;
                case Other::Runner:
                    other = &Runner(w, "other", {0, 0, 0});
                    other->GetComponent<Rigidbody>()->isKinematic = true;
                    break;
            }
            // Tilted about the axis through its corners, as on a bridge's slope.
            other->transform().SetEulerAngles(
                {c.other == Other::TiltedTile ? 25.0f : 0.0f, c.yawDegrees, 0});
            const glm::vec2 n = at(c.normalDegrees, 1.0f);
            const glm::vec2 centre = c.anchor + n * (kRadius - into);
            SceneObject& r = Runner(w, "runner", {centre.x, 0, centre.y});
            r.GetComponent<Rigidbody>()->useGravity = false;
            w.Step(kDt);
            const glm::vec3 p = r.transform().position();
            const glm::vec2 moved = glm::vec2(p.x, p.z) - centre;
            if (into > 0) {
                EXPECT_NEAR(glm::dot(moved, n), kOverlap, 0.002f);
            } else {
                EXPECT_EQ(moved, glm::vec2(0.0f));
            }
            EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        }
    }
}

// Counts the trigger hooks its object receives.
class HookCount : public Component {
public:
    int enters = 0, stays = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
};

// A crowd of runners pressed together on a patch of tiles (each with a trigger volume above it,
// as a course's tiles have) beside an island, some of them sunk into the tiles or right through
// one (deeper than a tile is thick), some standing exactly between two tiles or two runners
// (contacts of equal depth), a few carrying a trigger volume of their own, two heavy ones
// ploughing through at speed, last in the step, and one pushed out of its reach, half of them
// turned and a few leaning: each step's pushes are the same to the last bit, and so are the
// trigger hooks, with the step's shortcuts as without them.
TEST(RigidbodyTest, ACrowdMovesAndMeetsVolumesAlikeWithoutTheStepsShortcuts) {
    struct Sample {
        glm::vec3 position, velocity;
        int enters, stays;
    };
    constexpr int kRunners = 40;
    constexpr size_t kSamplesPerStep = kRunners + 2;
    auto run = [](bool noShortcuts) {
        World w;
        Random::Seed(11);
        const float apothem = 0.5f * 0.8660254f;
        Box(w, "water", physics_test::kPlane, {0, -0.5f, 0}, {60, 1, 60});        // top at y = 0
        Box(w, "island", physics_test::kPlatform, {-4.0f, -0.4f, 0}, {3, 1, 6});  // top 0.1
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                SceneObject& tile =
                    Hex(w, "tile", physics_test::kHexagon,
                        {(2.0f * static_cast<float>(col) + static_cast<float>(row % 2)) * apothem -
                             2.0f,
                         0.0f, 0.75f * static_cast<float>(row) - 2.5f},
                        0.5f, 0.2f);
                tile.transform().SetEulerAngles({0, 90, 0});
                auto& volume = tile.AddComponent<BoxCollider>();
                volume.isTrigger = true;
                volume.size = {0.8f, 1.0f, 0.8f};
                volume.center = {0, 0.5f, 0};
            }
        std::vector<SceneObject*> runners;
        for (int i = 0; i < kRunners; ++i) {
            // Every fourth one in a line between two rows of tiles (z = 0.125), each at
            // exactly two radii from the next; the others anywhere, from right through a tile
            // (feet 0.35 under its bottom) to above it.
            const glm::vec3 feet =
                i % 4 == 0 ? glm::vec3(static_cast<float>(i / 4) * 0.6f - 3.0f, 0.05f, 0.125f)
                           : glm::vec3(Random::Range(-3.5f, 3.5f), Random::Range(-0.45f, 0.3f),
                                       Random::Range(-2.5f, 2.5f));
            SceneObject& r = Runner(w, "runner", feet);
            // Turned about y as runners turn (still upright), and every ninth one leaning, whose
            // capsule's axis is no longer vertical.
            r.transform().SetEulerAngles(
                {0, i % 2 == 0 ? 0.0f : Random::Range(0.0f, 360.0f), i % 9 == 2 ? 20.0f : 0.0f});
            r.AddComponent<HookCount>();
            auto& body = *r.GetComponent<Rigidbody>();
            // Toward the middle, so that they crowd and push one another.
            body.SetVelocity(glm::vec3(-feet.x, 0, -feet.z) * Random::Range(0.5f, 2.0f));
            if (i % 5 == 1) {
                SceneObject& carried = w.CreateObject("carried", &r.transform());
                carried.transform().SetLocalPosition({0, 1.2f, -0.4f});
                auto& box = carried.AddComponent<BoxCollider>();
                box.isTrigger = true;
                box.size = glm::vec3(0.4f);
            }
            // The last to move in a step: they push the others after those have gathered
            // their neighbours, some beyond them.
            if (i >= kRunners - 2) {
                body.mass = 20.0f;
                body.SetVelocity(glm::vec3(-feet.x, 0, -feet.z) * 8.0f);
            }
            runners.push_back(&r);
        }
        // Away from the crowd, one pushed by a heavy one that moves after it, in one step, by
        // more than the reach it gathered its neighbours in, into a volume beyond that reach.
        SceneObject& pushed = Runner(w, "pushed", {20, 0, 0});
        pushed.AddComponent<HookCount>();
        Box(w, "beyond", Layers::kDefault, {21.06f, 1, 0}, {1, 2, 1}, true);  // face at 20.56
        SceneObject& ram = Runner(w, "ram", {19.2f, 0, 0});
        ram.AddComponent<HookCount>();
        ram.GetComponent<Rigidbody>()->mass = 20.0f;
        ram.GetComponent<Rigidbody>()->SetVelocity({30, 0, 0});
        runners.push_back(&pushed);
        runners.push_back(&ram);
        PhysicsScene::Find(w)->noShortcuts = noShortcuts;
        std::vector<Sample> samples;
        for (int step = 0; step < 90; ++step) {
            w.Step(kDt);
            for (SceneObject* r : runners) {
                const auto& hooks = *r->GetComponent<HookCount>();
                samples.push_back({r->transform().position(),
                                   r->GetComponent<Rigidbody>()->velocity(), hooks.enters,
                                   hooks.stays});
            }
        }
        return samples;
    };
    const std::vector<Sample> plain = run(true), quick = run(false);
    ASSERT_EQ(plain.size(), quick.size());
    int moved = 0, entered = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(plain[i].position, quick[i].position) << "sample " << i;
        ASSERT_EQ(plain[i].velocity, quick[i].velocity) << "sample " << i;
        ASSERT_EQ(plain[i].enters, quick[i].enters) << "sample " << i;
        ASSERT_EQ(plain[i].stays, quick[i].stays) << "sample " << i;
        moved += plain[i].position != plain[i % kSamplesPerStep].position;
        entered += plain[i].enters;
    }
    EXPECT_GT(moved, 0);
    EXPECT_GT(entered, 0);
}

}  // namespace
