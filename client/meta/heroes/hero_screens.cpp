/*
 * Runs the hero list, the hero page and the start of a try-out match. The selection screen gathers
 * the heroes once and gives them to both scroll views, which fill themselves with copies of
 * template cards. A pressed card leaves its guid in the shared menu state, and the hero page reads
 * it from there and gathers the hero afresh. Choosing the hero writes it to the player data and
 * the room properties. The ability panel toggles itself and reports whether it is open, and the
 * page lights its buttons accordingly.
 */
#include "client/meta/heroes/hero_screens.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/character_list_manager.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_properties.h"
#include "client/flow/rooms/room_start_game.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/match/game_manager.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/onboarding/tutorial_match_overlay.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <fmt/format.h>

#include <algorithm>

namespace client::UI {

namespace {

// Names and descriptions come from data, so markup is switched off along with every text set here;
// a widget authored with markup loses it on first use.
void SetLiteral(engine::Handle<engine::Text>& handle, const std::string& text) {
    if (engine::Text* widget = handle.Get()) {
        widget->markup = false;
        widget->text = text;
    }
}

// An owned hero reads "Unlocked" on every card; one still being collected shows its count.
void ShowUnlockProgress(UnlockProgressBar* bar, const HeroInfo& hero) {
    if (!bar) return;
    if (hero.IsUnlocked()) {
        bar->ShowUnlocked();
        return;
    }
    bar->Set(hero.held, hero.required);
}

// Events are dropped silently while no hub exists.
void Track(const std::string& name, const PlayerEventProperties& properties = {}) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

// The copy is switched on explicitly, so an inactive object can serve as the template.
engine::Object& Make(const engine::Object& original, engine::Object* parent) {
    engine::Object& made = engine::Instantiate(original, parent);
    made.SetActive(true);
    return made;
}

} // namespace

// The end-of-game callback and the overlay for the next match are registered before the offline
// match starts, because both refer to the match that Start sets going.
void TryHero::EnterScenario() {
    if (RookieTutorialOverlay* tutorial = RookieTutorialOverlay::Instance()) tutorial->TryRookie();
    GameManager::AfterGame([](bool) { engine::Logger::Info("Completed Try Hero"); });
    if (!AssetDB::Loaded()) AssetDB::Init(false);
    if (PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        const auto hero = HeroInfo::Find(tryHero);
        // A hero the roster does not know is reported by its guid instead of its display name.
        properties.AddProperty("hero", hero ? hero->displayName : tryHero);
        Track("try_hero", properties);
    }
    TutorialMatchOverlay::OnNextMatch(GetWorld(), "meta/screens/try_hero_overlay.json");
    OfflineStartGame::Start(map, rules, tryHero, botCount, std::nullopt);
}

void HeroSelectable::DisplayHero(const HeroInfo& hero) {
    SetLiteral(heroName, hero.displayName);
    if (engine::ImageView* image = characterConcept.Get()) image->source = hero.icon;
    // The card keeps its own copy, because the list it was filled from is gone after populating.
    displayedHero_ = hero;
    for (auto& handle : enableOnLocked)
        if (engine::Object* object = handle.Get()) object->SetActive(!hero.IsUnlocked());
    ShowUnlockProgress(unlockProgress.Get(), hero);
}

void HeroSelectable::OnPress() {
    HeroDescription* description = HeroDescription::Instance();
    MenuUIAnimator* menu = MenuUIAnimator::Instance();
    if (!description || !menu || !displayedHero_) {
        engine::Logger::Error("HeroSelectable: Required singleton is missing!");
        return;
    }
    // DisplayHero reads this guid, so it must be set first. The page is then filled before the
    // menu is told to open it.
    MenuStateSingleton::selectedHeroDescriptionHero = displayedHero_->guid;
    description->DisplayHero();
    menu->SetHeroDescription(true);
}

void HeroDescriptionSeparator::DisplayHeroClass(const std::string& heroClass) {
    SetLiteral(classNameText, heroClass);
}

// The view being hidden is populated as well, so both views hold the same heroes whichever one
// shows.
void HeroSelectionScrollView::SetActive(bool active, const std::vector<HeroInfo>& list) {
    if (engine::Object* line = underline.Get()) line->SetActive(active);
    GetObject().SetActive(active);
    if (engine::ScrollView* scroll = scrollRect.Get()) scroll->ScrollTo({0, 0});
    PopulateView(list);
}

void HeroSelectionScrollView::ClearMade() {
    // Goes from the newest copy to the oldest. Handles whose object is already gone are skipped,
    // and each object is hidden first so that it does not show while awaiting removal.
    for (auto made = deleteOnRepopulate_.rbegin(); made != deleteOnRepopulate_.rend(); ++made)
        if (engine::Object* object = made->Get()) {
            object->SetActive(false);
            GetWorld().Destroy(*object);
        }
    deleteOnRepopulate_.clear();
}

// Sorts by unlock progress, highest first. The list is taken by value so that its heroes can be
// moved out.
std::vector<HeroInfo> HeroSelectionAll::Ordered(std::vector<HeroInfo> list) {
    // Insertion keeps the roster's order among heroes of equal progress.
    std::vector<HeroInfo> ordered;
    for (HeroInfo& hero : list) {
        // The strict comparison puts a hero behind those of equal progress. Progress 0.2, 1, 0.5,
        // 0.2 becomes 1, 0.5, 0.2, 0.2, with the first 0.2 still ahead of the last.
        const auto place = std::ranges::find_if(
            ordered, [&hero](const HeroInfo& shown) { return shown.UnlockProgress() < hero.UnlockProgress(); });
        ordered.insert(place, std::move(hero));
    }
    return ordered;
}

void HeroSelectionAll::PopulateView(const std::vector<HeroInfo>& list) {
    // Cleared before the templates are checked, so a missing template leaves an empty view and not
    // outdated cards.
    ClearMade();
    HeroSelectable* card = heroSelectableView.Get();
    engine::Object* root = populateRoot.Get();
    if (!card || !root) return;
    for (const HeroInfo& hero : Ordered(list)) {
        engine::Object& made = Make(card->GetObject(), root);
        if (HeroSelectable* shown = made.GetComponent<HeroSelectable>()) shown->DisplayHero(hero);
        deleteOnRepopulate_.emplace_back(&made);
    }
}

void HeroSelectionByClass::PopulateView(const std::vector<HeroInfo>& list) {
    ClearMade();
    engine::Object* root = populateRoot.Get();
    if (!root) return;
    // Removes everything under the root, authored placeholders included, not just earlier copies.
    // The templates read below must therefore live elsewhere.
    for (engine::Object* child : root->Children()) {
        child->SetActive(false);
        GetWorld().Destroy(*child);
    }
    HeroDescriptionSeparator* heading = seperatorView.Get();
    engine::Object* rowTemplate = rowView.Get();
    HeroSelectable* card = selectableView.Get();
    if (!heading || !rowTemplate || !card) return;
    // The classes in their fixed order; a hero without client data goes under its own calling, after them.
    std::vector<std::string> classes;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<HeroClass>>(
        [&](auto kind) { classes.emplace_back(kind.name); });
    // Both the grouping and the search for extra classes use this one rule, so every hero falls
    // under exactly one heading.
    const auto classOf = [](const HeroInfo& hero) { return hero.rosterClass.value_or(hero.heroClass); };
    // Classes outside the enumeration are appended in the order their first hero appears.
    for (const HeroInfo& hero : list)
        if (std::ranges::find(classes, classOf(hero)) == classes.end()) classes.push_back(classOf(hero));
    for (const std::string& heroClass : classes) {
        // A class without heroes gets neither heading nor row.
        if (std::ranges::none_of(list, [&](const HeroInfo& hero) { return classOf(hero) == heroClass; })) continue;
        engine::Object& separator = Make(heading->GetObject(), root);
        if (auto* shown = separator.GetComponent<HeroDescriptionSeparator>()) shown->DisplayHeroClass(heroClass);
        engine::Object& row = Make(*rowTemplate, root);
        deleteOnRepopulate_.emplace_back(&separator);
        // Only the heading and the row are recorded; the cards are children of the row and go with
        // it.
        deleteOnRepopulate_.emplace_back(&row);
        for (const HeroInfo& hero : list) {
            if (classOf(hero) != heroClass) continue;
            engine::Object& made = Make(card->GetObject(), &row);
            if (HeroSelectable* shown = made.GetComponent<HeroSelectable>()) shown->DisplayHero(hero);
        }
    }
}

void HeroSelection::OnShowScreen(bool first) {
    static_cast<void>(first);
    // Each showing returns to the view of all heroes and rebuilds it, so changed item counts
    // appear.
    ActivateScrollView(allHeroes.Get());
}

// Turns on the view that equals the argument and turns off the other; a null argument turns off
// both.
void HeroSelection::ActivateScrollView(HeroSelectionScrollView* view) {
    const std::vector<HeroInfo> heroes = allHeroesList.Heroes();
    if (HeroSelectionAll* all = allHeroes.Get()) all->SetActive(all == view, heroes);
    if (HeroSelectionByClass* byClass = heroesByClass.Get()) byClass->SetActive(byClass == view, heroes);
}

void HeroSelection::Cancel() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetHeroSelection(false);
}

