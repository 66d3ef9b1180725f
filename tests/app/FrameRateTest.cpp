// The shipped levels played by the bot at 30 and at 120 frames per second: the same seed wins as
// many levels (give or take one) and each level won at both takes the same time within 5 %.
// Anything left between the frames and the race's rules (a rule counted once a frame, a random
// draw made once a frame, the bot's finger a frame late) shows as a level that goes otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <sstream>
#include <string>

#include "tests/TempDir.h"
#include "tests/app/HexwayProcess.h"

namespace {

struct AutoplayRun {
    int wins = 0;
    std::map<int, float> seconds;  // level number -> race time of its win (s)
    std::string output;
};

AutoplayRun Autoplay(const std::string& frameTime) {
    hexway_test::TempDir dir;
    const hexway_test::ProcessResult r =
        hexway_test::RunHexway("--headless --autoplay --levels 10 --seed 1 --fixed-dt " +
                               frameTime + " --log-level error --data-dir " + dir.path().string());
    AutoplayRun run;
    run.output = r.output;
    EXPECT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        int level = 0, templ = 0, place = 0;
        float seconds = 0.0f;
        if (std::sscanf(line.c_str(), "level %d (template %d): won, place %d, %f s", &level, &templ,
                        &place, &seconds) != 4)
            continue;
        ++run.wins;
        run.seconds[level] = seconds;
    }
    return run;
}

TEST(FrameRateTest, TheBotWinsTheSameLevelsInTheSameTimesAt30And120FramesPerSecond) {
    // Both at once: each is a whole run of ten levels.
    std::future<AutoplayRun> slowRun = std::async(std::launch::async, Autoplay, "0.033333");
    const AutoplayRun fast = Autoplay("0.008333");
    const AutoplayRun slow = slowRun.get();
    EXPECT_LE(std::abs(slow.wins - fast.wins), 1) << slow.output << "\n" << fast.output;
    constexpr float kSameTime = 0.05f;  // share of the faster time
    int compared = 0;
    for (const auto& [level, t] : fast.seconds) {
        const auto s = slow.seconds.find(level);
        if (s == slow.seconds.end()) continue;
        ++compared;
        EXPECT_LE(std::abs(s->second - t), kSameTime * std::min(s->second, t))
            << "level " << level << ": " << s->second << " s at 30 fps, " << t << " s at 120";
    }
    // Most of the ten runs are wins at both rates, so the times say something.
    EXPECT_GE(compared, 7) << slow.output << "\n" << fast.output;
}

}  // namespace
