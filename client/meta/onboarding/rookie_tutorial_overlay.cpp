/*
 * Runs the hero tutorial as a state machine laid over the menus. SetStage makes the change of
 * stage: it switches the overlay objects, reports the stage being left and stores the new one.
 * Button presses reach it through NextStage and AbilityPressed, while Update polls the reward and
 * the visible screens for stages the player finishes elsewhere. StartRookieTutorial picks the
 * entry stage, and the static inTryRookie carries the tutorial across a try match. The backend's
 * rookieSelectionComplete flag is what marks it as done.
 */
#include "client/meta/onboarding/rookie_tutorial_overlay.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/heroes/ability_icon_ui.h"
#include "client/meta/heroes/hero_screens.h"
#include "client/meta/onboarding/tutorial_overlay.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/victory_road.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/rect_transform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace client {

namespace {

bool Contains(const std::vector<std::int32_t>& stages, RookieTutorialOverlay::Stage stage) {
    return std::find(stages.begin(), stages.end(), static_cast<std::int32_t>(stage)) != stages.end();
}

/// The icon widget of one of the overlay's ability buttons; null for a button without one.
UI::AbilityIconUI* IconOf(const RookieTutorialOverlay::AbilityButton& button) {
    const engine::Object* object = button.button.Get();
    return object ? object->GetComponent<UI::AbilityIconUI>() : nullptr;
}

void Report(const std::string& stage) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackRookieTutorialEvent(stage);
}

