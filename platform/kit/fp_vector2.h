/*
 * Provides a pair of fixed-point numbers with componentwise arithmetic, and a fixed-point value
 * with a presence flag. Both have a fixed byte layout: packing at 4 lowers their alignment to 4,
 * and the static_asserts stop the build when a field change alters the size. The compound
 * operators go through the binary ones, so a change to the arithmetic is made in one place.
 */
#pragma once

#include "platform/kit/fp.h"

namespace kit {

#pragma pack(push, 4)
/// A 2D vector of fixed-point numbers.
struct FPVector2 {
    FP X;
    FP Y;

    constexpr FPVector2() = default;
    constexpr FPVector2(FP x, FP y) : X(x), Y(y) {}

    // Only declared here, because the type is still incomplete inside its own body; the constexpr
    // definitions follow the closing brace.
    static const FPVector2 Zero, One, Right, Left, Up, Down;

    friend constexpr bool operator==(FPVector2 a, FPVector2 b) = default;
    friend constexpr FPVector2 operator+(FPVector2 a, FPVector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr FPVector2 operator-(FPVector2 a, FPVector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    constexpr FPVector2 operator-() const { return {-X, -Y}; }
    friend constexpr FPVector2 operator*(FPVector2 v, FP s) { return {v.X * s, v.Y * s}; }
    friend constexpr FPVector2 operator*(FP s, FPVector2 v) { return {v.X * s, v.Y * s}; }
    friend FPVector2 operator/(FPVector2 v, FP s) { return {v.X / s, v.Y / s}; }
    constexpr FPVector2& operator+=(FPVector2 o) { return *this = *this + o; }
    constexpr FPVector2& operator-=(FPVector2 o) { return *this = *this - o; }
    constexpr FPVector2& operator*=(FP s) { return *this = *this * s; }

    /// May wrap around for components beyond +-2^23; use FPMath for lengths of large vectors.
    [[nodiscard]] constexpr FP SqrMagnitude() const { return X * X + Y * Y; }
    [[nodiscard]] static constexpr FP Dot(FPVector2 a, FPVector2 b) { return a.X * b.X + a.Y * b.Y; }
    // Positive when b lies counter-clockwise from a: Right with Up gives 1 * 1 - 0 * 0 = 1, and
    // swapping them gives -1.
    [[nodiscard]] static constexpr FP Cross(FPVector2 a, FPVector2 b) { return a.X * b.Y - a.Y * b.X; }
};
#pragma pack(pop)

static_assert(sizeof(FPVector2) == 16 && alignof(FPVector2) == 4);

inline constexpr FPVector2 FPVector2::Zero{0, 0};
inline constexpr FPVector2 FPVector2::One{1, 1};
inline constexpr FPVector2 FPVector2::Right{1, 0};
inline constexpr FPVector2 FPVector2::Left{-1, 0};
inline constexpr FPVector2 FPVector2::Up{0, 1};
inline constexpr FPVector2 FPVector2::Down{0, -1};

#pragma pack(push, 4)
/// An FP that may be absent: 12 bytes, the value then the flag. With the flag 0 the value is ignored.
struct NullableFP {
    FP _value;
    std::uint8_t _hasValue = 0;
    // Names the bytes that fill 8 + 1 up to 12, so that they are zero in a constructed value
    // rather than indeterminate.
    std::uint8_t _padding[3] = {};

    constexpr NullableFP() = default;
    // Implicit, so a plain FP converts where a NullableFP is expected; it counts as present even
    // when it is zero.
    constexpr NullableFP(FP value) : _value(value), _hasValue(1) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] constexpr bool HasValue() const { return _hasValue != 0; }
    /// Throws std::logic_error when absent.
    [[nodiscard]] FP Value() const;
    [[nodiscard]] constexpr FP ValueOrDefault(FP fallback = {}) const { return HasValue() ? _value : fallback; }
    // Replaces the value as well as the flag, so no old number stays behind.
    constexpr void Reset() { *this = NullableFP{}; }

    // Two absent values are equal whatever `_value` holds, and an absent one never equals a
    // present one.
    friend constexpr bool operator==(NullableFP a, NullableFP b) {
        return a.HasValue() == b.HasValue() && (!a.HasValue() || a._value == b._value);
    }
};
#pragma pack(pop)

static_assert(sizeof(NullableFP) == 12 && alignof(NullableFP) == 4);

} // namespace kit
