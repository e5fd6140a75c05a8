#include "client/meta/onboarding/rookie_tutorial_overlay.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/onboarding/tutorial_overlay.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/victory_road.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>

namespace client {

namespace {

bool Contains(const std::vector<std::int32_t>& stages, RookieTutorialOverlay::Stage stage) {
    return std::find(stages.begin(), stages.end(), static_cast<std::int32_t>(stage)) != stages.end();
}

bool MenuBool(std::string_view name) {
    const MenuUIAnimator* menu = MenuUIAnimator::Instance();
    const engine::Animator* animator = menu ? menu->GetAnimator() : nullptr;
    return animator && animator->HasParameter(name) && animator->GetBool(name);
}

void Report(const std::string& stage) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackRookieTutorialEvent(stage);
}

/// The hero that the tutorial's reward unlocks: the hero of the reward's class, or none.
std::string RookieHeroGuid(const std::string& rewardGuid) {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    if (!catalogue) return {};
    for (const auto& reward : UI::VictoryRoad::Rewards().rewards) {
        if (!rewardGuid.empty() && reward->guid != rewardGuid) continue;
        const auto* unlock = dynamic_cast<const ClassReward*>(reward.get());
        if (!unlock) return {};
        for (const auto& [hero, heroClass] : catalogue->heroClasses)
            if (heroClass == unlock->unlockClass)
                for (const auto& known : RoomCatalogue::Current().heroes)
                    if (known.name == hero) return known.guid;
        return {};
    }
    return {};
}

} // namespace

std::string RookieTutorialOverlay::AnalyticsName(Stage stage) {
    switch (stage) {
    case Stage::None:
        return "onboarding_shown";
    case Stage::OpenVictoryRoad:
        return "opened_victory_road";
    case Stage::CollectRookie:
        return "collected_rookie";
    case Stage::CloseVictoryRoad:
        return "closed_victory_road";
    case Stage::ShowAllHeroes:
        return "clicked_on_see_heroes";
    case Stage::SelectRookieCard:
        return "opened_rookie_description";
    case Stage::SelectRookieAbilities:
        return "opened_all_abilities";
    case Stage::CloseRookieAbilities:
    case Stage::TryRookie:
        return "";
    case Stage::ExitTryRookie:
        return "try_rookie_complete";
    case Stage::SelectRookieHero:
        return "selected_rookie";
    case Stage::Complete:
        return "tutorial_complete";
    }
    return "";
}

bool RookieTutorialOverlay::RewardCollected() const {
    for (const auto& reward : UI::VictoryRoad::Rewards().rewards)
        if (unlockRookieReward.empty() || reward->guid == unlockRookieReward) return reward->IsCollected();
    return false;
}

bool RookieTutorialOverlay::TutorialActive() const {
    return currentStage_ != Stage::None && BackendSingleton::InstanceInitialized() &&
           !BackendSingleton::Instance()->GetOnboardingState().rookieSelectionComplete;
}

void RookieTutorialOverlay::Start() {
    if (!inTryRookie) return;
    UI::TutorialOverlay::ShowScreen();
    StartRookieTutorial();
}

void RookieTutorialOverlay::StartRookieTutorial() {
    if (!BackendSingleton::InstanceInitialized() ||
        BackendSingleton::Instance()->GetOnboardingState().rookieSelectionComplete)
        return;
    Stage first = Stage::OpenVictoryRoad;
    if (inTryRookie) {
        inTryRookie = false;
        first = Stage::ExitTryRookie;
    } else if (RewardCollected()) {
        first = Stage::ShowAllHeroes;
    } else if (PlayerEvents* hub = PlayerEvents::Instance()) {
        hub->TrackPlayerEvent("rookie_onboarding_start");
    }
    SetStage(first);
    if (MatchmakingOverlay* matchmaking = MatchmakingOverlay::Instance(); matchmaking && matchmaking->IsMatchmaking())
        matchmaking->CancelPressed();
}

void RookieTutorialOverlay::SetStage(Stage stage) {
    for (const auto& mapping : overlays)
        if (engine::Object* object = mapping.obj.Get()) object->SetActive(Contains(mapping.stages, stage));
    if (const std::string left = AnalyticsName(currentStage_); !left.empty()) Report(left);
    engine::Logger::Info("RookieTutorial: State updated: " + std::to_string(static_cast<int>(stage)));
    if (stage == Stage::SelectRookieAbilities) nextAbilityIndex_ = 0;
    if (stage == Stage::Complete && BackendSingleton::InstanceInitialized()) {
        TaskExtensions::DontWaitForCompletion(
            BackendSingleton::Instance()->SetOnboardingState("rookieSelectionComplete", true));
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("rookie_onboarding_completed");
        engine::Logger::Info("RookieTutorial: Tutorial completed!");
    }
    currentStage_ = stage;
}

void RookieTutorialOverlay::NextStage() {
    if (currentStage_ == Stage::Complete) return;
    // The overlay's buttons of these stages stand over the lobby's own: pressing one also does what it covers.
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) {
        if (currentStage_ == Stage::OpenVictoryRoad) menu->SetVictoryRoad(true);
        if (currentStage_ == Stage::ShowAllHeroes) menu->SetHeroSelection(true);
        if (currentStage_ == Stage::SelectRookieCard) {
            if (const std::string hero = RookieHeroGuid(unlockRookieReward); !hero.empty())
                MenuStateSingleton::selectedHeroDescriptionHero = hero;
            menu->SetHeroDescription(true);
        }
    }
    SetStage(static_cast<Stage>(static_cast<std::int32_t>(currentStage_) + 1));
}

void RookieTutorialOverlay::AbilityPressed(std::int32_t index) {
    if (!TutorialActive() || currentStage_ != Stage::SelectRookieAbilities || index != nextAbilityIndex_) return;
    nextAbilityIndex_ = index + 1;
    if (index == 3) SetStage(Stage::CloseRookieAbilities);
}

void RookieTutorialOverlay::TryRookie() {
    if (currentStage_ == Stage::None || currentStage_ == Stage::Complete) return;
    inTryRookie = true;
    Report("try_rookie");
}

void RookieTutorialOverlay::Update() {
    if (!TutorialActive()) return;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInRookieTutorial(true);
    switch (currentStage_) {
    case Stage::CollectRookie:
        if (RewardCollected()) NextStage();
        break;
    case Stage::CloseVictoryRoad:
        if (UI::Lobby::IsScreenVisible()) NextStage();
        break;
    case Stage::CloseRookieAbilities:
        if (!MenuBool(MenuParameter::HeroDescription)) SetStage(Stage::ExitTryRookie);
        break;
    case Stage::ExitTryRookie:
        if (MenuBool(MenuParameter::HeroDescription)) NextStage();
        break;
    case Stage::SelectRookieHero:
        if (!MenuBool(MenuParameter::HeroDescription)) NextStage();
        break;
    default:
        break;
    }
    for (const auto& mapping : disableInState)
        if (engine::Object* object = mapping.obj.Get()) object->SetActive(!Contains(mapping.stages, currentStage_));
}

} // namespace client
