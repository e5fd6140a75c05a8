#pragma once

#include "platform/kit/fp_math.h"
#include "platform/kit/fp_vector2.h"

namespace kit {

#pragma pack(push, 4)
/// A position on the plane and a rotation in radians, counter-clockwise. 24 bytes.
struct Transform2D {
    FPVector2 Position;
    FP Rotation;

    /// The unit vector (0, 1) turned by the rotation: where the transform faces.
    [[nodiscard]] FPVector2 Forward() const { return FPMath::Forward(Rotation); }
};
#pragma pack(pop)

static_assert(sizeof(Transform2D) == 24);

} // namespace kit