void CharacterTraitUI::ShowTrait(const TraitInfo& shown) {
    GetObject().SetActive(true);
    if (engine::ImageView* image = spriteImage.Get()) image->source = shown.sprite;
    SetLiteral(trait, shown.name);
}

void CharacterTraitUI::Hide() {
    GetObject().SetActive(false);
}

void AbilityPropertyUI::SetProperty(const std::string& value) {
    // An empty value hides the whole property, which is how an ability without damage or cooldown
    // drops the line.
    GetObject().SetActive(!value.empty());
    SetLiteral(valueText, value);
}

// Returns whether the panel is open afterwards. Asking for the ability already on show closes the
// panel, so a second tap on a button works as a toggle.
bool AbilityDescriptionUI::ShowAbility(const AbilityInfo* ability) {
    // The active check matters because the name is kept after closing: without it, the next tap on
    // the same ability would close a closed panel and never reopen it.
    if (ability && shownAbility_ == ability->name && GetObject().ActiveSelf()) {
        GetObject().SetActive(false);
        return false;
    }
    GetObject().SetActive(ability != nullptr);
    if (!ability) {
        shownAbility_.reset();
        return false;
    }
    shownAbility_ = ability->name;
    SetLiteral(abilityNameText, ability->displayName);
    SetLiteral(abilityDescriptionText, ability->description);
    if (AbilityPropertyUI* damage = damageProperty.Get()) damage->SetProperty(ability->damage);
    // Seconds show with two decimals, so 7.5 reads "7.50"; an unset cooldown becomes empty and
    // hides the property.
    if (AbilityPropertyUI* cooldown = cooldownProperty.Get())
        cooldown->SetProperty(ability->cooldownSeconds ? fmt::format("{:.2f}", *ability->cooldownSeconds) : "");
    if (engine::ImageView* icon = abilityIcon.Get()) {
        icon->source = ability->icon;
        icon->colour = glm::vec4(1);
    }
    if (!ability->demo.empty()) {
        PlayVideoClip(ability->demo);
    } else if (AbilityDemoPlayer* player = videoPlayer.Get()) {
        // An ability without a clip has to stop the previous one, or the panel would go on showing
        // another ability's demo.
        player->Stop();
    }
    // The page compares this with the current time to recognise a panel opened just now.
    showTime_ = GetWorld().Clock().time;
    return true;
}

