// The physics components are known by name and copy their authored fields.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/TypeInfo.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/TempDir.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using namespace engine;

namespace {

TEST(PhysicsTypesTest, RegisteredByNameAndCopiedWithTheirFields) {
    RegisterEngineTypes();
    for (const char* name :
         {"BoxCollider", "SphereCollider", "CapsuleCollider", "HexPrismCollider", "Rigidbody",
          "BoxCollider2D", "CircleCollider2D", "Rigidbody2D", "Grid"})
        EXPECT_NE(TypeInfo::Find(name), nullptr) << name;

    World w;
    // A template is the source that Instantiate copies. The fields are set here and read back only
    // from the copy.
    SceneObject& t = w.CreateTemplate("runner");
    auto& cap = t.AddComponent<CapsuleCollider>();
    cap.radius = 0.25f;
    cap.height = 1.5f;
    cap.center = {0, 0.75f, 0};
    cap.isTrigger = true;
    t.AddComponent<Rigidbody>().useGravity = false;
    t.AddComponent<Grid>().cellSize = {2, 3, 4};
    SceneObject& copy = w.Instantiate(t);
    auto* c = copy.GetComponent<CapsuleCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->radius, 0.25f);
    EXPECT_EQ(c->height, 1.5f);
    EXPECT_EQ(c->center, glm::vec3(0, 0.75f, 0));
    EXPECT_TRUE(c->isTrigger);
    EXPECT_FALSE(copy.GetComponent<Rigidbody>()->useGravity);
    EXPECT_EQ(copy.GetComponent<Grid>()->cellSize, glm::vec3(2, 3, 4));
    // The copied collider must find the body on its own object, not the template's body.
    EXPECT_EQ(c->attachedRigidbody(), copy.GetComponent<Rigidbody>());
}

TEST(PhysicsTypesTest, BoundsFollowTheTransformAlsoWhenSwitchedOff) {
    World w;
    SceneObject& o = w.CreateObject("island");
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {4, 1, 2};
    o.transform().SetPosition({10, 0, 0});
    // A quarter turn about y swaps the box's x and z sides, so 4 x 1 x 2 becomes 2 x 1 x 4 in
    // world axes. Around x = 10 it spans 9 to 11, which puts 10.9 inside and 11.1 outside.
    o.transform().SetEulerAngles({0, 90, 0});
    Bounds b = box.bounds();
    EXPECT_NEAR(b.size.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size.z, 4.0f, 1e-5f);
    EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
    EXPECT_TRUE(b.Contains({10.9f, 0.4f, 1.9f}));
    EXPECT_FALSE(b.Contains({11.1f, 0.0f, 0.0f}));
    box.SetEnabled(false);
    o.transform().SetLocalScale({2, 2, 2});
    // Bounds are a value taken at the time of the call, so they are asked for again after the
    // change. Scale 2 makes the long side 8, hence an extent of 4 along z, and the height 2, hence
    // a bottom at -1.
    b = box.bounds();
    EXPECT_NEAR(b.extents().z, 4.0f, 1e-5f);
    EXPECT_NEAR(b.min().y, -1.0f, 1e-5f);
}

TEST(PhysicsTypesTest, ReadFromContentWithLayerAndEnumNames) {
    RegisterEngineTypes();
    // The content below names its layer "Hexagon" and its components by type name, so both the
    // layers and the types must be registered before anything is loaded.
    physics_test::DeclareLayers();
    hexway_test::TempDir dir;
    dir.Write("runner.json", R"({
        "name": "Runner", "layer": "Hexagon",
        "components": {
            "CapsuleCollider": { "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0] },
            "Rigidbody": { "useGravity": false },
            "Grid": { "cellSize": [0.866, 1, 1], "cellLayout": "Hexagon", "cellSwizzle": "XZY" }
        }
    })");
    // The directions are 0, 1 and 2 for x, y and z, so 5 names no axis. Radius and height are left
    // out and keep their defaults.
    dir.Write("bad.json", R"({ "components": { "CapsuleCollider": { "direction": 5 } } })");
    Resources::SetContentRoot(dir.path());
    World w;
    SceneObject* t = Resources::LoadTemplate(w, "runner");
    ASSERT_NE(t, nullptr);
    SceneObject& r = w.Instantiate(*t);
    EXPECT_EQ(r.layer, physics_test::kHexagon);
    ASSERT_NE(r.GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_FLOAT_EQ(r.GetComponent<CapsuleCollider>()->height, 1.6f);
    EXPECT_EQ(r.GetComponent<Grid>()->cellSwizzle, Grid::CellSwizzle::XZY);
    EXPECT_EQ(r.GetComponent<Grid>()->cellLayout, Grid::CellLayout::Hexagon);

    // A capsule along a fourth axis: one error line naming it, and it stands along y.
    LogCapture log;
    SceneObject* bad = Resources::LoadTemplate(w, "bad");
    ASSERT_NE(bad, nullptr);
    SceneObject& b = w.Instantiate(*bad);
    // The capture was opened before the load, so the one error is counted whether loading or
    // instantiating reports it.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CapsuleCollider"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "direction 5"));
    // The default height of 2 shows along y, which proves the capsule fell back to standing
    // upright.
    EXPECT_NEAR(b.GetComponent<Collider>()->bounds().size.y, 2.0f, 1e-5f);
    // Switching the object off and on brings the collider back into use with the same bad
    // direction, and that must not log the error again.
    b.SetActive(false);
    b.SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
