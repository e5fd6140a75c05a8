/*
 * Takes the player from a matchmaking search to a room whose match set-up is written, as a state
 * machine stepped once per frame. The usual path is Searching, MatchFound, JoiningRoom,
 * WaitingForPreGame and back to Stopped. Backend notifications start, complete or cancel a search,
 * realtime events report the outcome of the room join, and the step methods handle timers and
 * polling. Notifications that arrive in a later state are ignored, so a match already found is not
 * disturbed. In the room, the master client alone picks map, mode, kit and bots, and the other
 * members wait for the pre-game flag.
 */
#include "client/flow/matchmaking/matchmaking_overlay.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/estimated_matchmaking_time.h"
#include "client/backend/realtime_client.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/flow/rooms/room_properties.h"
#include "client/foundation/collection_extensions.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "client/foundation/time_formatter.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"

#include <algorithm>
#include <set>

namespace client {

namespace {

using State = MatchmakingOverlay::MatchmakingState;

// An error without its own text gets the TransientError text. That entry must stay in the table,
// because at() throws when it is missing.
const std::string& ErrorMessage(StartMatchmakingError error) {
    const auto& table = MatchmakingOverlay::StartMatchmaking_errorMessages();
    const auto found = table.find(error);
    return found == table.end() ? table.at(StartMatchmakingError::TransientError) : found->second;
}

void EndMatchmakingSession(bool completed) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->matchmakingSession.EndSession(completed);
}

// Returns a copy, so the values a caller works with stay the same even if the store changes.
// Default-constructed data stands in until the store has some.
RemoteConfigData RemoteOrDefaults() {
    RemoteConfigStore* store = RemoteConfigStore::Instance();
    if (store && store->GetData()) return *store->GetData();
    return RemoteConfigData{};
}

void SetActive(const std::vector<engine::Handle<engine::Object>>& objects, bool active) {
    for (const auto& handle : objects)
        if (engine::Object* object = handle.Get()) object->SetActive(active);
}

} // namespace

const std::map<StartMatchmakingError, std::string>& MatchmakingOverlay::StartMatchmaking_errorMessages() {
    static const std::map<StartMatchmakingError, std::string> messages = {
        {StartMatchmakingError::PartyInGame,
         "You can't start matchmaking if one of your teammates is already in a game. Tap on their hero to get the "
         "option to kick them."},
        {StartMatchmakingError::TransientError, "Check your internet connection and try again!"},
    };
    return messages;
}

const char* StateName(State state) {
    switch (state) {
    case State::Stopped:
        return "Stopped";
    case State::Searching:
        return "Searching";
    case State::MatchFound:
        return "MatchFound";
    case State::JoiningRoom:
        return "JoiningRoom";
    case State::WaitingForPreGame:
        return "WaitingForPreGame";
    }
    return "Unknown";
}

// Changes the state and reports the transition. It does not reset the data belonging to the new
// state: timers, ticket and match details are set by the callers.
void MatchmakingOverlay::SetMatchmakingState(MatchmakingState state) {
    const MatchmakingState previous = std::exchange(state_, state);
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        properties.AddProperty("NewState", StateName(state));
        properties.AddProperty("PrevState", StateName(previous));
        hub->TrackPlayerEvent("matchmaking_state_changed", properties);
    }
}

// Runs every frame because the backend and the realtime client may appear later than the overlay.
// Each group of subscriptions has its own flag, so one can be made while the other still waits,
// and neither is made twice.
void MatchmakingOverlay::TryInitialize() {
    if (!initialized_) {
        if (BackendSingleton* backend = BackendSingleton::Instance()) {
            started_ = backend->matchmakingStarted.Subscribe(
                [this](const std::optional<std::string>& t) { MatchmakingStarted(t); });
            succeeded_ = backend->matchmakingSucceeded.Subscribe(
                [this](const std::optional<std::string>& id, std::int32_t team, std::int32_t count) {
                    MatchmakingSucceeded(id, team, count);
                });
            canceled_ = backend->matchmakingCanceled.Subscribe([this] { SilentAbandon(); });
            initialized_ = true;
        }
    }
    if (realtimeSubscribed_) return;
    RealtimeClient* realtime = RealtimeClient::Instance();
    if (!realtime) return;
    realtimeSubscribed_ = true;
    Listen(realtime->Events().joinedRoom, [this] {
        // Rooms joined outside matchmaking also raise this event; only a join this overlay asked
        // for moves it on.
        if (state_ != State::JoiningRoom) return;
        SetMatchmakingState(State::WaitingForPreGame);
        waitingForPreGame.elapsed = 0;
    });
    Listen(realtime->Events().joinFailed, [this](int code, const std::string&) { OnJoinFailed(code); });
    // JoinOrCreateRoom can fail on either half, so both failures share one handler.
    Listen(realtime->Events().createFailed, [this](int code, const std::string&) { OnJoinFailed(code); });
}