void AbilityDescriptionUI::PlayVideoClip(const std::string& file) {
    if (AbilityDemoPlayer* player = videoPlayer.Get()) player->Play(file);
}

void AbilityDescriptionUI::OnCreate() {
    // Remembers the authored colour, which the picture returns to whenever no clip plays.
    if (const engine::CameraImage* picture = demoImage.Get()) originalGifColor_ = picture->colour;
}

void AbilityDescriptionUI::OnDisable() {
    if (AbilityDemoPlayer* player = videoPlayer.Get()) player->Stop();
}

// Asks the player every frame instead of waiting for a signal, so a clip that failed to build
// leaves the spinner turning and the picture in its authored colour.
void AbilityDescriptionUI::Update() {
    const AbilityDemoPlayer* player = videoPlayer.Get();
    const bool playing = player && player->IsPlaying();
    if (SpinnerScript* turning = spinner.Get()) turning->SetEnabled(!playing);
    engine::CameraImage* picture = demoImage.Get();
    if (!picture) return;
    picture->colour = playing ? glm::vec4(1) : originalGifColor_;
    // With clearBetweenGifs off, the picture keeps its last camera assignment while nothing plays.
    if (playing || clearBetweenGifs) picture->camera = playing ? player->Camera() : nullptr;
}

void HeroDescription::OnShowScreen(bool first) {
    static_cast<void>(first);
    // Looks the hero up again, so shown_ is current before the model is chosen from it.
    DisplayHero();
    if (MenuHeroManager* heroes = heroManager.Get(); heroes && shown_)
        heroes->ShowHero(CharacterListManager::GetHeroById(shown_->guid, true), HeroMaterial::MenuDiffuse);
}

