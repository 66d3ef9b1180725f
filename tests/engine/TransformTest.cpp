/*
 * Pins down the transform conventions: angles are in degrees, +z is forward, and a child's world
 * position comes from its local one by the parent's scale, then rotation, then position. Vectors
 * are compared per component with a small tolerance, since the rotations go through floating-point
 * quaternions.
 */
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, PositiveYawTurnsForwardTowardPlusX) {
    World w;
    Transform& t = w.CreateObject("o").transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.right(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});
    ExpectNear(t.eulerAngles(), {0, 90, 0});
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    // Angles come back in the 0 to 360 form, so 350 must not return as -10.
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {0, 0, 80}, {350, 10, 5}};
    for (const auto& e : cases) ExpectNear(QuatToEuler(EulerToQuat(e)), e);
}

TEST(TransformTest, LookRotationFacesTheDirection) {
    const glm::quat q = LookRotation({1, 0, 1});
    ExpectNear(q * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
}

TEST(TransformTest, ParentingKeepsWorldOrLocalAsAsked) {
    World w;
    Transform& p = w.CreateObject("p").transform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    Transform& c = w.CreateObject("c").transform();
    c.SetPosition({10, 0, 2});
    c.SetParent(&p, true);
    ExpectNear(c.position(), {10, 0, 2});
    // The world offset (0, 0, 2) turned back by the 90 degree yaw is (-2, 0, 0), and the parent's
    // scale of 2 halves it.
    ExpectNear(c.localPosition(), {-1, 0, 0});
    Transform& d = w.CreateObject("d").transform();
    d.SetLocalPosition({0, 0, 1});
    d.SetParent(&p, false);
    // Local (0, 0, 1) is scaled to 2, turned toward +x and added to 10.
    ExpectNear(d.position(), {12, 0, 0});
    ExpectNear(p.InverseTransformPoint(d.position()), {0, 0, 1});
    // Moving the parent moves the children.
    p.SetPosition({0, 0, 0});
    ExpectNear(d.position(), {2, 0, 0});
    EXPECT_EQ(p.Find("d"), &d);
    EXPECT_EQ(p.childCount(), 2);
    EXPECT_EQ(d.GetSiblingIndex(), 1);
}

TEST(TransformTest, ParentingIntoOwnChildIsRefused) {
    World w;
    Transform& a = w.CreateObject("a").transform();
    Transform& b = w.CreateObject("b", &a).transform();
    // This would make a cycle, so both parent links stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
