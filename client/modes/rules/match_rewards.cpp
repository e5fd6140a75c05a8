/*
 * Turns a match result into experience, medals and ranked points. A record copies the base values
 * and the live settings when it is created, and its bonus methods then calculate from those copies
 * alone, so a later change of party or configuration does not alter it. The bonuses are each
 * worked out from the base values, not from one another, except the onboarding one, which fills
 * the gap the others leave. Total adds the four parts.
 */
#include "client/modes/rules/match_rewards.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/remote_config_store.h"

#include <cmath>
#include <limits>

namespace client {
namespace {

// Keeps the low 32 bits by way of unsigned types, as signed overflow would be undefined:
// 2147483647 + 1 arrives as 2147483648 and becomes -2147483648.
std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

/// Truncation toward zero; values outside the int range (and NaN) saturate instead of being undefined.
std::int32_t Trunc(float value) {
    // NaN fails both range comparisons below and would reach the cast, so it is handled first.
    if (std::isnan(value)) return 0;
    // The limit is 2 to the power 31, because a float cannot hold 2147483647 exactly; the
    // comparison therefore includes equality.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// While this is null, LiveSettings leaves the window inactive with a multiplier of 0.
BonusWindowSource bonusWindowSource = nullptr;

} // namespace

// Widening the first operand makes the sum 64-bit, so it cannot overflow before Wrap cuts it down.
Rewards operator+(Rewards a, Rewards b) {
    return {Wrap(std::int64_t{a.xp} + b.xp), Wrap(std::int64_t{a.medals} + b.medals),
            Wrap(std::int64_t{a.rankedPoints} + b.rankedPoints)};
}
Rewards operator-(Rewards a, Rewards b) {
    return {Wrap(std::int64_t{a.xp} - b.xp), Wrap(std::int64_t{a.medals} - b.medals),
            Wrap(std::int64_t{a.rankedPoints} - b.rankedPoints)};
}
// Going through the subtraction gives the smallest int a defined result: it wraps to itself.
Rewards operator-(Rewards a) {
    return Rewards{} - a;
}

void SetBonusWindowSource(BonusWindowSource source) {
    bonusWindowSource = source;
}

DetailedRewards::DetailedRewards(std::int32_t baseExperience, std::int32_t baseMedals, std::int32_t baseRankedPoints,
                                 bool happyHour, float happyHourRewardMultiplier, float perPartyMemberXPBonus,
                                 float perPartyMemberMedalBonus, bool victory, std::int32_t numberOfOtherPartyMembers)
    : baseExperienceGained(baseExperience), baseMedalsGained(baseMedals), baseRankedPointsGained(baseRankedPoints),
      happyHour(happyHour), happyHourRewardMultiplier(happyHourRewardMultiplier),
      perPartyMemberXPBonus(perPartyMemberXPBonus), perPartyMemberMedalBonus(perPartyMemberMedalBonus),
      victory(victory), numberOfOtherPartyMembers(numberOfOtherPartyMembers) {}

DetailedRewards DetailedRewards::WithSettings(std::int32_t baseExperience, std::int32_t baseMedals,
                                              std::int32_t baseRankedPoints, bool victory, bool online,
                                              const RewardSettings& settings) {
    // The party size includes the local player, so a party of 3 counts 2 others and the default
    // size of 1 counts none.
    DetailedRewards rewards(baseExperience, baseMedals, baseRankedPoints, settings.happyHour,
                            settings.happyHourRewardMultiplier, settings.perPartyMemberXPBonus,
                            settings.perPartyMemberMedalBonus, victory, Wrap(std::int64_t{settings.partySize} - 1));
    rewards.online = online;
    // With 9 matches played the record is still an onboarding one; with 10 it is not.
    rewards.onboarding = settings.matchesPlayed < 10;
    rewards.onboardingMedalsTarget = settings.onboardingMedalsTarget;
    return rewards;
}

// Starts from the defaults of RewardSettings and overwrites only what an available source
// supplies; each source is checked separately, so one that is absent does not hold back the
// others.
RewardSettings DetailedRewards::LiveSettings() {
    RewardSettings settings;
    if (bonusWindowSource != nullptr) {
        const BonusWindowReading window = bonusWindowSource();
        settings.happyHour = window.active;
        // HappyHourBonus multiplies without looking at the flag, so an inactive window has to
        // bring a multiplier of 0.
        settings.happyHourRewardMultiplier = window.active ? window.multiplier : 0;
    }
    if (BackendSingleton::InstanceInitialized()) {
        BackendSingleton& backend = *BackendSingleton::Instance();
        settings.partySize = backend.GetPartySize();
        settings.matchesPlayed = backend.GetReadOnlyPlayerData().matchesPlayed;
    }
    if (RemoteConfigStore::InstanceInitialized()) {
        // The store can exist before it has data, hence the second check.
        if (auto data = RemoteConfigStore::Instance()->GetData()) {
            settings.perPartyMemberXPBonus = data->perPartyMemberXPBonus;
            settings.perPartyMemberMedalBonus = data->perPartyMemberMedalBonus;
            settings.onboardingMedalsTarget = data->onboardingBonusMedalsTarget;
        }
    }
    return settings;
}

DetailedRewards DetailedRewards::UsingLiveSettings(std::int32_t baseExperience, std::int32_t baseMedals,
                                                   std::int32_t baseRankedPoints, bool victory, bool online) {
    return WithSettings(baseExperience, baseMedals, baseRankedPoints, victory, online, LiveSettings());
}

Rewards DetailedRewards::BaseRewards() const {
    return {baseExperienceGained, baseMedalsGained, baseRankedPointsGained};
}

// The fraction applies once per other member, and truncation comes last: 0.25 of 50 experience
// with 3 others is 37.5, which gives 37. Ranked points get no bonus.
Rewards DetailedRewards::PartyBonus() const {
    const auto n = static_cast<float>(numberOfOtherPartyMembers);
    return {Trunc((perPartyMemberXPBonus * static_cast<float>(baseExperienceGained)) * n),
            Trunc((perPartyMemberMedalBonus * static_cast<float>(baseMedalsGained)) * n), 0};
}

// The multiplier is the extra share on top of the base: 0.5 on 75 experience adds 37, for 112
// together.
Rewards DetailedRewards::HappyHourBonus() const {
    return {Trunc(happyHourRewardMultiplier * static_cast<float>(baseExperienceGained)),
            Trunc(happyHourRewardMultiplier * static_cast<float>(baseMedalsGained)), 0};
}

Rewards DetailedRewards::OnboardTarget() const {
    return {0, onboardingMedalsTarget, 0};
}

Rewards DetailedRewards::OnboardBonus() const {
    if (!onboarding) return {};
    // Subtracts the bonuses as already truncated, so that Total meets the target exactly: a target
    // of 100 with 30 base, 15 window and 6 party medals leaves 49.
    const std::int64_t medals =
        std::int64_t{onboardingMedalsTarget} - baseMedalsGained - HappyHourBonus().medals - PartyBonus().medals;
    return {0, Wrap(medals), 0};
}

Rewards DetailedRewards::Total() const {
    return BaseRewards() + PartyBonus() + HappyHourBonus() + OnboardBonus();
}

} // namespace client
