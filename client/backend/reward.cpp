/*
 * Answers whether a reward is unlocked or collected by asking the backend singleton, and collects
 * it there before reporting to the player-event hub. The item version does the actual collecting;
 * the class and referral versions await it first and then send an event of their own, so
 * collecting one of those tracks two events. Events are optional and skipped when no hub exists,
 * whereas a missing backend throws.
 */
#include "client/backend/reward.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"

namespace client {

namespace {
BackendSingleton& Backend() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) throw std::logic_error("Rewards need the backend");
    return *backend;
}

PlayerEventProperties CommonProperties(const ItemReward& reward) {
    PlayerEventProperties properties;
    properties.AddProperty("name", reward.GetRewardName());
    properties.AddProperty("guid", reward.guid);
    properties.AddProperty("itemName", reward.item.name);
    properties.AddProperty("itemQuantity", reward.count);
    return properties;
}
} // namespace

bool Reward::IsUnlocked() const {
    // Reaching the threshold exactly is enough: 50 medals unlock a reward set to 50.
    return Backend().GetMedals() >= unlockMedals;
}

bool Reward::IsCollected() const {
    return Backend().IsRewardCollected(guid);
}

engine::Task<std::optional<std::vector<InventoryChange>>> ItemReward::CollectOnServer() {
    auto changes = co_await Backend().AddItemAndReward(guid, item.guid, count);
    // The hub is looked up after the await, so no pointer to it is held while the task is
    // suspended.
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties = CommonProperties(*this);
        // The call is virtual, so a ClassReward that comes through this shared body reports true.
        properties.AddProperty("isClassReward", IsClassReward());
        hub->TrackPlayerEvent("unlock_reward", properties);
    }
    co_return changes;
}

engine::Task<std::optional<std::vector<InventoryChange>>> ClassReward::CollectOnServer() {
    auto changes = co_await ItemReward::CollectOnServer();
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties = CommonProperties(*this);
        properties.AddProperty("className", unlockClass);
        hub->TrackPlayerEvent("unlock_class_reward", properties);
    }
    co_return changes;
}

bool ReferralReward::IsUnlocked() const {
    return Backend().GetReadOnlyPlayerData().hasReferredAnotherPlayer;
}

engine::Task<std::optional<std::vector<InventoryChange>>> ReferralReward::CollectOnServer() {
    auto changes = co_await ItemReward::CollectOnServer();
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        properties.AddProperty("reward", GetRewardName());
        hub->TrackPlayerEvent("referral_reward_claimed", properties);
    }
    co_return changes;
}

} // namespace client
