/*
 * Checks the fixed-point maths functions against the C library's doubles, within about one raw
 * step, and against exact values where rounding is part of the contract. Raw gives a value in raw
 * steps, the unit of most tolerances here, and Exact turns a raw integer into the real number it
 * stands for. Inputs reach from a single raw step to the ends of the 64-bit range, where a plain
 * 64-bit intermediate would overflow.
 */
#include "platform/kit/fp_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

using namespace kit;

namespace {

double Raw(FP value) {
    return static_cast<double>(value.RawValue);
}
double Exact(std::int64_t raw) {
    return static_cast<double>(raw) / 65536.0;
}

// Raw values from 1 up to about 2^62, with neighbours of powers of two.
std::vector<std::int64_t> Magnitudes() {
    std::vector<std::int64_t> raws;
    // Stopping at bit 61 keeps p * 3 within 64 bits. As an example, bit 3 gives 8, 9, 19 and 15.
    for (int bit = 0; bit < 62; ++bit) {
        const std::int64_t p = std::int64_t{1} << bit;
        raws.insert(raws.end(), {p, p + 1, p * 3 / 2 + 7, (p << 1) - 1});
    }
    return raws;
}

} // namespace

TEST(FPMath, SqrtIsTheFloorOfTheExactRoot) {
    for (std::int64_t raw : Magnitudes()) {
        const double exact = std::sqrt(Exact(raw)) * 65536.0;
        const double got = Raw(FPMath::Sqrt(FP::FromRaw(raw)));
        // Together the two checks say got <= exact < got + 1, the definition of a floor. The
        // factors near 1 allow for the relative error of the double computation.
        EXPECT_LE(got, exact * (1 + 1e-15)) << raw;
        EXPECT_GT(got + 1.0, exact * (1 - 1e-15)) << raw;
    }
    EXPECT_EQ(FPMath::Sqrt(FP::Zero), FP::Zero);
    EXPECT_EQ(FPMath::Sqrt(4), FP(2));
    // The exact root is about 777472127993.99 raw steps, so rounding to nearest would give one
    // more.
    EXPECT_EQ(FPMath::Sqrt(FP::MaxValue).RawValue, 777472127993LL);
    EXPECT_THROW((void)FPMath::Sqrt(FP::FromRaw(-1)), std::domain_error);
}

TEST(FPMath, SineAndCosineStayWithinOneRawStepOfTheCLibrary) {
    // Angles near zero, across several turns, at multiples of pi/4 and far out (up to 2^36 radians).
    std::vector<std::int64_t> angles;
    // About 30.5 radians to either side, nearly five turns, in steps that don't line up with pi.
    for (std::int64_t raw = -2'000'000; raw <= 2'000'000; raw += 977) angles.push_back(raw);
    // A raw pi / 4 is about 51471.85, so the two factors give multiples just below and just above
    // the true angle.
    for (int k = -16; k <= 16; ++k) angles.push_back(k * 51471), angles.push_back(k * 51472);
    for (int bit = 20; bit < 52; ++bit)
        angles.push_back(std::int64_t{1} << bit), angles.push_back(-(std::int64_t{3} << bit) + 5);
    for (std::int64_t raw : angles) {
        FP s;
        FP c;
        FPMath::SinCos(FP::FromRaw(raw), s, c);
        // Holding one raw step far out takes more digits of pi than PiTimes2 has: it stores 411774
        // for 411774.83, and reducing by it would drift by almost a raw step per turn.
        EXPECT_NEAR(Raw(s), std::sin(Exact(raw)) * 65536.0, 1.0) << raw;
        EXPECT_NEAR(Raw(c), std::cos(Exact(raw)) * 65536.0, 1.0) << raw;
        // The separate functions must agree with SinCos exactly, not just within the tolerance.
        EXPECT_EQ(FPMath::Sin(FP::FromRaw(raw)), s);
        EXPECT_EQ(FPMath::Cos(FP::FromRaw(raw)), c);
    }
    EXPECT_EQ(FPMath::Sin(FP::Zero), FP::Zero);
    EXPECT_EQ(FPMath::Cos(FP::Zero), FP::One);
}

