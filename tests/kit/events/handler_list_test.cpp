/*
 * Exercises the handler list: call order, changes made from inside a handler, exceptions,
 * lifetime, and use from two threads. Subscribe returns a Subscription that keeps the handler
 * registered until it is reset or destroyed, so the tests hold the results in locals.
 */
#include "platform/kit/events/handler_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kit {
namespace {

TEST(HandlerList, CallsHandlersInTheOrderAdded) {
    HandlerList<int> list;
    std::vector<std::string> calls;
    auto a = list.Subscribe([&calls](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = list.Subscribe([&calls](int v) { calls.push_back("b" + std::to_string(v)); });
    list.Raise(1);
    b.Reset();
    list.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    a.Reset();
    EXPECT_FALSE(list.HasSubscribers());
}

TEST(HandlerList, HandlersMaySubscribeAndUnsubscribeWhileCalled) {
    HandlerList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the first one captures them by reference and resets
    // or assigns them while it runs.
    Subscription first, second, late;
    first = list.Subscribe([&] {
        calls.emplace_back("first");
        first.Reset();
        second.Reset();
        // Added in the middle of a raise, this handler waits for the next one: the first raise
        // calls first and third, the second calls third and late.
        late = list.Subscribe([&] { calls.emplace_back("late"); });
    });
    second = list.Subscribe([&] { calls.emplace_back("second"); });
    auto third = list.Subscribe([&] { calls.emplace_back("third"); });
    list.Raise();
    list.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third", "late"}));
}

TEST(HandlerList, AnErrorStopsTheCallAndLeavesTheListIntact) {
    HandlerList<> list;
    int after = 0;
    auto thrower = list.Subscribe([] { throw std::runtime_error("x"); });
    auto counter = list.Subscribe([&after] { ++after; });
    EXPECT_THROW(list.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
    thrower.Reset();
    list.Raise();
    EXPECT_EQ(after, 1);
}

TEST(HandlerList, SubscriptionsMayOutliveTheirList) {
    Subscription kept;
    {
        HandlerList<> list;
        // The list dies at the end of this block while its subscription lives on, so the reset
        // below must cope with a list that is gone.
        kept = list.Subscribe([] {});
    }
    kept.Reset();
    EXPECT_FALSE(kept.Active());
}

TEST(HandlerList, AnotherThreadMaySubscribeAndUnsubscribeDuringRaises) {
    HandlerList<int> list;
    int sum = 0;
    auto counter = list.Subscribe([&sum](int v) { sum += v; });
    std::thread churn([&list] {
        for (int i = 0; i < 2000; ++i) {
            // Going out of scope unsubscribes at the end of the iteration.
            Subscription passing = list.Subscribe([](int) {});
        }
    });
    for (int i = 0; i < 2000; ++i) list.Raise(1);
    churn.join();
    // The other thread never raises, so the plain int is touched by this thread alone and must
    // count all 2000 calls.
    EXPECT_EQ(sum, 2000);
    counter.Reset();
    EXPECT_FALSE(list.HasSubscribers());
}

} // namespace
} // namespace kit
