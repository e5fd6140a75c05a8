#pragma once

#include "client/backend/reward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace client {

/// The victory road: rewards unlocked by medal thresholds, lowest first, equal thresholds in authored order.
/// The threshold queries are pure; `HasUnlockedButUncollectedReward` asks each reward (and so the backend).
class RewardsList {
public:
    std::vector<std::shared_ptr<Reward>> rewards;

    struct Neighbours {
        std::shared_ptr<Reward> previous; ///< The highest threshold at or below the medals; first in list order.
        std::shared_ptr<Reward> next;     ///< The lowest threshold above the medals; first in list order.
    };

    Neighbours GetPreviousAndNextRewards(std::int32_t medals) const;
    /// Progress from the previous threshold (0 without one) to the next, clamped to [0, 1]; 1 without a next.
    float GetProgressToNextReward(std::int32_t medals) const;
    /// Some reward, in list order, is unlocked and not collected; false for an empty road.
    bool HasUnlockedButUncollectedReward() const;
    /// Sorts by threshold, keeping the authored order among equals.
    void SortByThreshold();
    /// The warning for rewards that share a guid, naming each of them; none when all guids differ.
    std::optional<std::string> GuidCollisionWarning() const;
};

/// Where the victory road's bar ends, in world units from the bar's left edge.
struct RoadBarGeometry {
    float barMin = 0;         ///< World x of the bar's left edge.
    float barMax = 0;         ///< World x of the bar's right edge.
    float previousCenter = 0; ///< World x of the previous card's centre (the left edge without one).
    float nextCenter = 0;     ///< World x of the next card's centre (the right edge without one).
    float previousMargin = 0; ///< Margin of the previous card's own template.
    float nextMargin = 0;     ///< Margin of the next card's own template.
};

/// The bar's value for `medals` between the thresholds `previous` (0 without one) and `next` (none past the
/// last). On the previous threshold the bar ends at that card's centre; at `next` - 1 it reaches the start
/// of the next card's margin. Margins wider than the gap are dropped (`marginsDropped`). A gap of one medal
/// counts as complete.
float RoadBarValue(const RoadBarGeometry& geometry, std::int32_t medals, std::int32_t previous,
                   std::optional<std::int32_t> next, bool* marginsDropped = nullptr);

} // namespace client
