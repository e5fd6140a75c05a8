#pragma once

#include <cstdint>

/// The rewards of one match: the mode's base values for the result and the bonuses of the live settings (party,
/// the daily experience-bonus window, the new player's medal top-up). Products are single precision, truncated
/// toward zero; sums wrap around like 32-bit ints.
namespace client {

/// Experience, medals and ranked points, added member by member.
struct Rewards {
    std::int32_t xp = 0;
    std::int32_t medals = 0;
    std::int32_t rankedPoints = 0;

    friend Rewards operator+(Rewards a, Rewards b);
    friend Rewards operator-(Rewards a, Rewards b);
    friend Rewards operator-(Rewards a);
    friend bool operator==(const Rewards&, const Rewards&) = default;
};

/// What the live settings contribute to a reward record; `UsingLiveSettings` fills it from the running client.
struct RewardSettings {
    bool happyHour = false;
    float happyHourRewardMultiplier = 0;
    float perPartyMemberXPBonus = 0;
    float perPartyMemberMedalBonus = 0;
    std::int32_t partySize = 1;
    std::int32_t matchesPlayed = 0;
    std::int32_t onboardingMedalsTarget = 0;
};

class DetailedRewards {
public:
    std::int32_t baseExperienceGained = 0;
    std::int32_t baseMedalsGained = 0;
    std::int32_t baseRankedPointsGained = 0;
    bool happyHour = false;
    float happyHourRewardMultiplier = 0;
    float perPartyMemberXPBonus = 0;
    float perPartyMemberMedalBonus = 0;
    bool victory = false;
    bool online = false;
    std::int32_t numberOfOtherPartyMembers = 0;
    bool onboarding = false;
    std::int32_t onboardingMedalsTarget = 0;

    DetailedRewards() = default;
    /// The preview form: online and onboarding false, no onboarding target.
    DetailedRewards(std::int32_t baseExperience, std::int32_t baseMedals, std::int32_t baseRankedPoints, bool happyHour,
                    float happyHourRewardMultiplier, float perPartyMemberXPBonus, float perPartyMemberMedalBonus,
                    bool victory, std::int32_t numberOfOtherPartyMembers);

    /// The record for a result under the given settings; onboarding while fewer than 10 matches were played.
    static DetailedRewards WithSettings(std::int32_t baseExperience, std::int32_t baseMedals,
                                        std::int32_t baseRankedPoints, bool victory, bool online,
                                        const RewardSettings& settings);
    /// The record for a result under the running client's settings: the bonus window, the party size and
    /// matches played from the backend, the bonus fractions and the onboarding target from the remote
    /// configuration (0 while either is missing).
    static DetailedRewards UsingLiveSettings(std::int32_t baseExperience, std::int32_t baseMedals,
                                             std::int32_t baseRankedPoints, bool victory, bool online);
    /// The live settings that `UsingLiveSettings` reads.
    static RewardSettings LiveSettings();

    [[nodiscard]] Rewards BaseRewards() const;
    [[nodiscard]] Rewards PartyBonus() const;
    [[nodiscard]] Rewards HappyHourBonus() const;
    [[nodiscard]] Rewards OnboardTarget() const;
    /// In an onboarding match, what brings the medals to the target exactly (negative when they exceed it).
    [[nodiscard]] Rewards OnboardBonus() const;
    [[nodiscard]] Rewards Total() const;
};

/// The daily experience-bonus window as the rewards see it; the application flow installs the real source.
struct BonusWindowReading {
    bool active = false;
    float multiplier = 0;
};
using BonusWindowSource = BonusWindowReading (*)();
/// Installs the source of the window's state; null reads as no window.
void SetBonusWindowSource(BonusWindowSource source);

} // namespace client
