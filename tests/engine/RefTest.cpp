// Handles between objects: empty once the target is gone, and never silently reached through.
#include "engine/Ref.h"

#include <gtest/gtest.h>

#include "engine/World.h"

namespace {

TEST(RefTest, AHandleReadsEmptyOnceItsTargetIsDestroyed) {
    engine::World world;
    engine::SceneObject& o = world.CreateObject("tile");
    engine::Ref<engine::SceneObject> ref = &o;
    EXPECT_EQ(ref->name, "tile");
    world.Destroy(o);
    world.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
}

// Debug and sanitizer builds stop at the first reach through an empty handle, where the fault
// is, instead of at a null pointer somewhere later (release builds keep going as before).
TEST(RefDeathTest, ReachingThroughAnEmptyHandleStopsADebugBuild) {
#ifndef HEXWAY_CHECKED_REFS
    GTEST_SKIP() << "asserts are compiled out of this build";
#else
    engine::Ref<engine::SceneObject> empty;
    EXPECT_DEATH((void)empty->name, "empty handle");
    EXPECT_DEATH((void)(*empty).name, "empty handle");
#endif
}

}  // namespace
