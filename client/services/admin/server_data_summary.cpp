/*
 * Shows an admin the account's level, experience, medals and hero cards, and turns button presses
 * into backend changes. FillLists is retried from Update until heroes are found; the dropdown then
 * decides which hero the card text and card buttons concern. Button handlers work out a target or
 * a difference and start a coroutine without waiting for it. The card, experience and medal
 * coroutines each refuse to start while their own busy flag is set, and they reload the account
 * even after a change that reports failure. Smaller callbacks at the end refresh cached data,
 * delete the account and clear its username.
 */
#include "client/services/admin/server_data_summary.h"

#include "client/assets/asset_db.h"
#include "client/backend/backend_singleton.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/build_identity.h"
#include "client/foundation/task_extensions.h"
#include "client/meta/progression/meta_catalogue.h"
#include "client/meta/progression/meta_content.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <exception>

namespace client::UI {

namespace {

BackendSingleton* ReadyBackend() {
    return BackendSingleton::InstanceInitialized() ? BackendSingleton::Instance() : nullptr;
}

void LogFailure(bool succeeded, const std::string& what) {
    if (!succeeded) engine::Logger::Warn("Admin change failed: " + what);
}

/// Clears a busy flag when the change ends, also when it ends with an error.
struct BusyFlag {
    // A reference to the component's own flag, so the destructor resets what the next call will
    // test.
    bool& flag;
    ~BusyFlag() { flag = false; }
};

} // namespace

std::string ServerDataSummary::CardProgress(std::int32_t held, std::int32_t required) {
    return std::to_string(held) + " / " + std::to_string(required);
}

// The first threshold above `medals` is the nearest one only because FillLists sorts the list.
// With thresholds 10, 30 and 60 and 30 medals, 30 is not above, so 60 is taken and the change is
// 30. Past the last threshold there is none.
std::optional<std::int32_t> ServerDataSummary::NextRewardChange(const std::vector<std::int32_t>& thresholds,
                                                                std::int32_t medals) {
    for (std::int32_t threshold : thresholds)
        if (threshold > medals) return threshold - medals;
    return std::nullopt;
}

// Goes one medal below the highest threshold already reached, so that its reward is no longer
// reached. With thresholds 10, 30 and 60 and 45 medals, 30 is found and the change is 30 - 45 - 1
// = -16, leaving 29. A threshold of 0 would lead to -1 medals, which ClampedMedalChange prevents.
std::optional<std::int32_t> ServerDataSummary::PreviousRewardChange(const std::vector<std::int32_t>& thresholds,
                                                                    std::int32_t medals) {
    std::optional<std::int32_t> found;
    for (std::int32_t threshold : thresholds)
        if (threshold <= medals) found = threshold;
    if (!found) return std::nullopt;
    return *found - medals - 1;
}

// Keeps the total from going below zero: 20 medals with a change of -50 give -20, while a change
// of -5 stays as it is.
std::int32_t ServerDataSummary::ClampedMedalChange(std::int32_t medals, std::int32_t change) {
    return medals + change < 0 ? -medals : change;
}

// The first press returns to the start of the current level, the next one goes a level down: level
// 5 with 30 gained gives 5, level 5 with 0 gained gives 4. Level 1 with nothing gained has no
// target.
std::optional<std::int32_t> ServerDataSummary::LevelDownTarget(std::int32_t level, std::int32_t gainedInLevel) {
    const std::int32_t target = gainedInLevel == 0 ? level - 1 : level;
    if (target <= 0) return std::nullopt;
    return target;
}

// Before a pick the first hero counts as selected; a picked name that is not in the list gives
// null. The pointer leads into `allHeroes`, and CardAction keeps it across its waits, so the list
// must not change during a card change.
const ServerDataSummary::Hero* ServerDataSummary::SelectedHero() const {
    if (allHeroes.empty()) return nullptr;
    if (!selectedHero) return &allHeroes.front();
    auto found = std::ranges::find(allHeroes, *selectedHero, &Hero::name);
    return found == allHeroes.end() ? nullptr : &*found;
}

void ServerDataSummary::Start() {
    FillLists();
}

void ServerDataSummary::FillLists() {
    if (listsFilled_) return;
    const MetaCatalogue* catalogue = MetaContent::Catalogue();
    // Declared out here because `catalogue` may point into it until the lists are filled; the
    // lists keep copies, so it can go when the function returns.
    std::optional<MetaCatalogue> baked;
    if (!catalogue && !readBakedCatalogue_) {
        // Without the menus' holder the panel reads the baked catalogue itself, once.
        readBakedCatalogue_ = true;
        // The flag is already set, so a file that cannot be loaded is reported once and not every
        // frame.
        try {
            baked = MetaCatalogue::Load(AssetDB::ContentFolder() / "catalogue.json");
            catalogue = &*baked;
        } catch (const std::exception& error) {
            engine::Logger::Warn(std::string("The admin panel has no hero list: ") + error.what());
        }
    }
    if (allHeroes.empty() && catalogue)
        for (const HeroUnlock& hero : catalogue->items.heroes)
            allHeroes.push_back({hero.name, hero.requiredItemGuid, hero.requiredCount});
    if (rewardMedals.empty() && catalogue) {
        // Empty reward entries are skipped, since they carry no medal count.
        for (const auto& reward : catalogue->victoryRoad.rewards)
            if (reward) rewardMedals.push_back(reward->unlockMedals);
        std::ranges::sort(rewardMedals);
    }
    // The game's lists arrive with the menus' content, which may load after the panel.
    if (allHeroes.empty()) return;
    listsFilled_ = true;
    if (!characterDropDown) return;
    characterDropDown->options.clear();
    for (const Hero& hero : allHeroes) characterDropDown->options.push_back(hero.name);
    // Picks the first entry before subscribing. `selectedHero` stays unset, and SelectedHero falls
    // back to that same first hero, so text and dropdown agree.
    characterDropDown->Select(0, false);
    heroPicked_ = characterDropDown->changed.Subscribe([this](int) {
        selectedHero = characterDropDown->SelectedText();
        CharacterDropDownUpdated();
    });
    CharacterDropDownUpdated();
}

void ServerDataSummary::Update() {
    FillLists();
    BackendSingleton* backend = ReadyBackend();
    // The remote config store must be ready as well as the backend, and the backend is tested
    // first because the last term dereferences it.
    const bool adminMode = backend && RemoteConfigStore::InstanceInitialized() && backend->GetPlayerData().viewAsAdmin;
    if (adminModeHint) adminModeHint->SetActive(!adminMode);
    if (!adminMode) {
        SetAdminMode(false);
        return;
    }
    if (accountText)
        accountText->text = "Level " + std::to_string(backend->Level()) + "   Experience " +
                            std::to_string(backend->GetReadOnlyPlayerData().experience) + "   Medals " +
                            std::to_string(backend->GetMedals());
    if (versionText) {
        // A build without a readable id still gets a version line, and the rest of the panel goes
        // on updating.
        try {
            versionText->text = "Version: " + BuildId::GetBuildId();
        } catch (const std::exception&) {
            versionText->text = "Version: unknown";
        }
    }
    SetAdminMode(true);
    // Repeated each frame, so the card count follows the inventory even when something other than
    // this panel changes it.
    CharacterDropDownUpdated();
}

void ServerDataSummary::SetAdminMode(bool active) {
    if (versionText) versionText->GetObject().SetActive(active);
    if (refreshServerDataButton) refreshServerDataButton->SetActive(active);
}

void ServerDataSummary::CharacterDropDownUpdated() {
    BackendSingleton* backend = ReadyBackend();
    const Hero* hero = SelectedHero();
    if (!backend || !hero || !characterState) return;
    // A hero without a required item is owned from the start, so there is no count to show;
    // CardAction refuses such a hero for the same reason.
    if (hero->requiredItemGuid.empty()) {
        characterState->text = "Starter";
        return;
    }
    characterState->text = CardProgress(backend->GetInventory().Count(hero->requiredItemGuid), hero->requiredCount);
}

void ServerDataSummary::AddCard() {
    TaskExtensions::DontWaitForCompletion(CardAction(1));
}
void ServerDataSummary::RemoveCard() {
    TaskExtensions::DontWaitForCompletion(CardAction(-1));
}

engine::Task<> ServerDataSummary::CardAction(std::int32_t count) {
    BackendSingleton* backend = ReadyBackend();
    const Hero* hero = SelectedHero();
    // A press during a running change is dropped, not queued. The guard returns before BusyFlag
    // exists, so the refused call cannot clear the flag of the running one.
    if (cardAction || !backend || !hero) co_return;
    if (hero->requiredItemGuid.empty()) {
        engine::Logger::Info(hero->name + " has no cards: every player owns it");
        co_return;
    }
    // Set before the first wait, because other presses can arrive while the coroutine is
    // suspended.
    cardAction = true;
    BusyFlag busy{cardAction};
    LogFailure(co_await backend->AddItem(hero->requiredItemGuid, count), "cards of " + hero->name);
    LogFailure(co_await backend->Refresh(), "reload");
    CharacterDropDownUpdated();
}

engine::Task<> ServerDataSummary::SetExperience(std::int32_t desiredExp) {
    BackendSingleton* backend = ReadyBackend();
    if (levelChanging || !backend) co_return;
    levelChanging = true;
    BusyFlag busy{levelChanging};
    // The backend takes a difference, not a total: with 120 experience, a wish for 200 sends 80
    // and a wish for 119 sends -1.
    const std::int32_t change = desiredExp - backend->GetReadOnlyPlayerData().experience;
    LogFailure(co_await backend->AddExperience(change), "experience");
    LogFailure(co_await backend->Refresh(), "reload");
}

void ServerDataSummary::LevelUp() {
    if (BackendSingleton* backend = ReadyBackend())
        TaskExtensions::DontWaitForCompletion(SetExperience(backend->ExperienceNeededForLevel(backend->Level() + 1)));
}

void ServerDataSummary::LevelDown() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    // No target means the account is already at the bottom, and nothing is sent.
    if (auto target = LevelDownTarget(backend->Level(), backend->ExperienceGainedForNextLevel()))
        TaskExtensions::DontWaitForCompletion(SetExperience(backend->ExperienceNeededForLevel(*target)));
}

