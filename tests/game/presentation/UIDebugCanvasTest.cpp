// The debug panel's three buttons.
#include "game/presentation/UIDebugCanvas.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/level_management/GameFlowEvents.h"

using Korvel::Events::GameFlowEvents;

namespace {
// Counts calls instead of setting flags, so a result raised twice shows up as well as one that is
// lost.
struct FlowListener {
    int wins = 0, losses = 0;
    void Win() { ++wins; }
    void Lose() { ++losses; }
};
}  // namespace

TEST(UIDebugCanvasTest, ForcesResultsThroughTheFlowEventsOnlyWhenSomeoneListens) {
    engine::World world;
    auto& panel = world.CreateObject("debug").AddComponent<UIDebugCanvas>();
    // Nobody listening: nothing happens (and nothing breaks).
    panel.Debug_TriggerLevelComplete();
    panel.Debug_TriggerLevelLose();

    // Added only after the first two calls, so a result that was stored and delivered late would
    // push the counts past 1 and 2.
    FlowListener l;
    GameFlowEvents::OnLevelWin.Add(&l, &FlowListener::Win);
    GameFlowEvents::OnLevelLose.Add(&l, &FlowListener::Lose);
    panel.Debug_TriggerLevelComplete();
    panel.Debug_TriggerLevelLose();
    panel.Debug_TriggerLevelLose();
    // The events outlive this test but the listener is a local, so it has to be removed before the
    // function ends, or a later raise would call into a dead object.
    GameFlowEvents::OnLevelWin.Remove(&l, &FlowListener::Win);
    GameFlowEvents::OnLevelLose.Remove(&l, &FlowListener::Lose);
    EXPECT_EQ(l.wins, 1);
    EXPECT_EQ(l.losses, 2);
}

TEST(UIDebugCanvasTest, SkipWithoutACallWarnsAndWithOneCallsIt) {
    engine::World world;
    auto& panel = world.CreateObject("debug").AddComponent<UIDebugCanvas>();
    {
        // The capture has a block of its own, so this warning stays apart from the count taken by
        // the second capture.
        engine::LogCapture log;
        panel.Debug_TriggerSkipLevel();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "<b>Debug panel: </b> no call set to Skip Level. Please assign a "
                                 "callback if Skip usage is intended"));
    }
    int skips = 0;
    panel.LevelSkipCall.AddListener([&] { ++skips; });
    engine::LogCapture log;
    panel.Debug_TriggerSkipLevel();
    EXPECT_EQ(skips, 1);
    // With a listener set, the call replaces the warning; the two are not given together.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}
