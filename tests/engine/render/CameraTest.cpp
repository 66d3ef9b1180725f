/*
 * Checks a Camera from two sides: the arithmetic between world and screen points, and the frame it
 * hands to the render backend. The projection tests call the camera directly and need no step. The
 * frame tests take the null backend, clear it, step the world once and read the CameraFrame it
 * recorded, with its draws, labels, particles and lights. That backend is reached through a static
 * call and not through the world, so it is cleared before the frames that are to be counted.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/TextMesh.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The tests below write half the screen as 540 and 960, so they rely on this reset giving the
    // same screen size whatever ran before.
    void SetUp() override { Input::Reset(); }  // 1080 x 1920 portrait
    void TearDown() override { Input::Reset(); }
    // Members are initialised in the order they are declared, so the world has to stand before the
    // object made in it, and that object before its camera.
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

    // One step to either side, ahead and up. Only the direction of the shift is checked, since its
    // size depends on the field of view.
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
    // The target lies 5 units straight ahead and the point 1 unit along the camera's own right. It
    // must therefore stay at mid-height and at depth 5, even with the 10 degree pitch, because
    // moving along the right axis changes neither.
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
    // At distance 1 the half height is tan(45) = 1, so the half width is the aspect, 1080 / 1920 =
    // 0.5625. A point that far to the side falls on the right edge, x = 1080.
    const glm::vec3 side = cam.WorldToScreenPoint({1080.0f / 1920.0f, 0.0f, 1.0f});
    EXPECT_NEAR(side.x, 1080.0f, 0.5f);
    cam.SetAspect(1.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

// Each case breaks the projection in its own way: no opening angle, a half angle of 90 degrees
// whose tangent has no finite value, a near plane at zero, a depth range of zero length, and
// planes that are negative and reversed. The test asks for finite numbers and leaves open which
// ones.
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
        // The depth in z is what makes the way back possible: x and y alone describe a whole ray.
        // A point behind the camera would not be a fair sample, so the test stops here if one
        // turns up.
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
    // Both cameras are tagged and enabled at this point, so either answer is accepted. The steps
    // after this leave just one candidate, then none.
    EXPECT_TRUE(m == &cam || m == &other);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &other);
    // The component itself stays enabled here; an inactive object is enough to rule its camera
    // out.
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The value of property `id` carried by a draw, or nothing.
const DrawProperty* FindProperty(const CameraFrame& f, const MeshDraw& d, PropertyId id) {
    // A draw holds no values itself but names a run in the frame's common list. With firstProperty
    // 3 and propertyCount 2, entries 3 and 4 are searched; a count of 0 falls straight through to
    // null.
    for (uint32_t i = d.firstProperty; i < d.firstProperty + d.propertyCount; ++i)
        if (f.properties[i].id == id) return &f.properties[i];
    return nullptr;
}

TEST_F(CameraTest, EachFrameTheCameraHandsItsVisibleRenderersToTheBackend) {
    NullRenderBackend& backend = Graphics::NullBackend();
    backend.Clear();
    auto shared = std::make_shared<Material>();
    shared->SetFloat("_Fade", 1.0f);
    auto add = [&](const std::string& name) -> MeshRenderer& {
        auto& r = world.CreateObject(name).AddComponent<MeshRenderer>();
        r.mesh = Mesh::Box();
        r.sharedMaterial = shared;
        return r;
    };
    MeshRenderer& shown = add("shown");
    // Three renderers with the same mesh and material, of which two must drop out for different
    // reasons: one is disabled, the other sits on layer 5, whose bit is the one cleared in the
    // mask below.
    add("off").SetEnabled(false);
    add("culled").gameObject().layer = 5;
    cam.cullingMask = ~(1u << 5);
    // Asking for material() gives this renderer its own copy, so the shared _Fade of 1 stays as it
    // was and the draw must carry 0.25.
    shown.material().SetColor(Color::Red());
    shown.material().SetFloat("_Fade", 0.25f);

    world.Step(0.016f);
    ASSERT_EQ(backend.cameras.size(), 1u);
    const CameraFrame& f = backend.cameras[0];
    EXPECT_EQ(f.camera, "Main Camera");
    ASSERT_EQ(f.draws.size(), 1u);
    const MeshDraw& d = f.draws[0];
    EXPECT_EQ(d.object.Get(), &shown.gameObject());
    EXPECT_EQ(d.mesh, shown.mesh.get());
    EXPECT_EQ(d.shader, kShaderStandard);
    // The renderer's own copy: its colour and fade, not the shared material's.
    const DrawProperty* color = FindProperty(f, d, kPropertyColor);
    const DrawProperty* fade = FindProperty(f, d, kPropertyFade);
    ASSERT_TRUE(color && fade);
    EXPECT_EQ(color->value, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(fade->value.x, 0.25f);

    cam.SetEnabled(false);
    // The frame recorded above is still in the backend, so without this clear the check for no
    // cameras would see the old one. `f` and `d` refer into that record and must not be used from
    // here on.
    backend.Clear();
    world.Step(0.016f);
    EXPECT_TRUE(backend.cameras.empty());
}

// Renderers are kept in lists joined on enable: switching one off, deactivating its object or
// destroying it takes it out of the next frame; switching it on again brings it back.
TEST_F(CameraTest, RenderersLeaveAndRejoinTheFrameAsTheyAreSwitchedOffAndOn) {
    NullRenderBackend& backend = Graphics::NullBackend();
    SceneObject& parent = world.CreateObject("parent");
    auto& a = world.CreateObject("a", &parent.transform()).AddComponent<MeshRenderer>();
    auto& b = world.CreateObject("b").AddComponent<MeshRenderer>();
    auto& c = world.CreateObject("c").AddComponent<MeshRenderer>();
    for (MeshRenderer* r : {&a, &b, &c}) r->mesh = Mesh::HexPrism();
    auto drawn = [&] {
        // Cleared before the step, so that entry 0 is the frame just drawn and not one from an
        // earlier call.
        backend.Clear();
        world.Step(0.016f);
        std::vector<std::string> names;
        // A kept frame outlives what it drew: its handles read empty once the object is gone.
        for (const MeshDraw& d : backend.cameras.at(0).draws)
            names.push_back(d.object ? d.object->name : "(gone)");
        // Sorted because the order of draws is not what is tested. The bracket sorts before the
        // letters, which is why "(gone)" comes first in the expected list.
        std::sort(names.begin(), names.end());
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(drawn(), (V{"a", "b", "c"}));
    // `a` is switched off through its parent and `b` through its own component, so both ways out
    // of the list are covered, and both ways back in below.
    parent.SetActive(false);
    b.SetEnabled(false);
    EXPECT_EQ(drawn(), (V{"c"}));
    parent.SetActive(true);
    b.SetEnabled(true);
    world.Destroy(c.gameObject());
    // Destruction takes effect at the end of the frame: drawn once more, then gone.
    EXPECT_EQ(drawn(), (V{"(gone)", "a", "b"}));
    EXPECT_EQ(drawn(), (V{"a", "b"}));
}

TEST_F(CameraTest, CamerasAreHandedOnInDepthOrderWithinOneBackendFrame) {
    NullRenderBackend& backend = Graphics::NullBackend();
    // The main camera is made first yet has the middle depth, so the order -1, 2, 5 expected below
    // cannot come from the order of creation.
    cam.depth = 2;
    SceneObject& back = world.CreateObject("back");
    back.AddComponent<Camera>().depth = -1;
    SceneObject& overlay = world.CreateObject("overlay");
    overlay.AddComponent<Camera>().depth = 5;
    backend.Clear();
    // The counters are compared with their values from before the step, since frames of other
    // tests may already be in them. One more of each shows that three cameras share a single begin
    // and end.
    const uint64_t begun = backend.framesBegun, ended = backend.framesEnded;
    world.Step(0.016f);
    EXPECT_EQ(backend.framesBegun, begun + 1);
    EXPECT_EQ(backend.framesEnded, ended + 1);
    ASSERT_EQ(backend.cameras.size(), 3u);
    EXPECT_EQ(backend.cameras[0].camera, "back");
    EXPECT_EQ(backend.cameras[1].camera, "Main Camera");
    EXPECT_EQ(backend.cameras[2].camera, "overlay");
    EXPECT_EQ(backend.lastFrame.screenWidth, 1080);
    EXPECT_EQ(backend.lastFrame.screenHeight, 1920);
}

TEST_F(CameraTest, LabelsAndPlayingEffectsAreHandedOnToo) {
    NullRenderBackend& backend = Graphics::NullBackend();
    auto& label = world.CreateObject("name tag").AddComponent<TextMesh>();
    label.text = "<b>Ana</b>";
    auto& effect = world.CreateObject("splash").AddComponent<ParticleSystem>();
    // At 100 a second, a step of 0.1 s is long enough for particles to be out. The test asks for
    // some, and for the same count the effect itself reports, not for an exact number.
    effect.rateOverTime = 100.0f;
    backend.Clear();
    world.Step(0.1f);
    ASSERT_EQ(backend.cameras.size(), 1u);
    const CameraFrame& f = backend.cameras[0];
    ASSERT_EQ(f.labels.size(), 1u);
    ASSERT_EQ(f.labels[0].runs->size(), 1u);
    EXPECT_EQ(f.labels[0].runs->at(0).text, "Ana");
    EXPECT_TRUE(f.labels[0].runs->at(0).bold);
    ASSERT_EQ(f.particles.size(), 1u);
    EXPECT_EQ(f.particles[0].count, effect.particleCount());
    EXPECT_GT(f.particles[0].count, 0);

    // An unchanged label hands on the runs it keeps, not a copy of them.
    const LabelDraw first = f.labels[0];
    // `first` was copied out by value and stays usable after this, while `f` refers into the list
    // being cleared. Comparing `runs` compares where they are kept, not their text.
    backend.Clear();
    world.Step(0.1f);
    EXPECT_EQ(backend.cameras.at(0).labels.at(0).runs, first.runs);

    label.text = "Bo";  // a changed text is parsed again
    backend.Clear();
    world.Step(0.1f);
    ASSERT_EQ(backend.cameras.at(0).labels.at(0).runs->size(), 1u);
    EXPECT_EQ(backend.cameras[0].labels[0].runs->at(0).text, "Bo");
    EXPECT_EQ(first.runs->at(0).text, "Ana");  // a frame kept from before reads its own
}

TEST_F(CameraTest, LightsArriveDirectionalFirstThenNearestUpToTheMaximum) {
    NullRenderBackend& backend = Graphics::NullBackend();
    // Two lights more than fit, placed 10 units apart along z. The sun is added last but must come
    // first and takes one place, so kMaxLights - 1 point lights remain. If the maximum were 4, the
    // points would stand at 10 to 60 and those at 10, 20 and 30 would be kept, so the last z is 10
    // * (4 - 1) = 30.
    for (int i = 0; i < RenderSettings::kMaxLights + 2; ++i) {
        SceneObject& o = world.CreateObject("point " + std::to_string(i));
        o.transform().SetPosition({0.0f, 0.0f, 10.0f * static_cast<float>(i + 1)});
        o.AddComponent<Light>().type = LightType::Point;
    }
    SceneObject& sun = world.CreateObject("sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    Light& s = sun.AddComponent<Light>();
    s.shadows = true;
    backend.Clear();
    world.Step(0.016f);
    const CameraFrame& f = backend.cameras.at(0);
    ASSERT_EQ(f.lights.size(), static_cast<size_t>(RenderSettings::kMaxLights));
    EXPECT_EQ(f.lights[0].type, LightType::Directional);
    EXPECT_TRUE(f.lights[0].shadows);
    // For two unit vectors a dot product of 1 means the same direction, so the light must shine
    // along its object's forward.
    EXPECT_NEAR(glm::dot(f.lights[0].direction, sun.transform().forward()), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.lights[1].position.z, 10.0f);  // the nearest point light
    EXPECT_FLOAT_EQ(f.lights.back().position.z, 10.0f * (RenderSettings::kMaxLights - 1));
}

}  // namespace
