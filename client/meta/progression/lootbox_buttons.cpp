/*
 * Runs two lobby buttons, one that opens held lootboxes and one that collects a free box when its
 * countdown ends. Both poll the backend in `Refresh` and start their work from `Pressed` as a task
 * nobody waits for, with `isBeingCollected_` blocking a second press until `Finally` clears it.
 * Opening asks the backend for the contents and then walks through the reward screens one
 * dismissal at a time. Collecting asks for the reward, then reloads the player data around an
 * animation, during which it pauses the linked lootbox button so that its count does not change
 * early.
 */
#include "client/meta/progression/lootbox_buttons.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace client::UI {

namespace {

/// The held counts' texts, shared by every lootbox button.
const std::string& CountString(std::int32_t count) {
    static CachedString<std::int32_t> countStrings;
    return countStrings.Get(count);
}

std::string ItemIcon(const std::string& guid) {
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    return catalogue ? IconSource(catalogue->IconOf(guid)) : "";
}

/// The catalogue's item of `guid`; an unknown one is named by its guid.
Item ItemOf(const std::string& guid) {
    if (const MetaCatalogue* catalogue = MetaContent::Catalogue())
        for (const Item& item : catalogue->items.items)
            if (item.guid == guid) return item;
    return Item{guid, guid, "", ""};
}

void Track(const std::string& name, const PlayerEventProperties& properties) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

/// Runs `body`; `cleanup` follows whatever the body ends with.
engine::Task<> Finally(engine::Task<> body, std::function<void()> cleanup) {
    std::exception_ptr failure;
    try {
        co_await body;
    } catch (...) {
        failure = std::current_exception();
    }
    cleanup();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

Item LootboxButton::BoxItem() const {
    return ItemOf(lootboxItem);
}

void LootboxButton::Refresh() {
    if (!BackendSingleton::InstanceInitialized()) {
        engine::Logger::Info("Backend is not initialized");
        return;
    }
    const std::int32_t held = BackendSingleton::Instance()->GetInventory().Count(lootboxItem);
    for (const auto& object : whenNoLootboxes)
        if (engine::Object* shown = object.Get()) shown->SetActive(held == 0);
    for (const auto& object : whenHaveLootboxes)
        if (engine::Object* shown = object.Get()) shown->SetActive(held > 0);
    if (engine::Text* text = countText.Get()) text->text = CountString(held);
    // Switched off with no box held and also during an opening, even if more boxes remain.
    if (engine::Button* press = button.Get()) press->SetInteractable(held > 0 && !isBeingCollected_);
}

void LootboxButton::InfoPressed() {
    PlayerEventProperties properties;
    properties.AddProperty("lootbox_name", BoxItem().name);
    Track("lootbox_info", properties);
}

void LootboxButton::Pressed() {
    if (isBeingCollected_) return; // The button is off while a box opens; a pressed key is not.
    TaskExtensions::DontWaitForCompletion(Open());
}

engine::Task<> LootboxButton::Open() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) co_return;
    const Item box = BoxItem();
    PlayerEventProperties pressed;
    pressed.AddProperty("lootbox_name", box.name);
    pressed.AddProperty("count", backend->GetInventory().Count(box.guid));
    Track("lootbox_button", pressed);
    // Set before the first wait, so a second press during the backend's answer is turned away in
    // `Pressed`.
    isBeingCollected_ = true;
    // The lambda captures nothing: its coroutine gets its state as parameters, which its own frame
    // keeps. The item is passed by value, the backend by reference. Each early `co_return` inside
    // still reaches the cleanup that clears the flag.
    co_await Finally(
        [](BackendSingleton& connection, Item item) -> engine::Task<> {
            if (RewardsScreen* screen = RewardsScreen::Instance())
                screen->DisplayUnopened(item.PrettyName(), ItemIcon(item.guid), item);
            // The copy must be taken before the opening and the reload below, because the reveal
            // needs the old counts: with 3 held and 5 won, the reward screen is given 3 and 5.
            const Inventory inventoryBefore = connection.GetInventory().Copy();
            const auto contents = co_await connection.OpenLootbox(item.guid);
            if (!connection.GetOnboardingState().lootboxTutorialComplete)
                TaskExtensions::DontWaitForCompletion(connection.SetOnboardingState("lootboxTutorialComplete", true));
            if (!contents) {
                engine::Logger::Info("Skipping lootbox open because the contents were null");
                // The box stays on screen until dismissed; it says that nothing came out of it.
                if (RewardsScreen* screen = RewardsScreen::Instance(); screen && screen->IsShowing())
                    screen->DisplayFailure("Couldn't open " + item.PrettyName(), "Try again later");
                co_return;
            }
            // The opened box and its contents show on the button at once, not after some later reload.
            TaskExtensions::DontWaitForCompletion(connection.Refresh());
            // The event carries the sum over all changes, not their number: counts of 5, 10 and 1
            // are tracked as 16.
            std::int32_t total = 0;
            for (const auto& change : *contents) total += change.count;
            PlayerEventProperties opened;
            opened.AddProperty("lootbox_name", item.name);
            opened.AddProperty("item_count", total);
            Track("lootbox_opened", opened);
            for (const auto& change : *contents)
                for (const auto& hero : change.unlockedHeroes) {
                    PlayerEventProperties unlocked;
                    unlocked.AddProperty("name", hero.name);
                    Track("unlock_hero", unlocked);
                }
            // The unopened box is still on screen here; the first item waits until it is
            // dismissed.
            co_await UntilRewardsScreenDismissed();
            for (const auto& change : *contents) {
                // Looked up again for each item, since the screen can disappear during any of the
                // waits.
                RewardsScreen* screen = RewardsScreen::Instance();
                if (!screen) co_return; // The menus are gone: a match started.
                screen->DisplayItemReward(change.item.PrettyName(), ItemIcon(change.item.guid), change.item,
                                          inventoryBefore.Count(change.item), change.count);
                co_await UntilRewardsScreenDismissed();
                if (!co_await PresentUnlockedHeroes(change.unlockedHeroes)) co_return;
            }
            // One entry per change, in the order revealed; equal items are not merged. The
            // summary's dismissal is not awaited, so the button is released as soon as it is
            // displayed.
            std::vector<RewardsSummaryScreen::RewardSummary> summary;
            for (const auto& change : *contents)
                summary.push_back({change.item.guid, change.count, ItemIcon(change.item.guid)});
            if (RewardsSummaryScreen* screen = RewardsSummaryScreen::Instance()) screen->Display(summary);
        }(*backend, box),
        [this] { isBeingCollected_ = false; });
}