void ServerDataSummary::DecrementExp() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    const std::int32_t experience = backend->GetReadOnlyPlayerData().experience;
    // At zero the press does nothing, so the total is not asked to go negative.
    if (experience > 0) TaskExtensions::DontWaitForCompletion(SetExperience(experience - 1));
}

engine::Task<> ServerDataSummary::UpdateMedals(std::int32_t change) {
    BackendSingleton* backend = ReadyBackend();
    if (medalsChanging || !backend) co_return;
    medalsChanging = true;
    BusyFlag busy{medalsChanging};
    // Clamped here, against the medals held when the change starts, so every caller is covered and
    // the log shows the amount really sent.
    change = ClampedMedalChange(backend->GetMedals(), change);
    engine::Logger::Info("Medals added: " + std::to_string(change));
    LogFailure(co_await backend->AddMedals(change), "medals");
    LogFailure(co_await backend->Refresh(), "reload");
}

void ServerDataSummary::NextReward() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    if (auto change = NextRewardChange(rewardMedals, backend->GetMedals()))
        TaskExtensions::DontWaitForCompletion(UpdateMedals(*change));
}

void ServerDataSummary::PreviousReward() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    if (auto change = PreviousRewardChange(rewardMedals, backend->GetMedals()))
        TaskExtensions::DontWaitForCompletion(UpdateMedals(*change));
}

