#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/TextMesh.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }  // 1080 x 1920 portrait
    void TearDown() override { Input::Reset(); }
    World world;
    SceneObject& camObj = world.CreateObject("Main Camera");
    Camera& cam = camObj.AddComponent<Camera>();
};

// A camera behind and above a runner, looking at it: what lies to the runner's right (+x) must
// show on the right of the screen, or the joystick would steer mirrored.
TEST_F(CameraTest, ACameraBehindTheRunnerShowsWorldPlusXOnTheRightHalf) {
    const glm::vec3 runner(0.0f, 0.0f, 10.0f);
    camObj.transform().SetPosition(runner + glm::vec3(0.0f, 6.0f, -8.0f));
    camObj.transform().LookAt(runner);

    const glm::vec3 centre = cam.WorldToScreenPoint(runner);
    EXPECT_NEAR(centre.x, 540.0f, 0.5f);
    EXPECT_NEAR(centre.y, 960.0f, 0.5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);  // distance along the view: sqrt(6^2 + 8^2)

    const glm::vec3 right = cam.WorldToScreenPoint(runner + glm::vec3(1, 0, 0));
    const glm::vec3 left = cam.WorldToScreenPoint(runner + glm::vec3(-1, 0, 0));
    const glm::vec3 ahead = cam.WorldToScreenPoint(runner + glm::vec3(0, 0, 3));
    const glm::vec3 above = cam.WorldToScreenPoint(runner + glm::vec3(0, 1, 0));
    EXPECT_GT(right.x, 540.0f);
    EXPECT_LT(left.x, 540.0f);
    EXPECT_GT(ahead.y, 960.0f);  // further along the course is higher up the screen
    EXPECT_GT(above.y, 960.0f);
}

TEST_F(CameraTest, TheCameraRightIsTheScreenRightWhateverItsYaw) {
    for (float yaw : {0.0f, 45.0f, 90.0f, 180.0f, -135.0f}) {
        camObj.transform().SetPosition({3.0f, 1.0f, -2.0f});
        camObj.transform().SetEulerAngles({10.0f, yaw, 0.0f});
        const Transform& t = camObj.transform();
        const glm::vec3 target = t.position() + t.forward() * 5.0f;
        const glm::vec3 p = cam.WorldToScreenPoint(target + t.right() * 1.0f);
        EXPECT_GT(p.x, 540.0f) << "yaw " << yaw;
        EXPECT_NEAR(p.y, 960.0f, 0.5f) << "yaw " << yaw;
        EXPECT_NEAR(p.z, 5.0f, 1e-3f) << "yaw " << yaw;
    }
}

TEST_F(CameraTest, TheFieldOfViewSpansTheScreenHeight) {
    cam.fieldOfView = 90.0f;  // tan(45) = 1: a point 1 up at distance 1 is on the top edge
    const glm::vec3 top = cam.WorldToScreenPoint({0.0f, 1.0f, 1.0f});
    EXPECT_NEAR(top.y, 1920.0f, 0.5f);
    EXPECT_NEAR(cam.aspect(), 1080.0f / 1920.0f, 1e-6f);
    const glm::vec3 side = cam.WorldToScreenPoint({1080.0f / 1920.0f, 0.0f, 1.0f});
    EXPECT_NEAR(side.x, 1080.0f, 0.5f);
    cam.SetAspect(1.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

TEST_F(CameraTest, UnusableAuthoredValuesStillProjectFinitePoints) {
    struct Case {
        float fov, nearPlane, farPlane;
    };
    for (const Case c :
         {Case{0.0f, 0.3f, 1000.0f}, Case{180.0f, 0.3f, 1000.0f}, Case{60.0f, 0.0f, 1000.0f},
          Case{60.0f, 5.0f, 5.0f}, Case{60.0f, -1.0f, -2.0f}}) {
        cam.fieldOfView = c.fov;
        cam.nearClipPlane = c.nearPlane;
        cam.farClipPlane = c.farPlane;
        const glm::vec3 p = cam.WorldToScreenPoint({0.5f, 0.5f, 10.0f});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            << c.fov << " " << c.nearPlane << " " << c.farPlane;
    }
}

TEST_F(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
    camObj.transform().SetPosition({1.0f, 5.0f, -3.0f});
    camObj.transform().SetEulerAngles({30.0f, 20.0f, 0.0f});
    for (const glm::vec3 w : {glm::vec3(0, 0, 5), glm::vec3(2, -1, 8), glm::vec3(-4, 3, 20)}) {
        const glm::vec3 s = cam.WorldToScreenPoint(w);
        ASSERT_GT(s.z, 0.0f);
        const glm::vec3 back = cam.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
        EXPECT_NEAR(back.z, w.z, 1e-3f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged yet
    SceneObject& second = world.CreateObject("second");
    Camera& other = second.AddComponent<Camera>();
    second.tag = "MainCamera";
    camObj.tag = "MainCamera";
    Camera* m = Camera::main();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m == &cam || m == &other);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, EachFrameTheCameraHandsItsVisibleRenderersToTheBackend) {
    NullRenderBackend& backend = Graphics::NullBackend();
    backend.Clear();
    auto shared = std::make_shared<Material>();
    auto add = [&](const std::string& name) -> MeshRenderer& {
        auto& r = world.CreateObject(name).AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box();
        r.sharedMaterial = shared;
        return r;
    };
    MeshRenderer& shown = add("shown");
    add("off").SetEnabled(false);
    add("culled").gameObject().layer = 5;
    cam.cullingMask = ~(1u << 5);
    shown.material().SetColor(Color::Red());

    world.Step(0.016f);
    ASSERT_EQ(backend.cameras.size(), 1u);
    const CameraFrame& f = backend.cameras[0];
    EXPECT_EQ(f.camera, "Main Camera");
    ASSERT_EQ(f.draws.size(), 1u);
    EXPECT_EQ(f.draws[0].object, "shown");
    EXPECT_EQ(f.draws[0].material, &shown.material());

    cam.SetEnabled(false);
    backend.Clear();
    world.Step(0.016f);
    EXPECT_TRUE(backend.cameras.empty());
}

TEST_F(CameraTest, LabelsAndPlayingEffectsAreHandedOnToo) {
    NullRenderBackend& backend = Graphics::NullBackend();
    auto& label = world.CreateObject("name tag").AddComponent<TextMesh>();
    label.text = "<b>Ana</b>";
    auto& effect = world.CreateObject("splash").AddComponent<ParticleSystem>();
    effect.rateOverTime = 100.0f;
    backend.Clear();
    world.Step(0.1f);
    ASSERT_EQ(backend.cameras.size(), 1u);
    const CameraFrame& f = backend.cameras[0];
    ASSERT_EQ(f.labels.size(), 1u);
    EXPECT_EQ(f.labels[0].text, "Ana");
    ASSERT_EQ(f.particles.size(), 1u);
    EXPECT_EQ(f.particles[0].count, effect.particleCount());
    EXPECT_GT(f.particles[0].count, 0);
}

}  // namespace
