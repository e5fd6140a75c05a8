#pragma once

#include "platform/kit/fp_vector2.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace client {

enum class CastState : std::int32_t { None = 0, Aiming = 1, Cast = 2 };

/// How an ability is aimed: along the facing only, by direction, or by direction and length.
enum class CastDirectionType : std::int32_t { ForwardOnly = 0, DirectionOnly = 1, DirectionAndMagnitude = 2 };

/// What one control scheme wants of the local hero this frame, on the ground plane (x = world x, y = world z).
struct InputState {
    /// The selected input slot: 0 to 7; 0 to 3 are also the hero's ability slots.
    int skill = 0;
    glm::vec2 moveDirection_WorldCoordinates{0.0f}; ///< Length 0 to 1.
    /// Radians from world +z to the movement, counter-clockwise seen from above.
    std::optional<float> rotationFromZ;
    /// Empty while the player is not aiming.
    std::optional<glm::vec2> fireDirection_WorldCoordinates;
    float fireMagnitude_normalized = 0; ///< 0 to 1 of the ability's reach.
    CastState castState = CastState::None;

    /// The aim the simulation gets: the aim when the selected ability can be aimed and an aim is set, else the
    /// movement, or the hero's facing when standing still. Not normalised.
    [[nodiscard]] kit::FPVector2 GetFireDirection() const;
    /// The aim length when the selected ability's length can be aimed, else 0.
    [[nodiscard]] kit::FP GetFireMagnitude() const;
};

/// The aim type of the ability in the local hero's slot `skill`; none for an empty slot, a slot past 3 or no
/// hero.
std::optional<CastDirectionType> LocalAbilityCastDirection(int skill);
/// The tap length of that ability (0 when it has none).
float LocalAbilityTapMagnitude(int skill);

/// The signed angle in degrees from `from` to `to`, counter-clockwise positive; 0 for a zero vector.
float SignedAngleDegrees(glm::vec2 from, glm::vec2 to);

} // namespace client
