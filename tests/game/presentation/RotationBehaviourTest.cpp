// A steady spin in the object's own frame, the same at any frame rate.
#include "game/presentation/RotationBehaviour.h"

#include <gtest/gtest.h>

#include "engine/World.h"

TEST(RotationBehaviourTest, TurnsByItsSpeedTimesGameTimeAtAnyFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        engine::World world;
        auto& coin = world.CreateObject("coin");
        coin.AddComponent<RotationBehaviour>().RotationSpeed = {0, 90, 0};
        world.StepSeconds(1.0f, 1.0f / fps);
        EXPECT_NEAR(coin.transform().localEulerAngles().y, 90.0f, 90.0f / fps + 0.05f) << fps;
    }
}
