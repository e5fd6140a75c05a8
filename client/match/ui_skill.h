#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace client {

/// Which of the local player's four ability slots are filled: from the living hero's slots, else (dead, or not
/// spawned yet) from the mind's spawn loadout, so that the HUD keeps the loadout between lives.
class UISkill {
public:
    static constexpr int Slots = 4;
    /// The filled slot indices, ascending, as the last `CacheAbilities` found them; refilled in place.
    static inline std::vector<int> nonNullAbilityIndices;

    /// The ability asset id of each slot (0 for empty), refilled from the current frame with
    /// `nonNullAbilityIndices`.
    static const std::array<std::int32_t, Slots>& CacheAbilities();
    /// The filled slot indices, ascending.
    static void GetAbilityIndices(std::vector<int>& indices);
};

} // namespace client