TEST(FPMath, ArcCosineAndAnglesRoundTowardZeroLikeTheConstants) {
    for (std::int64_t raw = -65536; raw <= 65536; raw += 97)
        EXPECT_NEAR(Raw(FPMath::Acos(FP::FromRaw(raw))), std::acos(Exact(raw)) * 65536.0, 1.0) << raw;
    // The true value is 102943.7 raw steps. Rounding to nearest would give 102944 and miss the
    // constant, which is cut to 102943.
    EXPECT_EQ(FPMath::Acos(FP::Zero), FP::PiOver2);
    EXPECT_EQ(FPMath::Acos(FP::MinusOne), FP::Pi);
    EXPECT_EQ(FPMath::Acos(FP::One), FP::Zero);
    EXPECT_EQ(FPMath::Acos(FP(5)), FP::Zero); // limited to [-1, 1]
    EXPECT_EQ(FPMath::Acos(FP(-5)), FP::Pi);

    struct Case {
        FPVector2 from, to;
        // Positive is counter-clockwise, so right to up is a positive quarter turn and up to right
        // a negative one. A zero vector gives an angle of zero.
        FP signedAngle;
    };
    for (const Case& c :
         {Case{FPVector2::Right, FPVector2::Up, FP::PiOver2}, Case{FPVector2::Up, FPVector2::Right, -FP::PiOver2},
          Case{FPVector2::Right, FPVector2::Left, FP::Pi}, Case{FPVector2::Up, {1, 1}, -FP::PiOver4},
          Case{{0, 3}, {-7, 7}, FP::PiOver4}, Case{FPVector2::Zero, FPVector2::Up, FP::Zero},
          Case{{FP::FromRaw(1), FP::Zero}, {FP::Zero, FP::FromInt(1'000'000)}, FP::PiOver2}}) {
        EXPECT_NEAR(Raw(FPMath::SignedAngle(c.from, c.to)), Raw(c.signedAngle), 1.0);
        EXPECT_NEAR(Raw(FPMath::Angle(c.from, c.to)), Raw(FPMath::Abs(c.signedAngle)), 1.0);
    }
    EXPECT_EQ(FPMath::Atan2(FP::Zero, FP::Zero), FP::Zero);
    EXPECT_EQ(FPMath::Atan2(FP::Zero, FP::MinusOne), FP::Pi);
    // Scaling by 300 makes the rounding of the inputs turn the direction very little. The wider
    // tolerance leaves room for what remains.
    for (double a = -3.1; a < 3.14; a += 0.1)
        EXPECT_NEAR(Raw(FPMath::Atan2(FP::FromDouble(std::sin(a) * 300), FP::FromDouble(std::cos(a) * 300))), a * 65536,
                    1.5);
}

TEST(FPMath, ClampRadiansMatchesRepeatedWholeTurns) {
    // A slow but plain reference. Both ends of the range count as inside: 205887 stays, while
    // 205888 becomes 205888 - 411774 = -205886.
    const auto byLoop = [](FP value) {
        while (value < -FP::Pi) value += FP::PiTimes2;
        while (value > FP::Pi) value -= FP::PiTimes2;
        return value;
    };
    for (std::int64_t raw : {0LL, 205887LL, 205888LL, -205887LL, -205888LL, 411774LL, -411774LL, 1'000'000LL,
                             -1'000'000LL, 123'456'789LL, -987'654'321LL})
        EXPECT_EQ(FPMath::ClampRadians(FP::FromRaw(raw)), byLoop(FP::FromRaw(raw))) << raw;
    // The reference loop would need some 2e13 turns here, so the result is checked by its range
    // and by differing from the input by whole turns.
    for (FP extreme : {FP::MaxValue, FP::MinValue}) {
        const FP wrapped = FPMath::ClampRadians(extreme);
        EXPECT_GE(wrapped, -FP::Pi);
        EXPECT_LE(wrapped, FP::Pi);
        // The difference of an extreme and a value of the opposite sign can exceed 64 bits, so it
        // is taken in 128.
        EXPECT_EQ((static_cast<kit::Int128>(extreme.RawValue) - wrapped.RawValue) % FP::PiTimes2.RawValue, 0);
    }
}

TEST(FPMath, NormaliseKeepsUnitLengthFromRawOneToHugeComponents) {
    const std::int64_t huge = std::int64_t{1} << 56; // 2^40 units
    for (FPVector2 v : {FPVector2{FP::FromRaw(1), FP::Zero}, FPVector2{FP::FromRaw(1), FP::FromRaw(1)},
                        FPVector2{FP::FromRaw(-1), FP::FromRaw(2)}, FPVector2{FP::FromRaw(huge), FP::FromRaw(huge)},
                        FPVector2{FP::FromRaw(-huge), FP::FromRaw(3)}, FPVector2{FP::MaxValue, FP::MinValue},
                        FPVector2{3, -4}, FPVector2{FP::FromRaw(12345), FP::FromRaw(-678)}}) {
        const FPVector2 n = FPMath::Normalize(v);
        EXPECT_NEAR(std::hypot(Raw(n.X), Raw(n.Y)), 65536.0, 1.5) << v.X.RawValue << "," << v.Y.RawValue;
        // The direction is kept: the cross product with the original is zero up to rounding.
        const double angle = std::atan2(Raw(v.Y), Raw(v.X));
        // The limit is about two raw steps of a unit vector, expressed as an angle.
        EXPECT_NEAR(std::atan2(Raw(n.Y), Raw(n.X)), angle, 3e-5);
    }
    EXPECT_EQ(FPMath::Normalize(FPVector2::Zero), FPVector2::Zero);
    // Components round to nearest: 0.6 * 65536 = 39321.6 gives 39322, and -0.8 * 65536 = -52428.8
    // gives -52429.
    EXPECT_EQ(FPMath::Normalize({3, -4}), FPVector2(FP::FromRaw(39322), FP::FromRaw(-52429)));
}

