/*
 * Checks that an event calls its listeners in the order they were added, removes exactly the
 * object and method named, and copes with removal while it is being raised. The listeners append
 * to one shared vector, so comparing it shows both which handlers ran and in what order.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;

namespace {

// The tests fill the fields by position, so their order matters. Only the handlers that remove
// something use hub and victim, which may stay null otherwise.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    Event<int>* hub = nullptr;
    Listener* victim = nullptr;
    void OnValue(int v) { out->push_back(name + std::to_string(v)); }
    void OnOther(int v) { out->push_back(name + "-other" + std::to_string(v)); }
    void RemoveSelf(int v) {
        out->push_back(name + "-self" + std::to_string(v));
        hub->Remove(this, &Listener::RemoveSelf);
    }
    void RemoveVictim(int v) {
        out->push_back(name + "-kill" + std::to_string(v));
        hub->Remove(victim, &Listener::OnValue);
    }
};

TEST(EventTest, RaiseWithNoListenerDoesNothing) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);
}

TEST(EventTest, ListenersRunInSubscriptionOrderAndRemoveTakesExactlyThatPair) {
    std::vector<std::string> out;
    Event<int> e;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnOther);
    e.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a-other1"}));
    out.clear();
    e.Remove(&a, &Listener::OnValue);  // a's other handler stays
    e.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    e.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"b2", "a-other2"}));
    e.Remove(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnOther);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(EventTest, RemovalDuringARaiseKeepsThatRaiseWhole) {
    std::vector<std::string> out;
    Event<int> e;
    Listener self{&out, "s", &e}, killer{&out, "k", &e}, victim{&out, "v"};
    killer.victim = &victim;
    e.Add(&self, &Listener::RemoveSelf);
    // The killer is added ahead of its victim, so the removal comes before the victim's turn and
    // "v1" proves that the raise still reached it.
    e.Add(&killer, &Listener::RemoveVictim);
    e.Add(&victim, &Listener::OnValue);
    e.Raise(1);  // the raise in progress calls everyone subscribed when it began
    EXPECT_EQ(out, (std::vector<std::string>{"s-self1", "k-kill1", "v1"}));
    out.clear();
    // Both removals count from the next raise on, which leaves only the killer; removing the
    // victim again does nothing.
    e.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"k-kill2"}));
}

int g_calls = 0;
void CountCall() {
    ++g_calls;
}

TEST(EventTest, PlainFunctionsSubscribeAndUnsubscribe) {
    Event<> e;
    e.Add(&CountCall);
    e.Raise();
    e.Remove(&CountCall);
    e.Raise();
    EXPECT_EQ(g_calls, 1);
}

}  // namespace
