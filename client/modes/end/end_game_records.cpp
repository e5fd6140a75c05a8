/*
 * Keeps three independent process-wide slots, each a static inside its accessor, so callers share
 * one object and can fill, read or reset it in place.
 */
#include "client/modes/end/end_game_records.h"

#include "client/backend/backend_singleton.h"

namespace client {

std::optional<EndGameScreenInitInfo>& EndGameRecords::Results() {
    static std::optional<EndGameScreenInitInfo> slot;
    return slot;
}

std::optional<EndGameRankScreenInitInfo>& EndGameRecords::Rank() {
    static std::optional<EndGameRankScreenInitInfo> slot;
    return slot;
}

std::optional<EndGameRewardsScreenInitInfo>& EndGameRecords::RewardsSlot() {
    static std::optional<EndGameRewardsScreenInitInfo> slot;
    return slot;
}

void EndGameRecords::RefreshRewards(const DetailedRewards& rewards) {
    // Built in full before it replaces the slot, so nothing of an earlier match's record remains.
    EndGameRewardsScreenInitInfo info;
    if (BackendSingleton::InstanceInitialized()) {
        const auto& data = BackendSingleton::Instance()->GetReadOnlyPlayerData();
        info.experienceBefore = data.experience;
        info.medalsBefore = data.medals;
    }
    // The record owns a copy, so the caller's rewards may change or go away while a screen still
    // reads this one.
    info.rewards = std::make_shared<const DetailedRewards>(rewards);
    RewardsSlot() = std::move(info);
}

bool EndGameRecords::SkipRankScreen() {
    const auto& rank = Rank();
    return !rank.has_value() || !rank->onlineGame;
}

void EndGameRecords::Clear() {
    Results().reset();
    Rank().reset();
    RewardsSlot().reset();
}

} // namespace client
