/*
 * Drives the reveal of what a player receives: single items with a bar toward a hero, newly
 * unlocked heroes, and a summary list of what a lootbox gave. A display or initialize call stores
 * or fills in what to show and asks MenuUIAnimator for the matching menu state; the show callbacks
 * play the animations, and Dismiss leaves that state. The hero screen joins the unlocks of its
 * CharacterList with the roster by name and takes held counts from the backend inventory. The two
 * coroutines at the end poll the screens' state, so that a reveal routine can wait for the player
 * between displays.
 */
#include "client/meta/progression/reveal_screens.h"

#include "client/assets/hero_client_data.h"
#include "client/backend/backend_singleton.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/progression/meta_content.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace client::UI {

namespace {

// The static empty list gives the returned reference something to point at while there is no
// catalogue.
const std::vector<HeroUnlock>& Heroes() {
    static const std::vector<HeroUnlock> none;
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? catalogue->items.heroes : none;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The progression names heroes as they are shown, the roster by their asset: compared without case.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void SetText(const engine::Handle<engine::Text>& handle, std::string text) {
    if (engine::Text* widget = handle.Get()) widget->text = std::move(text);
}

// Evaluating with a zero time step applies the trigger at once without advancing the animation. An
// animator that lacks the parameter is left alone.
void FireAndEvaluate(const engine::Handle<engine::Animator>& handle, const char* trigger) {
    engine::Animator* animator = handle.Get();
    if (!animator || !animator->HasParameter(trigger)) return;
    animator->SetTrigger(trigger);
    animator->Evaluate(0);
}

/// The heroes of `list` as the progression knows them, each with what the roster tells of it where it does.
std::vector<HeroInfo> ListedHeroes(const CharacterList& list) {
    // The unlock list decides membership and order: a roster hero without an unlock entry is left
    // out, and an unlock without a roster entry still gets a bare record, so the totals count it.
    const std::vector<HeroInfo> roster = list.Heroes();
    std::vector<HeroInfo> heroes;
    for (const HeroUnlock& unlock : list.Unlocks()) {
        const auto known =
            std::ranges::find_if(roster, [&](const HeroInfo& hero) { return SameName(hero.name, unlock.name); });
        if (known != roster.end()) {
            heroes.push_back(*known);
            continue;
        }
        HeroInfo hero;
        hero.name = hero.displayName = unlock.name;
        // Without a required item the count means nothing, so it is stored as 0 whatever the
        // unlock entry says.
        hero.required = unlock.requiredItemGuid.empty() ? 0 : unlock.requiredCount;
        heroes.push_back(std::move(hero));
    }
    return heroes;
}

} // namespace

// Entries with a required count of 0 or less are skipped, so a hero that needs no items is not
// matched through its item guid. The result holds copies and stays valid if the source list
// changes.
std::vector<HeroUnlock> HeroesUnlockedBy(const std::vector<HeroUnlock>& heroes, const std::string& itemGuid) {
    std::vector<HeroUnlock> found;
    for (const HeroUnlock& hero : heroes)
        if (hero.requiredCount > 0 && hero.requiredItemGuid == itemGuid) found.push_back(hero);
    return found;
}

std::optional<HeroUnlock> HeroUnlockedBy(const std::vector<HeroUnlock>& heroes, const std::string& itemGuid) {
    std::vector<HeroUnlock> found = HeroesUnlockedBy(heroes, itemGuid);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::string IconSource(const std::string& iconName) {
    // An empty name stays empty instead of turning into "icons/.svg".
    if (iconName.empty()) return {};
    // A resource path already (the heroes' client data names theirs so) is kept as it is.
    if (iconName.find('/') != std::string::npos || iconName.ends_with(".svg")) return iconName;
    return "icons/" + iconName + ".svg";
}

void RewardsScreen::DisplayItemReward(const std::string& titleText, const std::string& imageSource, const Item& item,
                                      std::int32_t beforeCount, std::int32_t receivedCount) {
    DisplayItemRewardInternal(titleText, imageSource, item, beforeCount, receivedCount);
}

void RewardsScreen::DisplayItemRewardWithoutProgress(const std::string& titleText, const std::string& imageSource,
                                                     const Item& item, std::int32_t receivedCount) {
    // The missing before count makes the shared routine hide the bar; it also logs a warning if
    // the item does count toward a hero.
    DisplayItemRewardInternal(titleText, imageSource, item, std::nullopt, receivedCount);
}

void RewardsScreen::DisplayUnopened(const std::string& titleText, const std::string& imageSource, const Item& item) {
    DisplayItemRewardInternal(titleText, imageSource, item, std::nullopt, 1, true);
    // These two texts must follow the shared routine, which has just written "x1" and the authored
    // cheer into the same widgets.
    SetText(count, "");
    SetText(dismissLabel, openLabel);
}

void RewardsScreen::DisplayItemRewardInternal(const std::string& titleText, const std::string& imageSource,
                                              const Item& item, std::optional<std::int32_t> beforeCount,
                                              std::int32_t receivedCount, bool unopened) {
    // Both flags are set before anything is animated: UntilRewardsScreenDismissed waits on
    // showing_, and AnimateShow passes unopened_ on to the card's animator.
    showing_ = true;
    unopened_ = unopened;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInReward(true);
    // A screen already on view, as when a box bursts open, gets its show animation here; one that
    // is still to appear plays it from OnShowScreen.
    if (IsScreenInstanceVisible()) AnimateShow();
    SetText(title, titleText);
    if (engine::ImageView* picture = image.Get()) {
        picture->source = imageSource;
        // Restores the authored tint, which an earlier DisplayFailure may have faded.
        picture->colour = pictureColour_;
    }
    SetText(count, "x" + std::to_string(receivedCount));
    SetText(failureText, "");
    // Puts the authored label back after "Close" or the open label. An empty cheer means none was
    // captured, and the label keeps its text.
    if (!cheer_.empty()) SetText(dismissLabel, cheer_);
    AnimatedUnlockProgressBar* bar = progressBar.Get();
    if (!bar) return;
    const std::vector<HeroUnlock> candidates = HeroesUnlockedBy(Heroes(), item.guid);
    if (candidates.size() > 1)
        engine::Logger::Warn("More than one hero is unlocked by this item. Only looking at one.");
    if (candidates.empty()) {
        bar->GetObject().SetActive(false);
        return;
    }
    const std::optional<HeroUnlock> hero = candidates.front();
    if (!beforeCount) {
        engine::Logger::Warn(titleText +
                             " unlocks heroes but beforeCount isn't provided from the caller so we can't show a "
                             "progress bar");
        bar->GetObject().SetActive(false);
        return;
    }
    const std::int32_t need = hero->requiredCount;
    // Both ends are capped at the hero's requirement. With 10 needed, 8 held and 5 received, the
    // bar runs from 8 to 10 rather than 13; with 12 held before, it stands at 10 from the start.
    bar->Configure(std::min(*beforeCount, need), std::min(*beforeCount + receivedCount, need), need, animationTime);
    bar->GetObject().SetActive(true);
}

// Leaves showing_ as it is, so a routine waiting on the reveal goes on waiting until the player
// presses the button.
void RewardsScreen::DisplayFailure(const std::string& titleText, const std::string& detail) {
    SetText(title, titleText);
    SetText(count, "");
    SetText(failureText, detail);
    SetText(dismissLabel, "Close");
    // A box that could not be opened stops waiting to burst.
    unopened_ = false;
    // No show animation follows here, so the flag has to be handed to the animator directly.
    SetUnopened();
    // The fade is taken from the authored alpha, not the current one, so repeated failures do not
    // add up: an authored 1.0 gives 0.35 each time.
    if (engine::ImageView* picture = image.Get()) picture->colour.w = pictureColour_.w * 0.35f;
    if (AnimatedUnlockProgressBar* bar = progressBar.Get()) bar->GetObject().SetActive(false);
}

void RewardsScreen::OnScreenCreate() {
    Screen::OnScreenCreate();
    // The label and tint are captured at creation because the display calls overwrite both
    // widgets.
    if (const engine::Text* label = dismissLabel.Get()) cheer_ = label->text;
    if (const engine::ImageView* picture = image.Get()) pictureColour_ = picture->colour;
}

void RewardsScreen::Dismiss() {
    // Clearing the flag is what lets UntilRewardsScreenDismissed finish.
    showing_ = false;
    AnimateHide();
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInReward(false);
}

void RewardsScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    AnimateShow();
}

void RewardsScreen::AnimateShow() {
    // Set as the show fires: the panel's animator starts afresh each time the panel is shown.
    SetUnopened();
    FireAndEvaluate(animator, "Show");
}

void RewardsScreen::SetUnopened() {
    if (engine::Animator* card = animator.Get(); card && card->HasParameter("Unopened"))
        card->SetBool("Unopened", unopened_);
}

void RewardsScreen::AnimateHide() {
    FireAndEvaluate(animator, "Hide");
}

void HeroRewardsScreen::Initialize(const HeroUnlock& hero) {
    // The hero is stored before the menus are asked to change state, since OnShowScreen reads it
    // to choose the model and texts.
    hero_ = hero;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInHeroUnlock(true);
}

void HeroRewardsScreen::Dismiss() {
    FireAndEvaluate(heroAnimator, "Reset");
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInHeroUnlock(false);
    if (MenuHeroManager* stage = heroManager.Get()) stage->HideHero();
}

void HeroRewardsScreen::HideScreenInstance() {
    FireAndEvaluate(uiAnimator, "Reset");
}

std::string HeroRewardsScreen::ClassCounts(const std::vector<HeroInfo>& heroes) {
    std::string text;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<HeroClass>>([&](auto kind) {
        int total = 0, unlocked = 0;
        for (const HeroInfo& hero : heroes) {
            // A hero without a roster class compares unequal to each class name, so it is missing
            // from these lines though the overall total still counts it.
            if (hero.rosterClass != kind.name) continue;
            ++total;
            if (hero.IsUnlocked()) ++unlocked;
        }
        // Leaves only this call of the lambda; the loop goes on with the next class. For a class
        // with three heroes, two of them unlocked, the line ends in "2 / 3".
        if (total == 0) return;
        if (!text.empty()) text += "\n";
        text += std::string(kind.name) + " " + std::to_string(unlocked) + " / " + std::to_string(total);
    });
    return text;
}

void HeroRewardsScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    heroes_ = ListedHeroes(allHeroes);
    // Points into heroes_, so that vector must not be resized or reassigned before the last use
    // below. If several entries share the name, the last one wins.
    const HeroInfo* shown = nullptr;
    if (hero_)
        for (const HeroInfo& hero : heroes_)
            if (SameName(hero.name, hero_->name)) shown = &hero;
    bool modelShown = false;
    const RoomCatalogue::Hero* model = shown ? RoomCatalogue::Current().HeroByGuid(shown->guid) : nullptr;
    if (MenuHeroManager* stage = heroManager.Get(); stage && model) {
        stage->ShowHero(*model, HeroMaterial::MenuDiffuse);
        // Asking for the model does not guarantee one, so the stage is checked for an instance;
        // the portrait below turns transparent only when a model stands there.
        modelShown = stage->HeroInstance() != nullptr;
    }
    FireAndEvaluate(heroAnimator, "Start");
    FireAndEvaluate(uiAnimator, "Start");
    if (CharacterSpin* turner = spin.Get()) turner->ResetRotation();
    const std::string name = shown ? shown->displayName : hero_ ? hero_->name : "";
    SetText(heroName, name);
    SetText(heroDescription, shown ? shown->description : "");
    // A hero without an element or a difficulty leaves no gap among its labels.
    SetText(heroElement, shown ? shown->element : "");
    SetText(heroDifficulty, shown ? shown->difficulty : "");
    for (const auto* label : {&heroElement, &heroDifficulty})
        if (engine::Text* text = label->Get()) text->GetObject().SetActive(!text->text.empty());
    SetText(heroClass, shown ? shown->rosterClass.value_or("") : "");
    if (engine::ImageView* picture = heroImage.Get()) {
        // For a hero missing from the list the picture is built from its name: "Yssolin" becomes
        // "hero_yssolin" and then "icons/hero_yssolin.svg".
        picture->source = shown ? shown->icon : hero_ ? IconSource("hero_" + Lower(hero_->name)) : "";
        picture->colour.w = modelShown ? 0.0f : 1.0f;
    }
    ShowTotals();
}

