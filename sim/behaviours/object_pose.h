#pragma once

#include "platform/kit/fp_vector2.h"
#include "sim/state/object.h"

/// Where an `Object` stands and which way it faces, as casts from behaviours take them.
namespace sim {

/// The entity's `Transform2D` position or the static collider's position; throws std::logic_error "This method
/// does not accept Object.none" for the empty object. A vanished entity, or one without a transform, is at zero.
[[nodiscard]] kit::FPVector2 ObjectPosition(const Object& obj);
/// The unit vector (0, 1) turned counter-clockwise by the entity's or collider's rotation; zero when neither is
/// there.
[[nodiscard]] kit::FPVector2 ObjectForward(const Object& obj);
/// Whether the position and forward of the object can be read: a static collider, or a live entity with a
/// `Transform2D`.
[[nodiscard]] bool ObjectHasPose(const Object& obj);
/// (0, 1) turned counter-clockwise by `rotation` radians.
[[nodiscard]] kit::FPVector2 ForwardOf(kit::FP rotation);

} // namespace sim
