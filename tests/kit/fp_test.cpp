/*
 * Pins the arithmetic of the fixed-point number FP, a signed 64-bit raw value with 16 fraction
 * bits, down to single raw steps. The tests cover rounding, wrap-around, constants, parsing,
 * printing and conversions, and end with the nullable wrapper. The rounding direction differs
 * between operations, so the expected values are chosen where the directions would disagree.
 */
#include "platform/kit/fp.h"
#include "platform/kit/fp_vector2.h"

#include <gtest/gtest.h>

#include <stdexcept>

using kit::FP;
using namespace kit;

TEST(FP, ProductsFloorAndQuotientsTruncate) {
    struct Case {
        // Raw products are divided by 65536 and floored: -3 * 32768 / 65536 = -1.5 gives -2. Raw
        // quotients are scaled up first and cut toward zero: -1 * 65536 / 3 = -21845.33 gives
        // -21845.
        std::int64_t a, b, product, quotient;
    };
    // Raw values; one unit is 65536.
    for (auto c : {Case{65536 * 3, 65536 * 2, 65536 * 6, 98304}, Case{-1, 1, -1, -65536}, Case{1, 1, 0, 65536},
                   Case{-3, 65536 / 2, -2, -6}, Case{-65536 * 7, 65536 * 2, -65536 * 14, -65536 * 7 / 2},
                   Case{-1, 3, -1, -21845}, Case{1, -3, -1, -21845}}) {
        EXPECT_EQ((FP::FromRaw(c.a) * FP::FromRaw(c.b)).RawValue, c.product) << c.a << " * " << c.b;
        EXPECT_EQ((FP::FromRaw(c.a) / FP::FromRaw(c.b)).RawValue, c.quotient) << c.a << " / " << c.b;
    }
}

TEST(FP, UsesWideIntermediatesAndWrapsAround) {
    const FP big = FP::FromInt(1'000'000);
    // The raw product before scaling down is about 4.3e21, beyond 64 bits, though the result
    // itself fits.
    EXPECT_EQ(big * big / big, big);
    EXPECT_EQ((FP::MaxValue + FP::Epsilon), FP::MinValue);
    // The lowest value has no positive counterpart in two's complement, so negation wraps back to
    // it.
    EXPECT_EQ(-FP::MinValue, FP::MinValue);
    EXPECT_THROW((void)(FP::One / FP::Zero), std::domain_error);
    EXPECT_THROW((void)(FP::One % FP::Zero), std::domain_error);
    // The remainder takes the sign of the dividend: -7 = -2 * 3 - 1.
    EXPECT_EQ((FP::FromInt(-7) % FP::FromInt(3)), FP::FromInt(-1));
}

TEST(FP, ConstantsHaveTheirRawValues) {
    // Constants are cut, not rounded: pi / 2 * 65536 is 102943.7 and is stored as 102943.
    EXPECT_EQ(FP::Pi.RawValue, 205887);
    EXPECT_EQ(FP::PiTimes2.RawValue, 411774);
    EXPECT_EQ(FP::PiOver2.RawValue, 102943);
    EXPECT_EQ(FP::PiOver4.RawValue, 51471);
    EXPECT_EQ(FP::Deg2Rad.RawValue, 1143);
    EXPECT_EQ(FP::Rad2Deg.RawValue, 3754936);
}

TEST(FP, ParsesDecimalsExactly) {
    struct Case {
        const char* text;
        std::int64_t raw;
    };
    // Parsing rounds to the nearest raw step, with halves going away from zero: 0.1 * 65536 =
    // 6553.6 gives 6554. 0.00000762939453125 is exactly half a step and gives 1, while the
    // slightly smaller text gives 0.
    for (auto c : {Case{"0", 0}, Case{"1", 65536}, Case{"-1.5", -98304}, Case{"0.1", 6554}, Case{"+2.25", 147456},
                   Case{".5", 32768}, Case{"0.00000762939453125", 1}, Case{"0.00000762939453124", 0},
                   Case{"-0.00000762939453125", -1}, Case{"140737488355327.99998474121093750", INT64_MAX},
                   Case{"-140737488355328", INT64_MIN}, Case{"0.000007629394531250000000000000000001", 1}}) {
        EXPECT_EQ(FP::Parse(c.text).RawValue, c.raw) << c.text;
    }
    for (const char* bad : {"", "-", ".", "1.2.3", "1e5", "abc", " 1", "0x10"})
        EXPECT_THROW(FP::Parse(bad), std::invalid_argument) << bad;
    // 2^47 = 140737488355328 is one step past the largest value, yet its negative is exactly the
    // smallest. Malformed text and text out of range throw different exception types.
    for (const char* huge : {"140737488355328", "-140737488355329", "99999999999999999999999"})
        EXPECT_THROW(FP::Parse(huge), std::out_of_range) << huge;
}

TEST(FP, PrintsExactDecimalsThatParseBack) {
    for (std::int64_t raw : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{65536},
                             std::int64_t{-98304}, std::int64_t{6554}, std::int64_t{123456789}, INT64_MAX, INT64_MIN}) {
        const FP value = FP::FromRaw(raw);
        // A sixteenth binary place needs at most 16 decimals, so the printed text can be exact and
        // parse back to the same raw value.
        EXPECT_EQ(FP::Parse(value.ToString()), value) << value.ToString();
    }
    EXPECT_EQ(FP::FromRaw(-98304).ToString(), "-1.5");
    EXPECT_EQ(FP::FromInt(3).ToString(), "3");
}

TEST(FP, LiteralsMatchParsing) {
    EXPECT_EQ(1.5_fp, FP::Parse("1.5"));
    EXPECT_EQ(0.1_fp, FP::Parse("0.1"));
    EXPECT_EQ(12_fp, FP::FromInt(12));
    EXPECT_EQ(FP(3), FP::FromInt(3));
}

TEST(FP, ConversionsRoundAsDocumented) {
    EXPECT_EQ(FP::Parse("-1.5").AsInt(), -1);
    EXPECT_EQ(FP::Parse("-1.5").AsLongFloor(), -2);
    EXPECT_EQ(FP::Parse("2.75").AsInt(), 2);
    EXPECT_DOUBLE_EQ(FP::Parse("2.75").AsDouble(), 2.75);
    EXPECT_EQ(FP::FromDouble(0.1), FP::Parse("0.1"));
}

TEST(NullableFP, KeepsAbsenceApartFromZero) {
    NullableFP none;
    NullableFP zero = FP::Zero;
    EXPECT_FALSE(none.HasValue());
    EXPECT_TRUE(zero.HasValue());
    EXPECT_NE(none, zero);
    EXPECT_THROW((void)none.Value(), std::logic_error);
    EXPECT_EQ(none.ValueOrDefault(FP::One), FP::One);
}