// Unlock entries are matched to heroes by name, as in ListedHeroes. A hero whose entry names no
// required item keeps the held count it had.
void HeroRewardsScreen::ReadHeldCounts() {
    if (!BackendSingleton::InstanceInitialized()) return;
    const Inventory::ReadOnly inventory = BackendSingleton::Instance()->GetInventory();
    const std::vector<HeroUnlock> unlocks = allHeroes.Unlocks();
    for (HeroInfo& hero : heroes_)
        for (const HeroUnlock& unlock : unlocks)
            if (SameName(unlock.name, hero.name) && !unlock.requiredItemGuid.empty())
                hero.held = inventory.Count(unlock.requiredItemGuid);
}

void HeroRewardsScreen::ShowTotals() {
    if (!BackendSingleton::InstanceInitialized()) return;
    // Must run before the texts are built, so that both totals count from the current inventory
    // and not from the counts taken when the screen opened.
    ReadHeldCounts();
    SetText(classCounts, ClassCounts(heroes_));
    SetText(heroTotals, std::to_string(GetTotalUnlocked()) + " / " + std::to_string(heroes_.size()) + " heroes");
}

std::int32_t HeroRewardsScreen::GetTotalUnlocked() const {
    if (!BackendSingleton::InstanceInitialized()) return 0;
    return static_cast<std::int32_t>(
        std::ranges::count_if(heroes_, [](const HeroInfo& hero) { return hero.IsUnlocked(); }));
}

