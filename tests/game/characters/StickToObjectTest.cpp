// The level-editing aid that drops an object onto the surface below it.
#include "game/characters/StickToObject.h"

#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/CourseLayers.h"

// Snap searches downward for the first surface on the layers in its mask and sets the object's
// height to it, keeping x. The ground's top is at -0.5 + 0.5 = 0.
TEST(StickToObjectTest, SnapsOntoTheFirstSurfaceOfItsLayersOnly) {
    engine::World world;
    engine::SceneObject& ground = world.CreateObject("ground");
    ground.layer = CourseLayers::kPlatform;
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = glm::vec3(10, 1, 10);
    engine::SceneObject& shelf = world.CreateObject("shelf");  // another layer, in between
    // The shelf lies under the object's (0.5, 0.5) with its top at 3.1, where a snap ignoring the
    // mask would stop.
    shelf.transform().SetPosition({0, 3, 0});
    shelf.AddComponent<engine::BoxCollider>().size = glm::vec3(2, 0.2f, 2);

    engine::SceneObject& o = world.CreateObject("spawnPoint");
    o.transform().SetPosition({0.5f, 50, 0.5f});
    auto& stick = o.AddComponent<StickToObject>();
    stick.layerMask = engine::Layers::Bit(CourseLayers::kPlatform);
    world.Step(0.016f);
    EXPECT_EQ(o.transform().position().y, 50.0f);  // nothing happens while the game plays
    ASSERT_TRUE(stick.Snap());
    EXPECT_NEAR(o.transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-5f);

    // The ground ends at x = 5, so the search fails and the position stays exactly as it was.
    o.transform().SetPosition({20, 5, 0});  // nothing below
    EXPECT_FALSE(stick.Snap());
    EXPECT_EQ(o.transform().position(), glm::vec3(20, 5, 0));
}
