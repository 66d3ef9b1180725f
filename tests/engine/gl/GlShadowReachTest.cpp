// Which surfaces a caster's shadow may reach: a "no" must hold for every point of the surface
// (a surface drawn without the shadow lookup never shows the shadow), and a surface well away
// from the shadow must get a "no" (else every surface pays for the lookup).
#include "engine/gl/GlShadowReach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine::gl;

namespace {

// The sun 45 degrees up, shining toward +x: a point h over the ground shades the ground h
// further along x.
const glm::vec3 kSun = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));

// Whether the ray from `from` toward the sun meets the box (`centre`, `extents`) placed by
// `model`.
bool RayToSunHits(const glm::vec3& from, const glm::vec3& sunForward, const glm::vec3& centre,
                  const glm::vec3& extents, const glm::mat4& model) {
    const glm::mat4 inv = glm::inverse(model);
    const glm::vec3 o = glm::vec3(inv * glm::vec4(from, 1.0f)) - centre;
    const glm::vec3 d = glm::vec3(inv * glm::vec4(-sunForward, 0.0f));
    float t0 = 0.0f, t1 = 1e30f;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-9f) {
            if (std::abs(o[a]) > extents[a]) return false;
            continue;
        }
        float ta = (-extents[a] - o[a]) / d[a], tb = (extents[a] - o[a]) / d[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

namespace {

// A cube of half-size `half` at `centre`, as a receiver.
ShadowFootprint Cube(const glm::vec3& centre, float half) {
    return FootprintOf(glm::vec3(0.0f), glm::vec3(half), glm::translate(glm::mat4(1.0f), centre));
}

}  // namespace

TEST(GlShadowReachTest, AReceiverIsReachedOnlyWhereTheCastersShadowCanLand) {
    // A unit cube standing 1.5 to 2.5 over the ground at the origin: its shadow on the ground
    // runs from x 1 to 3.
    const ShadowFootprint cube = Cube({0, 2, 0}, 0.5f);
    EXPECT_FLOAT_EQ(cube.top, 2.5f);
    EXPECT_FLOAT_EQ(cube.bottom, 1.5f);
    EXPECT_FLOAT_EQ(cube.lo.x, -0.5f);
    EXPECT_FLOAT_EQ(cube.hi.y, 0.5f);
    struct Case {
        const char* what;
        glm::vec3 centre;
        float half, margin;
        bool reached;
    };
    const Case cases[] = {
        {"in the shadow on the ground", {2.0f, 0.0f, 0.0f}, 0.1f, 0.0f, true},
        {"on the sun's side of the cube", {-2.0f, 0.0f, 0.0f}, 0.1f, 0.0f, false},
        {"beside the shadow across the sun's way", {2.0f, 0.0f, 2.0f}, 0.1f, 0.0f, false},
        {"over the cube", {0.0f, 3.0f, 0.0f}, 0.1f, 0.0f, false},
        {"past the shadow's far end", {3.4f, 0.0f, 0.0f}, 0.1f, 0.0f, false},
        {"past the far end by less than the margin", {3.4f, 0.0f, 0.0f}, 0.1f, 0.3f, true},
        {"large enough to reach into it", {2.0f, 0.0f, 1.4f}, 1.0f, 0.0f, true},
        {"low, its top under the cube", {3.0f, 1.0f, 0.0f}, 1.0f, 0.0f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(MayShade(cube, kSun, Cube(k.centre, k.half), k.margin), k.reached);
    }
}

TEST(GlShadowReachTest, AFootprintHoldsTheBoxTurnedAndScaled) {
    // A flat slab 4 x 2 turned a quarter round the vertical axis and doubled: 4 along x, 8 along z.
    const glm::mat4 model = glm::rotate(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)),
                                        glm::radians(90.0f), glm::vec3(0, 1, 0));
    const ShadowFootprint slab = FootprintOf(glm::vec3(0.0f), glm::vec3(2.0f, 0.1f, 1.0f), model);
    EXPECT_NEAR(slab.lo.x, -2.0f, 1e-4f);
    EXPECT_NEAR(slab.hi.x, 2.0f, 1e-4f);
    EXPECT_NEAR(slab.lo.y, -4.0f, 1e-4f);
    EXPECT_NEAR(slab.hi.y, 4.0f, 1e-4f);
    EXPECT_NEAR(slab.bottom, -0.2f, 1e-4f);
    EXPECT_NEAR(slab.top, 0.2f, 1e-4f);
}