TEST(FPMath, MagnitudeDoesNotOverflow) {
    const std::int64_t huge = std::int64_t{1} << 61;
    EXPECT_EQ(FPMath::Magnitude({3, 4}), FP(5));
    // The squares add up to 2^123, far past 64 bits, while the root still fits. Doubles of this
    // size lie 512 apart, hence the wide tolerance.
    EXPECT_NEAR(Raw(FPMath::Magnitude({FP::FromRaw(huge), FP::FromRaw(huge)})),
                std::sqrt(2.0) * static_cast<double>(huge), 4096.0);
    EXPECT_EQ(FPMath::Magnitude({FP::MinValue, FP::MinValue}), FP::MaxValue); // saturates
    EXPECT_EQ(FPMath::Magnitude({FP::FromRaw(1), FP::Zero}), FP::FromRaw(1));
    // The length is 50, so clamping to 5 scales by a tenth, to about (3, 4).
    const FPVector2 clamped = FPMath::ClampMagnitude({30, 40}, 5);
    EXPECT_NEAR(Raw(clamped.X), 3 * 65536.0, 4);
    EXPECT_NEAR(Raw(clamped.Y), 4 * 65536.0, 4);
    // A vector within the limit comes back unchanged, without the rounding that scaling would
    // bring.
    EXPECT_EQ(FPMath::ClampMagnitude({1, 1}, 5), FPVector2(1, 1));
}

TEST(FPMath, RotationTurnsCounterClockwise) {
    struct Case {
        FPVector2 v;
        double radians;
    };
    for (const Case& c : {Case{{1, 0}, 1.5707963267948966}, Case{{0, 1}, 1.5707963267948966}, Case{{2, 5}, -2.5},
                          Case{{1000, -250}, 0.3}, Case{{FP::FromRaw(3), FP::FromRaw(1)}, 40.0}}) {
        const FPVector2 r = FPMath::Rotate(c.v, FP::FromDouble(c.radians));
        // Uses the angle after its conversion to fixed point, so the rounding of the input isn't
        // counted as an error of the rotation.
        const double angle = Exact(FP::FromDouble(c.radians).RawValue);
        const double x = Raw(c.v.X) * std::cos(angle) - Raw(c.v.Y) * std::sin(angle);
        const double y = Raw(c.v.X) * std::sin(angle) + Raw(c.v.Y) * std::cos(angle);
        // One raw step for the result, plus the error of the doubles, which grows with the
        // vector's length.
        const double tolerance = 1.0 + std::hypot(Raw(c.v.X), Raw(c.v.Y)) * 4e-15;
        EXPECT_NEAR(Raw(r.X), x, tolerance);
        EXPECT_NEAR(Raw(r.Y), y, tolerance);
    }
    // Angles are measured from up, not from the right, so a quarter turn counter-clockwise points
    // left.
    EXPECT_EQ(FPMath::Forward(FP::Zero), FPVector2::Up);
    const FPVector2 left = FPMath::Forward(FP::PiOver2);
    EXPECT_NEAR(Raw(left.X), -65536, 1);
    EXPECT_NEAR(Raw(left.Y), 0, 1);
}

TEST(FPMath, SmallHelpers) {
    EXPECT_EQ(FPMath::Reflect({3, -2}, FPVector2::Up), FPVector2(3, 2));
    EXPECT_EQ(FPMath::Reflect({-5, 1}, FPVector2::Right), FPVector2(5, 1));
    EXPECT_EQ(FPMath::Sign(FP::FromRaw(-7)), FP::MinusOne);
    EXPECT_EQ(FPMath::Sign(FP::Zero), FP::Zero);
    EXPECT_EQ(FPMath::Sign(FP::FromRaw(1)), FP::One);
    EXPECT_EQ(FPMath::Abs(FP(-3)), FP(3));
    EXPECT_EQ(FPMath::Clamp(FP(7), FP(1), FP(5)), FP(5));
    EXPECT_EQ(FPMath::Clamp(FP(-7), FP(1), FP(5)), FP(1));
    EXPECT_EQ(FPMath::Lerp(FP(2), FP(4), FP::Half), FP(3));
    // The factor 3 is limited to 1 and gives the end value 4. The unclamped form below goes on to
    // 2 + 2 * 3 = 8.
    EXPECT_EQ(FPMath::Lerp(FP(2), FP(4), FP(3)), FP(4));
    EXPECT_EQ(FPMath::LerpUnclamped(FP(2), FP(4), FP(3)), FP(8));
    EXPECT_EQ(FPMath::Min(FP(2), FP(-1)), FP(-1));
    EXPECT_EQ(FPMath::Max(FP(2), FP(-1)), FP(2));
}
