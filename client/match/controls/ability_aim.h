#pragma once

#include "client/match/controls/input_state.h"

#include <string>
#include <string_view>

namespace client {

/// The client's data of an ability: how it is aimed and what a tap gives as its length. An ability without it
/// casts along the facing only.
struct AbilityAim {
    CastDirectionType castDirection = CastDirectionType::ForwardOnly;
    float defaultTapMagnitude = 0.5f;
    /// The aiming preview while the ability is active: none, a line to its reach, or an area at the aimed spot.
    enum class Preview : std::int32_t { None = 0, Line = 1, Area = 2 } preview = Preview::None;
    float reach = 6;    ///< Metres from the hero to the end of the line, or to the area at full length.
    float width = 0.5f; ///< Metres: the line's width or the area's radius.

    [[nodiscard]] bool CanBeAimed() const { return castDirection != CastDirectionType::ForwardOnly; }
    [[nodiscard]] bool HasDynamicAimLength() const { return castDirection == CastDirectionType::DirectionAndMagnitude; }

    /// The data of the ability with this asset id in the active registry, or null.
    static const AbilityAim* Of(std::int32_t abilityId);
    /// Sets (or replaces) the data of the ability with this GUID for the rest of the run.
    static void Register(std::string_view abilityGuid, AbilityAim aim);
};

} // namespace client