void MatchmakingOverlay::Update() {
    TryInitialize();
    switch (state_) {
    case State::Searching:
        SearchingStep();
        break;
    case State::MatchFound:
        MatchFoundStep();
        break;
    case State::JoiningRoom:
        JoiningStep();
        break;
    case State::WaitingForPreGame:
        WaitingStep();
        break;
    case State::Stopped:
        break;
    }
    // Applied after the step, so the objects already show a state the step has just entered.
    SetActive(enableOnMatchmaking, state_ != State::Stopped);
    SetActive(disableOnMatchmaking, state_ == State::Stopped);
    if (engine::Object* cancel = cancelMatchmakingButton.Get())
        cancel->SetActive((state_ == State::Stopped || state_ == State::Searching) && HasTicket());
}

void MatchmakingOverlay::OnDestroy() {
    started_.Reset();
    succeeded_.Reset();
    canceled_.Reset();
    Singleton::OnDestroy();
}

void MatchmakingOverlay::StartMatchmaking() {
    TaskExtensions::RaiseAnyExceptions(StartMatchmakingAsync());
}

// Does nothing without a backend connection. On success the ticket is stored here, which marks
// this client as the one that holds the search; on refusal the player sees the error text.
engine::Task<> MatchmakingOverlay::StartMatchmakingAsync() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend || !backend->HasConnection()) co_return;
    // The backend keeps a matched ticket for a while and would hand it back instead of searching again.
    if (std::exchange(matchedBefore_, false)) co_await backend->StopMatchmaking();
    const auto result = co_await backend->JoinMatchmakingPool(gameSize, gameSize);
    if (const auto* ticket = std::get_if<Ticket>(&result)) {
        MatchmakingStarted(ticket->value);
        // Must follow MatchmakingStarted, which clears the ticket both when it begins a new search
        // and when it sees a different ticket during a running one.
        searching.ticket = ticket->value;
        co_return;
    }
    ShowPopup(ErrorMessage(std::get<StartMatchmakingError>(result)));
}

// Falls back to a log warning when there is no dialog prefab or no canvas to show it on.
void MatchmakingOverlay::ShowPopup(const std::string& message) {
    const PopupDialog* view = popupDialogView.Get();
    if (!view || !MainCanvas::Instance()) {
        engine::Logger::Warn("MatchmakingOverlay: " + message);
        return;
    }
    view->Instantiate().Show(message);
}

// Reached from the backend's notification and from StartMatchmakingAsync, so it can run twice for
// one search; the second run finds the state already Searching and leaves the timers alone. A
// search begun by the notification alone leaves this client without a ticket.
void MatchmakingOverlay::MatchmakingStarted(const std::optional<std::string>& ticket) {
    const std::string text = ticket.value_or("");
    engine::Logger::Info("MatchmakingOverlay.MatchmakingStarted(" + text + ")");
    if (state_ != State::Stopped) {
        engine::Logger::Info(
            kit::Format("Skipping MatchmakingStarted notification because we're already in {0}.", StateName(state_)));
        // Example: this client holds ticket A and a start with ticket B arrives. A is dropped, and
        // the client no longer counts as holder unless its own StartMatchmakingAsync then stores
        // B.
        if (state_ == State::Searching && searching.ticket && searching.ticket != ticket) {
            engine::Logger::Info("Someone else restarted matchmaking, clearing out our lock on the ticket");
            searching.ticket.reset();
        }
        return;
    }
    SetMatchmakingState(State::Searching);
    searching.forceMatchRequested = false;
    searching.ticket.reset();
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        hub->matchmakingSession.StartSession(true);
        if (EstimatedMatchmakingTime* estimate = EstimatedMatchmakingTime::Instance())
            hub->matchmakingSession.SetEstimatedMatchmakingTime(estimate->estimatedTime);
    }
    searching.elapsed = 0;
    const RemoteConfigData config = RemoteOrDefaults();
    // Drawn anew for each search between the two configured times. When it runs out, SearchingStep
    // asks for a match to be forced.
    searching.maxSearchTime = GetWorld().GetRandom().Range(config.matchmakingMinTime, config.matchmakingMaxTime);
}

