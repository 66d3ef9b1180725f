// The finish island's spotlights swing between their two angles.
#include "game/presentation/SpotlightBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"

namespace {
// The world z angle of an object turned only about z, in degrees within (-180, 180].
float ZAngle(const engine::SceneObject& o) {
    float z = o.transform().eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}
}  // namespace

TEST(SpotlightBehaviourTest, SwingsFromTheMiddleToBothEnds) {
    const double pi = 3.14159265358979;
    struct Case {
        double time;  // seconds of game time
        float angle;  // degrees
    };
    // The defaults: -20 to 30 degrees at 1 radian per second.
    const Case cases[] = {{0.0, 5.0f}, {pi / 2, 30.0f}, {3 * pi / 2, -20.0f}};
    for (const Case& c : cases) {
        engine::World world;
        auto& light = world.CreateObject("spot");
        light.AddComponent<SpotlightBehaviour>();
        EXPECT_NEAR(light.GetComponent<SpotlightBehaviour>()->AngleAt(c.time), c.angle, 1e-3f);
        // And through the frame: step until the clock reaches the time, then read the object.
        if (c.time > 0.0) world.StepSeconds(static_cast<float>(c.time), 1.0f / 600.0f);
        world.Step(0.0f);
        EXPECT_NEAR(ZAngle(light),
                    light.GetComponent<SpotlightBehaviour>()->AngleAt(world.time().time), 1e-2f);
    }
}

TEST(SpotlightBehaviourTest, RandomStartDrawsAPhaseOfUnderOneSecond) {
    engine::World world;
    auto& light = world.CreateObject("spot");
    light.SetActive(false);
    auto& s = light.AddComponent<SpotlightBehaviour>();
    s.RandomStart = true;
    light.SetActive(true);
    EXPECT_GE(s._randomOffset, 0.0f);
    EXPECT_LT(s._randomOffset, 1.0f);
    EXPECT_NE(s._randomOffset, 0.0f);
}

TEST(SpotlightBehaviourTest, RemapMapsOneRangeOntoAnother) {
    EXPECT_FLOAT_EQ(SpotlightBehaviour::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    EXPECT_FLOAT_EQ(SpotlightBehaviour::Remap(-1.0f, -1.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(SpotlightBehaviour::Remap(20.0f, 0.0f, 10.0f, 0.0f, 1.0f), 2.0f);  // unclamped
}
