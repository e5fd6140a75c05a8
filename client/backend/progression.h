#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// The level curve: level 1 below 25 experience, level 2 below 100, then level n from (n - 2)^2 x 100.
/// Results that would leave the 32-bit range saturate at its ends.
class LevelCurve {
public:
    static std::int32_t ExperienceToLevel(std::int32_t exp);
    static std::int32_t LevelToExperience(std::int32_t level);
    /// The experience span of the level that `exp` is on.
    static std::int32_t LevelBracketExperience(std::int32_t exp);
    /// Experience earned on the level that `exp` is on.
    static std::int32_t ExperienceTowardsNextLevel(std::int32_t exp);
    static std::int32_t ExpBetweenLevels(std::int32_t l0, std::int32_t l1);
};

/// The ranked tiers: ranked points climb ranks inside a tier, then the next tier.
struct RanksAndTiers {
    struct TierMeta {
        std::string tier;
        std::int32_t rankCount = 0;
        std::int32_t rankedPointsPerRank = 0;
        std::string tierView;
        /// One view template per rank.
        std::vector<std::string> rankViews;

        /// The template of `rank`; ranks past the list take the last one, negative ranks the first; none for an
        /// empty list.
        std::optional<std::string> GetViewForRank(std::int32_t rank) const;
    };

    struct Ranking {
        std::int32_t pointsTowardsNextRank = 0;
        std::int32_t tierNumber = 0;
        std::int32_t rank = 0;
        TierMeta tier;
        std::int32_t rawRankedPoints = 0;
        bool isMaxTier = false;

        /// The tier's name and the rank counted from 1, as "Gold 3".
        std::string ToString() const;
    };

    std::vector<TierMeta> tiers;

    Ranking FromRankedPoints(std::int32_t points) const;
};

} // namespace client
