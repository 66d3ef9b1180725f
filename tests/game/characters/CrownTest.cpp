// The crown's spin and bob.
#include "game/characters/Crown.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"

TEST(CrownTest, SpinsAndBobsAroundItsParent) {
    engine::World world;
    auto& head = world.CreateObject("head");
    head.transform().SetPosition({3, 2, 1});
    auto& crownObject = world.CreateObject("crown", &head.transform());
    crownObject.transform().SetLocalPosition({0.5f, 0, 0.5f});
    crownObject.AddComponent<Crown>();

    const float dt = 0.02f;
    world.StepFrames(50, dt);  // 1 s
    const double t = world.time().time;
    EXPECT_NEAR(crownObject.transform().localEulerAngles().y, 20.0f, 0.05f);
    const glm::vec3 p = crownObject.transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_NEAR(p.y, std::sin(static_cast<float>(t) * 1.5f) * 0.2f, 1e-5f);

    // Over a whole bob period (2 pi / 1.5 s) the height stays within the range and reaches both
    // ends.
    float lo = 1, hi = -1;
    for (int i = 0; i < 250; ++i) {
        world.Step(dt);
        lo = std::min(lo, crownObject.transform().localPosition().y);
        hi = std::max(hi, crownObject.transform().localPosition().y);
    }
    EXPECT_NEAR(lo, -0.2f, 1e-3f);
    EXPECT_NEAR(hi, 0.2f, 1e-3f);
}