void MatchmakingOverlay::SearchingStep() {
    searching.elapsed += GetWorld().Clock().deltaTime;
    if (engine::Text* status = statusText.Get()) status->text = strings.searchingMessage;
    if (engine::Text* time = timeText.Get()) time->text = TimeFormatter::ToMinSeconds(searching.elapsed);
    if (searching.elapsed > searching.maxSearchTime) Searching_ForceMatchStart();
}

// SearchingStep calls this on every frame past the limit, so the flag is what keeps it to one
// request per search. Without a connection it returns before setting the flag, and the next frame
// tries again.
void MatchmakingOverlay::Searching_ForceMatchStart() {
    if (state_ != State::Searching) {
        engine::Logger::Error(
            kit::Format("Excpected state {0}. Current state is {1}.", StateName(State::Searching), StateName(state_)));
        return;
    }
    if (searching.forceMatchRequested) {
        engine::Logger::Info("forceMatchTask is already set. I refuse to clobber it.");
        return;
    }
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend || !backend->HasConnection()) return;
    searching.forceMatchRequested = true;
    auto task = backend->StartMatchNow(gameSize);
    // The reply may come after the overlay is destroyed, so the callback holds a handle and checks
    // it rather than capturing this. A failed task leaves the search as it is.
    engine::Handle<MatchmakingOverlay> self(this);
    task.OnDone([task, self] {
        MatchmakingOverlay* overlay = self.Get();
        if (!overlay || task.Failed()) return;
        const auto result = task.Result();
        // A ticket in the reply makes this client the holder, even if someone else's start had
        // cleared its own.
        if (const auto* ticket = std::get_if<Ticket>(&result)) {
            overlay->searching.ticket = ticket->value;
            return;
        }
        // A refusal stops only a search still running: a match found meanwhile goes on.
        if (overlay->state_ == State::Searching) overlay->state_ = State::Stopped;
    });
}

// Accepted from Stopped as well as Searching, so a client that missed the start notification still
// follows its match. The match id later names the room, and the player count becomes both its size
// and the number waited for.
void MatchmakingOverlay::MatchmakingSucceeded(const std::optional<std::string>& matchId, std::int32_t teamId,
                                              std::int32_t playerCount) {
    engine::Logger::Info(kit::Format("MatchmakingOverlay.MatchmakingSucceeded({0}, teamId: {1}, playerCount: {2})",
                                     matchId.value_or(""), teamId, playerCount));
    if (state_ != State::Stopped && state_ != State::Searching) {
        engine::Logger::Info(
            kit::Format("Skipping MatchmakingSucceeded notification because we're already in {0}.", StateName(state_)));
        return;
    }
    // Makes the next StartMatchmakingAsync stop the old ticket at the backend before it joins the
    // pool.
    matchedBefore_ = true;
    matchFound.matchId = matchId.value_or("");
    matchFound.playerCount = playerCount;
    if (RealtimeClient::Current()) RoomPlayerProperties::SetTeam(teamId);
    EndMatchmakingSession(true);
    SetMatchmakingState(State::MatchFound);
}

// Handles the backend's cancel notification without telling the player. Once a match is found the
// cancel is ignored, and the room join carries on.
void MatchmakingOverlay::SilentAbandon() {
    if (state_ != State::Stopped && state_ != State::Searching) {
        engine::Logger::Info(
            kit::Format("Skipping MatchmakingCanceled notification because we're already in {0}.", StateName(state_)));
        return;
    }
    EndMatchmakingSession(false);
    SetMatchmakingState(State::Stopped);
}

// Stays in MatchFound until the realtime client is connected, trying again each frame.
void MatchmakingOverlay::MatchFoundStep() {
    if (engine::Text* status = statusText.Get()) status->text = strings.matchFoundMessage;
    if (engine::Text* time = timeText.Get()) time->text.clear();
    const RealtimeService::State realtime = RealtimeClient::State();
    if (realtime != RealtimeService::State::Connected) {
        engine::Logger::Info(kit::Format("MatchmakingOverlay: skipping the room join while the realtime client is {0}",
                                         StateName(realtime)));
        return;
    }
    online::RoomOptions options;
    options.visible = false;
    options.open = true;
    options.maxPlayers = matchFound.playerCount;
    // Players of one match share its id, so whoever comes first creates the room and the others
    // join it. It is hidden from listings but open, with exactly as many places as the match has
    // players.
    RealtimeClient::Current()->JoinOrCreateRoom(matchFound.matchId, options);
    SetMatchmakingState(State::JoiningRoom);
}

