/*
 * Exercises the per-type event pool through its running totals of objects made and objects free,
 * and through the state in which a recycled object comes back. An event returns itself by its
 * virtual Release, which passes it to the pool of its own concrete type. Pool state belongs to the
 * type and outlives a test body, so the two tests use different event types.
 */
#include "platform/kit/events/event_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

struct PoolEvent final : EventBase {
    int payload = 0;
    std::int32_t Id() const override { return 0; }
    bool Synced() const override { return false; }
    std::int32_t GetHashCode() const override { return payload; }
    void Raise(Game*) override {}
    void Release() override { EventPool<PoolEvent>::Release(this); }
};

TEST(EventPool, AReservedPoolHandsOutAndTakesBackWithoutMakingMore) {
    EventPool<PoolEvent>::Reserve(8);
    // The reserve promises at least eight, so the later checks compare with this total instead of
    // with 8.
    const std::size_t made = EventPool<PoolEvent>::MadeCount();
    EXPECT_GE(made, 8u);
    std::vector<PoolEvent*> out;
    for (int i = 0; i < 8; ++i) {
        out.push_back(EventPool<PoolEvent>::Allocate());
        // Payloads run from 1 to 8, so the zero seen after recycling can't be a leftover value.
        out.back()->payload = i + 1;
    }
    EXPECT_EQ(EventPool<PoolEvent>::MadeCount(), made) << "every object came from the reserve";
    for (PoolEvent* event : out) event->Release();
    PoolEvent* again = EventPool<PoolEvent>::Allocate();
    EXPECT_EQ(again->payload, 0) << "a recycled object comes back with a default payload";
    EXPECT_TRUE(again->Pooled);
    again->Release();
    EventPool<PoolEvent>::Reserve(4);
    EXPECT_EQ(EventPool<PoolEvent>::MadeCount(), made) << "a smaller reserve makes nothing";
}

TEST(EventPool, AnEmptyPoolMakesANewObjectAndCountsIt) {
    // A type local to this test has a pool that no other test touches, which lets the made count
    // start at zero.
    struct Other final : EventBase {
        std::int32_t Id() const override { return 1; }
        bool Synced() const override { return false; }
        std::int32_t GetHashCode() const override { return 0; }
        void Raise(Game*) override {}
        void Release() override { EventPool<Other>::Release(this); }
    };
    EXPECT_EQ(EventPool<Other>::MadeCount(), 0u);
    Other* first = EventPool<Other>::Allocate();
    EXPECT_EQ(EventPool<Other>::MadeCount(), 1u);
    first->Release();
    EXPECT_EQ(EventPool<Other>::FreeCount(), 1u);
    Other* second = EventPool<Other>::Allocate();
    EXPECT_EQ(second, first) << "the object given back is handed out again";
    EXPECT_EQ(EventPool<Other>::MadeCount(), 1u);
    second->Release();
}

} // namespace
} // namespace kit
