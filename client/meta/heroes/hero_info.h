#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// One ability as the hero screens show it.
struct AbilityInfo {
    std::string name; ///< The ability asset's name.
    std::string displayName;
    std::string description;
    std::string icon; ///< Resource path, or empty.
    std::string damage;
    std::optional<float> cooldownSeconds;
    std::string demo; ///< The demo clip's template, or empty.
};

/// One trait of a hero as its page shows it: a name and a badge.
struct TraitInfo {
    std::string name;
    std::string sprite; ///< Resource path, or empty.
};

/// What the hero screens show of one hero, gathered from the roster, the progression catalogue, the player's
/// inventory and (when loaded) the client asset database.
struct HeroInfo {
    std::string guid; ///< The hero's simulation asset, as the player data's `selectedHeroId` holds it.
    std::string name; ///< The hero asset's name.
    std::string displayName;
    std::string heroClass;                  ///< The hero's own calling ("Fencer"), as its page names it.
    std::optional<std::string> rosterClass; ///< The class the hero list groups it under ("Ninja").
    std::string description;
    std::string element;    ///< The element label of the hero's display data; may be empty.
    std::string difficulty; ///< The difficulty label of the hero's display data; may be empty.
    std::string icon;       ///< Resource path.
    std::int32_t held = 0;
    std::int32_t required = 0;
    std::vector<AbilityInfo> abilities;
    std::vector<TraitInfo> traits;

    /// Unlocked once the items held reach the required count; a hero that needs none is always unlocked.
    [[nodiscard]] bool IsUnlocked() const { return held >= required; }
    /// held / required, at most 1; a hero that needs no items counts as complete.
    [[nodiscard]] float UnlockProgress() const;

    /// The hero with `guid`, or none when the roster does not know it.
    static std::optional<HeroInfo> Find(const std::string& guid);
    /// Every hero of the roster, in roster order.
    static std::vector<HeroInfo> All();
    /// "CrossCut" -> "Cross Cut": a blank before every upper-case letter but the first.
    static std::string PrettyAbilityName(const std::string& name);
};

} // namespace client
