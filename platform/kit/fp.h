#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

/// 128-bit integers for exact intermediates; `__extension__` keeps pedantic builds of every compiler quiet.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

#pragma pack(push, 4)
/// A signed fixed-point number with 16 fraction bits, the only number type of the simulation.
///
/// Every peer computes the same bits: products floor, quotients truncate toward zero, both through 128-bit
/// intermediates, and results that do not fit wrap around as 64-bit integers. Division by zero throws.
/// Size 8, alignment 4, so that state records pack it at four-byte boundaries.
struct FP {
    static constexpr int FractionBits = 16;
    static constexpr std::int64_t OneRaw = std::int64_t{1} << FractionBits;

    std::int64_t RawValue = 0;

    static constexpr FP FromRaw(std::int64_t raw) {
        FP result;
        result.RawValue = raw;
        return result;
    }
    /// Wraps around for values beyond +-2^47.
    static constexpr FP FromInt(std::int64_t value) {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << FractionBits));
    }
    /// Exact decimal text such as "-12.375" or "0.1", rounded to the nearest raw value (ties away from zero).
    /// Throws std::invalid_argument for anything else, and std::out_of_range beyond the representable range.
    static FP Parse(std::string_view text);
    /// For views and the bake only: the simulation never converts from floating point.
    static FP FromDouble(double value);

    constexpr FP() = default;
    constexpr FP(int value)
        : RawValue(static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                             << FractionBits)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] constexpr double AsDouble() const {
        return static_cast<double>(RawValue) / static_cast<double>(OneRaw);
    }
    [[nodiscard]] constexpr float AsFloat() const { return static_cast<float>(AsDouble()); }
    /// Rounds toward negative infinity.
    [[nodiscard]] constexpr std::int64_t AsLongFloor() const { return RawValue >> FractionBits; }
    /// Rounds toward zero, like a cast.
    [[nodiscard]] constexpr std::int32_t AsInt() const {
        return static_cast<std::int32_t>(RawValue >= 0 ? RawValue >> FractionBits : -((-RawValue) >> FractionBits));
    }
    /// The exact decimal value, without trailing zeros ("-1.5", "0.0000152587890625").
    [[nodiscard]] std::string ToString() const;
    /// Appends the text of `ToString` to `out`, allocating only when `out` lacks the room.
    void AppendText(std::string& out) const;

    friend constexpr auto operator<=>(FP a, FP b) { return a.RawValue <=> b.RawValue; }
    friend constexpr bool operator==(FP a, FP b) { return a.RawValue == b.RawValue; }

    friend constexpr FP operator+(FP a, FP b) {
        return FromRaw(
            static_cast<std::int64_t>(static_cast<std::uint64_t>(a.RawValue) + static_cast<std::uint64_t>(b.RawValue)));
    }
    friend constexpr FP operator-(FP a, FP b) {
        return FromRaw(
            static_cast<std::int64_t>(static_cast<std::uint64_t>(a.RawValue) - static_cast<std::uint64_t>(b.RawValue)));
    }
    constexpr FP operator-() const {
        return FromRaw(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(RawValue)));
    }
    constexpr FP operator+() const { return *this; }
    /// (a * b) >> 16 with the sign kept, that is rounded toward negative infinity.
    friend constexpr FP operator*(FP a, FP b) {
        const Int128 product = static_cast<Int128>(a.RawValue) * b.RawValue;
        return FromRaw(static_cast<std::int64_t>(product >> FractionBits));
    }
    /// (a << 16) / b rounded toward zero; throws std::domain_error when b is zero.
    friend FP operator/(FP a, FP b);
    /// Remainder with the sign of a, as for integers; throws std::domain_error when b is zero.
    friend FP operator%(FP a, FP b);

    constexpr FP& operator+=(FP other) { return *this = *this + other; }
    constexpr FP& operator-=(FP other) { return *this = *this - other; }
    constexpr FP& operator*=(FP other) { return *this = *this * other; }
    FP& operator/=(FP other) { return *this = *this / other; }

    static const FP Zero, One, MinusOne, Two, Half, Pi, PiTimes2, PiOver2, PiOver4, Deg2Rad, Rad2Deg, Epsilon, MaxValue,
        MinValue, UseableMax, UseableMin;
};
#pragma pack(pop)

static_assert(sizeof(FP) == 8 && alignof(FP) == 4);

inline constexpr FP FP::Zero = FP::FromRaw(0);
inline constexpr FP FP::One = FP::FromRaw(FP::OneRaw);
inline constexpr FP FP::MinusOne = FP::FromRaw(-FP::OneRaw);
inline constexpr FP FP::Two = FP::FromRaw(2 * FP::OneRaw);
inline constexpr FP FP::Half = FP::FromRaw(FP::OneRaw / 2);
inline constexpr FP FP::Pi = FP::FromRaw(205887);
inline constexpr FP FP::PiTimes2 = FP::FromRaw(411774);
inline constexpr FP FP::PiOver2 = FP::FromRaw(102943);
inline constexpr FP FP::PiOver4 = FP::FromRaw(51471);
inline constexpr FP FP::Deg2Rad = FP::FromRaw(1143);
inline constexpr FP FP::Rad2Deg = FP::FromRaw(3754936);
inline constexpr FP FP::Epsilon = FP::FromRaw(1);
inline constexpr FP FP::MaxValue = FP::FromRaw(INT64_MAX);
inline constexpr FP FP::MinValue = FP::FromRaw(INT64_MIN);
/// The largest magnitude whose square still fits: values beyond it are not meant for game rules.
inline constexpr FP FP::UseableMax = FP::FromRaw(std::int64_t{2147483647} << FP::FractionBits);
inline constexpr FP FP::UseableMin = FP::FromRaw(-(std::int64_t{2147483647} << FP::FractionBits));

/// Literal for tests and tables: 1.5_fp is parsed exactly at compile time.
consteval FP operator""_fp(const char* text) {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    std::int64_t scale = 1;
    bool inFraction = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.') {
            inFraction = true;
        } else if (*c != '\'') {
            if (inFraction) {
                fraction = fraction * 10 + (*c - '0');
                scale *= 10;
            } else {
                whole = whole * 10 + (*c - '0');
            }
        }
    }
    const std::int64_t fractionRaw = (fraction * FP::OneRaw * 2 + scale) / (scale * 2);
    return FP::FromRaw(whole * FP::OneRaw + fractionRaw);
}
consteval FP operator""_fp(unsigned long long value) {
    return FP::FromRaw(static_cast<std::int64_t>(value) * FP::OneRaw);
}

} // namespace kit
