// Authoring markers draw only in the debug view.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Gizmos.h"
#include "game/presentation/BoxColliderGizmo.h"
#include "game/presentation/SimpleGizmo.h"

namespace {
struct GizmosOn {
    GizmosOn() { engine::Gizmos::enabled = true; }
    ~GizmosOn() {
        engine::Gizmos::enabled = false;
        engine::Gizmos::Clear();
    }
};
}  // namespace

TEST(GizmoTest, MarkersDrawNothingInNormalPlay) {
    engine::World world;
    auto& o = world.CreateObject("marked");
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<BoxColliderGizmo>();
    o.AddComponent<SimpleGizmo>();
    world.StepFrames(2, 1.0f / 60.0f);
    EXPECT_TRUE(engine::Gizmos::Boxes().empty());
}

TEST(GizmoTest, InTheDebugViewEachMarkerDrawsItsBoxOncePerFrame) {
    GizmosOn on;
    engine::World world;
    auto& box = world.CreateObject("box");
    box.transform().SetPosition({10, 0, 0});
    auto& collider = box.AddComponent<engine::BoxCollider>();
    collider.center = {0, 1, 0};
    collider.size = {2, 4, 6};
    box.AddComponent<BoxColliderGizmo>();
    auto& selectedOnly = world.CreateObject("selectedOnly");
    selectedOnly.AddComponent<engine::BoxCollider>();
    selectedOnly.AddComponent<BoxColliderGizmo>().OnSelectedOnly = true;
    world.CreateObject("noCollider").AddComponent<BoxColliderGizmo>();
    world.CreateObject("handle").AddComponent<SimpleGizmo>().size = {0.5f, 0.5f, 0.5f};

    world.StepFrames(3, 1.0f / 60.0f);
    const auto& boxes = engine::Gizmos::Boxes();
    ASSERT_EQ(boxes.size(), 2u);  // not the selected-only marker, not the one without collider
    const glm::mat4& m = boxes[0].model;
    EXPECT_NEAR(m[3].x, 10.0f, 1e-5f);  // the collider's centre in world space
    EXPECT_NEAR(m[3].y, 1.0f, 1e-5f);
    EXPECT_NEAR(m[1].y, 4.0f, 1e-5f);  // its size along y
    EXPECT_NEAR(boxes[1].model[0].x, 0.5f, 1e-5f);
}
