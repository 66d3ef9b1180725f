// Connections between listeners and callback lists: they take their listener off when released
// or destroyed, and components that listen through them are never called once switched off or
// gone.
#include "engine/Connection.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Event.h"
#include "engine/InspectorEvent.h"
#include "engine/World.h"

using namespace engine;

namespace {

Event<int> Scored;  // a static hub, as the game's are

struct Tally {
    int total = 0;
    void Add(int n) { total += n; }
};

TEST(ConnectionTest, ReleasedOrDestroyedConnectionsTakeTheirListenerOff) {
    Tally a, b;
    {
        Connection ca = Scored.Connect(&a, &Tally::Add);
        Connection cb = Scored.Connect(&b, &Tally::Add);
        Scored.Raise(2);
        cb.Release();
        EXPECT_FALSE(cb.connected());
        Scored.Raise(3);
        Connection moved = std::move(ca);  // the subscription follows the handle
        EXPECT_FALSE(ca.connected());
        EXPECT_TRUE(moved.connected());
        Scored.Raise(1);
    }
    Scored.Raise(100);
    EXPECT_EQ(a.total, 6);
    EXPECT_EQ(b.total, 2);
    EXPECT_FALSE(Scored.HasSubscribers());
}

TEST(ConnectionTest, AConnectionOutlivingItsListIsHarmless) {
    Tally t;
    Connection c;
    {
        Event<int> local;
        c = local.Connect(&t, &Tally::Add);
        local.Raise(1);
    }
    EXPECT_FALSE(c.connected());
    c.Release();  // the list is gone: nothing to do
    InspectorEvent* clicked = new InspectorEvent;
    int clicks = 0;
    Connection ci = clicked->Connect([&] { ++clicks; });
    InspectorEvent copy = *clicked;  // an instantiated copy keeps the listener ...
    ci.Release();                    // ... but the connection belongs to the original
    clicked->Invoke();
    copy.Invoke();
    EXPECT_EQ(clicks, 1);
    Connection late = clicked->Connect([&] { ++clicks; });
    delete clicked;
    EXPECT_FALSE(late.connected());
    EXPECT_EQ(t.total, 1);
}

// A component that listens from OnEnable, with no OnDisable of its own.
class ScoreLabel : public Component {
public:
    static int calls;
    static InspectorEvent* changed;
    void OnEnable() override {
        Listen(Scored, &ScoreLabel::Show);
        if (changed) Listen(*changed, [] { ++calls; });
    }
    void Show(int) { ++calls; }
};
int ScoreLabel::calls = 0;
InspectorEvent* ScoreLabel::changed = nullptr;

TEST(ConnectionTest, ADisabledOrDestroyedListenerIsNeverCalled) {
    InspectorEvent changed;
    ScoreLabel::changed = &changed;
    ScoreLabel::calls = 0;
    World world;
    SceneObject& o = world.CreateObject("label");
    auto& label = o.AddComponent<ScoreLabel>();
    EXPECT_EQ(label.ListeningCount(), 2);
    Scored.Raise(1);
    changed.Invoke();
    EXPECT_EQ(ScoreLabel::calls, 2);

    o.SetActive(false);
    Scored.Raise(1);
    changed.Invoke();
    EXPECT_EQ(ScoreLabel::calls, 2);
    EXPECT_EQ(Scored.Count(), 0);

    o.SetActive(true);  // enabled again: subscribed once, not twice
    Scored.Raise(1);
    EXPECT_EQ(ScoreLabel::calls, 3);
    label.SetEnabled(false);
    Scored.Raise(1);
    EXPECT_EQ(ScoreLabel::calls, 3);
    label.SetEnabled(true);

    world.Destroy(o);
    world.Step(0.016f);  // destruction takes effect at the end of the frame
    Scored.Raise(1);
    changed.Invoke();
    EXPECT_EQ(ScoreLabel::calls, 3);
    EXPECT_FALSE(Scored.HasSubscribers());
    EXPECT_EQ(changed.ListenerCount(), 0);

    // A whole world going away takes its listeners with it.
    {
        World other;
        other.CreateObject("label").AddComponent<ScoreLabel>();
        EXPECT_EQ(Scored.Count(), 1);
    }
    Scored.Raise(1);
    EXPECT_EQ(ScoreLabel::calls, 3);
    EXPECT_FALSE(Scored.HasSubscribers());
    ScoreLabel::changed = nullptr;
}

}  // namespace
