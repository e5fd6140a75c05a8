/*
 * Fills in the cards of the victory road and runs the collecting of their rewards. BakeReward sets
 * what stays fixed for a reward and then calls BakeRewardCustom; DisplayReward sets what follows
 * the backend's state and then calls DisplayRewardCustom. A tap travels from the card to
 * VictoryRoad::CollectReward, which comes back to the card through RewardPressed, and that awaits
 * ShowRewards for the server call and the reveal screens. The baking overrides below the item card
 * run its baking first, so what they write to a shared widget replaces its text.
 */
#include "client/meta/progression/reward_milestone.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/heroes/hero_info.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/victory_road.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace client::UI {

namespace {

void SetActive(const engine::Handle<engine::Object>& handle, bool active) {
    if (engine::Object* object = handle.Get()) object->SetActive(active);
}

void SetText(const engine::Handle<engine::Text>& handle, std::string text) {
    if (engine::Text* widget = handle.Get()) widget->text = std::move(text);
}

std::string RewardIcon(const Reward& reward) {
    return IconSource(reward.visuals);
}

/// The road names a class reward by its hero's calling; the card names the class by its member ("Hook"), as the
/// hero screens do. A calling that no hero of the roster has is shown as written.
std::string ClassNameOf(const std::string& calling) {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    if (!catalogue) return calling;
    RoomCatalogue::EnsureLoaded();
    // Several heroes can share a calling. The search goes on past a hero that lacks a room entry,
    // an info or a roster class, so the first one with all three gives the name.
    for (const auto& [name, heroClass] : catalogue->heroClasses) {
        if (heroClass != calling) continue;
        const RoomCatalogue::Hero* hero = RoomCatalogue::Current().HeroByName(name);
        const std::optional<HeroInfo> info = hero ? HeroInfo::Find(hero->guid) : std::nullopt;
        if (info && info->rosterClass) return *info->rosterClass;
    }
    return calling;
}

} // namespace

// The reward is stored before the hook runs because the overrides read it from `reward_`. A null
// reward leaves the card unbound and its widgets as authored.
void RewardMilestone::BakeReward(std::shared_ptr<Reward> shown) {
    reward_ = std::move(shown);
    if (!reward_) return;
    if (engine::ImageView* image = cardImage.Get()) image->source = RewardIcon(*reward_);
    SetText(medalsText, std::to_string(reward_->unlockMedals));
    BakeRewardCustom();
}

// Three looks come out of two questions to the reward. Locked shows `lockedRound` alone; unlocked
// but not collected shows `unlockedRound`, the collectable objects and a live button; unlocked and
// collected shows `unlockedRound` with the checkmark and a dead button. A collected reward whose
// threshold is no longer met shows as locked, without the checkmark.
void RewardMilestone::DisplayReward(const Reward* next) {
    if (reward_ && BackendSingleton::InstanceInitialized()) {
        const bool unlocked = reward_->IsUnlocked();
        const bool collected = reward_->IsCollected();
        const bool collectable = unlocked && !collected;
        SetActive(checkmarkObj, unlocked && collected);
        SetActive(lockedRound, !unlocked);
        SetActive(unlockedRound, unlocked);
        for (const auto& object : enableWhenCollectable) SetActive(object, collectable);
        // The comparison is by address, so `next` has to be the same object the card was baked
        // with, not an equal copy. Past the last threshold `next` is null and the text is hidden.
        SetActive(nextGoalText, next && next == reward_.get());
        if (engine::Animator* animator = bobbingAnimator.Get();
            animator && animator->HasParameter("unlockedNotCollected"))
            animator->SetBool("unlockedNotCollected", collectable);
        if (ScrollViewButton* tap = button.Get()) tap->SetInteractable(collectable);
        if (engine::ImageView* hitArea = buttonImage.Get()) hitArea->blocksPointers = collectable;
        SetText(rewardName, reward_->GetRewardName());
    }
    // The hook runs even without a reward or a backend, so an override has to check for both
    // itself.
    DisplayRewardCustom();
}

engine::Task<> RewardMilestone::RewardPressed() {
    co_return;
}

// A reward that is not an ItemReward leaves the authored count text in place.
void ItemRewardMilestone::BakeRewardCustom() {
    if (const auto* item = dynamic_cast<const ItemReward*>(reward_.get()))
        SetText(cardCount, "x" + std::to_string(item->count));
}

// The tap goes through the road rather than straight to RewardPressed, because the road's flag is
// what keeps two collects from overlapping.
void ItemRewardMilestone::ScrollViewButtonClicked(ScrollViewButton& clicked) {
    static_cast<void>(clicked);
    if (VictoryRoad* road = VictoryRoad::Instance()) road->CollectReward(*this);
}