void MatchmakingOverlay::JoiningStep() {
    const RealtimeService::State realtime = RealtimeClient::State();
    if (realtime == RealtimeService::State::Connected && disconnectedWhileJoining)
        SetMatchmakingState(State::MatchFound);
    else if (realtime == RealtimeService::State::Connecting || realtime == RealtimeService::State::Disconnected)
        disconnectedWhileJoining = true;
    if (engine::Text* status = statusText.Get()) status->text = strings.matchFoundMessage;
    if (engine::Text* time = timeText.Get()) time->text.clear();
}

void MatchmakingOverlay::OnJoinFailed(int code) {
    // A failure of a room request made elsewhere, or one arriving after the state has moved on, is
    // not this overlay's concern.
    if (state_ != State::JoiningRoom) return;
    engine::Logger::Info("MatchmakingOverlay: the room join failed");
    // Only the low 16 bits are compared: a code of 98300, which is 65536 + 32764, counts as 32764.
    // These two codes end matchmaking, while any other goes back to MatchFound, whose step asks
    // for the room again.
    const auto shortCode = static_cast<std::int16_t>(code);
    if (shortCode == 32764 || shortCode == 32765) {
        engine::Logger::Info(kit::Format("Failed to join room: {0}", shortCode));
        EndMatchmakingSession(false);
        SetMatchmakingState(State::Stopped);
        return;
    }
    SetMatchmakingState(State::MatchFound);
}

// Each member runs this after joining. The timer counts on every client, not just on the master,
// so a client that becomes master midway goes on from its own elapsed time.
void MatchmakingOverlay::WaitingStep() {
    waitingForPreGame.elapsed += GetWorld().Clock().deltaTime;
    if (engine::Text* status = statusText.Get()) status->text = strings.matchFoundMessage;
    if (engine::Text* time = timeText.Get()) time->text.clear();
    // The room is gone (the link dropped or it was left): there is no pre-game to wait for.
    if (!RealtimeClient::InRoom()) {
        engine::Logger::Warn("MatchmakingOverlay: lost the room while waiting for the pre-game");
        SetMatchmakingState(State::Stopped);
        return;
    }
    // The flag means the set-up is written, which ends the overlay's part. The master leaves this
    // state the same way, once it reads back the flag that StartGame set.
    if (RoomProperties::GetPreGame()) {
        SetMatchmakingState(State::Stopped);
        return;
    }
    if (!RealtimeClient::IsMasterClient()) return;
    const auto room = RealtimeClient::Current()->Room();
    if (!room) return;
    const auto present = static_cast<std::int32_t>(room->players.size());
    // A full room starts at once. Otherwise the master waits for the time-out and then starts with
    // those present: with 6 expected and 4 in the room, it reports 2 missing and goes on.
    if (present != matchFound.playerCount) {
        if (waitingForPreGame.elapsed < roomJoinTimeoutInSeconds) return;
        if (PlayerEvents* hub = PlayerEvents::Instance()) {
            PlayerEventProperties properties;
            properties.AddProperty("PlayersMissing", matchFound.playerCount - present);
            hub->TrackPlayerEvent("roomJoinTimeout", properties);
        }
    }
    StartGame();
}

