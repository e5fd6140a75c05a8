/*
 * Keeps the live socket open and turns what it delivers into work for the client. A lost socket is
 * reopened by one shared reconnect loop, and each new connection sends the status, refreshes party
 * and friends, then works through the notifications the backend stored meanwhile. Live
 * notifications wait in a locked queue as long as `notificationsCatchingUp_` is set, so stored
 * ones are dealt with first. Both paths end in `HandleNotification`, which picks the action by
 * code; stored ones are first judged by their age.
 */
#include "client/backend/backend_connection.h"
#include "client/backend/iso_time.h"
#include "client/backend/json_text.h"
#include "client/backend/online_call.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/kit/log.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"

#include <boost/json/serialize.hpp>

namespace client {

namespace {

/// Reads a creation or update time; throws std::invalid_argument when it is not one.
BackendConnection::Clock::time_point ReadTime(const std::string& text) {
    const auto time = ParseIsoTime(text);
    if (!time) throw std::invalid_argument("Unreadable time: " + text);
    return *time;
}

std::string Describe(const online::Notification& notification) {
    return kit::Format("{ id: {0}, code: {1}, content: {2}, created: {3} }", notification.id, notification.code,
                       notification.content, notification.createTime);
}

} // namespace

// Must run once `webSocket_` exists, since it is dereferenced here without a test. The connected,
// presence and chat handlers ask `living()` before they touch `this`, because a queued event may
// run after the connection has gone.
void BackendConnection::AttachSocketHandlers() {
    // Held weakly so that the handlers do not keep the flag alive themselves: once the
    // connection's own pointer is gone, `lock()` gives null and `living()` is false.
    std::weak_ptr<bool> alive = alive_;
    const auto living = [alive] {
        auto flag = alive.lock();
        return flag && *flag;
    };
    // The socket's events come through the main-thread queue, the executor its library was given, and start their
    // work in the queue's run; notifications wait in the locked queue for the update step.
    online::BackendSocket::Events events;
    events.connected = [this, living] {
        // The handler is a plain callback and cannot await, so the coroutine is started here and
        // runs on by itself.
        if (living()) TaskExtensions::DontWaitForCompletion(OnWebsocketConnect());
    };
    events.presence = [this, living](online::PresenceEvent event) {
        if (living()) TaskExtensions::DontWaitForCompletion(OnStatusUpdated(std::move(event)));
    };
    events.channelMessage = [this, living](const online::ChannelMessage& message) {
        // The liveness test comes first; the short circuit keeps `handlers_` from being read
        // through a dead `this`.
        if (living() && handlers_.onMessageReceived)
            handlers_.onMessageReceived(message.senderId, message.content, ReadTime(message.updateTime));
    };
    events.notification = [this](online::Notification notification) {
        SocketReceivedNotification(std::move(notification));
    };
    // Captures nothing of the connection, so it needs no liveness test.
    events.error = [](const std::string& error) {
        engine::Logger::Error("WebSocket Exception: " + error);
        if (PlayerEvents* hub = PlayerEvents::Instance()) {
            PlayerEventProperties properties;
            properties.AddProperty("name", error);
            hub->TrackPlayerEvent("websocket_exception", properties);
        }
    };
    webSocket_->SetEvents(std::move(events));
}

bool BackendConnection::WebsocketIsConnected() const {
    return webSocket_ && webSocket_->IsConnected();
}

// Returns once a reconnect loop has finished or the socket is already up. Callers that arrive
// during a reconnect wait for that loop instead of starting a second one.
engine::Task<> BackendConnection::EnsureSocketIsOpen() {
    // Checked again after each wait, because another waiter may have resumed first and stored a
    // new loop in `reconnectTask_`. The local copy keeps the awaited task held even if the member
    // is replaced meanwhile.
    while (reconnectTask_.Valid() && !reconnectTask_.Done()) {
        engine::Task<> running = reconnectTask_;
        co_await running;
    }
    if (WebsocketIsConnected()) co_return;
    // The state tied to the old socket is reset before the loop starts, so nothing from the lost
    // connection is taken as valid on the new one. This also runs before the very first
    // connection.
    OnWebsocketDisconnect();
    reconnectTask_ = ReconnectLoop();
    engine::Task<> loop = reconnectTask_;
    co_await loop;
}

// Tries until the socket is connected; it has no limit on attempts. An attempt without a valid
// session skips the connect and goes straight to the wait.
engine::Task<> BackendConnection::ReconnectLoop() {
    engine::Logger::Info("Reconnecting the backend socket");
    while (!WebsocketIsConnected()) {
        reconnectStart_ = std::chrono::steady_clock::now();
        // A session that ran out while the server was away would be refused for ever: renew it first.
        if (co_await EnsureSessionIsValid() && session_) {
            // Turns the connect callback into something to await. The callback's text is the
            // result, and an empty text means no error.
            engine::TaskSource<std::string> attempt;
            webSocket_->Connect(*session_,
                                [attempt](std::string error) mutable { attempt.SetResult(std::move(error)); });
            const std::string error = co_await attempt.GetTask();
            if (!error.empty()) {
                // The same field feeds `GetLoginError`, so a socket failure shows up there too.
                SetLastError(error);
                engine::Logger::Error(kit::Format("Error connecting websocket: {0}", error));
            }
        }
        // Each failure in a row waits longer, up to a few seconds; the attempt itself ran to its own time-out.
        if (!WebsocketIsConnected()) co_await engine::DelayRealtime(socketBackoff_.Failed());
    }
    socketBackoff_.Succeeded();
}

// The flag holds back live notifications until the next catch-up completes. Follow entries stay in
// the map and only their follow state is reset, since follows and joined channels belonged to the
// old socket.
void BackendConnection::OnWebsocketDisconnect() {
    engine::Logger::Info("The backend socket disconnected");
    notificationsCatchingUp_ = true;
    joinedChatChannels_.clear();
    for (auto& [id, entry] : followStatusById_) entry.followStatus = FollowStatus::NotFollowing;
}

engine::Task<> BackendConnection::OnWebsocketConnect() {
    // Read before the flag is set below, so the first connection of a run is not reported as a
    // reconnect.
    if (webSocketInitialized_) {
        // Fractional minutes: 90 seconds gives 1.5.
        const double minutes =
            std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - reconnectStart_).count();
        if (PlayerEvents* hub = PlayerEvents::Instance()) {
            PlayerEventProperties properties;
            properties.AddProperty("reconnectTime", minutes);
            hub->TrackPlayerEvent("backend_websocket_reconnect", properties);
        }
    }
    engine::Logger::Info("The backend socket connected");
    webSocketInitialized_ = true;
    // The results of these three steps are dropped on purpose: one that returns false must not
    // keep the catch-up from running, as live notifications wait for it.
    static_cast<void>(co_await SendStatus());
    static_cast<void>(co_await RequestPartyUpdate());
    static_cast<void>(co_await RefreshFriends());
    co_await CatchUpOnNotifications();
}

