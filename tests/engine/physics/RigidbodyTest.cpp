// The runners' rigid bodies: standing on the water and on islands and tiles, falling once their
// collider is off, landing again, velocity, kinematic bodies and the layer matrix.
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using namespace engine;
using physics_test::Box;
using physics_test::Hex;
using physics_test::Runner;

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(RigidbodyTest, RunnerFallsThroughTheWaterWhenItsColliderIsOffAndLandsOnAnIslandAgain) {
    World w;
    Box(w, "water", Layers::kPlane, {0, -0.5f, 0}, {100, 1, 100});  // top at y = 0
    Box(w, "island", Layers::kPlatform, {20, 0.0f, 0}, {6, 1, 6});  // top at y = 0.5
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
    Hex(w, "a", Layers::kHexagon, {0, 0, 0}, 0.5f, 0.2f).transform().SetEulerAngles({0, 90, 0});
    Hex(w, "b", Layers::kHexagon, {2 * apothem, 0, 0}, 0.5f, 0.2f)
        .transform()
        .SetEulerAngles({0, 90, 0});
    Hex(w, "c", Layers::kHexagon, {0, 0, 5}, 0.5f, 0.2f).transform().SetEulerAngles({0, 90, 0});
    SceneObject& r1 = Runner(w, "r1", {0, 1, 5});
    SceneObject& r2 = Runner(w, "r2", {apothem, 1, 0});
    w.StepSeconds(1.5f, kDt);
    EXPECT_NEAR(r1.transform().position().y, 0.1f, 0.01f);
    EXPECT_NEAR(r2.transform().position().y, 0.1f, 0.01f);
    EXPECT_NEAR(r2.transform().position().x, apothem, 0.01f);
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
    Box(w, "water", Layers::kPlane, {0, -0.5f, 0}, {100, 1, 100});
    SceneObject& r = Runner(w, "runner", {0, 0.5f, 0});
    Physics::IgnoreLayerCollision(Layers::kDefault, Layers::kPlane, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::kPlane, Layers::kDefault));
    w.StepSeconds(0.8f, kDt);
    const float y = r.transform().position().y;
    Physics::IgnoreLayerCollision(Layers::kDefault, Layers::kPlane, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::kPlane, Layers::kDefault));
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

}  // namespace
