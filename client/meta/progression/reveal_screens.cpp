#include "client/meta/progression/reveal_screens.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/meta/progression/meta_content.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client::UI {

namespace {

const std::vector<HeroUnlock>& Heroes() {
    static const std::vector<HeroUnlock> none;
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? catalogue->items.heroes : none;
}

bool IsUnlocked(const HeroUnlock& hero, const Inventory::ReadOnly& inventory) {
    return hero.requiredCount <= 0 || inventory.Count(hero.requiredItemGuid) >= hero.requiredCount;
}

void SetText(const engine::Handle<engine::Text>& handle, std::string text) {
    if (engine::Text* widget = handle.Get()) widget->text = std::move(text);
}

void FireAndEvaluate(const engine::Handle<engine::Animator>& handle, const char* trigger) {
    engine::Animator* animator = handle.Get();
    if (!animator || !animator->HasParameter(trigger)) return;
    animator->SetTrigger(trigger);
    animator->Evaluate(0);
}

} // namespace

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
    DisplayItemRewardInternal(titleText, imageSource, item, std::nullopt, receivedCount);
}

void RewardsScreen::DisplayItemRewardInternal(const std::string& titleText, const std::string& imageSource,
                                              const Item& item, std::optional<std::int32_t> beforeCount,
                                              std::int32_t receivedCount) {
    showing_ = true;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInReward(true);
    if (IsScreenInstanceVisible()) AnimateShow();
    SetText(title, titleText);
    if (engine::ImageView* picture = image.Get()) {
        picture->source = imageSource;
        picture->colour = pictureColour_;
    }
    SetText(count, "x" + std::to_string(receivedCount));
    SetText(failureText, "");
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
    bar->Configure(std::min(*beforeCount, need), std::min(*beforeCount + receivedCount, need), need, animationTime);
    bar->GetObject().SetActive(true);
}

void RewardsScreen::DisplayFailure(const std::string& titleText, const std::string& detail) {
    SetText(title, titleText);
    SetText(count, "");
    SetText(failureText, detail);
    SetText(dismissLabel, "Close");
    if (engine::ImageView* picture = image.Get()) picture->colour.w = pictureColour_.w * 0.35f;
    if (AnimatedUnlockProgressBar* bar = progressBar.Get()) bar->GetObject().SetActive(false);
}

void RewardsScreen::OnScreenCreate() {
    Screen::OnScreenCreate();
    if (const engine::Text* label = dismissLabel.Get()) cheer_ = label->text;
    if (const engine::ImageView* picture = image.Get()) pictureColour_ = picture->colour;
}

void RewardsScreen::Dismiss() {
    showing_ = false;
    AnimateHide();
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInReward(false);
}

void RewardsScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    AnimateShow();
}

void RewardsScreen::AnimateShow() {
    FireAndEvaluate(animator, "Show");
}

void RewardsScreen::AnimateHide() {
    FireAndEvaluate(animator, "Hide");
}

void HeroRewardsScreen::Initialize(const HeroUnlock& hero) {
    hero_ = hero;
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInHeroUnlock(true);
}

void HeroRewardsScreen::Dismiss() {
    FireAndEvaluate(heroAnimator, "Reset");
    FireAndEvaluate(uiAnimator, "Reset");
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInHeroUnlock(false);
}

std::string HeroRewardsScreen::ClassCounts(const std::vector<HeroUnlock>& heroes,
                                           const Inventory::ReadOnly& inventory) {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    const auto classOf = [&](const HeroUnlock& hero) {
        if (!catalogue) return std::string();
        const auto found = catalogue->heroClasses.find(hero.name);
        return found == catalogue->heroClasses.end() ? std::string() : found->second;
    };
    std::vector<std::string> classes;
    std::string text;
    for (const HeroUnlock& hero : heroes) {
        const std::string name = classOf(hero);
        if (name.empty() || std::find(classes.begin(), classes.end(), name) != classes.end()) continue;
        classes.push_back(name);
        int total = 0, unlocked = 0;
        for (const HeroUnlock& other : heroes) {
            if (classOf(other) != name) continue;
            ++total;
            if (IsUnlocked(other, inventory)) ++unlocked;
        }
        if (!text.empty()) text += "\n";
        text += name + " " + std::to_string(unlocked) + " / " + std::to_string(total);
    }
    return text;
}

