// The cold start's timing line: phases in the order marked, each the time since the previous
// mark, adding up to the total.
#include "app/StartupClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(StartupClockTest, EachPhaseLastsFromThePreviousMark) {
    const auto start = app::StartupClock::Clock::now();
    app::StartupClock clock(start - 40ms);  // the run began 40 ms before the first mark
    clock.Mark("window");
    std::this_thread::sleep_for(5ms);
    clock.Mark("scene");
    clock.Mark("draw");

    ASSERT_EQ(clock.phases().size(), 3u);
    EXPECT_EQ(clock.phases()[0].first, "window");
    EXPECT_EQ(clock.phases()[1].first, "scene");
    EXPECT_EQ(clock.phases()[2].first, "draw");
    EXPECT_GE(clock.phases()[0].second, 40.0);
    EXPECT_GE(clock.phases()[1].second, 5.0);
    EXPECT_LT(clock.phases()[2].second, clock.phases()[1].second);
    double sum = 0.0;
    for (const auto& phase : clock.phases()) sum += phase.second;
    EXPECT_NEAR(clock.TotalMs(), sum, 1e-6);
    EXPECT_GE(clock.TotalMs(), 45.0);
    EXPECT_GE(clock.ElapsedMs(), clock.TotalMs());
}

TEST(StartupClockTest, TheLineNamesEveryPhaseInWholeMilliseconds) {
    app::StartupClock clock(app::StartupClock::Clock::now() - 12ms);
    clock.Mark("window");
    clock.Mark("scene");
    const std::string line = clock.Line();
    // "window 12 ms, scene 0 ms" (or 13 under a slow clock)
    EXPECT_EQ(line.rfind("window 1", 0), 0u) << line;
    EXPECT_NE(line.find(" ms, scene "), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 3), " ms") << line;
    EXPECT_EQ(app::StartupClock().Line(), "");
}

}  // namespace
