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

    [[nodiscard]] bool CanBeAimed() const { return castDirection != CastDirectionType::ForwardOnly; }
    [[nodiscard]] bool HasDynamicAimLength() const { return castDirection == CastDirectionType::DirectionAndMagnitude; }

    /// The data of the ability with this asset id in the active registry, or null.
    static const AbilityAim* Of(std::int32_t abilityId);
    /// Sets (or replaces) the data of the ability with this GUID for the rest of the run.
    static void Register(std::string_view abilityGuid, AbilityAim aim);
};

} // namespace client