void HeroRewardsScreen::Update() {
    // The grant's refresh may land after the screen opened; the totals follow it.
    if (IsScreenInstanceVisible()) ShowTotals();
}

void ItemWithCount::Set(const std::string& itemGuid, std::int32_t itemCount, const std::string& visuals) {
    // The string is used as the image source unchanged, so callers must pass a finished resource
    // path, not a bare icon name.
    if (engine::ImageView* picture = image.Get()) picture->source = visuals;
    if (UnlockProgressBar* bar = progressBar.Get()) {
        const std::optional<HeroUnlock> hero = HeroUnlockedBy(Heroes(), itemGuid);
        bar->GetObject().SetActive(hero.has_value());
        // The bar shows the whole held count against the hero's requirement, while the text below
        // shows how many came in this grant.
        if (hero && BackendSingleton::InstanceInitialized())
            bar->Set(BackendSingleton::Instance()->GetInventory().Count(itemGuid), hero->requiredCount);
    }
    SetText(count, "x" + std::to_string(itemCount));
}

void RewardsSummaryScreen::Display(const std::vector<RewardSummary>& entries) {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInRewardSummary();
    // Rows of the previous summary are destroyed first. A handle that no longer resolves is
    // skipped, and the list is cleared either way, so RowCount counts the new rows alone.
    for (const auto& row : instantiated_)
        if (engine::Object* object = row.Get()) GetWorld().Destroy(*object);
    instantiated_.clear();
    if (engine::Object* empty = whenEmpty.Get()) empty->SetActive(entries.empty());
    engine::Object* view = itemView.Get();
    engine::Object* parent = instantiateUnder.Get();
    if (!view || !parent) return;
    for (const RewardSummary& entry : entries) {
        engine::Object& row = engine::Instantiate(*view, parent);
        // The template is kept inactive, so its copy has to be switched on.
        row.SetActive(true);
        if (ItemWithCount* item = row.GetComponent<ItemWithCount>())
            item->Set(entry.itemGuid, entry.itemCount, entry.visuals);
        instantiated_.emplace_back(&row);
    }
}

