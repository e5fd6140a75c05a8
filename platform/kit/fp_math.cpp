/*
 * Computes roots, angles, lengths and rotations of fixed-point values with integers alone. Sine
 * and cosine go through SinCosWide at 60 fraction bits, inverse angles through Atan2Q48 at 48, and
 * lengths through Isqrt on 128-bit squares. The public functions pick the scale of their inputs so
 * that these helpers cannot overflow, and narrow to 16 fraction bits as late as they can. Changing
 * a constant, a shift or a rounding direction changes result bits.
 */
#include "platform/kit/fp_math.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <utility>

namespace kit {
namespace {

// With 60 fraction bits a whole turn, about 6.28, still fits in a signed 64-bit integer.
constexpr int WideBits = 60;
constexpr std::int64_t WideOne = std::int64_t{1} << WideBits;
// pi / 2 and pi / 4 with 60 fraction bits, and a whole turn with 76, rounded to nearest.
constexpr std::int64_t WideHalfPi = 1811004864519280711;
constexpr std::int64_t WideQuarterPi = 905502432259640355;
// The 76 bits match a raw angle's 16 fraction bits plus the 60 that SinCosWide adds before
// reducing.
constexpr Int128 TurnQ76 = (static_cast<Int128>(25735) << 64) | static_cast<Int128>(17100467627011760739ull);
// atan(2^-i) with 48 fraction bits.
constexpr std::array<std::int64_t, 49> AtanTable{221069929750889,
                                                 130505199945453,
                                                 68955363498242,
                                                 35002819193903,
                                                 17569333089919,
                                                 8793231387230,
                                                 4397688649582,
                                                 2198978517948,
                                                 1099506035422,
                                                 549755114839,
                                                 274877819563,
                                                 137438942549,
                                                 68719475371,
                                                 34359738197,
                                                 17179869163,
                                                 8589934589,
                                                 4294967296,
                                                 2147483648,
                                                 1073741824,
                                                 536870912,
                                                 268435456,
                                                 134217728,
                                                 67108864,
                                                 33554432,
                                                 16777216,
                                                 8388608,
                                                 4194304,
                                                 2097152,
                                                 1048576,
                                                 524288,
                                                 262144,
                                                 131072,
                                                 65536,
                                                 32768,
                                                 16384,
                                                 8192,
                                                 4096,
                                                 2048,
                                                 1024,
                                                 512,
                                                 256,
                                                 128,
                                                 64,
                                                 32,
                                                 16,
                                                 8,
                                                 4,
                                                 2,
                                                 1};
// Exactly twice the first table entry, so a quarter turn and two eighth turns add up to the same
// angle.
constexpr std::int64_t HalfPiQ48 = 442139859501778;

/// floor(sqrt(n)) by Newton's iteration from a power of two above the root.
std::uint64_t Isqrt(UInt128 n) {
    // Zero has no leading bit to start from and would lead to a division by zero.
    if (n == 0) return 0;
    const int bits =
        128 - (static_cast<std::uint64_t>(n >> 64) != 0 ? std::countl_zero(static_cast<std::uint64_t>(n >> 64))
                                                        : 64 + std::countl_zero(static_cast<std::uint64_t>(n)));
    // The start lies above the root, from where the steps only fall until they reach the floor;
    // the first step that does not fall ends the loop. For n = 10 the start is 4, then 3, then 3
    // again, so the result is 3.
    UInt128 x = static_cast<UInt128>(1) << ((bits + 1) / 2);
    while (true) {
        const UInt128 next = (x + n / x) >> 1;
        if (next >= x) return static_cast<std::uint64_t>(x);
        x = next;
    }
}

// Number of bits up to the highest set one: 0 for 0, 4 for 10.
int BitLength(UInt128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(n));
}

std::uint64_t Magnitude64(std::int64_t value) {
    // Negates as unsigned, so the smallest 64-bit value gives 2^63 instead of overflowing.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::int64_t MulWide(std::int64_t a, std::int64_t b) {
    // The product carries 120 fraction bits; the shift returns it to 60 and rounds down.
    return static_cast<std::int64_t>((static_cast<Int128>(a) * b) >> WideBits);
}

/// Sine and cosine of x in [0, pi/4], both with 60 fraction bits, from their Taylor series in Horner form.
void SinCosOctant(std::int64_t x, std::int64_t& sine, std::int64_t& cosine) {
    const std::int64_t x2 = MulWide(x, x);
    std::int64_t s = WideOne;
    // The divisors are 12*13, 10*11, down to 2*3, so the innermost and highest term must come
    // first. The series ends at x^13 here and at x^12 for the cosine; the first omitted terms are
    // below 1e-12 at pi/4, far under a raw step.
    for (std::int64_t divisor : {156, 110, 72, 42, 20, 6}) s = WideOne - MulWide(x2, s) / divisor;
    sine = MulWide(x, s);
    std::int64_t c = WideOne;
    for (std::int64_t divisor : {132, 90, 56, 30, 12, 2}) c = WideOne - MulWide(x2, c) / divisor;
    cosine = c;
}

/// Sine and cosine of a raw angle with 60 fraction bits: the angle is reduced by a 76-bit whole turn.
void SinCosWide(FP radians, std::int64_t& sine, std::int64_t& cosine) {
    // The product is exact and at most 2^123 in size. The remainder takes the sign of the angle,
    // so a negative one is lifted by a turn into the range from 0 to a whole turn.
    Int128 turn = (static_cast<Int128>(radians.RawValue) * (Int128{1} << 60)) % TurnQ76;
    if (turn < 0) turn += TurnQ76;
    const auto angle = static_cast<std::int64_t>(turn >> 16);
    const std::int64_t quadrant = angle / WideHalfPi > 3 ? 3 : angle / WideHalfPi;
    std::int64_t rest = angle - quadrant * WideHalfPi;
    // Past pi/4 the angle is measured back from the quarter turn, which swaps sine and cosine.
    // This keeps the argument in the range where the short series is accurate.
    const bool mirrored = rest > WideQuarterPi;
    if (mirrored) rest = WideHalfPi - rest;
    std::int64_t s = 0;
    std::int64_t c = 0;
    SinCosOctant(rest, s, c);
    if (mirrored) std::swap(s, c);
    // Undoes the removed quarter turns. For 2 radians the quadrant is 1 and the rest about 0.429,
    // so the sine is cos(0.429), about 0.909, and the cosine is -sin(0.429), about -0.416.
    switch (quadrant) {
    case 0:
        sine = s, cosine = c;
        break;
    case 1:
        sine = c, cosine = -s;
        break;
    case 2:
        sine = -s, cosine = -c;
        break;
    default:
        sine = -c, cosine = s;
        break;
    }
}

FP FromWide(std::int64_t wide) {
    // Adding half a raw step before the shift rounds to nearest, with ties going up.
    return FP::FromRaw((wide + (std::int64_t{1} << (WideBits - FP::FractionBits - 1))) >>
                       (WideBits - FP::FractionBits));
}

/// atan2 with 48 fraction bits, by vectoring rotations after scaling the larger component to about 2^58.
std::int64_t Atan2Q48(std::int64_t y, std::int64_t x) {
    // The zero vector has no direction; it yields 0.
    if (x == 0 && y == 0) return 0;
    const std::uint64_t largest = std::max(Magnitude64(x), Magnitude64(y));
    // Brings the larger component to exactly 59 bits. The rotations below stretch the vector by
    // about 1.65, and with a diagonal start it still stays below 2^61. Small inputs gain low bits
    // for the later, finer shifts.
    const int shift = 59 - BitLength(largest);
    const auto scale = [shift](std::int64_t v) {
        const std::uint64_t m = Magnitude64(v);
        // Shifting the magnitude rather than the signed value treats both signs alike; a right
        // shift of a negative number would round away from zero.
        const std::uint64_t scaled = shift >= 0 ? m << shift : m >> -shift;
        return v < 0 ? -static_cast<std::int64_t>(scaled) : static_cast<std::int64_t>(scaled);
    };
    x = scale(x);
    y = scale(y);
    std::int64_t angle = 0;
    // The rotations can only cover a little more than a quarter turn to either side, so a vector
    // in the left half is first turned by a quarter into the right half. With y = 0 the positive
    // branch is taken, so the negative x axis gives +pi.
    if (x < 0) {
        const std::int64_t oldX = x;
        if (y >= 0) {
            x = y, y = -oldX, angle = HalfPiQ48;
        } else {
            x = -y, y = oldX, angle = -HalfPiQ48;
        }
    }
    // Each pass turns the vector toward the x axis by atan(2^-i) and adds that angle up with its
    // sign. Both updates need the x from before the pass. For (1, 1) the first pass gives y = 0
    // and the angle is the first entry, pi/4.
    for (int i = 0; i < static_cast<int>(AtanTable.size()) && y != 0; ++i) {
        const std::int64_t oldX = x;
        if (y > 0) {
            x += y >> i, y -= oldX >> i, angle += AtanTable[static_cast<std::size_t>(i)];
        } else {
            x -= y >> i, y += oldX >> i, angle -= AtanTable[static_cast<std::size_t>(i)];
        }
    }
    return angle;
}

/// Rounds an angle toward zero to the raw step, as the kit's angle constants are.
FP AngleFromQ48(std::int64_t angle) {
    constexpr int drop = 48 - FP::FractionBits;
    // Pi arrives as about 884279719003556 and becomes 205887, the raw value of FP::Pi; a quarter
    // turn becomes 102943, that of FP::PiOver2, where rounding to nearest would give 102944.
    return FP::FromRaw(angle >= 0 ? angle >> drop : -((-angle) >> drop));
}

} // namespace

