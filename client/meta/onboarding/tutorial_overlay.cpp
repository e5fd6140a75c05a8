/*
 * Decides on each Update which onboarding step the player is at and shows the panel for it. Decide
 * walks the backend's flags in a fixed order and returns at the first step still open, so a later
 * step waits for the earlier ones. Buttons and finished matches set flags through SetFlag, which
 * moves later decisions on. TutorialBehavior starts a tutorial match when its animator state is
 * entered, and records the result after the game.
 */
#include "client/meta/onboarding/tutorial_overlay.h"

#include "client/assets/asset_db.h"
#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_start_game.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/match/game_manager.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/onboarding/tutorial_match_overlay.h"
#include "client/meta/progression/level_up_popup.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/victory_road.h"
#include "client/meta/social/deep_link_singleton.h"
#include "client/meta/social/referral_screens.h"
#include "platform/engine/platform/logger.h"

namespace client::UI {

namespace {

/// The hero tutorial's reward, the victory road's first: the two tutorial matches' medals unlock it.
std::shared_ptr<Reward> RookieReward() {
    // An empty road gives null, which Decide treats like a locked reward.
    const auto& road = VictoryRoad::Rewards().rewards;
    return road.empty() ? nullptr : road.front();
}

void SetFlag(const char* flag) {
    if (BackendSingleton* backend = BackendSingleton::Instance())
        TaskExtensions::RaiseAnyExceptions(backend->SetOnboardingState(flag, true));
}

} // namespace

void TutorialOverlay::Start() {
    // The next match that ends on line counts as the player's first multiplayer game.
    GameManager::AfterGame([](bool) {
        if (!BackendSingleton::InstanceInitialized() || !GameManager::onlineGame) return;
        if (!BackendSingleton::Instance()->GetOnboardingState().hasPlayedMultiplayerGame)
            SetFlag("hasPlayedMultiplayerGame");
    });
}

void TutorialOverlay::PlayPressed() {
    if (BackendSingleton::InstanceInitialized() &&
        BackendSingleton::Instance()->GetOnboardingState().practiceGameComplete)
        return;
    MenuUIAnimator* menu = MenuUIAnimator::Instance();
    if (!menu) {
        engine::Logger::Error("MenuAnimator is required for tutorial.");
        return;
    }
    menu->TutorialGame();
}

void TutorialOverlay::AddFriendPressed() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInAddFriendScreen(true);
    SetFlag("consideredInvitingFriends");
    // Hides the panel at once; with the flag from above set, Decide returns before it would show
    // the panel again.
    Show(nullptr);
}

void TutorialOverlay::Show(engine::Object* panel) {
    // At most one of the three panels is left active, and null hides them all. The username prompt
    // and the lootbox overlay are not in this list.
    for (const auto* handle : {&tutorialGame, &pressPlay, &addReferralsOverlay})
        if (engine::Object* object = handle->Get()) object->SetActive(object == panel);
}

void TutorialOverlay::Update() {
    step_ = Decide();
}

