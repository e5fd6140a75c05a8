/*
 * Converts between experience and levels, and places ranked points in a tier and rank.
 * LevelToExperience gives the threshold at which ExperienceToLevel reaches a level, so the two
 * must change together: the span and progress methods subtract one's thresholds using the other's
 * levels. Differences and products are computed in 64 bits and narrowed through Saturate. The rank
 * lookup walks the tiers in list order, so that order is the order of climbing.
 */
#include "client/backend/progression.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace client {

namespace {
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

std::int32_t LevelCurve::ExperienceToLevel(std::int32_t exp) {
    if (exp < 25) return 1;
    // Both the division and the cast drop fractions: 399 gives q = 3, root 1.73 and level 3, while
    // 400 gives q = 4, root 2 and level 4. From 25 to 99, q is 0 and the level is 2.
    const std::int32_t q = exp / 100;
    return static_cast<std::int32_t>(std::sqrt(static_cast<float>(q))) + 2;
}

std::int32_t LevelCurve::LevelToExperience(std::int32_t level) {
    if (level == 1) return 0;
    if (level == 2) return 25;
    const std::int64_t steps = static_cast<std::int64_t>(level) - 2;
    // Beyond this the experience leaves the 32-bit range anyway; the square would leave 64 bits.
    if (steps > 5000 || steps < -5000) return std::numeric_limits<std::int32_t>::max();
    return Saturate(steps * steps * 100);
}

std::int32_t LevelCurve::LevelBracketExperience(std::int32_t exp) {
    const std::int32_t level = ExperienceToLevel(exp);
    // For 150 experience the level is 3, so the span is 400 - 100 = 300. At the top of the range
    // the next threshold saturates and shortens the span: 2147483647 is level 4636, giving
    // 2147483647 - 2147395600 = 88047.
    return Saturate(static_cast<std::int64_t>(LevelToExperience(Saturate(std::int64_t{level} + 1))) -
                    LevelToExperience(level));
}

std::int32_t LevelCurve::ExperienceTowardsNextLevel(std::int32_t exp) {
    const std::int32_t level = ExperienceToLevel(exp);
    if (level == 1) return exp;
    return Saturate(static_cast<std::int64_t>(exp) - LevelToExperience(level));
}

std::int32_t LevelCurve::ExpBetweenLevels(std::int32_t l0, std::int32_t l1) {
    // Widening before the subtraction keeps it from overflowing, and the absolute value makes the
    // order of the levels irrelevant: levels 2 and 4 give 400 - 25 = 375 either way round.
    return Saturate(std::llabs(static_cast<std::int64_t>(LevelToExperience(l1)) - LevelToExperience(l0)));
}

std::optional<std::string> RanksAndTiers::TierMeta::GetViewForRank(std::int32_t rank) const {
    if (rankViews.empty()) return std::nullopt;
    const std::int64_t last = static_cast<std::int64_t>(rankViews.size()) - 1;
    std::int64_t index = std::clamp<std::int64_t>(rank, 0, last);
    // Matters when the list is longer than rankCount: with 3 ranks and 5 views, rank 3 takes view
    // 4, not view 3.
    if (rank >= rankCount) index = last;
    return rankViews[static_cast<std::size_t>(index)];
}

std::string RanksAndTiers::Ranking::ToString() const {
    return tier.tier + " " + std::to_string(std::int64_t{rank} + 1);
}

RanksAndTiers::Ranking RanksAndTiers::FromRankedPoints(std::int32_t points) const {
    Ranking ranking;
    ranking.rawRankedPoints = points;
    // Without tiers the result carries just the raw points; the tier stays blank and isMaxTier
    // false.
    if (tiers.empty()) return ranking;
    std::int64_t p = points;
    std::int64_t rank = 0;
    // With two tiers of 3 ranks at 100 points each, 450 points give rank 4 in the first, which is
    // too high, so 300 are taken off; the remaining 150 give rank 1 of the second tier with 50
    // points towards the next.
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const TierMeta& tier = tiers[i];
        rank = tier.rankedPointsPerRank >= 1 ? p / tier.rankedPointsPerRank : p;
        const bool last = i + 1 == tiers.size();
        // The last tier accepts whatever is left, so its rank may exceed its count: in the same
        // example 700 points leave 400 there, giving rank 4 and 100 points.
        if (rank < tier.rankCount || last) {
            ranking.tierNumber = static_cast<std::int32_t>(i);
            ranking.tier = tier;
            ranking.rank = Saturate(rank);
            ranking.isMaxTier = last;
            if (rank < tier.rankCount) {
                ranking.pointsTowardsNextRank = Saturate(p - std::int64_t{tier.rankedPointsPerRank} * rank);
            } else {
                // Past the top tier's ranks: what is left after the top tier's whole span.
                ranking.pointsTowardsNextRank = Saturate(p - std::int64_t{tier.rankCount} * tier.rankedPointsPerRank);
            }
            return ranking;
        }
        p -= std::int64_t{tier.rankCount} * tier.rankedPointsPerRank;
    }
    return ranking;
}

} // namespace client
