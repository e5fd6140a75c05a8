/*
 * Checks the arithmetic of match rewards: how base experience and medals gain party, happy hour
 * and onboarding parts, how products are rounded, and what happens at the edge of a 32-bit int. A
 * table drives the first test through settings built by one helper and compares the parts before
 * the total, so a failure points at the part that is off. The other two feed extreme values
 * straight to the constructor and the operators.
 */
#include "client/modes/rules/match_rewards.h"

#include <gtest/gtest.h>

using client::DetailedRewards;
using client::Rewards;
using client::RewardSettings;

namespace {

// One fraction serves both experience and medals, and a multiplier of 0 also switches happy hour
// off.
RewardSettings Settings(std::int32_t partySize, float fraction, float multiplier, std::int32_t matchesPlayed,
                        std::int32_t target) {
    RewardSettings settings;
    settings.partySize = partySize;
    settings.perPartyMemberXPBonus = fraction;
    settings.perPartyMemberMedalBonus = fraction;
    settings.happyHour = multiplier > 0;
    settings.happyHourRewardMultiplier = multiplier;
    settings.matchesPlayed = matchesPlayed;
    settings.onboardingMedalsTarget = target;
    return settings;
}

} // namespace

TEST(MatchRewards, PartsAddUpAsTheRewardsScreenShowsThem) {
    struct Case {
        const char* what;
        std::int32_t xp, medals;
        RewardSettings settings;
        Rewards party, happyHour, onboard, total;
    };
    // Party and happy hour both work from the base amounts: in the fourth row happy hour gives 100
    // x 0.5 = 50, not 120 x 0.5 = 60. Onboarding comes last and brings the medals to the target:
    // 20 + 4 + 10 = 34, so 26 more make 60.
    const Case cases[] = {
        {"plain", 100, 20, Settings(1, 0, 0, 12, 60), {}, {}, {}, {100, 20, 7}},
        {"party of three", 100, 20, Settings(3, 0.1f, 0, 12, 60), {20, 4, 0}, {}, {}, {120, 24, 7}},
        {"half happy hour truncates", 25, 20, Settings(1, 0, 0.5f, 12, 60), {}, {12, 10, 0}, {}, {37, 30, 7}},
        {"onboarding tops medals up",
         100,
         20,
         Settings(2, 0.2f, 0.5f, 3, 60),
         {20, 4, 0},
         {50, 10, 0},
         {0, 26, 0},
         {170, 60, 7}},
        {"onboarding takes medals away", 100, 20, Settings(1, 0, 0, 3, 10), {}, {}, {0, -10, 0}, {100, 10, 7}},
        {"a full day of onboarding is signed", 0, 0, Settings(1, 0, 0, -1, 5), {}, {}, {0, 5, 0}, {0, 5, 7}},
    };
    for (const Case& c : cases) {
        const auto rewards = DetailedRewards::WithSettings(c.xp, c.medals, 7, true, false, c.settings);
        EXPECT_EQ(rewards.PartyBonus(), c.party) << c.what;
        EXPECT_EQ(rewards.HappyHourBonus(), c.happyHour) << c.what;
        EXPECT_EQ(rewards.OnboardBonus(), c.onboard) << c.what;
        EXPECT_EQ(rewards.Total(), c.total) << c.what;
        EXPECT_EQ(rewards.numberOfOtherPartyMembers, c.settings.partySize - 1) << c.what;
    }
}

TEST(MatchRewards, ProductsAreSinglePrecisionAndSaturateInsteadOfOverflowing) {
    // 0.7f x 10 rounds to 7 in single precision; the same product in double precision truncates to 6.
    const auto party = DetailedRewards(10, 0, 0, false, 0, 0.7f, 0, false, 1).PartyBonus();
    EXPECT_EQ(party.xp, 7);
    // 4 x 2000000000 is past the largest 32-bit int, so the result stays at that limit.
    const auto huge = DetailedRewards(2000000000, 0, 0, true, 4, 0, 0, false, 0).HappyHourBonus();
    EXPECT_EQ(huge.xp, 2147483647);
}

TEST(MatchRewards, SumsWrapAroundLikeInts) {
    const Rewards big{2147483647, 0, 0};
    EXPECT_EQ((big + Rewards{1, 0, 0}).xp, -2147483647 - 1);
    EXPECT_EQ((-Rewards{1, 2, 3}), (Rewards{-1, -2, -3}));
}