// While the component is disabled its `Update` does not poll the inventory, which is what holds
// the count still. `Finally` enables it again even if the action fails. `action` stays in this
// frame, so what it captured outlives the task it made.
engine::Task<> LootboxButton::PauseUIWhile(std::function<engine::Task<>()> action) {
    SetEnabled(false);
    co_await Finally(action(), [this] { SetEnabled(true); });
}

// Negative spans count as 0 and whole days drop out of the hours: 93784 seconds are 1 day, 2
// hours, 3 minutes and 4 seconds, which the default format shows as "2h 03m".
std::string LootboxCountdownButton::FormatCountdown(std::int64_t left) {
    const std::chrono::seconds span(std::max<std::int64_t>(left, 0));
    const std::int64_t hours = (span.count() / 3600) % 24;
    const std::int64_t minutes = (span.count() / 60) % 60;
    try {
        return fmt::format(fmt::runtime(countdownFormat), span, hours, minutes);
    } catch (const fmt::format_error& error) {
        engine::Logger::Warn("The countdown format \"" + countdownFormat + "\" does not apply: " + error.what());
        // A default-constructed button supplies the initial format. Overwriting the member means
        // later calls no longer fail, so the warning is not repeated.
        countdownFormat = LootboxCountdownButton().countdownFormat;
        return fmt::format(fmt::runtime(countdownFormat), span, hours, minutes);
    }
}

