#pragma once

#include "server/backend/catalogue.h"
#include "server/backend/database.h"
#include "server/backend/storage.h"

#include <boost/json.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// What a match report did, in the reply's member names.
struct MatchResult {
    std::int32_t rankedPoints = 0;
    std::int32_t winLossStreak = 0;
    std::int32_t rankedPointsChange = 0;
    std::int32_t bonusTrophies = 0;
    std::int32_t matchesPlayed = 0;
};

struct MatchReport {
    bool won = false;
    std::int32_t medals = 0;
    std::int32_t experience = 0;
    std::int32_t rankedPoints = 0;
    bool onlineMatch = false;
};

/// What a player owns and has earned: inventory, collected rewards, experience, medals, ranked points and
/// referrals. Every grant is one transaction, so a grant is whole or absent after a crash, and a reward
/// claimed by racing calls is granted once. Awards are capped per call.
class Progression {
public:
    static constexpr std::int32_t MaxExperiencePerCall = 5000;
    static constexpr std::int32_t MaxMedalsPerCall = 500;
    static constexpr std::int32_t MaxRankedPointsPerMatch = 100;
    static constexpr std::int32_t MaxItemsPerCall = 1000;

    Progression(Database& db, PlayerRecords& records, const Catalogue& catalogue);

    /// The inventory as `{"guid":{"count":n}}`; `{}` when empty.
    [[nodiscard]] boost::json::object Inventory(std::string_view userId);
    /// The collected rewards as `[{"reward_id":"r"}]`, or `{}` when none.
    [[nodiscard]] std::string RewardList(std::string_view userId);
    /// The players this one referred, in the same list form with "user_id".
    [[nodiscard]] std::string ReferralList(std::string_view userId);

    /// Adds `count` of an item (administrators only; checked by the caller).
    void AddItem(std::string_view userId, std::string_view itemGuid, std::int64_t count);
    /// Marks a reward collected without its item (administrators only).
    void AddReward(std::string_view userId, std::string_view rewardGuid);
    /// Collects a catalogue reward once: the item and count must be the reward's and its threshold met.
    void AddItemAndReward(std::string_view userId, std::string_view rewardGuid, std::string_view itemGuid,
                          std::int64_t count);
    /// Consumes one held lootbox and gives what it rolled, `{"guid":count}` in draw order.
    boost::json::object OpenLootbox(std::string_view userId, std::string_view lootboxGuid);
    /// Grants the countdown reward when it is due and sets the next due time.
    void GiveCountdownReward(std::string_view userId, std::int64_t nowMs);

    /// Adds experience or medals; a negative amount is for administrators (checked by the caller).
    void AddExperience(std::string_view userId, std::int64_t amount);
    void AddMedals(std::string_view userId, std::int64_t amount);
    MatchResult CompleteMatch(std::string_view userId, const MatchReport& report);

    /// The player stored a referrer in the record: it is kept as the account's referrer while the account is new
    /// (has played no match), and ignored afterwards.
    void ReferrerStored(std::string_view userId);
    /// The referee says its referral is complete: it counts when `referrerId` is the referrer the account kept
    /// while new, once per referee, as soon as the referee has played a match (now, or with its first match
    /// report). True when it counted now.
    bool CompleteReferral(std::string_view refereeId, std::string_view referrerId);

    /// Onboarding flags as a JSON object of booleans, and the change of one of them.
    [[nodiscard]] boost::json::object OnboardingState(std::string_view userId);
    void SetOnboardingFlag(std::string_view userId, std::string_view flag, bool value);

    void DeleteUser(std::string_view userId);

private:
    /// Counts the referral that `refereeId` asked for once the account has played a match; inside a transaction.
    bool CountReferral(std::string_view refereeId);
    void AddItemInside(std::string_view userId, std::string_view itemGuid, std::int64_t count);
    std::int64_t Count(std::string_view userId, std::string_view itemGuid);

    Database& db_;
    PlayerRecords& records_;
    const Catalogue& catalogue_;
    std::mt19937_64 random_;
};

} // namespace server
