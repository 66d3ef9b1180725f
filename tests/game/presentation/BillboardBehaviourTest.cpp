// Labels over the runners face the screen, whatever the camera does.
#include "game/presentation/BillboardBehaviour.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"

// Turns the camera and the label differently, steps one frame and expects the label to have taken
// the camera's forward and up. Checking both axes also pins the roll, so the label's own 10
// degrees about z must be gone.
TEST(BillboardBehaviourTest, TakesTheCamerasForwardAndUp) {
    engine::World world;
    auto& camObject = world.CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    camObject.AddComponent<engine::Camera>();
    camObject.transform().SetEulerAngles({40, 25, 0});
    auto& label = world.CreateObject("name");
    label.transform().SetEulerAngles({0, 180, 10});
    label.AddComponent<BillboardBehaviour>();
    world.Step(1.0f / 60.0f);
    const glm::vec3 f = label.transform().forward(), cf = camObject.transform().forward();
    const glm::vec3 u = label.transform().up(), cu = camObject.transform().up();
    // Directions are compared because different Euler angles can describe the same rotation.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(f[i], cf[i], 1e-4f);
        EXPECT_NEAR(u[i], cu[i], 1e-4f);
    }
}