// The card's own handles are used again after the wait, so the card must outlive the whole reveal.
// The road is told at the end of each reveal that did not throw, including one that ShowRewards
// ended early.
engine::Task<> ItemRewardMilestone::RewardPressed() {
    for (const auto& object : enableWhileLoading) SetActive(object, true);
    // The loading look goes whatever the reveal ends with.
    std::exception_ptr failure;
    try {
        co_await ShowRewards(reward_);
    } catch (...) {
        failure = std::current_exception();
    }
    for (const auto& object : enableWhileLoading) SetActive(object, false);
    if (failure) std::rethrow_exception(failure);
    if (VictoryRoad* road = VictoryRoad::Instance()) road->ShowingReward();
}

// Static and given its own shared pointer, so the reveal depends on no card and the reward stays
// alive across the waits. A reveal that is already on screen, a reward that is not an item or a
// missing backend ends it before anything is collected.
engine::Task<> ItemRewardMilestone::ShowRewards(std::shared_ptr<Reward> displayingReward) {
    if (RewardsScreen::IsScreenVisible()) co_return;
    const auto itemReward = std::dynamic_pointer_cast<ItemReward>(displayingReward);
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!itemReward || !backend) co_return;
    // Read before the collect, since the rewards screen needs the count the player had without
    // this grant.
    const std::int32_t before = backend->GetInventory().Count(itemReward->item.guid);
    const auto changes = co_await displayingReward->CollectOnServer();
    if (!changes) {
        engine::Logger::Info("Failed to get unlocks. Returning immediately.");
        co_return;
    }
    // The instance is looked up again because it may have gone during the wait for the server. The
    // refresh is not awaited, so the reveal does not stand still for it.
    if (BackendSingleton* live = BackendSingleton::Instance()) TaskExtensions::DontWaitForCompletion(live->Refresh());
    RewardsScreen* screen = RewardsScreen::Instance();
    if (!screen) {
        engine::Logger::Info("Cannot display reward, we probably got into a game.");
        co_return;
    }
    screen->DisplayItemReward(itemReward->GetRewardName(), RewardIcon(*itemReward), itemReward->item, before,
                              itemReward->count);
    // Each wait also ends when the screen is gone, so a match that starts never leaves the reveal hanging.
    co_await engine::WaitUntil([] { return !RewardsScreen::Instance() || RewardsScreen::IsScreenVisible(); });
    // Comes after the wait for the screen to appear; otherwise the wait for its dismissal could
    // begin while the screen is not up yet.
    co_await UntilRewardsScreenDismissed();
    for (const InventoryChange& change : *changes) {
        const bool shown = co_await PresentUnlockedHeroes(change.unlockedHeroes, [](const HeroUnlock& hero) {
            if (PlayerEvents* hub = PlayerEvents::Instance()) {
                PlayerEventProperties properties;
                properties.AddProperty("name", hero.name);
                hub->TrackPlayerEvent("unlock_hero", properties);
            }
        });
        // A false result ends the whole reveal, so the heroes of the remaining changes are not
        // presented either.
        if (!shown) co_return;
    }
}

// Picks the hero whose progress the card shows. With several candidates the first in the list's
// order wins and the warning names them all; with none `hero_` stays empty, and
// DisplayRewardCustom then leaves the bar alone.
void HeroCardRewardMilestone::BakeRewardCustom() {
    ItemRewardMilestone::BakeRewardCustom();
    const auto* itemReward = dynamic_cast<const ItemReward*>(reward_.get());
    if (!itemReward) return;
    const std::vector<HeroUnlock> candidates = HeroesUnlockedBy(allHeroes.Unlocks(), itemReward->item.guid);
    if (candidates.empty()) {
        engine::Logger::Warn("No heroes in AllHeroes are unlocked by " + itemReward->item.PrettyName());
        return;
    }
    hero_ = candidates.front();
    if (candidates.size() == 1) return;
    std::string names;
    for (const HeroUnlock& hero : candidates) names += (names.empty() ? "" : ", ") + hero.name;
    engine::Logger::Warn("Multiple heroes are unlocked by " + itemReward->item.PrettyName() + ": " + names);
}

void HeroCardRewardMilestone::DisplayRewardCustom() {
    UnlockProgressBar* bar = unlockProgress.Get();
    if (!bar || !hero_ || !BackendSingleton::InstanceInitialized()) return;
    // The count is read anew on each refresh, so the bar follows the inventory without another
    // bake.
    bar->Set(BackendSingleton::Instance()->GetInventory().Count(hero_->requiredItemGuid), hero_->requiredCount);
}

void ClassRewardMilestone::BakeRewardCustom() {
    ItemRewardMilestone::BakeRewardCustom();
    const auto* classReward = dynamic_cast<const ClassReward*>(reward_.get());
    if (!classReward) return;
    SetText(classNameText, ClassNameOf(classReward->unlockClass));
    if (engine::ImageView* icon = classIconImage.Get()) icon->source = IconSource(classReward->classIcon);
    // Replaces whatever the item card wrote to the same text: a count of 3 reads "+3" here instead
    // of "x3", and a count of zero leaves it blank.
    SetText(cardCount, classReward->count > 0 ? "+" + std::to_string(classReward->count) : "");
}

} // namespace client::UI
