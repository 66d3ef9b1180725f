// The frame-rate counter's ring of frame times.
#include "game/presentation/Analytics.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

// Steps the frame-rate counter with frames of one fixed length and checks its reading after each,
// first while the ring fills and then as old times are overwritten. A second case gives it a
// sample count of zero and expects ten slots instead.
TEST(AnalyticsTest, StartsHighAndSettlesOnceTheRingIsFull) {
    engine::World world;
    auto& counter = world.CreateObject("fps");
    auto& label = counter.AddComponent<engine::Text>();
    auto& a = counter.AddComponent<Analytics>();
    a.text = label;
    // A steady 0.02 s frame: 10 / (n * 0.02) while n < 10 slots hold a time.
    const float expected[] = {500, 250, 166.667f, 125, 100, 83.333f, 71.429f, 62.5f, 55.556f, 50};
    for (float e : expected) {
        world.Step(0.02f);
        EXPECT_NEAR(a.current_fps, e, 1e-2f);
    }
    // 25 more frames go round the ten slots two and a half times.
    for (int i = 0; i < 25; ++i) {
        world.Step(0.02f);
        EXPECT_NEAR(a.current_fps, 50.0f, 1e-2f);
    }
    EXPECT_EQ(label.text, "50");
}

TEST(AnalyticsTest, AnUnusableSampleCountIsReportedAndReplaced) {
    engine::World world;
    engine::LogCapture log;
    auto& counter = world.CreateObject("fps");
    // Inactive while the component is added, so the count of 0 is in place before activation sets
    // up the ring.
    counter.SetActive(false);
    auto& a = counter.AddComponent<Analytics>();
    a.SamplesCardinality = 0;
    counter.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SamplesCardinality 0"));
    EXPECT_EQ(a.samples.size(), 10u);
}