void HeroDescription::OnHideScreen(bool first) {
    static_cast<void>(first);
    if (MenuHeroManager* heroes = heroManager.Get()) heroes->HideHero();
    // Hiding the panel also runs its OnDisable, which stops the demo clip.
    if (AbilityDescriptionUI* description = abilityDescription.Get()) description->GetObject().SetActive(false);
}

void HeroDescription::DisplayHero() {
    // The hero tapped in the list comes first, then the player's selected hero. If neither
    // resolves, shown_ stays empty and the widgets keep their contents; the other methods test
    // shown_ before using it.
    shown_ = HeroInfo::Find(MenuStateSingleton::selectedHeroDescriptionHero);
    if (!shown_) {
        if (const auto fallback = CharacterListManager::GetSelectedHero(true)) shown_ = HeroInfo::Find(fallback->guid);
    }
    if (!shown_) return;
    const HeroInfo& hero = *shown_;
    if (TryHero* tryOut = tryButton.Get()) tryOut->SetHero(hero.guid);
    SetLiteral(heroName, hero.displayName);
    SetLiteral(heroSubtext, hero.heroClass);
    SetLiteral(heroDescription, hero.description);
    SetLiteral(heroClass, hero.heroClass);
    ShowUnlockProgress(unlockProgress.Get(), hero);
    for (std::size_t i = 0; i < abilityButtons.size(); ++i) {
        engine::ImageView* image = abilityButtons[i].image.Get();
        // Done before the image check, so a button without an image loses its dimming too.
        if (engine::Object* dim = abilityButtons[i].dimming.Get()) dim->SetActive(false);
        if (!image) continue;
        // With three abilities and four buttons the fourth button is hidden; abilities beyond the
        // number of buttons are not shown.
        const bool has = i < hero.abilities.size();
        image->GetObject().SetActive(has);
        if (!has) continue;
        image->source = hero.abilities[i].icon;
        image->colour = glm::vec4(1);
    }
    for (std::size_t i = 0; i < traits.size(); ++i)
        if (CharacterTraitUI* badge = traits[i].Get()) {
            if (i < hero.traits.size())
                badge->ShowTrait(hero.traits[i]);
            else
                badge->Hide();
        }
    // Closes a panel left open from the previous hero, so the next tap on an ability opens it.
    if (AbilityDescriptionUI* description = abilityDescription.Get()) description->GetObject().SetActive(false);
    PlayerEventProperties properties;
    properties.AddProperty("Character", hero.name);
    Track("view_character", properties);
}

