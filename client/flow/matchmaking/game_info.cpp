/*
 * Drives the ready check that stands between joining a room and starting its match. Opening the
 * screen sets the ready property and arms a delayed call; Update then either gets the room
 * started, which cancels that call, or the call runs PregameTimeout. The error flag and the
 * started flag steer Update, and opening the screen clears both. Leaving goes through
 * MatchmakingOverlay when there is one, so that its state is stopped together with the room.
 */
#include "client/flow/matchmaking/game_info.h"

#include "client/backend/realtime_client.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_properties.h"
#include "client/flow/rooms/room_start_game.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>

namespace client::UI {

namespace {

// Yields 0 when there is no service or no room, so 0 does not prove that everyone was ready.
std::int32_t UnreadyPlayers() {
    RealtimeService* service = RealtimeClient::Current();
    const auto room = service ? service->Room() : std::nullopt;
    if (!room) return 0;
    return static_cast<std::int32_t>(std::ranges::count_if(
        room->players, [](const online::RoomPlayer& p) { return !RoomPlayerProperties::Ready(p); }));
}

} // namespace

void GameInfo::OnShowScreen(bool first) {
    static_cast<void>(first);
    gameInfoError = false;
    started_ = false;
    if (engine::Button* ok = okButton.Get()) ok->interactable = false;
    if (RealtimeClient::Current()) RoomPlayerProperties::SetReady(true);
    // Cancelling first keeps a reopened screen from being timed out by the call of its earlier
    // showing.
    timeout_.Cancel();
    timeout_ = Invoke(TimeoutSeconds, [this] { PregameTimeout(); });
}

void GameInfo::OnHideScreen(bool first) {
    static_cast<void>(first);
    timeout_.Cancel();
}

void GameInfo::Update() {
    if (!RealtimeClient::Current()) return;
    // While started, this return skips the branch below that would clear the ready property once
    // the screen is hidden. Leaving the room re-arms the check.
    if (started_) {
        if (!RealtimeClient::InRoom()) started_ = false;
        return;
    }
    if (!IsScreenVisible() || gameInfoError) {
        RoomPlayerProperties::SetReady(false);
        return;
    }
    if (!RealtimeClient::InRoom() || !RoomStartGame::TryStartGame()) return;
    started_ = true;
    timeout_.Cancel();
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) {
        menu->SetViewCustomGames(false);
        menu->SetHeroDescription(false);
        menu->SetHeroSelection(false);
        menu->SetVictoryRoad(false);
        menu->SetInReward(false);
        menu->SetInHeroUnlock(false);
    }
}

void GameInfo::PregameTimeout() {
    if (RealtimeClient::Current()) RoomPlayerProperties::SetReady(false);
    // The count and the master flag are read before the room is left, because both describe that
    // room and are reported afterwards.
    const std::int32_t unready = UnreadyPlayers();
    const bool master = RealtimeClient::IsMasterClient();
    MatchmakingOverlay* overlay = MatchmakingOverlay::Instance();
    // A ticket holder leaves through RestartMatchmaking, which cancels before it searches again;
    // without a ticket only the room is left and the overlay stopped.
    if (overlay && overlay->HasTicket())
        TaskExtensions::RaiseAnyExceptions(RestartMatchmaking());
    else if (overlay)
        overlay->LeaveWithoutTicket();
    else if (RealtimeClient::InRoom())
        RealtimeClient::Current()->LeaveRoom();
    gameInfoError = true;
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        properties.AddProperty("isMasterClient", master);
        properties.AddProperty("unready_players", unready);
        hub->TrackPlayerEvent("game_info_failure", properties);
    }
    if (const PopupDialog* view = popupView.Get(); view && MainCanvas::Instance())
        view->Instantiate().Show("Some players didn't accept the match. Rejoining matchmaking!");
    engine::Logger::Warn("GameInfo: Players failed to ready up: " + std::to_string(unready));
}

void GameInfo::Leave() {
    timeout_.Cancel();
    gameInfoError = true;
    if (RealtimeClient::Current()) RoomPlayerProperties::SetReady(false);
    MatchmakingOverlay* overlay = MatchmakingOverlay::Instance();
    if (overlay && overlay->HasTicket())
        TaskExtensions::RaiseAnyExceptions(overlay->CancelMatchmaking());
    else if (overlay)
        overlay->LeaveWithoutTicket();
    else if (RealtimeClient::InRoom())
        RealtimeClient::Current()->LeaveRoom();
}

// The overlay is looked up again after the await, since it may have been destroyed meanwhile.
// CancelMatchmaking leaves the room and stops the overlay, so the new search begins from Stopped.
engine::Task<> GameInfo::RestartMatchmaking() {
    MatchmakingOverlay* overlay = MatchmakingOverlay::Instance();
    if (!overlay) co_return;
    co_await overlay->CancelMatchmaking();
    if (MatchmakingOverlay* still = MatchmakingOverlay::Instance()) still->StartMatchmaking();
}

} // namespace client::UI
