// Content hooks on an object's life-cycle moments.
#include "game/presentation/LifecycleCallbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

TEST(LifecycleCallbacksTest, RaisesEachMomentInOrder) {
    engine::World world;
    std::vector<std::string> seen;
    auto& o = world.CreateObject("hooks");
    // The object is off while the listeners are added, because awake and enable are raised as soon
    // as it is switched on.
    o.SetActive(false);
    auto& c = o.AddComponent<LifecycleCallbacks>();
    c.OnAwake.AddListener([&] { seen.push_back("awake"); });
    c.OnEnableEvent.AddListener([&] { seen.push_back("enable"); });
    c.OnStart.AddListener([&] { seen.push_back("start"); });
    c.OnDisableEvent.AddListener([&] { seen.push_back("disable"); });
    c.OnDestroyEvent.AddListener([&] { seen.push_back("destroy"); });
    o.SetActive(true);
    world.Step(1.0f / 60.0f);
    o.SetActive(false);
    // The second activation raises enable again, but neither awake nor start.
    o.SetActive(true);
    // The object is active at this point, so its destruction raises one more disable ahead of
    // destroy.
    world.Destroy(o);
    world.Step(1.0f / 60.0f);
    const std::vector<std::string> expected = {"awake",  "enable",  "start",  "disable",
                                               "enable", "disable", "destroy"};
    EXPECT_EQ(seen, expected);
}
