// The speed cap of a physics body and its temporary overrides.
#include "game/characters/VelocityLimiter.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

namespace {

class VelocityLimiterTest : public ::testing::Test {
protected:
    VelocityLimiterTest() {
        engine::SceneObject& o = world.CreateObject("ball");
        body = &o.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        limiter = &o.AddComponent<VelocityLimiter>();
        world.Step(dt);  // Start, so physics steps reach the limiter
    }
    engine::World world;
    engine::Rigidbody* body = nullptr;
    VelocityLimiter* limiter = nullptr;
    const float dt = 1.0f / 60.0f;
};

TEST_F(VelocityLimiterTest, CapsSpeedKeepingDirection) {
    EXPECT_FLOAT_EQ(limiter->currMaxVelocity, 100.0f);
    EXPECT_FLOAT_EQ(limiter->initialSpeedLimit, 100.0f);
    EXPECT_EQ(limiter->body.Get(), body);  // found on its own object
    body->SetVelocity({90, 0, 120});       // 150 units per second
    world.Step(dt);
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(glm::length(v), 100.0f, 1e-3f);
    EXPECT_NEAR(v.x / v.z, 0.75f, 1e-4f);
    body->SetVelocity({0, 0, 100});  // exactly at the cap
    world.Step(dt);
    EXPECT_EQ(body->velocity(), glm::vec3(0, 0, 100));
}

TEST_F(VelocityLimiterTest, LatestOverrideWinsAndRestoresInRealTime) {
    world.time().timeScale = 0.0f;  // the restore wait is real time: it runs while paused
    limiter->TemporarilyOverrideMaxVelocity(5, 2);
    EXPECT_FLOAT_EQ(limiter->currMaxVelocity, 5.0f);
    for (int i = 0; i < 60; ++i) world.Step(dt);  // 1 s
    limiter->TemporarilyOverrideMaxVelocity(8, 2);
    EXPECT_FLOAT_EQ(limiter->currMaxVelocity, 8.0f);
    for (int i = 0; i < 60 + 55; ++i) world.Step(dt);  // 2.9 s after the first call
    EXPECT_FLOAT_EQ(limiter->currMaxVelocity, 8.0f);
    for (int i = 0; i < 10; ++i) world.Step(dt);
    EXPECT_FLOAT_EQ(limiter->currMaxVelocity, 100.0f);
}

}  // namespace