namespace {

// A box placed by a random turn and offset.
struct Placed {
    glm::vec3 centre, extents;
    glm::mat4 model;
};
template <class Random>
Placed RandomBox(Random& random, float spread, float lift) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Placed b;
    b.extents = glm::vec3(0.1f + std::abs(unit(random)), 0.1f + std::abs(unit(random)),
                          0.1f + std::abs(unit(random)));
    b.centre = 0.3f * glm::vec3(unit(random), unit(random), unit(random));
    b.model = glm::translate(glm::mat4(1.0f), glm::vec3(spread * unit(random), lift + unit(random),
                                                        spread * unit(random)));
    b.model = glm::rotate(b.model, 3.14159f * unit(random), glm::vec3(0, 1, 0));
    b.model = glm::rotate(b.model, 0.4f * unit(random), glm::vec3(1, 0, 0));
    return b;
}

}  // namespace

// Against rays traced to the sun from points all through the receiver: wherever one meets the
// caster, the receiver must be reported reached and the point must lie in the part of it
// ShadowOn gives; and most receivers no ray reaches are not reported.
TEST(GlShadowReachTest, EveryPointWhoseRayToTheSunMeetsTheCasterIsInItsReach) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int shaded = 0, clear = 0, clearReported = 0;
    for (int n = 0; n < 400; ++n) {
        const float height = 0.2f + 0.8f * (unit(random) * 0.5f + 0.5f);  // sine of the sun's
        const float across = std::sqrt(1.0f - height * height);
        const float heading = 3.14159f * unit(random);
        const glm::vec3 sun(across * std::cos(heading), -height, across * std::sin(heading));
        const Placed caster = RandomBox(random, 0.0f, 1.0f);
        const Placed receiver = RandomBox(random, 3.0f, 0.0f);
        const ShadowFootprint casterBox = FootprintOf(caster.centre, caster.extents, caster.model);
        const ShadowFootprint receiverBox =
            FootprintOf(receiver.centre, receiver.extents, receiver.model);
        const bool reported = MayShade(casterBox, sun, receiverBox, 0.0f);
        const ShadowFootprint on = ShadowOn(casterBox, sun, receiverBox, 0.0f);
        EXPECT_EQ(on.lo.x <= on.hi.x && on.lo.y <= on.hi.y, reported) << "case " << n;
        bool hit = false;
        for (int i = 0; i < 7 * 7 * 7; ++i) {
            const glm::vec3 step(static_cast<float>(i % 7), static_cast<float>(i / 7 % 7),
                                 static_cast<float>(i / 49));
            const glm::vec3 local = receiver.centre + (step / 3.0f - 1.0f) * receiver.extents;
            const glm::vec3 point = glm::vec3(receiver.model * glm::vec4(local, 1.0f));
            if (!RayToSunHits(point, sun, caster.centre, caster.extents, caster.model)) continue;
            hit = true;
            // Every shaded point lies in the part ShadowOn gives.
            const float slack = 1e-4f;
            EXPECT_TRUE(point.x >= on.lo.x - slack && point.x <= on.hi.x + slack &&
                        point.z >= on.lo.y - slack && point.z <= on.hi.y + slack &&
                        point.y >= on.bottom - slack && point.y <= on.top + slack)
                << "case " << n << " point " << point.x << ", " << point.y << ", " << point.z;
        }
        if (hit) {
            ++shaded;
            EXPECT_TRUE(reported) << "case " << n;
        } else {
            ++clear;
            clearReported += reported ? 1 : 0;
        }
    }
    // Both kinds came up, and the test is not one that says "maybe" to everything.
    ASSERT_GT(shaded, 20);
    ASSERT_GT(clear, 100);
    EXPECT_LT(clearReported, clear / 2) << clearReported << " of " << clear;
}
