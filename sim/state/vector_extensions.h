#pragma once

#include "platform/kit/fp_math.h"
#include "platform/kit/physics/transform2d.h"

namespace sim {

struct FPVector2Extensions {
    /// v shortened to at most `maxMagnitude`; vectors of length 1/100 or less are returned as they are.
    [[nodiscard]] static kit::FPVector2 ClampToMagnitude(kit::FPVector2 v, kit::FP maxMagnitude) {
        const kit::FP magnitude = kit::FPMath::Magnitude(v);
        if (magnitude <= kit::FP::FromRaw(655)) return v;
        return kit::FPMath::Normalize(v) * kit::FPMath::Min(maxMagnitude, magnitude);
    }
};

struct Transform2DExtensions {
    /// The unit vector (0, 1) turned by the transform's rotation.
    [[nodiscard]] static kit::FPVector2 Forward(const kit::Transform2D* transform) {
        return kit::FPMath::Rotate(kit::FPVector2::Up, transform->Rotation);
    }
};

} // namespace sim