TutorialOverlay::Step TutorialOverlay::Decide() {
    // The flags mean something only once the backend has loaded them.
    if (!BackendSingleton::InstanceInitialized() || !Lobby::Instance() || !MatchmakingOverlay::Instance())
        return Step::Waiting;
    const BackendSingleton& backend = *BackendSingleton::Instance();
    const OnboardingState flags = backend.GetOnboardingState();
    const bool lobbyVisible = Lobby::IsScreenVisible();
    // Comes before the flag checks, so a level-up popup hides this screen whatever step is open.
    if (LevelUpPopup::IsScreenVisible()) {
        HideScreenInstance();
        return Step::LevelUp;
    }
    if (!flags.setUsernameComplete) {
        if (engine::Object* prompt = usernameOverlay.Get(); prompt && lobbyVisible && !prompt->ActiveSelf())
            prompt->SetActive(true);
        return Step::Username;
    }
    engine::Object* panel = nullptr;
    if (!flags.practiceGameComplete) {
        if (!lobbyVisible) {
            if (engine::Object* invite = tutorialGame.Get()) invite->SetActive(false);
            return Step::PracticeMatch;
        }
        Show(tutorialGame.Get());
        ShowScreenInstance();
        return Step::PracticeMatch;
    }
    if (!flags.rookieSelectionComplete) {
        const auto reward = RookieReward();
        // While the reward is locked the function stops here with nothing started, so the lootbox
        // step and those below it wait too.
        if (!reward || !reward->IsUnlocked()) return Step::HeroTutorial;
        if (engine::Object* hint = pressPlay.Get()) hint->SetActive(false);
        RookieTutorialOverlay* tutorial = RookieTutorialOverlay::Instance();
        // GetCurrentStage is None until the tutorial has begun, so a running tutorial is not
        // started again on the next frame.
        if (tutorial && tutorial->GetCurrentStage() == RookieTutorialOverlay::Stage::None && lobbyVisible) {
            ShowScreenInstance();
            tutorial->StartRookieTutorial();
        }
        return Step::HeroTutorial;
    }
    // With one match played this falls through to the steps below; from the second on, it holds
    // them back until the flag is set.
    if (!flags.lootboxTutorialComplete && backend.GetReadOnlyPlayerData().matchesPlayed >= 2) {
        if (!lobbyVisible) return Step::LootboxTutorial;
        ShowScreenInstance();
        if (engine::Object* lootbox = lootboxTutorialOverlay.Get()) lootbox->SetActive(true);
        return Step::LootboxTutorial;
    }
    DeepLinkSingleton* links = DeepLinkSingleton::Instance();
    AddReferrerOverlay* offer = addReferrerOverlay.Get() ? addReferrerOverlay.Get() : AddReferrerOverlay::Instance();
    if (links && offer && links->HasUnhandledReferrals()) {
        // A referrer already on show is left alone, so the offer is not filled again on each
        // frame. Only an offer that holds its prompts stops the steps below.
        if (const auto first = links->GetFirstReferrer(); first && !offer->IsShowingReferrer())
            offer->DisplayReferrer(*first);
        if (offer->HoldsPrompts()) return Step::Referrer;
    }
    Step step = Step::PressPlay;
    if (flags.hasPlayedMultiplayerGame) {
        // Returns without calling Show or ShowScreenInstance, so the panels stay as
        // AddFriendPressed left them.
        if (flags.consideredInvitingFriends) return Step::Invite;
        step = Step::Invite;
        if (lobbyVisible) panel = addReferralsOverlay.Get();
    } else if (lobbyVisible && !MatchmakingOverlay::Instance()->IsMatchmaking()) {
        panel = pressPlay.Get();
    }
    // Away from the lobby `panel` is still null, and so it is during matchmaking before the first
    // online game; Show then hides the panels.
    Show(panel);
    ShowScreenInstance();
    return step;
}

void TutorialBehavior::OnStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) {
    static_cast<void>(state), static_cast<void>(layer);
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->tutorialSession.StartSession(AnalyticsName(), true);
    // The field name is captured by value, since the callback runs after this call has returned.
    // An uncompleted match still ends the session but sets no flag, so its step stays open.
    GameManager::AfterGame([field = FieldName()](bool completed) {
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->tutorialSession.EndSession();
        if (!completed || !BackendSingleton::InstanceInitialized()) return;
        OnboardingState flags = BackendSingleton::Instance()->GetOnboardingState();
        if (bool* flag = flags.Flag(field); flag && !*flag) SetFlag(field.c_str());
    });
    if (!AssetDB::Loaded()) AssetDB::Init(false);
    const TutorialScenario* scenario = nullptr;
    if (const MetaCatalogue* catalogue = MetaContent::Catalogue())
        if (const auto found = catalogue->tutorials.find(TutorialGuid()); found != catalogue->tutorials.end())
            scenario = &found->second;
    if (!scenario) {
        engine::Logger::Error("No tutorial scenario " + TutorialGuid());
        return;
    }
    // Has to precede the start: it waits for the next scene to load, and a subscription made
    // afterwards could miss the match scene.
    TutorialMatchOverlay::OnNextMatch(animator.GetWorld(), ObjectivesTemplate());
    OfflineStartGame::Start(scenario->map, scenario->rules, scenario->hero, scenario->botCount, std::nullopt);
}

} // namespace client::UI
