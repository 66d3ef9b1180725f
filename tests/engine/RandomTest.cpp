#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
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

// A seed's integer draws decide races, and a race recorded by one build is replayed by another
// (the browser build's standard library maps random bits to a range in its own way): the draws are
// the same on every build, these exactly.
TEST(RandomTest, IntegerDrawsOfASeedAreTheSameOnEveryBuild) {
    struct Case {
        uint32_t seed;
        int min, max;
        std::array<int, 6> draws;
    };
    for (const Case& c : {
             Case{1, 0, 3, {1, 2, 2, 2, 0, 0}},
             Case{42, 0, 1000000, {374540, 796542, 950714, 183434, 731993, 779690}},
             Case{7, -5, 7, {-5, -3, 4, -2, 0, 6}},
             Case{3,
                  2147483000,
                  2147483647,
                  {2147483356, 2147483045, 2147483458, 2147483543, 2147483188, 2147483078}},
             Case{9,
                  std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::max(),
                  {-2102926979, -582135461, 8051325, -3735052, -18153547, -2115086281}},
         }) {
        Random::Seed(c.seed);
        std::array<int, 6> got{};
        for (int& v : got) v = Random::Range(c.min, c.max);
        EXPECT_EQ(got, c.draws) << "seed " << c.seed << " over [" << c.min << ", " << c.max << ")";
    }
}
