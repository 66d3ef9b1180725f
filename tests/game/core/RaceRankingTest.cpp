// The ranking order and the name split rule of the race.
#include "game/core/RaceRanking.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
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

// The ranking rule written out as the plain pass, for comparison with the sort that stops early.
void ReferencePass(std::vector<Runner>& a, const glm::vec3& target) {
    auto key = [&](const Runner& r) {
        const glm::vec3 d = r.pos - target;
        return glm::dot(d, d);
    };
    for (size_t i = 0; i + 1 < a.size(); ++i)
        for (size_t n = i + 1; n-- > 0;)
            if (key(a[n]) > key(a[n + 1])) std::swap(a[n], a[n + 1]);
}

TEST(RaceRankingTest, SameOrderAsThePlainPass) {
    // Fields of up to 70 runners on a few rows of distances (many ties), in a random order or in
    // last frame's order with a few overtakes, some with a runner at an infinite or a
    // not-a-number distance.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        const int n = static_cast<int>(rng() % 71);
        std::vector<Runner> field;
        for (int i = 0; i < n; ++i) {
            const float z = static_cast<float>(rng() % (round % 3 == 0 ? 4 : 200));
            field.push_back({std::string(1, static_cast<char>('!' + i)), {0, 0, z}});
        }
        if (round % 2 == 1) {
            ReferencePass(field, glm::vec3(0, 0, 100));
            for (int k = 0; k < 3 && n > 0; ++k) field[rng() % n].pos.z += 5.0f;
        }
        if (n > 0 && round % 5 == 2) field[rng() % n].pos.x = round % 10 == 2 ? nan : inf;
        std::vector<Runner> expected = field;
        ReferencePass(expected, glm::vec3(0, 0, 100));
        EXPECT_EQ(SortedOrder(field), Order(expected)) << "round " << round;
    }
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
