// Authoring markers draw only in the debug view.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Gizmos.h"
#include "game/presentation/BoxColliderGizmo.h"
#include "game/presentation/SimpleGizmo.h"

namespace {
// The switch and the line list are static and so shared by every test in the process. The guard
// turns drawing on for one scope, then switches it off and empties the list, also when a failed
// ASSERT leaves the test early.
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
    // No GizmosOn here, so the result depends on the switch being off when the test begins.
    EXPECT_TRUE(engine::Gizmos::Lines().empty());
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
    // This marker needs no collider: it draws from its own size and supplies the second twelve
    // lines.
    world.CreateObject("handle").AddComponent<SimpleGizmo>().size = {0.5f, 0.5f, 0.5f};

    world.Step(1.0f / 60.0f);
    const auto& lines = engine::Gizmos::Lines();
    // Twelve edges a box: not the selected-only marker, not the one without a collider.
    ASSERT_EQ(lines.size(), 24u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i < 12; ++i) {
        lo = glm::min(lo, glm::min(lines[i].from, lines[i].to));
        hi = glm::max(hi, glm::max(lines[i].from, lines[i].to));
    }
    // The collider's box in world space: centre (10, 1, 0), size (2, 4, 6).
    EXPECT_NEAR(lo.x, 9.0f, 1e-5f);
    // Half the size is added to the centre: 1 + 4 / 2 = 3. The other two are 10 - 2 / 2 = 9 and 0
    // - 6 / 2 = -3.
    EXPECT_NEAR(hi.y, 3.0f, 1e-5f);
    EXPECT_NEAR(lo.z, -3.0f, 1e-5f);
    EXPECT_NEAR(glm::length(lines[12].to - lines[12].from), 0.5f, 1e-5f);
}