void BackendConnection::SocketReceivedNotification(online::Notification notification) {
    engine::Logger::Info(kit::Format("Received notification {0}", Describe(notification)));
    std::scoped_lock lock(notificationsMutex_);
    unhandledNotifications_.push_back(std::move(notification));
}

// Drains the queue in order of arrival, including notifications that arrive while an earlier one
// is being handled.
engine::Task<> BackendConnection::HandleQueuedNotifications() {
    if (notificationsCatchingUp_) {
        engine::Logger::Info("Skipping HandleQueuedNotifications because we're catching up on missed notifications");
        // Nothing is taken from the queue here; the pause keeps a caller that repeats this step
        // from spinning during the catch-up.
        co_await engine::DelayRealtime(0.3);
        co_return;
    }
    while (true) {
        std::optional<online::Notification> next;
        {
            // The lock covers only the removal of one entry. It must be released before the
            // `co_await` below, or the socket's event could block on it while the handling is
            // suspended.
            std::scoped_lock lock(notificationsMutex_);
            if (unhandledNotifications_.empty()) break;
            next = std::move(unhandledNotifications_.front());
            unhandledNotifications_.pop_front();
        }
        co_await HandleNotification(std::move(*next));
    }
}

// Tells the general handler first, whatever the code, then deletes the notification from the
// backend and acts on it. A failed deletion does not stop the action.
engine::Task<> BackendConnection::HandleNotification(online::Notification notification) {
    const boost::json::object content = ReadJsonObject(notification.content);
    if (handlers_.notificationReceived) handlers_.notificationReceived(notification.code, content);
    static_cast<void>(co_await DeleteNotifications({notification.id}));
    switch (static_cast<NotificationCode>(notification.code)) {
    case NotificationCode::FriendInviteAccepted:
    case NotificationCode::FriendInviteReceived:
        static_cast<void>(co_await RefreshFriends());
        break;
    case NotificationCode::MatchmakingStarted:
        if (handlers_.matchmakingStarted) handlers_.matchmakingStarted(TextMember(content, "ticket"));
        break;
    case NotificationCode::MatchmakingSucceeded: {
        auto matchId = TextMember(content, "match_id");
        const std::int32_t teamId = Narrow(IntegerMember(content, "team_id"));
        const std::int32_t playerCount = Narrow(IntegerMember(content, "player_count"));
        if (handlers_.matchmakingSucceeded) handlers_.matchmakingSucceeded(matchId, teamId, playerCount);
        break;
    }
    case NotificationCode::PartyInviteReceived:
        co_await PartyInviteReceivedStep(content);
        break;
    case NotificationCode::PartyInviteRejected:
        co_await PartyInviteRejectedStep(content);
        break;
    case NotificationCode::PartyUpdated:
        co_await PartyUpdatedStep(content);
        break;
    case NotificationCode::MatchmakingCanceled:
        if (handlers_.matchmakingCanceled) handlers_.matchmakingCanceled();
        break;
    case NotificationCode::InventoryChanged: {
        const auto* member = content.if_contains("inventory");
        // Thrown before `inventory_` is touched, so the held inventory survives a malformed
        // message. During a catch-up the exception is logged and the notification skipped.
        if (!member) throw std::invalid_argument("An inventory notification without an inventory");
        // The notification carries the inventory as a whole, so a new object replaces the held one
        // instead of being merged into it. The member is turned back into text because that is
        // what `Parse` is given.
        inventory_ = std::make_shared<Inventory>(Inventory::Parse(boost::json::serialize(*member)));
        if (handlers_.inventoryChanged) handlers_.inventoryChanged(*inventory_);
        break;
    }
    default:
        engine::Logger::Warn(kit::Format("Unhandled code {0}", notification.code));
        break;
    }
}

