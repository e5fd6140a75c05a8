/*
 * Registers the progression components and animator state behaviours with the engine in one call.
 * Components and behaviours go into separate registries, so a navigated screen usually appears in
 * both lists.
 */
#include "client/match/views/animator_bools.h"
#include "client/meta/meta_types.h"
#include "client/meta/progression/end_game_rank_screen.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_rewards_screen_animation.h"
#include "client/meta/progression/end_game_rewards_screen_tester.h"
#include "client/meta/progression/end_game_screen.h"
#include "client/meta/progression/level_up_popup.h"
#include "client/meta/progression/lootbox_buttons.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/progress_bonus_bar.h"
#include "client/meta/progression/referral_reward_screen.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/reward_milestone.h"
#include "client/meta/progression/slider_fill.h"
#include "client/meta/progression/unlock_progress_bar.h"
#include "client/meta/progression/victory_road.h"
#include "platform/engine/data/component_type.h"

namespace client {

// Each call names one class, and registering a class does not register its relatives. A new type
// needs its own line here and its header among the includes above.
void RegisterProgressionTypes() {
    using engine::ComponentTypes;
    RegisterAnimatorBools(); // The rewards reveal shows its element groups through them.
    // This holder lives in `client` itself, while the other components below come from
    // `client::UI`.
    ComponentTypes::Register<MetaContent>();
    ComponentTypes::Register<UI::UnlockProgressBar>();
    ComponentTypes::Register<UI::AnimatedUnlockProgressBar>();
    ComponentTypes::Register<UI::RewardsScreen>();
    ComponentTypes::Register<UI::HeroRewardsScreen>();
    ComponentTypes::Register<UI::RewardsSummaryScreen>();
    ComponentTypes::Register<UI::ItemWithCount>();
    // The milestone kinds are separate component types, so each has its own entry.
    ComponentTypes::Register<UI::ItemRewardMilestone>();
    ComponentTypes::Register<UI::ClassRewardMilestone>();
    ComponentTypes::Register<UI::HeroCardRewardMilestone>();
    ComponentTypes::Register<UI::VictoryRoad>();
    ComponentTypes::Register<UI::EndGameRankScreen>();
    ComponentTypes::Register<UI::EndGameRankTrophy>();
    // Its class description lists the tunable fields and widget handles; running state such as
    // `progress_` is not part of it.
    ComponentTypes::Register<UI::ProgressBonusBar>();
    ComponentTypes::Register<UI::EndGameRewardsScreen>();
    ComponentTypes::Register<UI::EndGameRewardsScreenElement>();
    ComponentTypes::Register<UI::EndGameRewardsScreenAnimation>();
    ComponentTypes::Register<UI::EndGameRewardsScreenTester>();
    ComponentTypes::Register<UI::ExperienceBar>();
    ComponentTypes::Register<UI::LevelUpPopup>();
    ComponentTypes::Register<UI::LootboxButton>();
    ComponentTypes::Register<UI::LootboxCountdownButton>();
    ComponentTypes::Register<UI::ReferralRewardScreen>();
    ComponentTypes::Register<UI::SliderFill>();
    // The end-of-match screen is entered together with its entry, friend button, team and score
    // parts, which are components in their own right.
    ComponentTypes::Register<UI::EndGameScreen>();
    ComponentTypes::Register<UI::EndGameEntry>();
    ComponentTypes::Register<UI::EndGameAddFriendButton>();
    ComponentTypes::Register<UI::EndGameTeam>();
    ComponentTypes::Register<UI::EndGameTeamScore>();
    using engine::StateBehaviourTypes;
    // Behaviours pair with screens registered above: UI::VictoryRoadBehavior stands beside
    // UI::VictoryRoad, and UI::EndGameRankScreenBehavior beside UI::EndGameRankScreen. Adding a
    // behaviour here does not register the screen component.
    StateBehaviourTypes::Register<UI::VictoryRoadBehavior>();
    StateBehaviourTypes::Register<UI::VictoryRoadRewardBehavior>();
    StateBehaviourTypes::Register<UI::VictoryRoadHeroUnlockBehavior>();
    StateBehaviourTypes::Register<UI::RewardSummaryBehavior>();
    StateBehaviourTypes::Register<UI::EndGameRankScreenBehavior>();
    StateBehaviourTypes::Register<UI::EndGameRewardsBehavior>();
    StateBehaviourTypes::Register<UI::EndGameScreenBehavior>();
    StateBehaviourTypes::Register<UI::ReferralRewardsBehavior>();
}

} // namespace client