void HeroRewardsScreen::OnShowScreen(bool first) {
    static_cast<void>(first);
    FireAndEvaluate(heroAnimator, "Start");
    FireAndEvaluate(uiAnimator, "Start");
    if (!hero_) return;
    SetText(heroName, hero_->name);
    if (const MetaCatalogue* catalogue = MetaContent::Catalogue()) {
        const auto found = catalogue->heroClasses.find(hero_->name);
        SetText(heroClass, found == catalogue->heroClasses.end() ? "" : found->second);
    }
    std::string lowered = hero_->name;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (engine::ImageView* picture = heroImage.Get()) picture->source = IconSource("hero_" + lowered);
    ShowTotals();
}

void HeroRewardsScreen::ShowTotals() {
    if (!BackendSingleton::InstanceInitialized()) return;
    const std::vector<HeroUnlock> heroes = allHeroes.Unlocks();
    const Inventory::ReadOnly inventory = BackendSingleton::Instance()->GetInventory();
    SetText(classCounts, ClassCounts(heroes, inventory));
    SetText(heroTotals, std::to_string(GetTotalUnlocked()) + " / " + std::to_string(heroes.size()) + " heroes");
}

std::int32_t HeroRewardsScreen::GetTotalUnlocked() const {
    if (!BackendSingleton::InstanceInitialized()) return 0;
    const std::vector<HeroUnlock> heroes = allHeroes.Unlocks();
    const Inventory::ReadOnly inventory = BackendSingleton::Instance()->GetInventory();
    return static_cast<std::int32_t>(std::count_if(
        heroes.begin(), heroes.end(), [&](const HeroUnlock& hero) { return IsUnlocked(hero, inventory); }));
}

void HeroRewardsScreen::Update() {
    // The grant's refresh may land after the screen opened; the totals follow it.
    if (IsScreenInstanceVisible()) ShowTotals();
}

void ItemWithCount::Set(const std::string& itemGuid, std::int32_t itemCount, const std::string& visuals) {
    if (engine::ImageView* picture = image.Get()) picture->source = visuals;
    if (UnlockProgressBar* bar = progressBar.Get()) {
        const std::optional<HeroUnlock> hero = HeroUnlockedBy(Heroes(), itemGuid);
        bar->GetObject().SetActive(hero.has_value());
        if (hero && BackendSingleton::InstanceInitialized())
            bar->Set(BackendSingleton::Instance()->GetInventory().Count(itemGuid), hero->requiredCount);
    }
    SetText(count, "x" + std::to_string(itemCount));
}

void RewardsSummaryScreen::Display(const std::vector<RewardSummary>& entries) {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetInRewardSummary();
    for (const auto& row : instantiated_)
        if (engine::Object* object = row.Get()) GetWorld().Destroy(*object);
    instantiated_.clear();
    if (engine::Object* empty = whenEmpty.Get()) empty->SetActive(entries.empty());
    engine::Object* view = itemView.Get();
    engine::Object* parent = instantiateUnder.Get();
    if (!view || !parent) return;
    for (const RewardSummary& entry : entries) {
        engine::Object& row = engine::Instantiate(*view, parent);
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
    co_await engine::WaitUntil([] { return !RewardsScreen::Instance() || !RewardsScreen::Instance()->IsShowing(); });
}

engine::Task<bool> PresentUnlockedHeroes(std::vector<HeroUnlock> heroes,
                                         std::function<void(const HeroUnlock&)> presented) {
    for (const HeroUnlock& hero : heroes) {
        HeroRewardsScreen* screen = HeroRewardsScreen::Instance();
        if (!screen) co_return false;
        screen->Initialize(hero);
        co_await engine::WaitUntil(
            [] { return !HeroRewardsScreen::Instance() || HeroRewardsScreen::IsScreenVisible(); });
        co_await engine::WaitUntil(
            [] { return !HeroRewardsScreen::Instance() || !HeroRewardsScreen::IsScreenVisible(); });
        if (!HeroRewardsScreen::Instance()) co_return false;
        if (presented) presented(hero);
    }
    co_return true;
}

} // namespace client::UI