void RewardsSummaryScreen::Dismiss() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->Ok();
}

engine::Task<> UntilRewardsScreenDismissed() {
    // The instance is looked up anew at each check, because the screen may be destroyed while the
    // coroutine is suspended. If nothing is being shown, the condition already holds.
    co_await engine::WaitUntil([] { return !RewardsScreen::Instance() || !RewardsScreen::Instance()->IsShowing(); });
}

// The list and the callback are taken by value so that they live in the coroutine's frame across
// its suspensions. An empty list answers true without touching a screen.
engine::Task<bool> PresentUnlockedHeroes(std::vector<HeroUnlock> heroes,
                                         std::function<void(const HeroUnlock&)> presented) {
    for (const HeroUnlock& hero : heroes) {
        HeroRewardsScreen* screen = HeroRewardsScreen::Instance();
        if (!screen) co_return false;
        screen->Initialize(hero);
        // Waits for the screen to appear first: Initialize only requests the state, and without
        // this step the wait for it to close could end before the hero was ever seen.
        co_await engine::WaitUntil(
            [] { return !HeroRewardsScreen::Instance() || HeroRewardsScreen::IsScreenVisible(); });
        co_await engine::WaitUntil(
            [] { return !HeroRewardsScreen::Instance() || !HeroRewardsScreen::IsScreenVisible(); });
        // Both waits also end when the screen is destroyed, so this check keeps a hero whose
        // screen vanished from being reported as presented.
        if (!HeroRewardsScreen::Instance()) co_return false;
        if (presented) presented(hero);
    }
    co_return true;
}

} // namespace client::UI
