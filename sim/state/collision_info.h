#pragma once

#include "platform/kit/fp_vector2.h"

#include <cstdint>

namespace sim {

struct Entity;

/// A contact between two dynamic bodies as the physics step reports it. Receivers get copies; setting
/// `IgnoreCollision` reaches the contact itself, so the physics does not resolve it.
struct DynamicCollisionInfo {
    Entity* EntityA = nullptr;
    Entity* EntityB = nullptr;
    kit::FPVector2 ContactPoint;
    kit::FPVector2 ContactNormal;
    kit::FP Penetration;
    bool* ignoreFlag = nullptr;

    void SetIgnoreCollision(bool ignore) const {
        if (ignoreFlag != nullptr) *ignoreFlag = ignore;
    }
};

/// A contact between a dynamic body and one of the map's static colliders; `ColliderId` is the collider's index
/// plus one.
struct StaticCollisionInfo {
    sim::Entity* Entity = nullptr;
    std::int32_t ColliderId = 0;
    kit::FPVector2 ContactPoint;
    kit::FPVector2 ContactNormal;
    kit::FP Penetration;
    bool* ignoreFlag = nullptr;

    void SetIgnoreCollision(bool ignore) const {
        if (ignoreFlag != nullptr) *ignoreFlag = ignore;
    }
};

} // namespace sim
