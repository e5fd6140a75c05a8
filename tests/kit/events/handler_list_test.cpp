#include "platform/kit/events/handler_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kit {
namespace {

TEST(HandlerList, CallsHandlersInTheOrderAdded) {
    HandlerList<int> list;
    std::vector<std::string> calls;
    auto a = list.Add([&calls](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = list.Add([&calls](int v) { calls.push_back("b" + std::to_string(v)); });
    list.Invoke(1);
    b.Reset();
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    a.Reset();
    EXPECT_TRUE(list.Empty());
}

TEST(HandlerList, HandlersMaySubscribeAndUnsubscribeWhileCalled) {
    HandlerList<> list;
    std::vector<std::string> calls;
    Subscription first, second, late;
    first = list.Add([&] {
        calls.emplace_back("first");
        first.Reset();
        second.Reset();
        late = list.Add([&] { calls.emplace_back("late"); });
    });
    second = list.Add([&] { calls.emplace_back("second"); });
    auto third = list.Add([&] { calls.emplace_back("third"); });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third", "late"}));
}

TEST(HandlerList, AnErrorStopsTheCallAndLeavesTheListIntact) {
    HandlerList<> list;
    int after = 0;
    auto thrower = list.Add([] { throw std::runtime_error("x"); });
    auto counter = list.Add([&after] { ++after; });
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    thrower.Reset();
    list.Invoke();
    EXPECT_EQ(after, 1);
}

TEST(HandlerList, SubscriptionsMayOutliveTheirList) {
    Subscription kept;
    {
        HandlerList<> list;
        kept = list.Add([] {});
    }
    kept.Reset();
    EXPECT_FALSE(kept.Active());
}

} // namespace
} // namespace kit
