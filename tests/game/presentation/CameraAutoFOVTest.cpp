// The automatic field of view keeps the reference screen's horizontal view on every shape.
#include "game/presentation/CameraAutoFOV.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "tests/game/core/RaceLoop.h"

// Checks that the vertical field of view is adapted to the screen's aspect so that the horizontal
// view stays the same. The component is tried alone on several shapes, then without a camera, and
// last in the shipped main scene at two screen sizes.
TEST(CameraAutoFOVTest, KeepsTheReferenceHorizontalViewOnEveryScreenShape) {
    struct Case {
        const char* screen;
        float aspect;       // width / height
        float expectedFov;  // degrees
        float tolerance;
    };
    // The reference is 60 degrees at 9:16, where tan(30) * 0.5625 = 0.325. Dividing by the new
    // aspect gives the tangent of the new half angle: for a square, atan(0.325) = 18, so 36
    // degrees in all.
    const Case cases[] = {
        {"9:16 phone", 9.0f / 16.0f, 60.0f, 1e-3f},
        {"9:19.5 phone", 9.0f / 19.5f, 70.3f, 0.05f},
        {"3:4 tablet", 3.0f / 4.0f, 46.8f, 0.05f},
        {"square window", 1.0f, 36.0f, 0.05f},
    };
    for (const Case& c : cases) {
        engine::World world;
        auto& camObject = world.CreateObject("Main Camera");
        camObject.tag = "MainCamera";
        auto& cam = camObject.AddComponent<engine::Camera>();
        // Set before CameraAutoFOV is added, because the field of view is read back without
        // stepping a frame.
        cam.SetAspect(c.aspect);
        world.CreateObject("fov").AddComponent<CameraAutoFOV>();
        EXPECT_NEAR(cam.fieldOfView, c.expectedFov, c.tolerance) << c.screen;
    }
}

TEST(CameraAutoFOVTest, WithoutAMainCameraReportsAndLeavesNothingChanged) {
    engine::World world;
    engine::LogCapture log;
    world.CreateObject("fov").AddComponent<CameraAutoFOV>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no main camera"));
}

// Through the shipped main scene: on a tall phone the race camera widens its vertical view so the
// course keeps the width it has on the 9:16 screen it was authored for.
TEST(CameraAutoFOVTest, TheMainSceneKeepsTheCoursesWidthOnATallPhone) {
    struct Run {
        int width, height;
        float fov = 0.0f, aspect = 0.0f;
    };
    Run runs[] = {{1080, 1920}, {1080, 2340}};
    for (Run& r : runs) {
        racetest::FreshGameServices();
        // The size has to be set before the scene loads, after the services have been reset.
        engine::Input::SetScreenSize(r.width, r.height);
        {
            // The inner block destroys the world before the resources, input and platform it uses
            // are cleared.
            engine::World world;
            engine::InstallSceneBuilder(world);
            ASSERT_TRUE(engine::LoadScene(world, "main"));
            world.StepFrames(5, 1.0f / 60.0f);
            engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            r.fov = cam->fieldOfView;
            r.aspect = cam->aspect();
        }
        engine::Resources::Clear();
        engine::Input::Reset();
        engine::Platform::Reset();
    }
    // Horizontal angle from the vertical one: tan(h / 2) = tan(v / 2) * aspect.
    auto horizontal = [](const Run& r) {
        return 2.0f * std::atan(std::tan(glm::radians(r.fov) * 0.5f) * r.aspect);
    };
    // If the screen size were ignored, both runs would be alike and the next check would pass for
    // nothing; this one would not.
    EXPECT_GT(runs[1].fov, runs[0].fov + 5.0f);
    EXPECT_NEAR(horizontal(runs[1]), horizontal(runs[0]), 1e-4f);
}
