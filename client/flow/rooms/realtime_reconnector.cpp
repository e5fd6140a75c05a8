/*
 * Opens the realtime connection, reopens it after a disconnection and reports its state changes.
 * Update subscribes to the client's events, then runs UpdateStep as a task, one at a time. The
 * event handlers steer that step through shared fields: `attemptReconnection` asks for a
 * connection, `notBefore_` delays it and `connected_` tells a failed attempt from a dropped
 * connection. The logger works on its own by comparing the state from frame to frame.
 */
#include "client/flow/rooms/realtime_reconnector.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"

#include <utility>

namespace client {

void RealtimeReconnector::Subscribe() {
    RealtimeClient* client = RealtimeClient::Instance();
    // Update calls this each frame, so a client that does not exist yet is simply tried again
    // later. The flag keeps the handlers from being added twice.
    if (subscribed_ || !client) return;
    subscribed_ = true;
    RealtimeEvents& events = client->Events();
    Listen(events.connected, [this] {
        // A connection proves the token good again: a refusal before it no longer holds the loading back.
        lastError = Error::NoError;
        connected_ = true;
        backoff_.Succeeded();
        RealtimeService* service = RealtimeClient::Current();
        engine::Logger::Info("RealtimeReconnector: connected to the realtime service as " +
                             (service ? service->Nickname() : std::string()));
    });
    Listen(events.disconnected, [this](const std::string& cause) {
        attemptReconnection = true;
        // Only an attempt that never got through is a failed connection; a drop after it is a plain disconnection.
        const bool failedToConnect = !std::exchange(connected_, false);
        // With the clock at 100 and a delay of 4 seconds, no attempt starts before 104.
        if (failedToConnect) notBefore_ = GetWorld().Clock().unscaledTime + backoff_.Failed();
        if (PlayerEvents* hub = PlayerEvents::Instance(); hub && failedToConnect) {
            PlayerEventProperties properties;
            properties.AddProperty("DisconnectCause", cause);
            hub->TrackPlayerEvent("realtime_failed_to_connect_to_realtime", properties);
        }
    });
    Listen(events.customAuthenticationFailed, [this](const std::string&) {
        lastError = Error::AuthenticationFailed;
        engine::Logger::Error("RealtimeReconnector: the realtime service refused the custom authentication; check "
                              "that the backend's session tokens are what the room service expects");
    });
}

void RealtimeReconnector::ConnectToRealtime(const std::string& username, bool autoJoin, const std::string& authToken) {
    RealtimeService* service = RealtimeClient::Current();
    if (!service) return;
    service->SetNickname(username);
    service->Connect(authToken, autoJoin);
}

void RealtimeReconnector::Update() {
    Subscribe();
    // A step may wait several frames for the token, and a second one started meanwhile could
    // connect twice. Before the first step there is no task to ask, hence `hasTask_`.
    if (hasTask_ && !updateTask_.Done()) return;
    updateTask_ = UpdateStep();
    hasTask_ = true;
    TaskExtensions::RaiseAnyExceptions(updateTask_);
}

engine::Task<> RealtimeReconnector::UpdateStep() {
    if (!BackendSingleton::InstanceInitialized() || !RemoteConfigStore::InstanceInitialized() || !attemptReconnection)
        co_return;
    if (GetWorld().Clock().unscaledTime < notBefore_) co_return;
    const std::string token = co_await BackendSingleton::Instance()->GetAuthToken();
    // Checked after the wait, because the connection state may have changed while the token was
    // being fetched.
    if (RealtimeClient::State() != RealtimeService::State::Disconnected || !RealtimeClient::Current()) co_return;
    engine::Logger::Info("RealtimeReconnector: trying to reconnect to the realtime service");
    ConnectToRealtime(BackendSingleton::Instance()->GetDisplayName(), autoJoinRealtimeLobby, token);
    // Cleared only once the connection has been requested; if fetching the token throws, the flag
    // stays set and a later step tries again.
    attemptReconnection = false;
}

void LogWhenRealtimeConnectionChanges::Update() {
    const RealtimeService::State state = RealtimeClient::State();
    // An empty `last` equals no state, so the first frame is reported too. States are sampled once
    // a frame: a change that is undone between two frames goes unnoticed.
    if (last == state) return;
    const std::string previous = last ? StateName(*last) : "";
    engine::Logger::Info(
        kit::Format("Realtime detailed connection state changed from '{0}' to '{1}'", previous, StateName(state)));
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        properties.AddProperty("NewState", StateName(state));
        properties.AddProperty("PrevState", previous);
        hub->TrackPlayerEvent("realtime_state_changed", properties);
    }
    last = state;
}

} // namespace client