FP FPMath::Sqrt(FP value) {
    if (value.RawValue < 0) throw std::domain_error("square root of a negative FP: " + value.ToString());
    // The extra shift makes up for the root halving the fraction bits. Sqrt(2) takes the root of
    // 131072 * 65536 and gives 92681 raw, rounded down.
    return FP::FromRaw(static_cast<std::int64_t>(Isqrt(static_cast<UInt128>(value.RawValue) << FP::FractionBits)));
}

// One reduction serves both results, so a caller that needs both should call this rather than Sin
// and Cos, which each compute the pair and drop one half.
void FPMath::SinCos(FP radians, FP& sine, FP& cosine) {
    std::int64_t s = 0;
    std::int64_t c = 0;
    SinCosWide(radians, s, c);
    sine = FromWide(s);
    cosine = FromWide(c);
}

FP FPMath::Sin(FP radians) {
    FP s;
    FP c;
    SinCos(radians, s, c);
    return s;
}

FP FPMath::Cos(FP radians) {
    FP s;
    FP c;
    SinCos(radians, s, c);
    return c;
}

FP FPMath::Acos(FP value) {
    // Clamping keeps 1 - x*x from going negative in the unsigned subtraction below when rounding
    // has pushed the input slightly past 1.
    const std::int64_t x = Clamp(value, FP::MinusOne, FP::One).RawValue << FP::FractionBits;
    const UInt128 one = static_cast<UInt128>(1) << 64;
    // Uses acos(x) = atan2(sqrt(1 - x*x), x). With x at 32 fraction bits its square has 64, so the
    // root is back at 32 and both arguments share a scale. An input of 0.5 gives 68629 raw, about
    // pi/3.
    const auto y = static_cast<std::int64_t>(Isqrt(one - static_cast<UInt128>(static_cast<Int128>(x) * x)));
    return AngleFromQ48(Atan2Q48(y, x));
}

