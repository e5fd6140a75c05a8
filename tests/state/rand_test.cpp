/*
 * Checks the seeded random generator: how a seed is split into warm-up steps for its three state
 * words, and which values the draws may return. The seeding tests compare with a separate
 * step-by-step calculation, the range tests with their bounds.
 */
#include "sim/state/rand.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

/// The state after the given number of warm-up steps of each word.
Rand WarmedUp(int x, int y, int z) {
    // Starts from the fixed words and repeats the step of each word on its own, as no word's step
    // reads another word.
    Rand expected{0x22727F, 0xC8903, 0x30D287C0};
    for (int i = 0; i < x; ++i) expected.xx = Rand::Rotl(expected.xx, 52) - Rand::Rotl(expected.xx, 9);
    for (int i = 0; i < y; ++i) expected.yy = Rand::Rotl(expected.yy, 24) - Rand::Rotl(expected.yy, 45);
    for (int i = 0; i < z; ++i) expected.zz = expected.zz - Rand::Rotl(expected.zz, 38);
    return expected;
}

TEST(Rand, SeedPartsChooseEachWordsWarmUp) {
    struct Case {
        std::uint32_t seed;
        int x, y, z;
    };
    // Each word takes 20 steps plus its part of the seed: the top 10 bits for xx, the middle 11
    // for yy, the low 11 for zz. 0xFFFFFFFF thus gives 20 + 1023 = 1043 and 20 + 2047 = 2067.
    for (const Case& c :
         {Case{0, 20, 20, 20}, Case{0xFFFFFFFF, 1043, 2067, 2067}, Case{(5u << 22) | (3u << 11) | 9, 25, 23, 29}}) {
        Rand rand;
        rand.Seed2RersRs(c.seed);
        const Rand expected = WarmedUp(c.x, c.y, c.z);
        EXPECT_EQ(rand.xx, expected.xx) << c.seed;
        EXPECT_EQ(rand.yy, expected.yy) << c.seed;
        EXPECT_EQ(rand.zz, expected.zz) << c.seed;
    }
    Rand negative;
    negative.Seed2RersRs(static_cast<std::uint32_t>(-1));
    EXPECT_EQ(negative.xx, WarmedUp(1043, 0, 0).xx);
}

TEST(Rand, AZeroStateStaysZero) {
    Rand rand;
    // Rotating and subtracting zeros gives zero again, so an unseeded generator yields nothing but
    // zeros.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rand.Rand2RersRs(), 0u);
    EXPECT_EQ(rand.FP01(), kit::FP::Zero);
}

TEST(Rand, DrawsStayInTheirRanges) {
    Rand rand;
    rand.Seed2RersRs(1234);
    // An empty range returns its bound; otherwise the upper bound is excluded.
    EXPECT_EQ(rand.BiasedBetween(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        const auto fp = rand.FP01();
        EXPECT_GE(fp, kit::FP::Zero);
        EXPECT_LT(fp, kit::FP::One);
        const auto n = rand.BiasedBetween(-2, 5);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 5);
        const auto low = rand.LowFidelityBetween(kit::FP(10), kit::FP(12));
        EXPECT_GE(low, kit::FP(10));
        EXPECT_LT(low, kit::FP(12));
        EXPECT_TRUE(rand.EventHappens(kit::FP::One));
        EXPECT_FALSE(rand.EventHappens(kit::FP::Zero));
    }
}

TEST(Rand, BiasedBetweenSplitsTheSixteenBitDrawAtItsMidpoint) {
    // FP01 is the top 16 bits of a draw; the generator's next draw is replayed on a copy.
    Rand rand;
    rand.Seed2RersRs(99);
    for (int i = 0; i < 200; ++i) {
        Rand copy = rand;
        const std::int64_t raw = copy.FP01().RawValue;
        // The draw is scaled by the range: 32767 * 2 / 65536 rounds down to 0, and 32768 * 2 /
        // 65536 is 1.
        EXPECT_EQ(rand.BiasedBetween(0, 2), raw < 32768 ? 0 : 1) << raw;
    }
}

} // namespace
} // namespace sim