// Collects every page, up to 100 entries each: 250 notifications come as 100, 100 and 50. A failed
// page discards those already read and gives nullopt, which callers must tell apart from an empty
// list, meaning that nothing is stored.
engine::Task<std::optional<std::vector<online::Notification>>> BackendConnection::ListNotifications() {
    std::vector<online::Notification> list;
    std::string cursor;
    while (true) {
        // Tested for each page, since the session may have changed while the previous one was
        // awaited.
        if (!session_) co_return std::nullopt;
        auto page = co_await AwaitCall<online::NotificationPage>(
            [&](auto done) { client_->ListNotifications(*session_, 100, cursor, std::move(done)); });
        if (!page.value) {
            engine::Logger::Error(kit::Format("Error listing notifications: {0}", page.error));
            co_return std::nullopt;
        }
        if (page.value->notifications.empty()) co_return list;
        for (auto& notification : page.value->notifications) list.push_back(std::move(notification));
        // The server ends with an empty cursor; a page after it would repeat the first.
        if (page.value->cursor.empty()) co_return list;
        cursor = page.value->cursor;
    }
}

// False without a session or when the call fails; the ids then have to be taken as still stored.
engine::Task<bool> BackendConnection::DeleteNotifications(std::vector<std::string> ids) {
    if (!session_) co_return false;
    auto result = co_await AwaitCall<online::Done>(
        [&](auto done) { client_->DeleteNotifications(*session_, ids, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error deleting notifications: {0}", result.error));
        co_return false;
    }
    co_return true;
}

float BackendConnection::RoomJoinTimeout() const {
    // Calling an empty `std::function` throws, hence the test before the call.
    return surroundings_.roomJoinTimeoutInSeconds ? surroundings_.roomJoinTimeoutInSeconds() : 5.0f;
}

float BackendConnection::MatchmakingMaxTime() const {
    return surroundings_.matchmakingMaxTime ? surroundings_.matchmakingMaxTime() : 14.0f;
}

engine::Task<> BackendConnection::CatchUpOnNotifications() {
    engine::Logger::Info("Catching up on notifications received while offline..");
    std::optional<std::vector<online::Notification>> list;
    // A failed listing is tried again while the socket stays up; otherwise live notifications would wait
    // until some later connection.
    online::Backoff listing;
    // Only nullopt repeats the loop; an empty list is a success and ends it.
    while (!(list = co_await ListNotifications())) {
        if (!WebsocketIsConnected()) co_return;
        co_await engine::DelayRealtime(listing.Failed());
    }
    for (auto& notification : *list) {
        if (!WebsocketIsConnected()) {
            engine::Logger::Info("Websocket got disconnected while we were catching up on notifications");
            break;
        }
        // Deleted before it is handled, so that a later catch-up does not repeat it. If the
        // deletion fails it is left unhandled, to be found again by a later listing.
        if (!co_await DeleteNotifications({notification.id})) continue;
        try {
            co_await HandleStoredNotification(std::move(notification));
        } catch (const engine::TaskCancelled&) {
            // Cancellation must pass through, or the general handler below could swallow it and
            // the loop would carry on.
            throw;
        } catch (const std::exception& error) {
            engine::Logger::Error(std::string("Skipping a stored notification that cannot be handled: ") +
                                  error.what());
        }
    }
    // After a disconnect the flag stays set, and the catch-up of the next connection takes over.
    if (WebsocketIsConnected()) {
        engine::Logger::Info("All notifications handled!");
        notificationsCatchingUp_ = false;
    }
}

// Decides by age in seconds whether a stored notification still matters. An unreadable creation
// time throws, and the catch-up then skips that notification.
engine::Task<> BackendConnection::HandleStoredNotification(online::Notification notification) {
    const double age = std::chrono::duration<double>(UtcNow() - ReadTime(notification.createTime)).count();
    const float roomJoin = RoomJoinTimeout();
    switch (static_cast<NotificationCode>(notification.code)) {
    case NotificationCode::MatchmakingStarted: {
        // With the default limits this is the larger of 10 + 14 + 5 = 29 and 10 + 5 = 15, so a
        // start notice 28 seconds old is handled and one of 29 is dropped.
        const double window = std::max(matchmakingStartedNotificationTtlBuffer + MatchmakingMaxTime() + roomJoin,
                                       matchmakingSucceededNotificationTtlBuffer + roomJoin);
        if (age < window) co_await HandleNotification(std::move(notification));
        co_return;
    }
    case NotificationCode::MatchmakingSucceeded:
        // 15 seconds with the default join limit. An older success is not announced; instead a
        // search that still runs in the overlay is ended.
        if (age < matchmakingSucceededNotificationTtlBuffer + roomJoin) {
            co_await HandleNotification(std::move(notification));
        } else if (surroundings_.isMatchmaking && surroundings_.isMatchmaking() && surroundings_.silentAbandon) {
            surroundings_.silentAbandon();
        }
        co_return;
    case NotificationCode::PartyInviteReceived: {
        const boost::json::object content = ReadJsonObject(notification.content);
        auto party = TextMember(content, "party_id");
        const bool fresh = age < std::chrono::duration<double>(partyInviteExpiration).count();
        // 30 minutes are 1800 seconds. The backend is asked about the party only for a fresh
        // invitation; an expired one, or one whose party is gone, is rejected rather than silently
        // dropped.
        if (fresh && co_await PartyExists(party)) {
            co_await HandleNotification(std::move(notification));
        } else {
            co_await RejectPartyInvite(TextMember(content, "sender_id"), party);
        }
        co_return;
    }
    default:
        // The remaining codes have no age limit and are handled however old they are.
        co_await HandleNotification(std::move(notification));
    }
}

} // namespace client
