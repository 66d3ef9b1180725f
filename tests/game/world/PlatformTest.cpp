// Islands, the finish island and the podium.
#include "game/world/Platform.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/FinalPlatform.h"
#include "game/world/PodiumBehaviour.h"

namespace {

// Every point gets the same name, so the tests tell them apart by address.
engine::SceneObject& Point(engine::World& world, const glm::vec3& at) {
    engine::SceneObject& p = world.CreateObject("point");
    p.tag = "bridgePoint";
    p.transform().SetPosition(at);
    return p;
}

TEST(PlatformTest, ListsTheBridgeEndsInsideItsBounds) {
    engine::World world;
    engine::SceneObject& inside = Point(world, {1, 0.2f, 1});
    // The island's box is 4 wide in x and z around the origin, so it reaches 2 each way: 1.99 is
    // just in, 2.05 just out.
    engine::SceneObject& corner = Point(world, {1.99f, 0, -1.99f});
    Point(world, {2.05f, 0, 0});  // just outside
    // Within the bounds but inactive, so it must be left out of the first listing.
    engine::SceneObject& hidden = Point(world, {0, 0, 0});
    hidden.SetActive(false);

    engine::SceneObject& island = world.CreateObject("island");
    // Kept inactive while it is put together, so that the box has its final size when the platform
    // is enabled and looks for points.
    island.SetActive(false);
    auto& box = island.AddComponent<engine::BoxCollider>();
    box.size = glm::vec3(4, 1, 4);
    auto& platform = island.AddComponent<Platform>();
    island.SetActive(true);
    ASSERT_EQ(platform.bridgePoints.size(), 2u);
    EXPECT_EQ(platform.bridgePoints[0].Get(), &inside);
    EXPECT_EQ(platform.bridgePoints[1].Get(), &corner);

    // Rebuilt each time it is enabled.
    hidden.SetActive(true);
    // The count of 3 also shows that the list is replaced: adding to the old two entries would
    // give 5.
    island.SetActive(false);
    island.SetActive(true);
    EXPECT_EQ(platform.bridgePoints.size(), 3u);
}

TEST(PlatformTest, EndsSwitchedOnAfterTheIslandAreListedBeforeTheFirstFrame) {
    // As when a level is instantiated: its islands are enabled before its bridges.
    engine::World world;
    engine::SceneObject& island = world.CreateObject("island");
    island.SetActive(false);
    island.AddComponent<engine::BoxCollider>().size = glm::vec3(4, 1, 4);
    auto& platform = island.AddComponent<Platform>();
    island.SetActive(true);
    engine::SceneObject& late = Point(world, {1, 0, 1});
    // No point existed when the island was enabled; the first step has to fill the list without
    // another enable.
    EXPECT_TRUE(platform.bridgePoints.empty());
    world.Step(0.016f);
    ASSERT_EQ(platform.bridgePoints.size(), 1u);
    EXPECT_EQ(platform.bridgePoints[0].Get(), &late);
}

TEST(PlatformTest, IslandWithoutEndsHasNone) {
    engine::World world;
    Point(world, {50, 0, 50});
    engine::SceneObject& island = world.CreateObject("island");
    island.SetActive(false);
    island.AddComponent<engine::BoxCollider>();
    auto& start = island.AddComponent<StartPlatform>();
    island.SetActive(true);
    EXPECT_TRUE(start.bridgePoints.empty());
}

TEST(FinalPlatformTest, LightsSwitchTogether) {
    engine::World world;
    engine::SceneObject& island = world.CreateObject("finish");
    auto& final = island.AddComponent<FinalPlatform>();
    for (int i = 0; i < 3; ++i) final.lights.push_back(&world.CreateObject("light"));
    // Objects start active, so switching off comes first; checking "on" first would pass even if
    // the call did nothing.
    final.SetLightsOn(false);
    for (auto& l : final.lights) EXPECT_FALSE(l->activeSelf());
    final.SetLightsOn(true);
    for (auto& l : final.lights) EXPECT_TRUE(l->activeSelf());
}

TEST(FinalPlatformTest, ConfettiOneAfterAnother) {
    engine::World world;
    engine::SceneObject& island = world.CreateObject("finish");
    auto& final = island.AddComponent<FinalPlatform>();
    for (int i = 0; i < 3; ++i)
        final.confettiParticles.push_back(
            &world.CreateObject("confetti").AddComponent<engine::ParticleSystem>());
    for (auto& c : final.confettiParticles) {
        // Silenced before the sequence begins, since an effect already playing would be recorded
        // as started in the first frame.
        c->playOnAwake = false;
        c->Stop();
    }
    final.PlayConfetti();
    // -1 means not started yet, so only the first frame in which an effect plays is recorded.
    double started[3] = {-1, -1, -1};
    const float dt = 0.01f;
    // 400 frames of 0.01 s make 4 s, past the latest start allowed, 3 s.
    for (int f = 0; f < 400; ++f) {
        world.Step(dt);
        for (int i = 0; i < 3; ++i)
            if (started[i] < 0 && final.confettiParticles[static_cast<size_t>(i)]->isPlaying())
                started[i] = world.time().time;
    }
    // Each start may follow the one before by 0.5 to 1 s, so the bounds add up: the third falls
    // between 3 * 0.5 = 1.5 s and 3 * 1 = 3 s.
    const double lo[3] = {0.5, 1.0, 1.5}, hi[3] = {1.0, 2.0, 3.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(started[i], lo[i]) << i;
        // Starts are only seen at the end of a frame, hence two frames of slack.
        EXPECT_LE(started[i], hi[i] + 2 * dt) << i;
        if (i > 0) {
            EXPECT_GE(started[i] - started[i - 1], 0.5 - 1e-6) << i;
        }
    }
    for (auto& c : final.confettiParticles) EXPECT_TRUE(c->isPlaying());
}

TEST(PodiumTest, RaisesOnlyTheAskedColumnAndCallsBackOnce) {
    engine::World world;
    auto& podium = world.CreateObject("podium").AddComponent<PodiumBehaviour>();
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& c = world.CreateObject("column", &podium.transform());
        // Columns begin sunk at -2; a raised one ends at local height 0.
        c.transform().SetLocalPosition({static_cast<float>(i), -2, 0});
        podium.Columns.push_back(&c);
    }
    int calls = 0;
    podium.TriggerColumnAnimation(PodiumPlace::Second, [&] { ++calls; });
    // Not finished at 0.5 s but finished by 1.1 s, which brackets the length of the rise.
    world.StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(calls, 0);
    world.StepSeconds(0.6f, 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(podium.Columns[1]->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(podium.Columns[0]->transform().localPosition().y, -2.0f);
    EXPECT_FLOAT_EQ(podium.Columns[2]->transform().localPosition().y, -2.0f);
    // A further second would reveal a repeated callback.
    world.StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(calls, 1);
}

TEST(PodiumTest, MissingColumnIsReported) {
    engine::World world;
    engine::LogCapture log;
    auto& podium = world.CreateObject("podium").AddComponent<PodiumBehaviour>();
    bool called = false;
    // Columns is left empty here. The message counts places from 0, so Third is reported as place
    // 2.
    podium.TriggerColumnAnimation(PodiumPlace::Third, [&] { called = true; });
    // Longer than the 1.1 s within which a real column finishes, so a late callback would be
    // caught.
    world.StepSeconds(1.5f, 0.05f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no column for place 2"));
}

}  // namespace
