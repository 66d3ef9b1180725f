/*
 * Checks an event that holds two kinds of call: stored ones, naming an object, a component, a
 * method and an argument, and listeners added as lambdas. Stored calls find their method through
 * what Door lists in Reflect, and Door's counters show what ran. A stored call that cannot be made
 * is logged, and Invoke goes on to the next.
 */
#include "engine/InspectorEvent.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

class Door : public Component {
public:
    int opened = 0;
    int lastCode = 0;
    void Open() { ++opened; }
    void Code(int c) { lastCode = c; }
    template <class B>
    static void Reflect(B& t) {
        t.Method("Open", &Door::Open).Method("Code", &Door::Code);
    }
};

TEST(InspectorEventTest, PersistentCallsThenListenersInOrder) {
    RegisterComponent<Door>("Door");
    World world;
    SceneObject& o = world.CreateObject("door");
    Door& d = o.AddComponent<Door>();
    InspectorEvent e;
    e.persistentCalls.push_back({Ref<SceneObject>(o), "Door", "Open", {}});
    // With the component name left empty, Code is still found on the object's Door.
    e.persistentCalls.push_back({Ref<SceneObject>(o), "", "Code", Argument::Int(42)});
    std::vector<int> order;
    const int id = e.AddListener([&] { order.push_back(d.opened); });
    e.Invoke();
    EXPECT_EQ(d.opened, 1);
    EXPECT_EQ(d.lastCode, 42);
    EXPECT_EQ(order, std::vector<int>{1});  // listeners run after the persistent calls
    e.RemoveListener(id);
    e.Invoke();
    EXPECT_EQ(order.size(), 1u);
}

TEST(InspectorEventTest, BadCallsAreLoggedNotFatal) {
    World world;
    SceneObject& o = world.CreateObject("door");
    o.AddComponent<Door>();
    LogCapture capture;
    InspectorEvent e;
    e.persistentCalls.push_back({Ref<SceneObject>(o), "", "Missing", {}});
    e.persistentCalls.push_back({Ref<SceneObject>(o), "", "Code", Argument::String("x")});
    e.Invoke();
    // One error each: no such method, and a string where Code takes an int.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    world.DestroyImmediate(o);
    e.Invoke();  // target gone: nothing to call
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

}  // namespace
