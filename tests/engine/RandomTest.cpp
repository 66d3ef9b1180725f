#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

using engine::Random;

TEST(RandomTest, IntegerRangeExcludesTheMaximum) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(Random::Range(3, 3), 3);  // empty range gives its minimum
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    Random::Seed(7);
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::Seed(42);
    const int a = Random::Range(0, 1000000);
    const float b = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}
