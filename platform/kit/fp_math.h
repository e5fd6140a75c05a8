#pragma once

#include "platform/kit/fp.h"
#include "platform/kit/fp_vector2.h"

namespace kit {

/// Integer-only maths on `FP` and `FPVector2`: every peer computes the same bits.
///
/// Angles are radians, counter-clockwise. Trigonometry works internally with 60 fraction bits and rounds to the
/// nearest raw value, so sine and cosine are within one raw step of the exact value of the input's raw angle.
/// Lengths and normalisation use 128-bit intermediates and keep their precision from a raw component of 1 up to
/// components near 2^47.
struct FPMath {
    [[nodiscard]] static constexpr FP Abs(FP value) { return value.RawValue < 0 ? -value : value; }
    /// -1, 0 or 1.
    [[nodiscard]] static constexpr FP Sign(FP value) {
        return value.RawValue > 0 ? FP::One : (value.RawValue < 0 ? FP::MinusOne : FP::Zero);
    }
    [[nodiscard]] static constexpr FP Min(FP a, FP b) { return b < a ? b : a; }
    [[nodiscard]] static constexpr FP Max(FP a, FP b) { return a < b ? b : a; }
    /// `value` limited to [low, high]; low wins when the bounds are crossed.
    [[nodiscard]] static constexpr FP Clamp(FP value, FP low, FP high) { return Max(low, Min(value, high)); }
    [[nodiscard]] static constexpr FP Clamp01(FP value) { return Clamp(value, FP::Zero, FP::One); }
    /// a + (b - a) * t with t limited to [0, 1].
    [[nodiscard]] static constexpr FP Lerp(FP a, FP b, FP t) { return a + (b - a) * Clamp01(t); }
    /// a + (b - a) * t for any t.
    [[nodiscard]] static constexpr FP LerpUnclamped(FP a, FP b, FP t) { return a + (b - a) * t; }

    /// Square root rounded down to the raw step; throws std::domain_error for a negative value.
    [[nodiscard]] static FP Sqrt(FP value);

    /// Sine and cosine of any angle, including angles far outside [-pi, pi].
    [[nodiscard]] static FP Sin(FP radians);
    [[nodiscard]] static FP Cos(FP radians);
    static void SinCos(FP radians, FP& sine, FP& cosine);
    /// Arc cosine in [0, pi]; the argument is limited to [-1, 1] first.
    [[nodiscard]] static FP Acos(FP value);
    /// Angle of the vector (x, y) in (-pi, pi]; 0 for the zero vector.
    [[nodiscard]] static FP Atan2(FP y, FP x);

    /// The angle wrapped into [-pi, pi] by whole turns of `FP::PiTimes2`, in closed form: the result equals
    /// adding 2pi while below -pi and subtracting 2pi while above pi.
    [[nodiscard]] static FP ClampRadians(FP radians);

    /// Length of a vector without overflow for any components (saturates at `FP::MaxValue`).
    [[nodiscard]] static FP Magnitude(FPVector2 v);
    [[nodiscard]] static FP Distance(FPVector2 a, FPVector2 b) { return Magnitude(a - b); }
    /// The unit vector along v, rounded to the nearest raw step; the zero vector stays zero.
    [[nodiscard]] static FPVector2 Normalize(FPVector2 v);
    /// v shortened to at most `maxLength` (a non-negative length); shorter vectors are returned unchanged.
    [[nodiscard]] static FPVector2 ClampMagnitude(FPVector2 v, FP maxLength);
    /// v turned counter-clockwise by `radians`.
    [[nodiscard]] static FPVector2 Rotate(FPVector2 v, FP radians);
    /// The unit vector (0, 1) turned counter-clockwise by `radians`: the forward direction of a rotation.
    [[nodiscard]] static FPVector2 Forward(FP radians) { return Rotate(FPVector2::Up, radians); }
    /// Unsigned angle between two vectors in [0, pi]; 0 when either is zero.
    [[nodiscard]] static FP Angle(FPVector2 from, FPVector2 to);
    /// Angle that turns `from` onto `to` counter-clockwise, in (-pi, pi]; 0 when either is zero.
    [[nodiscard]] static FP SignedAngle(FPVector2 from, FPVector2 to);
    /// v mirrored about the line with unit normal n: v - 2 (v . n) n.
    [[nodiscard]] static constexpr FPVector2 Reflect(FPVector2 v, FPVector2 n) {
        return v - n * (FP::Two * FPVector2::Dot(v, n));
    }
    /// Linear interpolation of vectors with t limited to [0, 1].
    [[nodiscard]] static constexpr FPVector2 Lerp(FPVector2 a, FPVector2 b, FP t) {
        return {Lerp(a.X, b.X, t), Lerp(a.Y, b.Y, t)};
    }
};

} // namespace kit
