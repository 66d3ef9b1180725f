// The ranking order and the name split rule of the race.
#include "game/core/RaceRanking.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

struct Runner {
    std::string id;
    glm::vec3 pos;
};

std::string Order(const std::vector<Runner>& a) {
    std::string s;
    for (const Runner& r : a) s += r.id;
    return s;
}

std::string SortedOrder(std::vector<Runner> a) {
    game::SortByDistance(a, glm::vec3(0, 0, 100), [](const Runner& r) { return r.pos; });
    return Order(a);
}

TEST(RaceRankingTest, NearestToTheFinishComesFirst) {
    EXPECT_EQ(
        SortedOrder({{"a", {0, 0, 10}}, {"b", {0, 0, 90}}, {"c", {0, 0, 50}}, {"d", {0, 0, 99}}}),
        "dbca");
    EXPECT_EQ(SortedOrder({}), "");
    EXPECT_EQ(SortedOrder({{"a", {0, 0, 1}}}), "a");
}

TEST(RaceRankingTest, EqualKeysKeepLastFramesOrder) {
    // b and c stand at the same distance (mirrored in x): their order is whatever it was.
    EXPECT_EQ(SortedOrder({{"b", {5, 0, 50}}, {"c", {-5, 0, 50}}, {"a", {0, 0, 80}}}), "abc");
    EXPECT_EQ(SortedOrder({{"c", {-5, 0, 50}}, {"b", {5, 0, 50}}, {"a", {0, 0, 80}}}), "acb");
}

TEST(RaceRankingTest, NotANumberNeverSwaps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every comparison with the NaN runner is false, so it stays where it is and so do the
    // comparisons across it.
    EXPECT_EQ(SortedOrder({{"a", {0, 0, 10}}, {"n", {nan, 0, 0}}, {"b", {0, 0, 90}}}), "anb");
    EXPECT_EQ(SortedOrder({{"n", {nan, 0, 0}}, {"a", {0, 0, 10}}, {"b", {0, 0, 90}}}), "nba");
}

TEST(RaceRankingTest, SplitNamesTakesLineFeedEndedNames) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"Ana\nBo\nCy\n", {"Ana", "Bo", "Cy"}},
        {"Ana\nBo\nCy", {"Ana", "Bo"}},        // no line feed after the last line
        {"Ana\r\nBo\r\n", {"Ana\r", "Bo\r"}},  // carriage returns stay in the name
        {"Ana\n\nBo\n", {"Ana", "", "Bo"}},    // two line feeds give an empty name
        {"", {}},
        {"no line feed", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(game::SplitNames(c.text), c.names) << c.text;
}

}  // namespace
