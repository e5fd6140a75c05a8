#include "client/meta/meta_types.h"

#include "client/match/views/animator_bools.h"
#include "client/meta/heroes/ability_icon_ui.h"
#include "client/meta/heroes/hero_screens.h"
#include "client/meta/onboarding/disable_during_walkthrough.h"
#include "client/meta/onboarding/lootbox_tutorial_overlay.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/onboarding/try_rookie_views.h"
#include "client/meta/onboarding/tutorial_objective_text.h"
#include "client/meta/onboarding/tutorial_overlay.h"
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
#include "client/meta/progression/screen_templates.h"
#include "client/meta/progression/slider_fill.h"
#include "client/meta/progression/unlock_progress_bar.h"
#include "client/meta/progression/victory_road.h"
#include "client/meta/social/add_friend_overlays.h"
#include "client/meta/social/deep_link_singleton.h"
#include "client/meta/social/friends_list.h"
#include "client/meta/social/lobby_chat.h"
#include "client/meta/social/party_invite_overlay.h"
#include "client/meta/social/party_panel.h"
#include "client/meta/social/referral_screens.h"
#include "client/meta/social/share_sheet_screen.h"
#include "client/meta/social/user_names.h"
#include "platform/engine/animation/controller.h"
#include "platform/engine/data/component_type.h"
#include "platform/engine/data/template_library.h"

#include <utility>

