/*
 * Drives the main menu screen. OnShowScreen sets it up, and while it is visible Update polls the
 * backend and the remote config through Refresh instead of subscribing to changes. The last name
 * written and the last parsed bonus window are remembered, so that polling neither rewrites the
 * name field nor parses the text again without need. A typed name goes from ChangeName through the
 * StoreName coroutine, with failures ending in ShowNameError. The button handlers mostly forward
 * to the menu animator or the matchmaking overlay.
 */
#include "client/flow/lobby/lobby.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/realtime_client.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/lobby/character_list_manager.h"
#include "client/flow/lobby/user_names.h"
#include "client/flow/lobby/xp_bonus_window.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_properties.h"
#include "client/foundation/date_time_helper.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/tasks/task_owner.h"
#include "platform/kit/log.h"

#include <chrono>
#include <utility>

namespace client::UI {

namespace {
MenuUIAnimator* Menu() {
    return MenuUIAnimator::Instance();
}

// A function-local static is constructed at its first use, so the callback can be installed at any
// point of start-up. It is shared by all lobbies.
std::function<bool()>& ReferralRewardCollected() {
    static std::function<bool()> collected;
    return collected;
}
} // namespace

std::string Lobby::BonusText(float multiplier, int hour24, int minute, const std::string& zone) {
    // Hours 0 and 12 both show as 12 and differ only in the suffix: 0:05 gives "12:05AM", 12:05
    // gives "12:05PM" and 13:30 gives "1:30PM".
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return kit::Format("+{0}% Bonus rewards until ", multiplier * 100.0f) +
           kit::Format("{0}:{1}{2} {3}!", hour12, minute < 10 ? "0" + std::to_string(minute) : std::to_string(minute),
                       hour24 < 12 ? "AM" : "PM", zone);
}

void Lobby::OnShowScreen(bool first) {
    if (!BackendSingleton::InstanceInitialized()) return;
    BackendSingleton& backend = *BackendSingleton::Instance();
    // Forgetting the last name makes ShowName write the field again, which drops text typed but
    // never submitted on an earlier visit, unless the field has focus.
    shownName_.reset();
    ShowName(backend);
    // The room's hero goes first: a showcase that fails must not keep the player out of every match.
    if (const auto hero = CharacterListManager::GetSelectedHero(true)) {
        if (RealtimeClient::Current()) RoomPlayerProperties::SetCharacter(hero->guid);
    } else {
        engine::Logger::Warn("Lobby: There is no hero selected and the default hero couldn't be found.");
    }
    if (MenuHeroManager* heroes = heroManager.Get()) heroes->ShowHero(std::nullopt, HeroMaterial::MenuDiffuse);
    if (first)
        if (CharacterSpin* turner = spin.Get()) turner->ResetRotation();
    if (MenuStateSingleton::reenterMatchmaking) {
        if (MatchmakingOverlay* overlay = MatchmakingOverlay::Instance()) overlay->StartMatchmaking();
        // Cleared even when there is no overlay to start, so the request lapses now instead of
        // starting a search on some later visit.
        MenuStateSingleton::reenterMatchmaking = false;
    }
    Refresh();
}

void Lobby::OnHideScreen(bool first) {
    static_cast<void>(first);
    // HideHero also forgets the shown hero, so the next OnShowScreen builds the model again.
    if (MenuHeroManager* heroes = heroManager.Get()) heroes->HideHero();
    // A question left open when a match or another screen took over is not asked again on return.
    if (engine::Object* choice = addFriendChoiceOverlay.Get()) choice->SetActive(false);
    // The notice draws over every dialog, on a canvas of its own, and so does not go with the lobby's panel.
    if (engine::Object* overlay = reconnectingOverlay.Get()) overlay->SetActive(false);
}

void Lobby::Update() {
    if (IsScreenInstanceVisible()) Refresh();
}

void Lobby::Refresh() {
    if (!BackendSingleton::InstanceInitialized()) return;
    if (engine::Object* overlay = reconnectingOverlay.Get())
        overlay->SetActive(!BackendSingleton::Instance()->WebsocketIsConnected());
    ShowName(*BackendSingleton::Instance());
    UpdateLevelupPopup();
    UpdateXPBonusText();
    // The steps above run without the remote config. The custom games button keeps its last state
    // until the store exists.
    if (!RemoteConfigStore::InstanceInitialized()) return;
    const auto config = RemoteConfigStore::Instance()->GetData();
    const MatchmakingOverlay* overlay = matchmaking.Get();
    // A missing matchmaking overlay counts as not searching.
    const bool searching = overlay && overlay->IsMatchmaking();
    if (engine::Object* button = customGameButton.Get())
        button->SetActive(!searching &&
                          (config->customGamesEnabled || BackendSingleton::Instance()->GetPlayerData().viewAsAdmin));
}

void Lobby::ShowName(const BackendSingleton& backend) {
    engine::TextInput* field = nameField.Get();
    // `shownName_` stays untouched while the player types, so a rename that arrives meanwhile is
    // picked up once the focus is gone.
    if (!field || field->HasFocus()) return;
    std::string name = backend.GetDisplayName();
    // Compares with the name last written, not with the field's text. Otherwise every refresh
    // would wipe a typed name as soon as the field lost focus, before it could be submitted.
    if (name == shownName_) return;
    field->text = name;
    shownName_ = std::move(name);
}

void Lobby::UpdateLevelupPopup() {
    const std::int32_t level = BackendSingleton::Instance()->Level();
    engine::Preferences& prefs = GetWorld().Prefs();
    // The first run records the current level, so a player who already stands at level 7 is not
    // told of a level-up.
    if (!prefs.HasKey(LastLevelupPopup)) prefs.SetInt(LastLevelupPopup, level);
    const int stored = prefs.GetInt(LastLevelupPopup);
    if (level == stored) return;
    // Several levels gained at once make one report: stored 7 and level 9 report only 9. A drop in
    // level is stored without a report.
    if (stored < level)
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->HasLeveledUp(level);
    prefs.SetInt(LastLevelupPopup, level);
}

void Lobby::UpdateXPBonusText() {
    engine::Object* banner = playtestInfo.Get();
    bool show = false;
    if (RemoteConfigStore::InstanceInitialized()) {
        // The reference is to the cached member, so it does not depend on the lifetime of the
        // config data passed in.
        const auto& config = BonusWindow(RemoteConfigStore::Instance()->GetData()->xpBonusWindow);
        if (config && config->showInLobby) {
            const auto status = XPBonusWindow::Status::At(GetWorld().UtcNow(), config);
            if (const auto* active = std::get_if<XPBonusWindow::Active>(&status.value)) {
                // The offset is taken for the moment the bonus ends, not for now, so a clock
                // change in between still gives the right local time.
                const auto zone = GetWorld().Env().zoneOffset(active->endsAtUtc);
                const auto local = active->endsAtUtc + zone;
                // An end at 23:30 UTC with an offset of two hours is 01:30 on the next local day.
                // Subtracting that day's midnight leaves 90 minutes: hour 1, and 90 % 60 = 30
                // minutes.
                const auto sinceMidnight = local - std::chrono::floor<std::chrono::days>(local);
                const auto hours = std::chrono::duration_cast<std::chrono::hours>(sinceMidnight).count();
                const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count() % 60;
                if (engine::Text* label = xpBonusText.Get())
                    label->text = BonusText(active->multiplier, static_cast<int>(hours), static_cast<int>(minutes),
                                            DateTimeHelper::GetLocalTimeZoneAbbreviationString(active->endsAtUtc));
                show = true;
            }
        }
    }
    // Reached with `show` false when the config is absent or faulty, the lobby display is off or
    // the window is not active, so the banner goes by itself when the bonus ends.
    if (banner) banner->SetActive(show);
}

const std::optional<XPBonusWindow::Config>& Lobby::BonusWindow(const std::optional<std::string>& text) {
    if (text == bonusWindowText_) return bonusWindow_;
    // Remembered before parsing: a text that fails to parse then matches on the next call, which
    // returns the empty window without another warning.
    bonusWindowText_ = text;
    bonusWindow_.reset();
    if (!text) return bonusWindow_;
    try {
        bonusWindow_ = XPBonusWindow::Config::Parse(*text);
    } catch (const std::exception& fault) {
        engine::Logger::Warn(std::string("Lobby: ") + fault.what());
    }
    return bonusWindow_;
}

void Lobby::ChangeName() {
    BackendSingleton* backend = BackendSingleton::Instance();
    engine::TextInput* field = nameField.Get();
    // While a name is being stored, further calls are dropped, not queued.
    if (!backend || !field || changingName_) return;
    const std::string name = field->text;
    if (name == backend->GetDisplayName()) return;
    if (const auto broken = UI::CustomUsernameOverlay::CheckName(name)) {
        ShowNameError(*broken);
        return;
    }
    engine::TaskOwnerScope scope(&Tasks());
    TaskExtensions::DontWaitForCompletion(StoreName(name));
}

// `name` is taken by value because the coroutine outlives the caller's local string once it
// suspends.
engine::Task<> Lobby::StoreName(std::string name) {
    changingName_ = true;
    const std::optional<std::string> failure = co_await StoreUsername(name);
    // Cleared before the result is looked at, so the player can try again after a failure as well
    // as after a success.
    changingName_ = false;
    if (failure) {
        ShowNameError(*failure);
        co_return;
    }
    // Outdates the hide timer of an earlier error, which compares its own number with this one.
    ++nameErrorGeneration_;
    if (engine::Text* error = nameError.Get()) error->GetObject().SetActive(false);
    if (engine::TextInput* field = nameField.Get(); field && BackendSingleton::InstanceInitialized())
        field->text = BackendSingleton::Instance()->GetDisplayName();
}

void Lobby::ShowNameError(const std::string& error) {
    if (engine::TextInput* field = nameField.Get(); field && BackendSingleton::InstanceInitialized())
        field->text = BackendSingleton::Instance()->GetDisplayName();
    engine::Text* shown = nameError.Get();
    if (!shown) return;
    // The message is shown as plain text, so characters that look like markup are not interpreted.
    shown->markup = false;
    shown->text = error;
    shown->GetObject().SetActive(true);
    // Each error gets its own number, so that an old timer cannot hide a newer message. With five
    // seconds, an error at 0 s and another at 3 s, the timer firing at 5 s finds a newer number
    // and does nothing; the second message goes at 8 s.
    const int generation = ++nameErrorGeneration_;
    Invoke(nameErrorSeconds, [this, generation] {
        if (engine::Text* text = nameError.Get(); text && generation == nameErrorGeneration_)
            text->GetObject().SetActive(false);
    });
}

void Lobby::HeroSelection() {
    if (!Menu()) return;
    Menu()->SetHeroSelection(true);
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("hero_selection_pressed");
}

void Lobby::CustomGame() {
    if (Menu()) Menu()->SetViewCustomGames(true);
}

void Lobby::Practice() {
    if (Menu()) Menu()->Singleplayer();
}

void Lobby::VictoryRoad() {
    if (Menu()) Menu()->SetVictoryRoad(true);
}

void Lobby::SetReferralRewardCollected(std::function<bool()> collected) {
    ReferralRewardCollected() = std::move(collected);
}

void Lobby::AddFriend() {
    const auto& collected = ReferralRewardCollected();
    // `collected` is tested before the call because calling an empty std::function throws. Without
    // an overlay to ask with, the add-friend screen opens directly.
    if (engine::Object* overlay = addFriendChoiceOverlay.Get(); overlay && collected && collected()) {
        engine::Logger::Info("Lobby: The referral reward is collected, asking how to add a friend");
        overlay->SetActive(true);
        return;
    }
    if (Menu()) Menu()->SetInAddFriendScreen(true);
}

void Lobby::StartMatchmaking() {
    if (MatchmakingOverlay* overlay = matchmaking.Get()) overlay->StartMatchmaking();
}

void Lobby::AcceptCheck() {
    StartMatchmaking();
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("played_not_playtest");
}

void Lobby::StopMatchmaking() {
    if (MatchmakingOverlay* overlay = matchmaking.Get()) overlay->CancelPressed();
}

} // namespace client::UI