// Chooses the match set-up from what both the remote configuration and this build's catalogue
// offer, then publishes it as room properties. Runs on the master client only, and needs a current
// realtime service.
void MatchmakingOverlay::StartGame() {
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    const RemoteConfigData config = RemoteOrDefaults();
    std::vector<std::string> scenes, modes;
    for (const auto& map : catalogue.maps) scenes.push_back(map.sceneName);
    for (const auto& mode : catalogue.modes) modes.push_back(mode.name);

    // With no map in common, the default name is used. It is not taken on faith: the catalogue
    // check further down covers the defaults too.
    auto map = GetRandomSelection(scenes, config.matchmakingMaps);
    if (!map) {
        engine::Logger::Error("We don't support any of the maps in the remote config map list, using default: " +
                              defaultMapName);
        map = defaultMapName;
    }
    auto mode = GetRandomSelection(modes, config.matchmakingModeNames);
    if (!mode) {
        engine::Logger::Error(
            "We don't support any of the game modes in the remote config game mode list, using default: " +
            defaultModeName);
        mode = defaultModeName;
    }
    const RoomCatalogue::Mode* rules = catalogue.ModeByName(*mode);
    const RoomCatalogue::Kit* kit = config.matchmakingKit ? catalogue.KitByName(*config.matchmakingKit) : nullptr;
    // A kit that is not configured or not known is replaced by the catalogue's first, so kit is
    // null only when the catalogue has none.
    if (!kit && !catalogue.kits.empty()) kit = &catalogue.kits.front();
    if (!rules || !catalogue.MapByScene(*map) || !kit) {
        // Nothing this build has can be played here: leave, rather than ask again every frame.
        engine::Logger::Error("MatchmakingOverlay: this build cannot set up map " + *map + " with mode " + *mode);
        LeaveWithoutTicket();
        return;
    }
    RealtimeService* service = RealtimeClient::Current();
    const auto room = service->Room();
    if (!room) return;
    const auto present = static_cast<std::int32_t>(room->players.size());
    service->CloseRoom();
    RoomProperties::Set(RoomProperties::map, *map);
    RoomProperties::Set(RoomProperties::mode, rules->guid);
    // Bots fill up to the configured number and are never negative: a target of 6 with 4 players
    // gives 2 bots, a target of 4 with 6 players gives 0.
    RoomProperties::Set(RoomProperties::botcount, std::max(0, config.matchmakingFillBots - present));
    RoomProperties::SetCharacterList(*kit);
    // Set last, because members leave WaitingForPreGame on this flag and the map, mode, bots and
    // characters should be written before it.
    RoomProperties::SetPreGame(true);
}

// Picks from the names that both lists hold, or returns nothing when they share none. Example:
// local {A, B, A} and remote {A, B, C} share {A, B}; C is logged as missing, and the repeated A
// takes only one place in the draw.
std::optional<std::string> MatchmakingOverlay::GetRandomSelection(const std::vector<std::string>& local,
                                                                  const std::vector<std::string>& remote) {
    std::vector<std::string> shared;
    for (const auto& name : local)
        if (std::ranges::find(remote, name) != remote.end() && std::ranges::find(shared, name) == shared.end())
            shared.push_back(name);
    if (shared.size() != remote.size()) {
        std::vector<std::string> missing;
        for (const auto& name : remote)
            if (std::ranges::find(shared, name) == shared.end() && std::ranges::find(missing, name) == missing.end())
                missing.push_back(name);
        std::string joined;
        for (const auto& name : missing) joined += (joined.empty() ? "" : ", ") + name;
        engine::Logger::Warn("Some of the resources specified in remote config are not available in this build: " +
                             joined);
    }
    if (shared.empty()) return std::nullopt;
    return ChooseRandom(shared, GetWorld().GetRandom());
}

void MatchmakingOverlay::CancelPressed() {
    TaskExtensions::RaiseAnyExceptions(CancelPressedAsync());
}

// Works only for the ticket holder and only until a match is found. The state is not changed here:
// it becomes Stopped when the backend's cancel notification reaches SilentAbandon.
engine::Task<> MatchmakingOverlay::CancelPressedAsync() {
    if ((state_ != State::Stopped && state_ != State::Searching) || !searching.ticket) co_return;
    if (BackendSingleton* backend = BackendSingleton::Instance(); backend && backend->HasConnection())
        co_await backend->StopMatchmaking();
}

// Unlike CancelPressedAsync, this works in any state and does not wait for the cancel
// notification: it leaves the room and stops the overlay itself, even without a backend
// connection.
engine::Task<> MatchmakingOverlay::CancelMatchmaking() {
    if (BackendSingleton* backend = BackendSingleton::Instance(); backend && backend->HasConnection())
        co_await backend->StopMatchmaking();
    LeaveWithoutTicket();
    engine::Logger::Info("Matchmaking canceled.");
}

// Purely local: the backend is not told, so a caller that holds a ticket should go through
// CancelMatchmaking. The room is left only if there is one, which makes it usable in any state.
void MatchmakingOverlay::LeaveWithoutTicket() {
    if (RealtimeClient::InRoom()) RealtimeClient::Current()->LeaveRoom();
    SetMatchmakingState(State::Stopped);
}

} // namespace client
