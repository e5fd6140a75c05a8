/*
 * Breaks a change in ranked points into timed steps of one trophy. The constructor plans the first
 * step; each ExecuteTransition runs the planned one, reports what changed and lets it plan the
 * next, until DonePopIn plans none. After a win streak the walk runs twice, first to the target
 * without the bonus and then to the real result.
 */
#include "client/meta/progression/rank_walk.h"

#include <cstdlib>
#include <utility>

namespace client {

std::string RankWalk::TrophiesWord(std::int64_t count) {
    return count == 1 ? "trophy" : "trophies";
}

// Members are initialised in the order of their declaration, so `ladder_` must be declared before
// the two rankings computed from it.
RankWalk::RankWalk(RanksAndTiers ladder, std::int32_t before, std::int32_t after, std::int32_t bonusTrophies,
                   Timing timing)
    : ladder_(std::move(ladder)), after_(after), bonusTrophies_(bonusTrophies), timing_(timing),
      rankDisplayed(ladder_.FromRankedPoints(before)), rankTarget(ladder_.FromRankedPoints(after)) {
    // The streak's trophies wait for the second walk; only the raw count is lowered.
    if (rankDisplayed.rawRankedPoints < rankTarget.rawRankedPoints) rankTarget.rawRankedPoints -= bonusTrophies_;
    // Widened before subtracting so that the difference cannot overflow. Going from 100 to 130
    // with a bonus of 5 gives "+25 trophies for win" here; the other 5 are added to the text by
    // DonePopIn.
    const std::int64_t difference =
        std::llabs(std::int64_t{rankTarget.rawRankedPoints} - rankDisplayed.rawRankedPoints);
    const std::string amount = std::to_string(difference) + " " + TrophiesWord(difference);
    if (rankTarget.rawRankedPoints > rankDisplayed.rawRankedPoints)
        bonusText_ = "+" + amount + " for win";
    else if (rankTarget.rawRankedPoints < rankDisplayed.rawRankedPoints)
        bonusText_ = "-" + amount + " for loss";
    else
        bonusText_ = "No change in trophies";
    shown_ = rankDisplayed.pointsTowardsNextRank;
    Transition(Step::UpdateDisplayedRank, timing_.initTime);
}

RankWalk::Changes RankWalk::ExecuteTransition() {
    Changes changes;
    // With nothing planned, as after the end, the call returns no changes.
    if (!currentTransition_) return changes;
    // Cleared before the step runs: the step plans the next one in the same slot.
    const Step step = currentTransition_->step;
    currentTransition_.reset();
    switch (step) {
    case Step::UpdateDisplayedRank:
        UpdateDisplayedRank(changes);
        break;
    case Step::RankUp:
        // UpdateDisplayedRank has already moved `rankDisplayed` to the new rank; this step only
        // announces it.
        changes.rank = changes.trophies = true;
        Announce(changes, "Rank up!", Step::UpdateDisplayedRank, timing_.rankUpTime);
        break;
    case Step::TierUp:
        changes.tier = changes.rank = changes.trophies = true;
        Announce(changes, "Tier up!", Step::UpdateDisplayedRank, timing_.tierUpTime);
        break;
    case Step::RankDown:
    case Step::TierDown:
        // Moves one raw point down but shows the lower rank's row as full: where the ladder gives
        // 4 of 5, the row shows 5 of 5. The next step takes that extra trophy off without lowering
        // the raw points again.
        rankDisplayed = ladder_.FromRankedPoints(rankDisplayed.rawRankedPoints - 1);
        ++rankDisplayed.pointsTowardsNextRank;
        changes.tier = step == Step::TierDown;
        changes.rank = changes.trophies = true;
        Announce(changes, step == Step::TierDown ? "Tier down" : "Rank down", Step::UpdateDisplayedRank,
                 step == Step::TierDown ? timing_.tierUpTime : timing_.rankUpTime);
        break;
    case Step::DonePopIn:
        DonePopIn(changes);
        break;
    }
    // The hold lasts for one step. It keeps the filled row visible while `rankDisplayed` already
    // stands at 0 in the next rank.
    if (!std::exchange(holdShown_, false)) shown_ = rankDisplayed.pointsTowardsNextRank;
    return changes;
}

void RankWalk::Announce(Changes& changes, std::string text, Step next, float delay) {
    changes.announcement = true;
    announcement_ = std::move(text);
    Transition(next, delay);
}

void RankWalk::UpdateDisplayedRank(Changes& changes) {
    // A rank-down that lands on the target ends there, on the lower rank's full row and with no hint.
    if (rankDisplayed.rawRankedPoints == rankTarget.rawRankedPoints) {
        DonePopIn(changes);
        return;
    }
    changes.trophies = true;
    if (rankDisplayed.rawRankedPoints < rankTarget.rawRankedPoints) {
        ++rankDisplayed.pointsTowardsNextRank;
        changes.trophyUp = true;
        // Taken before the ladder is asked again, which restarts the count at a new rank: from 4
        // of 5 this keeps 5, while the ranking becomes 0 of the next.
        const std::int32_t filled = rankDisplayed.pointsTowardsNextRank;
        rankDisplayed = ladder_.FromRankedPoints(rankDisplayed.rawRankedPoints + 1);
        if (rankDisplayed.pointsTowardsNextRank == 0) {
            shown_ = filled;
            holdShown_ = true;
            // Rank 0 is the first of its tier, so arriving there means a new tier.
            Transition(rankDisplayed.rank > 0 ? Step::RankUp : Step::TierUp, timing_.trophyFillTime);
            return;
        }
    } else {
        // An empty row has no trophy to take, so the drop is planned first and the raw points stay
        // as they are.
        if (rankDisplayed.pointsTowardsNextRank <= 0) {
            Transition(rankDisplayed.rank > 0 ? Step::RankDown : Step::TierDown, timing_.trophyFillTime);
            return;
        }
        if (rankDisplayed.pointsTowardsNextRank == rankDisplayed.tier.rankedPointsPerRank)
            --rankDisplayed.pointsTowardsNextRank; // The full row shown right after a rank-down.
        else
            rankDisplayed = ladder_.FromRankedPoints(rankDisplayed.rawRankedPoints - 1);
    }
    // A filled row has returned above, so a rank-up that lands on the target is caught by the
    // check at the top on a later call.
    if (rankDisplayed.rawRankedPoints == rankTarget.rawRankedPoints)
        Transition(Step::DonePopIn, 1);
    else
        Transition(Step::UpdateDisplayedRank, timing_.trophyFillTime);
}

void RankWalk::DonePopIn(Changes& changes) {
    const RanksAndTiers::Ranking final = ladder_.FromRankedPoints(after_);
    // Equal raw points mean that no bonus is left to walk. Otherwise the target becomes the real
    // result, and the second walk ends in this branch.
    if (final.rawRankedPoints == rankTarget.rawRankedPoints) {
        const std::int64_t left =
            std::int64_t{rankDisplayed.tier.rankedPointsPerRank} - rankDisplayed.pointsTowardsNextRank;
        // Extends the last announcement: after "Rank up!" with 2 of 5 shown it reads "Rank up! 3
        // trophies to next rank!". A full row leaves 0 and adds nothing.
        if (left > 0) announcement_ += " " + std::to_string(left) + " " + TrophiesWord(left) + " to next rank!";
        changes.announcement = changes.done = true;
        done_ = true;
        return;
    }
    rankTarget = final;
    changes.bonus = true;
    bonusText_ += "\n<color=#33DD33>+" + std::to_string(bonusTrophies_) + " " + TrophiesWord(bonusTrophies_) +
                  " for win streak!</color>";
    Transition(Step::UpdateDisplayedRank, timing_.bonusTrophiesTime);
}

} // namespace client
