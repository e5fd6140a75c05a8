/*
 * Answers questions about medal thresholds and works out how far the road's bar reaches. The
 * neighbour search is the base for the progress fraction, and the victory road feeds the same
 * neighbours to RoadBarValue, which works on plain numbers and knows nothing of cards or widgets.
 * Only SortByThreshold changes the list. The entries must not be null, as they are used unchecked.
 */
#include "client/meta/progression/rewards_list.h"

#include <algorithm>
#include <map>

namespace client {

// Scans the whole list, so it gives the right thresholds even before sorting. The strict
// comparisons keep the first of equal thresholds: with 10, 20, 20, 30 and 20 medals, previous is
// the first 20 and next is 30.
RewardsList::Neighbours RewardsList::GetPreviousAndNextRewards(std::int32_t medals) const {
    Neighbours found;
    for (const auto& reward : rewards) {
        if (reward->unlockMedals > medals) {
            if (!found.next || reward->unlockMedals < found.next->unlockMedals) found.next = reward;
        } else if (!found.previous || reward->unlockMedals > found.previous->unlockMedals) {
            found.previous = reward;
        }
    }
    return found;
}

float RewardsList::GetProgressToNextReward(std::int32_t medals) const {
    const Neighbours around = GetPreviousAndNextRewards(medals);
    if (!around.next) return 1;
    const float previous = around.previous ? static_cast<float>(around.previous->unlockMedals) : 0.0f;
    const float span = static_cast<float>(around.next->unlockMedals) - previous;
    // Guards the division when there is no previous reward and the next threshold is zero or less,
    // which takes negative medals. Ordinarily 15 medals between 10 and 30 give 5 / 20 = 0.25.
    if (span <= 0) return 1;
    return std::clamp((static_cast<float>(medals) - previous) / span, 0.0f, 1.0f);
}

bool RewardsList::HasUnlockedButUncollectedReward() const {
    return std::any_of(rewards.begin(), rewards.end(),
                       [](const auto& reward) { return !reward->IsCollected() && reward->IsUnlocked(); });
}

void RewardsList::SortByThreshold() {
    // Insertion keeps equal thresholds in authored order; victory roads are short.
    for (std::size_t i = 1; i < rewards.size(); ++i)
        for (std::size_t j = i; j > 0 && rewards[j]->unlockMedals < rewards[j - 1]->unlockMedals; --j)
            std::swap(rewards[j], rewards[j - 1]);
}

std::optional<std::string> RewardsList::GuidCollisionWarning() const {
    std::map<std::string, int> uses;
    for (const auto& reward : rewards) ++uses[reward->guid];
    std::string text;
    // A second pass over finished counts, so the first reward with a shared guid is named along
    // with the later ones.
    for (const auto& reward : rewards)
        if (uses[reward->guid] > 1) text += "\n\treward=" + reward->name + " guid=" + reward->guid;
    if (text.empty()) return std::nullopt;
    return "There are multiple victory road entries with the same GUID. Expand for details.\n" + text;
}

float RoadBarValue(const RoadBarGeometry& geometry, std::int32_t medals, std::int32_t previous,
                   std::optional<std::int32_t> next, bool* marginsDropped) {
    float leading = geometry.previousMargin;
    float margins = geometry.previousMargin + geometry.nextMargin;
    const float gap = geometry.nextCenter - geometry.previousCenter;
    const bool dropped = gap < margins;
    if (marginsDropped) *marginsDropped = dropped;
    if (dropped) leading = margins = 0;
    const float start = geometry.previousCenter - geometry.barMin;
    // Exactly on the threshold the bar stops at the card's centre; one medal more already takes it
    // past the leading margin.
    if (medals == previous) return start;
    float fraction = 1;
    if (next) {
        // One less than the distance, so that the last medal before `next` fills the stretch. With
        // centres 100 and 300, margins 20 and 30 and thresholds 10 and 21, 15 medals give 100 + 20
        // + 150 * 0.5 = 195 and 20 medals give 270, where the next margin starts. The fraction is
        // not clamped, so `medals` has to lie between the two thresholds.
        const float divisor = static_cast<float>(*next) - static_cast<float>(previous) - 1.0f;
        fraction = divisor <= 0 ? 1.0f : (static_cast<float>(medals) - static_cast<float>(previous)) / divisor;
    }
    return start + leading + (gap - margins) * fraction;
}

} // namespace client
