#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

// Subsystems add and remove their hooks from inside other hooks (an animation event switching an
// animator off, an effect whose stop action disables its object): no other hook may be skipped.
TEST(PhaseHookTest, RemovingHooksWhileThePhaseRunsSkipsNoOtherHook) {
    World world;
    std::vector<int> ran;
    int second = 0, third = 0;
    const int first = world.AddPhaseHook(FramePhase::Animate, [&](float) {
        ran.push_back(1);
        world.RemovePhaseHook(second);  // an earlier-placed hook removes a later one
    });
    second = world.AddPhaseHook(FramePhase::Animate, [&](float) { ran.push_back(2); });
    third = world.AddPhaseHook(FramePhase::Animate, [&](float) {
        ran.push_back(3);
        world.RemovePhaseHook(third);  // and a hook removes itself
        world.AddPhaseHook(FramePhase::Animate, [&](float) { ran.push_back(4); });
    });
    world.AddPhaseHook(FramePhase::Animate, [&](float) { ran.push_back(5); });

    world.Step(0.016f);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));  // the hook added during the pass waits
    ran.clear();
    world.Step(0.016f);
    EXPECT_EQ(ran, (std::vector<int>{1, 5, 4}));
    world.RemovePhaseHook(first);
    ran.clear();
    world.Step(0.016f);
    EXPECT_EQ(ran, (std::vector<int>{5, 4}));
}

}  // namespace
