#pragma once

#include "platform/kit/fp.h"

namespace kit {

#pragma pack(push, 4)
/// A 3D vector of fixed-point numbers; the 2D physics reads its X and Y (gravity of the scene settings).
struct FPVector3 {
    FP X;
    FP Y;
    FP Z;

    friend constexpr bool operator==(FPVector3 a, FPVector3 b) = default;
    friend constexpr FPVector3 operator+(FPVector3 a, FPVector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend constexpr FPVector3 operator-(FPVector3 a, FPVector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend constexpr FPVector3 operator*(FPVector3 v, FP s) { return {v.X * s, v.Y * s, v.Z * s}; }
};
#pragma pack(pop)

static_assert(sizeof(FPVector3) == 24 && alignof(FPVector3) == 4);

} // namespace kit
