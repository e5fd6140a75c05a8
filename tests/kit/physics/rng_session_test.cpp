/*
 * Draws from a seeded generator are checked for repeatability, range and state. Equal seeds must
 * give equal sequences, and a byte copy must carry on where the source stands. Bounded draws
 * include the lower bound and exclude the upper one. A draw uses up one step of the sequence even
 * when its range is empty, so callers stay aligned whatever bounds they pass.
 */
#include "platform/kit/rng_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

using namespace kit;

TEST(RngSession, SameSeedSameDrawsOnEveryMachine) {
    RngSession a(1234);
    RngSession b;
    b.Seed(1234);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt(), b.NextUInt());
    // Pinned: the sequence is part of every recorded match.
    RngSession pinned(42);
    const std::array<std::uint32_t, 4> expected{632681292u, 2826266514u, 1900337506u, 704758297u};
    for (std::uint32_t value : expected) EXPECT_EQ(pinned.NextUInt(), value);
    RngSession other(43);
    EXPECT_NE(RngSession(42).NextUInt(), other.NextUInt());
}

TEST(RngSession, IsOneWordOfStateThatCopiesWithTheFrame) {
    RngSession a(-7);
    (void)a.NextUInt();
    // The buffer fits because the whole generator is one 32-bit word. The draw before the copy
    // moves the state off its seed, so the copy must carry the current state.
    std::uint8_t bytes[4];
    std::memcpy(bytes, &a, sizeof a);
    RngSession b;
    std::memcpy(&b, bytes, sizeof b);
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(RngSession, IntegerDrawsCoverTheHalfOpenRange) {
    RngSession rng(5);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = rng.Next(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    // The width of this range is 2^32 - 1, which a signed 32-bit difference cannot hold.
    const std::int32_t wide = rng.Next(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(RngSession, FPDrawsNeverReachTheUpperBound) {
    RngSession rng(9);
    FP lowest = FP::MaxValue;
    FP highest = FP::MinValue;
    for (int i = 0; i < 5000; ++i) {
        const FP value = rng.Next(FP(-2), FP(3));
        ASSERT_GE(value, FP(-2));
        ASSERT_LT(value, FP(3));
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        const FP unit = rng.NextFP();
        ASSERT_GE(unit, FP::Zero);
        ASSERT_LT(unit, FP::One);
    }
    EXPECT_LT(lowest, FP(-1.9_fp));
    EXPECT_GT(highest, FP(2.9_fp));
    // A span of one raw step only ever gives its lower bound; extreme bounds do not wrap.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rng.Next(FP::FromRaw(10), FP::FromRaw(11)), FP::FromRaw(10));
    const FP extreme = rng.Next(FP::MinValue, FP::MaxValue);
    EXPECT_LT(extreme, FP::MaxValue);
}

TEST(RngSession, EmptyRangesGiveTheLowerBoundAndStillDraw) {
    RngSession a(77);
    RngSession b(77);
    // One empty and one reversed range cost a draw each, which the two plain draws on b match.
    EXPECT_EQ(a.Next(5, 5), 5);
    EXPECT_EQ(a.Next(FP(2), FP(1)), FP(2));
    (void)b.NextUInt();
    (void)b.NextUInt();
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
}