namespace client {

void RegisterMetaTypes() {
    static bool registered = false;
    if (std::exchange(registered, true)) return;
    using engine::ComponentTypes;
    RegisterAnimatorBools(); // The rewards reveal shows its element groups through them.
    ComponentTypes::Register<MetaContent>();
    ComponentTypes::Register<UI::UnlockProgressBar>();
    ComponentTypes::Register<UI::AnimatedUnlockProgressBar>();
    ComponentTypes::Register<UI::RewardsScreen>();
    ComponentTypes::Register<UI::HeroRewardsScreen>();
    ComponentTypes::Register<UI::RewardsSummaryScreen>();
    ComponentTypes::Register<UI::ItemWithCount>();
    ComponentTypes::Register<UI::ItemRewardMilestone>();
    ComponentTypes::Register<UI::ClassRewardMilestone>();
    ComponentTypes::Register<UI::HeroCardRewardMilestone>();
    ComponentTypes::Register<UI::VictoryRoad>();
    ComponentTypes::Register<UI::EndGameRankScreen>();
    ComponentTypes::Register<UI::EndGameRankTrophy>();
    ComponentTypes::Register<UI::ProgressBonusBar>();
    ComponentTypes::Register<UI::EndGameRewardsScreen>();
    ComponentTypes::Register<UI::EndGameRewardsScreenElement>();
    ComponentTypes::Register<UI::EndGameRewardsScreenAnimation>();
    ComponentTypes::Register<UI::EndGameRewardsScreenTester>();
    ComponentTypes::Register<UI::ExperienceBar>();
    ComponentTypes::Register<UI::LevelUpPopup>();
    ComponentTypes::Register<DeepLinkSingleton>();
    ComponentTypes::Register<UI::AddReferrerOverlay>();
    ComponentTypes::Register<UI::AddFriendScreen>();
    ComponentTypes::Register<UI::LootboxButton>();
    ComponentTypes::Register<UI::LootboxCountdownButton>();
    ComponentTypes::Register<UI::ReferralRewardScreen>();
    ComponentTypes::Register<UI::TutorialOverlay>();
    ComponentTypes::Register<RookieTutorialOverlay>();
    ComponentTypes::Register<TutorialObjectiveText>();
    ComponentTypes::Register<DisableDuringWalkthrough>();
    ComponentTypes::Register<ShowDuringTryRookie>();
    ComponentTypes::Register<RookieTryTextEvent>();
    ComponentTypes::Register<UI::UsernameOverlay>();
    ComponentTypes::Register<UI::CustomUsernameOverlay>();
    ComponentTypes::Register<UI::PartyInviteOverlay>();
    ComponentTypes::Register<UI::JoinPartyFailedOverlay>();
    ComponentTypes::Register<UI::SliderFill>();
    ComponentTypes::Register<UI::EndGameScreen>();
    ComponentTypes::Register<UI::EndGameEntry>();
    ComponentTypes::Register<UI::EndGameAddFriendButton>();
    ComponentTypes::Register<UI::EndGameTeam>();
    ComponentTypes::Register<UI::EndGameTeamScore>();
    ComponentTypes::Register<UI::LobbyChatUI>();
    ComponentTypes::Register<UI::Chat::ChatLog>();
    ComponentTypes::Register<UI::Chat::ChatLogEntry>();
    ComponentTypes::Register<UI::Chat::ChatBubble>();
    ComponentTypes::Register<UI::Chat::ChatButton>();
    ComponentTypes::Register<UI::Chat::ChatOptions>();
    ComponentTypes::Register<UI::UIInviteButton>();
    ComponentTypes::Register<UI::FriendEntry>();
    ComponentTypes::Register<UI::FriendRequestEntry>();
    ComponentTypes::Register<UI::FriendScrollView>();
    ComponentTypes::Register<UI::FriendInfoOverlay>();
    ComponentTypes::Register<UI::RemoveFriendOverlay>();
    ComponentTypes::Register<UI::AddFriendOverlay>();
    ComponentTypes::Register<UI::AddFriendConfirmationOverlay>();
    ComponentTypes::Register<UI::PartyUI>();
    ComponentTypes::Register<UI::PartyMemberEntry>();
    ComponentTypes::Register<UI::KickUI>();
    ComponentTypes::Register<UI::LeavePartyButton>();
    ComponentTypes::Register<UI::TryHero>();
    ComponentTypes::Register<UI::HeroSelectable>();
    ComponentTypes::Register<UI::AbilityIconUI>();
    ComponentTypes::Register<UI::HeroDescriptionSeparator>();
    ComponentTypes::Register<UI::HeroSelectionAll>();
    ComponentTypes::Register<UI::HeroSelectionByClass>();
    ComponentTypes::Register<UI::HeroSelection>();
    ComponentTypes::Register<UI::AbilityPropertyUI>();
    ComponentTypes::Register<UI::CharacterTraitUI>();
    ComponentTypes::Register<AbilityDemoPlayer>();
    ComponentTypes::Register<UI::AbilityDescriptionUI>();
    ComponentTypes::Register<UI::HeroDescription>();
    ComponentTypes::Register<UI::LootboxTutorialOverlay>();
    ComponentTypes::Register<UI::ShareSheetScreen>();
    ComponentTypes::Register<UI::UsernameDisplay>();
    ComponentTypes::Register<UI::InitializeWithDisplayName>();
    ComponentTypes::Register<UI::InitializeWithUsername>();
    using engine::StateBehaviourTypes;
    StateBehaviourTypes::Register<UI::VictoryRoadBehavior>();
    StateBehaviourTypes::Register<UI::VictoryRoadRewardBehavior>();
    StateBehaviourTypes::Register<UI::VictoryRoadHeroUnlockBehavior>();
    StateBehaviourTypes::Register<UI::RewardSummaryBehavior>();
    StateBehaviourTypes::Register<UI::EndGameRankScreenBehavior>();
    StateBehaviourTypes::Register<UI::EndGameRewardsBehavior>();
    StateBehaviourTypes::Register<UI::EndGameScreenBehavior>();
    StateBehaviourTypes::Register<UI::AddFriendBehavior>();
    StateBehaviourTypes::Register<UI::ReferralRewardsBehavior>();
    StateBehaviourTypes::Register<UI::ControlsLearnedBehavior>();
    StateBehaviourTypes::Register<UI::PracticeGameBehavior>();
    StateBehaviourTypes::Register<HeroSelectionBehavior>();
    StateBehaviourTypes::Register<HeroDescriptionBehavior>();
}

void RegisterMetaAnimators(const std::filesystem::path& contentFolder) {
    ScreenTemplates::SetFolder(contentFolder);
    engine::TemplateLibrary library(contentFolder);
    const std::filesystem::path folder = contentFolder / "meta" / "animators";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "meta/animators/" + entry.path().filename().string();
        engine::AnimatorControllers::Add(
            entry.path().stem().string(),
            std::make_shared<engine::Controller>(engine::ReadRecord<engine::Controller>(library.Document(file), file)));
    }
}

} // namespace client