/// The room catalogue's guid of the hero named `name`, or empty.
std::string HeroGuidByName(const std::string& name) {
    // Names are compared without regard to case. The sizes are compared first because std::equal
    // takes its length from the first range alone and would run past a shorter `name`.
    for (const auto& known : RoomCatalogue::Current().heroes)
        if (known.name.size() == name.size() &&
            std::equal(known.name.begin(), known.name.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return known.guid;
    return {};
}

/// The hero that the tutorial's reward unlocks: the hero of a class reward's class, else the hero whose token
/// an item reward grants; empty when there is none.
std::string RookieHeroGuid(const std::string& rewardGuid) {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    if (!catalogue) return {};
    for (const auto& reward : UI::VictoryRoad::Rewards().rewards) {
        // With an empty guid the first reward is taken; otherwise rewards are passed over until
        // the guid matches. The reward reached decides the result, since every path below returns.
        if (!rewardGuid.empty() && reward->guid != rewardGuid) continue;
        if (const auto* unlock = dynamic_cast<const ClassReward*>(reward.get())) {
            for (const auto& [hero, heroClass] : catalogue->heroClasses)
                if (heroClass == unlock->unlockClass) return HeroGuidByName(hero);
            return {};
        }
        if (const auto* item = dynamic_cast<const ItemReward*>(reward.get()))
            for (const auto& hero : catalogue->items.heroes)
                if (!hero.requiredItemGuid.empty() && hero.requiredItemGuid == item->item.guid)
                    return HeroGuidByName(hero.name);
        return {};
    }
    return {};
}

/// Whether the hero description shows one ability's own description.
bool AbilityDescriptionOpen() {
    const UI::HeroDescription* description = UI::HeroDescription::Instance();
    const UI::AbilityDescriptionUI* ability = description ? description->abilityDescription.Get() : nullptr;
    return ability && ability->GetObject().ActiveSelf();
}

/// The stage's name as the log writes it ("OpenVictoryRoad"); its number for a value outside the stages.
std::string StageName(RookieTutorialOverlay::Stage stage) {
    static constexpr std::array<std::string_view, 12> names{
        "None",          "OpenVictoryRoad",  "CollectRookie",         "CloseVictoryRoad",
        "ShowAllHeroes", "SelectRookieCard", "SelectRookieAbilities", "CloseRookieAbilities",
        "TryRookie",     "ExitTryRookie",    "SelectRookieHero",      "Complete"};
    // A negative value turns into a huge index, so one comparison catches both ends: stage 4 gives
    // "ShowAllHeroes", 12 gives "12" and -1 gives "-1".
    const auto index = static_cast<std::size_t>(stage);
    return index < names.size() ? std::string(names[index]) : std::to_string(static_cast<std::int32_t>(stage));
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

// False when the road is empty or lacks the guid, so CollectRookie keeps waiting in that case.
bool RookieTutorialOverlay::RewardCollected() const {
    for (const auto& reward : UI::VictoryRoad::Rewards().rewards)
        if (unlockRookieReward.empty() || reward->guid == unlockRookieReward) return reward->IsCollected();
    return false;
}

// Goes false once the backend reports the selection complete, whatever currentStage_ holds; Update
// then does nothing and GetCurrentStage answers None.
bool RookieTutorialOverlay::TutorialActive() const {
    return currentStage_ != Stage::None && BackendSingleton::InstanceInitialized() &&
           !BackendSingleton::Instance()->GetOnboardingState().rookieSelectionComplete;
}

// Resumes the tutorial after a try match. Without that flag nothing starts here, and the first
// start comes from TutorialOverlay::Decide.
void RookieTutorialOverlay::Start() {
    if (!inTryRookie) return;
    UI::TutorialOverlay::ShowScreen();
    StartRookieTutorial();
}

void RookieTutorialOverlay::StartRookieTutorial() {
    if (!BackendSingleton::InstanceInitialized() ||
        BackendSingleton::Instance()->GetOnboardingState().rookieSelectionComplete)
        return;
    // There are three ways in: ExitTryRookie after a try match, ShowAllHeroes when the reward is
    // already collected, and otherwise the beginning. Clearing inTryRookie uses up the resume, so
    // that a later start picks its stage from the reward again.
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
    // A search still running could take the player into a match in the middle of the tutorial, so
    // it is cancelled.
    if (MatchmakingOverlay* matchmaking = MatchmakingOverlay::Instance(); matchmaking && matchmaking->IsMatchmaking())
        matchmaking->CancelPressed();
}

void RookieTutorialOverlay::SetStage(Stage stage) {
    // Objects are set both ways here, so entering a stage also hides the overlays that do not list
    // it. Those marked onlyOverLobby are narrowed further by Update.
    for (const auto& mapping : overlays)
        if (engine::Object* object = mapping.obj.Get()) object->SetActive(Contains(mapping.stages, stage));
    // Must run while currentStage_ still holds the old stage: moving from OpenVictoryRoad to
    // CollectRookie reports "opened_victory_road". The first start leaves None and so reports
    // "onboarding_shown".
    if (const std::string left = AnalyticsName(currentStage_); !left.empty()) Report(left);
    engine::Logger::Info("RookieTutorial: State updated: " + StageName(stage));
    // The list is filled anew, so that the hero just collected shows as unlocked when the player looks for it.
    if (stage == Stage::SelectRookieCard) {
        if (UI::HeroSelection* list = UI::HeroSelection::Instance()) list->OnShowScreen(false);
        if (UI::HeroSelectable* card = overlayCard.Get())
            if (const std::optional<HeroInfo> hero = HeroInfo::Find(RookieHero())) card->DisplayHero(*hero);
    }
    if (stage == Stage::SelectRookieAbilities) nextAbilityIndex_ = 0;
    // ShowAbilityButtons runs only during SelectRookieAbilities, so the parts of the fourth button
    // are switched on here once for the stage that follows it.
    if (stage == Stage::CloseRookieAbilities && abilityButtons.size() >= 4)
        for (const auto& part : {abilityButtons[3].arrow, abilityButtons[3].glow, abilityButtons[3].dimming})
            if (engine::Object* object = part.Get()) object->SetActive(true);
    // The write is not awaited. Until the backend's state shows the flag, TutorialActive stays
    // true with the stage at Complete, for which Update's switch has no step and NextStage returns
    // at once.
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
    if (currentStage_ == Stage::SelectRookieCard)
        if (const std::string hero = RookieHero(); !hero.empty())
            MenuStateSingleton::selectedHeroDescriptionHero = hero;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) {
        if (currentStage_ == Stage::OpenVictoryRoad) menu->SetVictoryRoad(true);
        if (currentStage_ == Stage::ShowAllHeroes) menu->SetHeroSelection(true);
        if (currentStage_ == Stage::SelectRookieCard) menu->SetHeroDescription(true);
    }
    // Relies on the enumerators having consecutive values in playing order: ShowAllHeroes is 4, so
    // the next stage is 5, SelectRookieCard. A stage inserted in the enum also needs its place in
    // StageName's table.
    SetStage(static_cast<Stage>(static_cast<std::int32_t>(currentStage_) + 1));
}

std::string RookieTutorialOverlay::RookieHero() const {
    return rookieHero.empty() ? RookieHeroGuid(unlockRookieReward) : rookieHero;
}

void RookieTutorialOverlay::AbilityPressed(std::int32_t index) {
    if (!TutorialActive() || currentStage_ != Stage::SelectRookieAbilities || index != nextAbilityIndex_) return;
    nextAbilityIndex_ = index + 1;
    // The stage changes before the tap opens the fourth description. Both happen within one call,
    // so the next Update finds the description open and waits for it to close; without a page it
    // moves on at once.
    if (index == 3) SetStage(Stage::CloseRookieAbilities);
    if (UI::HeroDescription* page = UI::HeroDescription::Instance()) page->AbilityTapped(index);
}

// The page's icons and dimming are copied afresh on each Update of the stage, so the copies follow
// changes on the page. The arrow and glow come from nextAbilityIndex_ instead: at 2, the third
// copy alone has them.
void RookieTutorialOverlay::ShowAbilityButtons() {
    const UI::HeroDescription* page = UI::HeroDescription::Instance();
    for (std::size_t i = 0; i < abilityButtons.size(); ++i) {
        const AbilityButton& copy = abilityButtons[i];
        const bool next = static_cast<std::int32_t>(i) == nextAbilityIndex_;
        if (page && i < page->abilityButtons.size()) {
            const UI::HeroDescription::AbilityButtonConfig& shown = page->abilityButtons[i];
            if (UI::AbilityIconUI* icon = IconOf(copy); icon && shown.image.Get()) {
                icon->SetSprite(shown.image.Get()->source);
                if (engine::ImageView* image = copy.image.Get()) image->colour = glm::vec4(1.0f);
            }
            if (engine::Object* dim = copy.dimming.Get(); dim && shown.dimming.Get())
                dim->SetActive(shown.dimming.Get()->ActiveSelf());
        }
        if (engine::Object* arrow = copy.arrow.Get()) arrow->SetActive(next);
        if (UI::AbilityIconUI* icon = IconOf(copy)) icon->SetGlow(next);
    }
}

void RookieTutorialOverlay::CoverListCard() {
    UI::HeroSelectable* copy = overlayCard.Get();
    UI::HeroSelection* list = UI::HeroSelection::Instance();
    if (copy == nullptr || list == nullptr) return;
    // The hint and its card speak of the list: on another screen (the player went back) they stand down.
    if (engine::Object* hint = copy->GetObject().Parent()) hint->SetActive(UI::HeroSelection::IsScreenVisible());
    if (!UI::HeroSelection::IsScreenVisible()) return;
    const std::string hero = RookieHero();
    const UI::HeroSelectable* shown = nullptr;
    for (const UI::HeroSelectable* card : list->GetObject().GetComponentsInChildren<UI::HeroSelectable>())
        if (const auto& displayed = card->GetDisplayedHero(); displayed && displayed->guid == hero) {
            shown = card;
            break;
        }
    auto* mine = copy->GetObject().GetComponent<engine::RectTransform>();
    const auto* theirs = shown != nullptr ? shown->GetObject().GetComponent<engine::RectTransform>() : nullptr;
    if (mine == nullptr || theirs == nullptr) return;
    const engine::Rect& at = mine->LaidOut();
    const engine::Rect& target = theirs->LaidOut();
    // A rectangle without a width yet would give a scale of zero or a division by zero, so the
    // card waits for a later Update.
    if (at.size.x <= 0 || mine->size.x <= 0 || target.size.x <= 0) return;
    // Laid-out pixels over authored units: the canvas's scale on this screen.
    const float scale = at.size.x / mine->size.x;
    // The offset is in authored units, so the pixel distance is divided by the scale: a card 200
    // units wide laid out at 300 pixels gives 1.5, and a gap of 60 pixels moves it by 40. Once the
    // cards coincide the gap is zero, so repeating this does not make the card drift.
    mine->offset += (target.position - at.position) / scale;
}

void RookieTutorialOverlay::TryRookie() {
    if (currentStage_ == Stage::None || currentStage_ == Stage::Complete) return;
    // The stage itself is not kept: Start later reads this flag and resumes at ExitTryRookie.
    inTryRookie = true;
    Report("try_rookie");
}

void RookieTutorialOverlay::Update() {
    if (!TutorialActive()) return;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInRookieTutorial(true);
    // At most one step is taken per Update, and the code below the switch already works with the
    // new stage.
    switch (currentStage_) {
    case Stage::CollectRookie:
        if (RewardCollected()) NextStage();
        break;
    case Stage::CloseVictoryRoad:
        if (UI::Lobby::IsScreenVisible()) NextStage();
        break;
    case Stage::CloseRookieAbilities:
        // NextStage would lead to TryRookie, for which this switch has no way onward, so
        // ExitTryRookie is set directly.
        if (!AbilityDescriptionOpen()) SetStage(Stage::ExitTryRookie);
        break;
    case Stage::ExitTryRookie:
        if (UI::HeroDescription::IsScreenVisible()) NextStage();
        break;
    case Stage::SelectRookieHero:
        if (!UI::HeroDescription::IsScreenVisible()) NextStage();
        break;
    default:
        break;
    }
    for (const auto& mapping : disableInState)
        if (engine::Object* object = mapping.obj.Get()) object->SetActive(!Contains(mapping.stages, currentStage_));
    if (currentStage_ == Stage::SelectRookieAbilities) ShowAbilityButtons();
    if (currentStage_ == Stage::SelectRookieCard) CoverListCard();
    const bool lobby = UI::Lobby::IsScreenVisible();
    // SetStage shows an overlay by its stage alone; this pass follows the lobby as it opens and
    // closes between stage changes.
    for (const auto& mapping : overlays)
        if (engine::Object* object = mapping.obj.Get(); object && mapping.onlyOverLobby)
            object->SetActive(lobby && Contains(mapping.stages, currentStage_));
}

} // namespace client