FP FPMath::Atan2(FP y, FP x) {
    // Only the ratio and the signs matter, so the raw values go in unscaled.
    return AngleFromQ48(Atan2Q48(y.RawValue, x.RawValue));
}

FP FPMath::ClampRadians(FP radians) {
    const Int128 half = FP::Pi.RawValue;
    const Int128 turn = FP::PiTimes2.RawValue;
    const Int128 raw = radians.RawValue;
    // Adds the smallest number of whole turns that brings the value back into range, found by a
    // division rounded up; the next line mirrors it. Raw 300000 is above 205887, needs one turn of
    // 411774 and becomes -111774. Both -Pi and Pi count as in range and stay as they are.
    if (raw < -half) return FP::FromRaw(static_cast<std::int64_t>(raw + (-half - raw + turn - 1) / turn * turn));
    if (raw > half) return FP::FromRaw(static_cast<std::int64_t>(raw - (raw - half + turn - 1) / turn * turn));
    return radians;
}

FP FPMath::Magnitude(FPVector2 v) {
    const UInt128 x = Magnitude64(v.X.RawValue);
    const UInt128 y = Magnitude64(v.Y.RawValue);
    // The root of summed raw squares is already a raw length, so no shift is needed: (3, 4) gives
    // 327680 raw, which is 5. The sum is at most 2^127 and fits.
    const std::uint64_t length = Isqrt(x * x + y * y);
    // Two extreme components give a length above the largest FP, which is capped rather than
    // wrapped.
    return FP::FromRaw(length > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(length));
}

