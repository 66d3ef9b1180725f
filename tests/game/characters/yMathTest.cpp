// Vector tests and polar conversions used by the opponents and the bridge adjustment.
#include "game/characters/yMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(yMathTest, VectorApproximatelyIsAnInclusiveBox) {
    struct Case {
        glm::vec3 a, b;
        float error;
        bool expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0, 0}, {2, 2, 2}, 2.0f, true},  // a corner: farther than 2 but inside the box
        {{0, 0, 0}, {2.1f, 0, 0}, 2.0f, false},
        {{0, 0, 0}, {0, 0, -2}, 2.0f, true},   // the face itself counts
        {{1, 1, 1}, {1, 1, 1}, -0.1f, false},  // a negative error fails even for equal vectors
        {{1, 1, 1}, {1, 1, 1}, 0.0f, true},
        {{nan, 0, 0}, {0, 0, 0}, 100.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yMath::Approximately(c.a, c.b, c.error), c.expected)
            << c.a.x << "," << c.a.y << "," << c.a.z << " vs " << c.b.x << " err " << c.error;
}

TEST(yMathTest, FloatApproximately) {
    EXPECT_TRUE(yMath::Approximately(1.0f, 1.0005f, 0.001f));
    EXPECT_FALSE(yMath::Approximately(1.0f, 1.0f, -0.1f));
    EXPECT_FALSE(yMath::Approximately(1.0f, 1.002f, 0.001f));
}

TEST(yMathTest, CartesianToPolar) {
    struct Case {
        glm::vec2 in;
        float length, angle;
    };
    const float r2 = std::sqrt(2.0f);
    const Case cases[] = {
        {{1, 1}, r2, 45.0f},
        {{-1, 0}, 1.0f, 180.0f},
        {{0, -1}, 1.0f, -90.0f},
        {{1, -1}, r2, 315.0f},
        {{0, 0}, 0.0f, 0.0f},
        {{0, 3}, 3.0f, 90.0f},
        {{-1, -1}, r2, 225.0f},
        // Off the exact (0, -1) the negative y axis falls to the x < 0 formula: 90 for +0.
        {{0.0f, -2.0f}, 2.0f, 90.0f},
        {{-0.0f, -2.0f}, 2.0f, 270.0f},
    };
    for (const Case& c : cases) {
        const glm::vec2 p = yMath::CartesianToPolar(c.in);
        EXPECT_NEAR(p.x, c.length, 1e-4f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.angle, 1e-3f) << c.in.x << "," << c.in.y;
    }
}

TEST(yMathTest, PolarToCartesianAndLerp) {
    const glm::vec2 p = yMath::PolarToCartesian({2, 90});
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    const glm::vec2 q = yMath::PolarToCartesian(yMath::CartesianToPolar({-3, 4}));
    EXPECT_NEAR(q.x, -3.0f, 1e-4f);
    EXPECT_NEAR(q.y, 4.0f, 1e-4f);
    EXPECT_EQ(yMath::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), glm::vec3(15, 0, 0));
    EXPECT_EQ(yMath::Lerp({0, 2, 0}, {10, 0, 0}, -0.5f), glm::vec3(-5, 3, 0));
}
