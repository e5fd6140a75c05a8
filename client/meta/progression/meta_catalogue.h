#pragma once

#include "client/backend/inventory.h"
#include "client/backend/progression.h"
#include "client/backend/reward.h"
#include "client/meta/progression/rewards_list.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// A lootbox as the menus show it: the item that is opened and what it may hold.
struct LootboxInfo {
    std::string guid;
    std::string name;
    std::string itemGuid;
    std::int32_t rolls = 1;
    struct Drop {
        std::string itemGuid;
        std::int32_t count = 1;
        std::int32_t weight = 1;
    };
    std::vector<Drop> drops;
};

/// The free box that the backend grants once its countdown has run out.
struct FreeBoxInfo {
    std::string name;
    std::string itemGuid;
    std::int32_t intervalMinutes = 240;
};

/// An offline match of the new player's road.
struct TutorialScenario {
    std::string map;
    std::string rules;
    std::string hero;
    std::int32_t botCount = 0;
};

/// The progression that the game shares with the server, read from the baked `catalogue.json`: items and
/// heroes (for the backend's grants), the victory road, the referral reward, the lootboxes, the free box, the
/// ranked tiers, the quick-chat phrases and the word lists. Loaded once per run.
struct MetaCatalogue {
    ItemCatalogue items;
    /// Hero name -> hero class, as "Lamplighter".
    std::map<std::string, std::string, std::less<>> heroClasses;
    RewardsList victoryRoad;
    std::shared_ptr<ReferralReward> referralReward;
    std::vector<LootboxInfo> lootboxes;
    FreeBoxInfo freeBox;
    RanksAndTiers tiers;
    std::vector<std::string> quickChatPhrases;
    std::map<std::string, std::vector<std::string>, std::less<>> wordLists;
    /// "tutorial_walkthrough" and "tutorial_practice".
    std::map<std::string, TutorialScenario, std::less<>> tutorials;

    /// The icon of an item, or "" for an unknown one.
    std::string IconOf(std::string_view itemGuid) const;
    /// The box whose item is `itemGuid`, or none.
    const LootboxInfo* LootboxByItem(std::string_view itemGuid) const;

    /// Reads the baked JSON text; throws std::invalid_argument naming what is wrong.
    static MetaCatalogue Parse(std::string_view json);
    /// Reads `file`; throws std::runtime_error when it cannot be read.
    static MetaCatalogue Load(const std::filesystem::path& file);
};

} // namespace client