const std::string& LootboxCountdownButton::CountdownText(std::chrono::seconds left) {
    // On a miss the cache calls `FormatCountdown`. 3661 and 3719 seconds are both 1 hour and 1
    // minute, so they share "1h 01m".
    return countdownStrings_.Get(left.count());
}

bool LootboxCountdownButton::InState(const std::string& name) const {
    const engine::Animator* machine = animator.Get();
    // A missing animator counts as being in every state, so a wait on a state ends if the animator
    // goes away.
    return !machine || machine->CurrentState(0).name == name;
}

void LootboxCountdownButton::Refresh() {
    if (!BackendSingleton::InstanceInitialized()) {
        engine::Logger::Info("Backend is not initialized");
        return;
    }
    const std::int64_t dueMs = BackendSingleton::Instance()->GetReadOnlyPlayerData().nextRewardTime;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(GetWorld().UtcNow().time_since_epoch());
    // Both sides are milliseconds since the epoch; the exact due moment already counts as due.
    const bool due = dueMs <= now.count();
    if (engine::Animator* machine = animator.Get(); machine && machine->HasParameter(rewardAvailableParameter))
        machine->SetBool(rewardAvailableParameter, due);
    // The animator parameter above still follows the due time, but the text stays put: the reload
    // can move the due time while the animation is running.
    if (isBeingCollected_) return;
    engine::Text* text = countdownText.Get();
    if (!text) return;
    // The time left is cut to whole seconds, then to minutes: 59999 ms become 59 seconds and read
    // "0h 00m" until the collect text takes over.
    text->text =
        due ? collectText
            : CountdownText(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(dueMs) - now));
}

void LootboxCountdownButton::Pressed() {
    if (isBeingCollected_) {
        engine::Logger::Info("Returning immediately from Pressed because a lootbox is already being collected.");
        return;
    }
    // The due time is not checked here; the backend's answer in `Collect` decides whether there is
    // a reward.
    TaskExtensions::DontWaitForCompletion(Collect());
}

engine::Task<> LootboxCountdownButton::Collect() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) co_return;
    PlayerEventProperties properties;
    properties.AddProperty("lootbox_name", ItemOf(lootboxItem).name);
    properties.AddProperty("count", backend->GetInventory().Count(lootboxItem));
    properties.AddProperty("enabled", true);
    Track("lootbox_countdown_button", properties);
    isBeingCollected_ = true;
    co_await Finally(
        [](LootboxCountdownButton& self, BackendSingleton& connection) -> engine::Task<> {
            // A refusal plays the error transition, if the animator has one, and skips both reload
            // and animation.
            if (!co_await connection.GiveCountdownReward()) {
                if (engine::Animator* machine = self.animator.Get();
                    machine && machine->HasParameter(self.transitionOnError))
                    machine->SetTrigger(self.transitionOnError);
                co_return;
            }
            // Created before the animation and awaited after it, so the button stays blocked until
            // both are done. The reload's result is not looked at.
            engine::Task<bool> refresh = connection.Refresh();
            if (LootboxButton* box = self.lootboxButton.Get())
                co_await box->PauseUIWhile([&self] { return self.CollectAnimation(); });
            else
                co_await self.CollectAnimation();
            co_await refresh;
        }(*this, *backend),
        [this] { isBeingCollected_ = false; });
}

engine::Task<> LootboxCountdownButton::CollectAnimation() {
    engine::Animator* machine = animator.Get();
    // Without the trigger the waits below would have nothing to bring them about, so the animation
    // is skipped.
    if (!machine || !machine->HasParameter(transitionWhenCollected)) co_return;
    machine->SetTrigger(transitionWhenCollected);
    // The order matters: waiting for the collected state alone could end at once if the animator
    // still stood there from an earlier round. Both names must be states on layer 0 that the
    // trigger leads to, or the wait lasts as long as the animator exists.
    co_await engine::WaitUntil([this] { return InState(collectingStateName); });
    co_await engine::WaitUntil([this] { return InState(collectedStateName); });
}

} // namespace client::UI
