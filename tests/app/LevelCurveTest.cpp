// The shipped levels as the bot plays them with seed 5: a first level it wins, and over the
// twelve a run that wins most and loses some (the opponents are a match, not a formality).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"

namespace {

TEST(LevelCurveTest, SeedFiveWinsTheFirstLevelAndMostOthersButLosesSome) {
    hexway_test::TempDir dir;
    const hexway_test::ProcessResult r = hexway_test::RunHexway(
        "--headless --autoplay --levels 12 --seed 5 --fixed-dt 0.016666 --log-level error "
        "--data-dir " +
        dir.path().string());
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> results;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("level ", 0) == 0) results.push_back(line);
    ASSERT_EQ(results.size(), 12u) << r.output;
    int won = 0, lost = 0;
    for (const std::string& line : results) {
        if (line.find(": won, place ") != std::string::npos) ++won;
        if (line.find(": lost") != std::string::npos) ++lost;
    }
    EXPECT_EQ(won + lost, 12) << r.output;
    EXPECT_EQ(results.front().rfind("level 1 (template 0): won", 0), 0u) << r.output;
    EXPECT_GT(won, lost) << r.output;
    EXPECT_GE(lost, 1) << r.output;
}

}  // namespace