void RefreshCachedServerDataButton::RefreshServerData() {
    // The two reloads are independent: either store may be absent without stopping the other, and
    // neither is waited for.
    if (BackendSingleton* backend = ReadyBackend()) TaskExtensions::DontWaitForCompletion(backend->Refresh());
    if (RemoteConfigStore* config = RemoteConfigStore::Instance())
        TaskExtensions::DontWaitForCompletion(config->Refresh(false));
}

void DeleteUserCallback::Delete() {
    TaskExtensions::DontWaitForCompletion(DeleteUser());
}

engine::Task<> DeleteUserCallback::DeleteUser() {
    // Runs before the deletion, and also when the backend is not ready; an unset callback is
    // skipped.
    if (logOutOfDeepLinks) logOutOfDeepLinks();
    if (BackendSingleton* backend = ReadyBackend()) {
        // A deletion that reports failure is logged as an error, and the application quits all the
        // same. The wait matters: quitting first could cut the request short.
        if (!co_await backend->DeleteUser()) engine::Logger::Error("The account could not be deleted");
    }
    GetWorld().Quit();
}

void ClearUsernameCallback::ClearUsername() {
    if (BackendSingleton* backend = ReadyBackend()) TaskExtensions::DontWaitForCompletion(backend->ClearDisplayName());
}

} // namespace client::UI
