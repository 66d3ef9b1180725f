/*
 * Drives a CameraBrain through a small world and checks which VirtualCamera it picks and how the
 * real camera moves and zooms towards it. MakeView places a view as a scene object, world.Step
 * lets the brain choose and apply one, and the tests then read the camera's transform and field of
 * view. The brain and the camera share one object, so moving the brain's object is moving the
 * picture.
 */
#include "engine/render/CameraBrain.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// An eighth of a second is exact in binary, so eight steps add up to exactly 1 s and a blend ends
// on a known frame.
constexpr float kDt = 0.125f;

class CameraBrainTest : public ::testing::Test {
protected:
    World world;
    SceneObject& camObj = world.CreateObject("Main Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    CameraBrain& brain = camObj.AddComponent<CameraBrain>();

    VirtualCamera& MakeView(const std::string& name, glm::vec3 at, int priority, float fov) {
        SceneObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        v.fieldOfView = fov;
        return v;
    }
};

TEST_F(CameraBrainTest, TheBestLiveViewIsCutToFirstThenBlendedTo) {
    VirtualCamera& start = MakeView("Start", {0, 10, -10}, 10, 50.0f);
    VirtualCamera& game = MakeView("Game", {0, 4, 0}, 10, 70.0f);
    game.gameObject().SetActive(false);
    brain.defaultBlend = 1.0f;

    world.Step(kDt);
    EXPECT_EQ(brain.activeCamera(), &start);
    EXPECT_EQ(camObj.transform().position(), glm::vec3(0, 10, -10));
    EXPECT_FLOAT_EQ(cam.fieldOfView, 50.0f);

    // The game switches views by switching their objects.
    start.gameObject().SetActive(false);
    game.gameObject().SetActive(true);
    // Four steps are 0.5 s of the 1 s blend, so height is 10 + (4 - 10) * 0.5 = 7 and field of
    // view 50 + 20 * 0.5 = 60.
    world.StepFrames(4, kDt);  // half-way through the blend: ease in-out is at 0.5
    EXPECT_EQ(brain.activeCamera(), &game);
    EXPECT_TRUE(brain.isBlending());
    EXPECT_NEAR(camObj.transform().position().y, 7.0f, 1e-3f);
    EXPECT_NEAR(cam.fieldOfView, 60.0f, 1e-3f);
    world.StepFrames(4, kDt);
    EXPECT_FALSE(brain.isBlending());
    EXPECT_NEAR(camObj.transform().position().y, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 70.0f);
}

TEST_F(CameraBrainTest, PriorityWinsThenTheNewestLiveView) {
    VirtualCamera& low = MakeView("low", {1, 0, 0}, 5, 60.0f);
    VirtualCamera& high = MakeView("high", {2, 0, 0}, 20, 60.0f);
    EXPECT_EQ(CameraBrain::FindBest(world), &high);
    high.priority = 5;
    EXPECT_EQ(CameraBrain::FindBest(world), &high);  // made live after `low`
    // Both priorities are now 5, so going off and on again makes `low` the newest live view and
    // turns the tie round.
    low.gameObject().SetActive(false);
    low.gameObject().SetActive(true);
    EXPECT_EQ(CameraBrain::FindBest(world), &low);
    low.SetEnabled(false);
    high.gameObject().SetActive(false);
    EXPECT_EQ(CameraBrain::FindBest(world), nullptr);
    world.Step(kDt);  // nothing live: the camera stays where it is
    EXPECT_EQ(brain.activeCamera(), nullptr);
}

TEST_F(CameraBrainTest, AFollowingViewTracksItsTargetAndFacesItsLookAt) {
    SceneObject& runner = world.CreateObject("Player");
    VirtualCamera& v = MakeView("Game", {0, 0, 0}, 10, 60.0f);
    v.follow = runner;
    v.lookAt = runner;
    v.followOffset = {0, 6, -8};
    // This step settles the brain on the view, so the move below is followed at once instead of
    // being a first cut. The expected z is 20 - 8 = 12.
    world.Step(kDt);
    runner.transform().SetPosition({3, 0, 20});
    world.Step(kDt);
    EXPECT_NEAR(camObj.transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(camObj.transform().position().z, 12.0f, 1e-4f);
    // The runner is in the middle of the picture.
    const glm::vec3 p = cam.WorldToScreenPoint(runner.transform().position());
    EXPECT_NEAR(p.x, cam.pixelWidth() * 0.5f, 0.5f);
    EXPECT_NEAR(p.y, cam.pixelHeight() * 0.5f, 0.5f);
}

}  // namespace
