/*
 * Checks that a gradient blends colour and alpha from separate key lists, and is white without
 * keys.
 */
#include "engine/Color.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Gradient;

TEST(GradientTest, BlendsBetweenKeysAndHoldsOutside) {
    Gradient g;
    g.colorKeys = {{Color(1, 0, 0), 0.5f}, {Color(0, 0, 1), 1.0f}};
    g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    // Red holds before its first key at 0.5, while alpha has already fallen to 1 - 0.25 = 0.75.
    const Color before = g.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(before.r, 1.0f);
    EXPECT_FLOAT_EQ(before.a, 0.75f);
    const Color mid = g.Evaluate(0.75f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(g.Evaluate(2.0f).b, 1.0f);  // clamped to the end
    EXPECT_FLOAT_EQ(g.Evaluate(2.0f).a, 0.0f);
}

TEST(GradientTest, EmptyGradientIsOpaqueWhite) {
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
}
