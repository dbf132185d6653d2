/*
 * Checks that an event removes subscriptions by object and handler together, and that handlers may
 * change the subscriber list while it is being raised. The handlers only record what they receive,
 * so order and count are read back from plain vectors and an int after each raise.
 */
#include "engine/event/event.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Event;

namespace {
struct Listener {
    std::vector<int> seen;
    void OnValue(int v) { seen.push_back(v); }
    // Stores the value negated so that one vector shows which handler ran: raising 1 leaves 1 from
    // OnValue and -1 from here.
    void OnOther(int v) { seen.push_back(-v); }
};
int g_free = 0;
void FreeHandler(int v) { g_free += v; }
}  // namespace

TEST(Event, RemoveTakesOneSubscriptionOfThatHandlerOnThatObject) {
    Event<int> ev;
    Listener a, b;
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::OnOther);
    ev.Add(&b, &Listener::OnValue);
    ev.Remove(&a, &Listener::OnValue);
    ev.Raise(1);
    EXPECT_EQ(a.seen, (std::vector<int>{1, -1}));
    EXPECT_EQ(b.seen, (std::vector<int>{1}));
    ev.Remove(&b, &Listener::OnOther);  // never added: nothing happens
    ev.Remove(&a, &Listener::OnValue);
    ev.Remove(&a, &Listener::OnValue);  // already gone
    ev.Raise(2);
    EXPECT_EQ(a.seen, (std::vector<int>{1, -1, -2}));
    EXPECT_EQ(b.seen, (std::vector<int>{1, 2}));

    g_free = 0;
    ev.Add(&FreeHandler);
    ev.Raise(5);
    ev.Remove(&FreeHandler);
    ev.Raise(5);
    EXPECT_EQ(g_free, 5);
}

TEST(Event, ChangesDuringRaise) {
    Event<int> ev;
    std::vector<int> order;
    Listener late;
    // Both lambdas are keyed by &order, so RemoveAll(&late) leaves them subscribed and the second
    // one still runs in this same raise.
    ev.Add(&order, [&](int) {
        order.push_back(1);
        ev.RemoveAll(&late);                // removes the third before it runs
        ev.Add(&late, &Listener::OnValue);  // added now: runs from the next raise
    });
    ev.Add(&order, [&](int) { order.push_back(2); });
    ev.Add(&late, &Listener::OnValue);
    ev.Raise(7);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(late.seen.empty());
    ev.Clear();
    ev.Add(&late, &Listener::OnValue);
    ev.Raise(8);
    EXPECT_EQ(late.seen, (std::vector<int>{8}));

    // A handler that removes itself while raised.
    Event<> once;
    int calls = 0;
    once.Add(&calls, [&] {
        ++calls;
        once.RemoveAll(&calls);
    });
    once.Raise();
    once.Raise();
    EXPECT_EQ(calls, 1);
}