FPVector2 FPMath::Normalize(FPVector2 v) {
    const UInt128 ax = Magnitude64(v.X.RawValue);
    const UInt128 ay = Magnitude64(v.Y.RawValue);
    const UInt128 squares = ax * ax + ay * ay;
    // Also protects the steps below, where a zero length would be divided by.
    if (squares == 0) return FPVector2::Zero;
    // The length is taken with k extra bits so that tiny vectors keep their direction.
    const int k = (128 - BitLength(squares)) / 2;
    const auto length = static_cast<Int128>(Isqrt(squares << (2 * k)));
    const auto component = [&](std::int64_t raw) {
        // The k extra bits cancel against those in length, leaving 16 fraction bits. Rounding
        // works on the magnitude, so opposite vectors give exactly opposite results: (3, 4)
        // becomes raw (39322, 52429).
        const Int128 numerator = static_cast<Int128>(Magnitude64(raw)) << (FP::FractionBits + k);
        const auto unit = static_cast<std::int64_t>((numerator + length / 2) / length);
        return FP::FromRaw(raw < 0 ? -unit : unit);
    };
    return {component(v.X.RawValue), component(v.Y.RawValue)};
}

FPVector2 FPMath::ClampMagnitude(FPVector2 v, FP maxLength) {
    // A vector within the limit comes back bit for bit, without the rounding that Normalize and
    // the product bring.
    if (Magnitude(v) <= maxLength) return v;
    return Normalize(v) * maxLength;
}

FPVector2 FPMath::Rotate(FPVector2 v, FP radians) {
    std::int64_t s = 0;
    std::int64_t c = 0;
    // Takes the 60-bit sine and cosine instead of the rounded ones from SinCos, so each component
    // is rounded just once, even for long vectors.
    SinCosWide(radians, s, c);
    const Int128 half = Int128{1} << (WideBits - 1);
    const Int128 x = static_cast<Int128>(v.X.RawValue) * c - static_cast<Int128>(v.Y.RawValue) * s;
    const Int128 y = static_cast<Int128>(v.X.RawValue) * s + static_cast<Int128>(v.Y.RawValue) * c;
    // Rotating (1, 0) by FP::PiOver2 gives raw (1, 65536): that constant is slightly short of a
    // quarter turn, and the remaining 0.7 raw of x rounds up.
    return {FP::FromRaw(static_cast<std::int64_t>((x + half) >> WideBits)),
            FP::FromRaw(static_cast<std::int64_t>((y + half) >> WideBits))};
}

FP FPMath::SignedAngle(FPVector2 from, FPVector2 to) {
    // Unit vectors keep the cross and dot products near 2^32, so the casts to 64 bits below lose
    // nothing.
    const FPVector2 a = Normalize(from);
    const FPVector2 b = Normalize(to);
    if (a == FPVector2::Zero || b == FPVector2::Zero) return FP::Zero;
    const Int128 cross =
        static_cast<Int128>(a.X.RawValue) * b.Y.RawValue - static_cast<Int128>(a.Y.RawValue) * b.X.RawValue;
    const Int128 dot =
        static_cast<Int128>(a.X.RawValue) * b.X.RawValue + static_cast<Int128>(a.Y.RawValue) * b.Y.RawValue;
    // Cross and dot are the sine and cosine of the angle at one scale. From (1, 0) to (0, 1) they
    // are 2^32 and 0, giving +102943 raw; swapping the vectors turns the sign. A vector and its
    // exact negation give +Pi.
    return AngleFromQ48(Atan2Q48(static_cast<std::int64_t>(cross), static_cast<std::int64_t>(dot)));
}

FP FPMath::Angle(FPVector2 from, FPVector2 to) {
    // Drops the direction of the turn, so the result lies between 0 and Pi, and a zero vector
    // gives 0.
    return Abs(SignedAngle(from, to));
}

} // namespace kit
