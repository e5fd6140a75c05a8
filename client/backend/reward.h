#pragma once

#include "client/backend/inventory.h"
#include "platform/engine/tasks/task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// One victory-road milestone: unlocked by medals, collected once through the backend.
class Reward {
public:
    virtual ~Reward() = default;

    std::string guid;
    /// The asset's own name.
    std::string name;
    std::int32_t unlockMedals = 0;
    /// The reward's picture: the name of its icon.
    std::string visuals;
    /// The reward's own milestone card template, or empty for the road's default card.
    std::string customView;
    std::string nameOverride;

    virtual std::string DefaultName() const { return name; }
    /// Collects the reward; the inventory changes it made, or none when the backend refused.
    virtual engine::Task<std::optional<std::vector<InventoryChange>>> CollectOnServer() = 0;
    virtual bool IsUnlocked() const;
    std::string GetRewardName() const { return nameOverride.empty() ? DefaultName() : nameOverride; }
    bool IsCollected() const;
};

/// A reward of `count` of one item.
class ItemReward : public Reward {
public:
    Item item;
    std::int32_t count = 1;

    std::string DefaultName() const override { return item.PrettyName(); }
    engine::Task<std::optional<std::vector<InventoryChange>>> CollectOnServer() override;

protected:
    virtual bool IsClassReward() const { return false; }
};

/// An item reward that unlocks a hero class.
class ClassReward : public ItemReward {
public:
    std::string classIcon;
    /// The hero class's name, as "Mage".
    std::string unlockClass;

    engine::Task<std::optional<std::vector<InventoryChange>>> CollectOnServer() override;

protected:
    bool IsClassReward() const override { return true; }
};

/// The reward for having referred another player; medals play no part.
class ReferralReward : public ItemReward {
public:
    /// The hero shown for the reward.
    std::string rewardVisuals;

    bool IsUnlocked() const override;
    engine::Task<std::optional<std::vector<InventoryChange>>> CollectOnServer() override;
};

} // namespace client