void HeroDescription::AbilityTapped(std::int32_t index) {
    // The index counts from 0 through the shown hero's abilities, not through the buttons.
    if (!shown_ || index < 0 || index >= static_cast<std::int32_t>(shown_->abilities.size())) {
        engine::Logger::Error("HeroDescription: Invalid index for ability: " + std::to_string(index));
        return;
    }
    // Activates the dimming object of the tapped button alone. This is done ahead of the panel
    // call and taken back below if that call ends with the panel closed.
    for (std::size_t i = 0; i < abilityButtons.size(); ++i)
        if (engine::Object* dim = abilityButtons[i].dimming.Get())
            dim->SetActive(static_cast<std::int32_t>(i) == index);
    AbilityDescriptionUI* description = abilityDescription.Get();
    const AbilityInfo& ability = shown_->abilities[static_cast<std::size_t>(index)];
    if (!description || !description->ShowAbility(&ability)) {
        for (auto& button : abilityButtons)
            if (engine::Object* dim = button.dimming.Get()) dim->SetActive(false);
        return;
    }
    PlayerEventProperties properties;
    properties.AddProperty("Character", shown_->name);
    properties.AddProperty("Ability", ability.name);
    Track("view_character_ability", properties);
}

void HeroDescription::ChooseHero() {
    if (!BackendSingleton::InstanceInitialized() || !shown_) return;
    BackendSingleton& backend = *BackendSingleton::Instance();
    backend.GetPlayerData().selectedHeroId = shown_->guid;
    // The save runs on without being awaited, so the room property and the menus change at once.
    TaskExtensions::DontWaitForCompletion(backend.Save());
    RoomPlayerProperties::SetCharacter(shown_->guid);
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) {
        // Closes both the page and the list behind it, while Cancel closes just the page.
        menu->SetHeroDescription(false);
        menu->SetHeroSelection(false);
        PlayerEventProperties properties;
        properties.AddProperty("Character", shown_->name);
        Track("character_selected", properties);
    }
}

void HeroDescription::Cancel() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetHeroDescription(false);
}

void HeroDescription::Update() {
    // Comes before the early return, so the panel can still close when no hero is shown.
    CloseDescriptionOnRelease();
    if (!shown_ || !IsScreenInstanceVisible()) return;
    const MatchmakingOverlay* matchmaking = MatchmakingOverlay::Instance();
    const bool found = matchmaking && matchmaking->MatchFound();
    const bool admin =
        BackendSingleton::InstanceInitialized() && BackendSingleton::Instance()->GetPlayerData().viewAsAdmin;
    // This state of the button is the gate for ChooseHero: the hero must be unlocked, or the
    // player viewing as admin, and no match may have been found yet.
    const bool interactable = !found && (shown_->IsUnlocked() || admin);
    if (engine::Button* button = selectButton.Get()) button->SetInteractable(interactable);
    if (engine::Text* text = selectButtonText.Get()) text->colour.w = interactable ? 1.0f : 0.5f;
}

void HeroDescription::CloseDescriptionOnRelease() {
    AbilityDescriptionUI* description = abilityDescription.Get();
    if (!description || !description->GetObject().ActiveInHierarchy()) return;
    // Skips a panel opened at this same clock time; otherwise the release that opened it could
    // close it again at once.
    if (description->GetShowTime() == GetWorld().Clock().time) return;
    engine::Input& input = GetWorld().GetInput();
    const auto& touches = input.Touches();
    // Looks at the first touch or the left mouse button; a release anywhere counts, on the panel
    // or off it.
    const bool released = (!touches.empty() && touches.front().phase == engine::TouchPhase::Ended) ||
                          input.GetMouseButtonUp(engine::MouseButton::Left);
    if (!released) return;
    description->GetObject().SetActive(false);
    // The dimming goes with the panel, so no button stays marked after it closes.
    for (auto& button : abilityButtons)
        if (engine::Object* dim = button.dimming.Get()) dim->SetActive(false);
}

} // namespace client::UI
