#pragma once

#include "client/backend/realtime_client.h"
#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"
#include "platform/online/backoff.h"

#include <cstdint>
#include <optional>
#include <string>

namespace client {

/// Keeps the realtime connection open from start-up to the end of the run: connects once the backend session and
/// the remote configuration are ready, authenticating with the session token, and again after every
/// disconnection. One update step at a time.
class RealtimeReconnector : public PersistentSingleton<RealtimeReconnector> {
public:
    enum class Error : std::int32_t { NoError = 0, AuthenticationFailed = 1 };

    bool autoJoinRealtimeLobby = true;
    Error lastError = Error::NoError;
    bool attemptReconnection = true;

    /// Hands the token, nickname and lobby choice to the realtime client and connects.
    static void ConnectToRealtime(const std::string& username, bool autoJoin, const std::string& authToken);

protected:
    void Update() override;

private:
    void Subscribe();
    engine::Task<> UpdateStep();

    engine::Task<> updateTask_;
    bool hasTask_ = false;
    bool subscribed_ = false;
    bool connected_ = false; ///< The service has answered the latest attempt with a connection.
    online::Backoff backoff_;
    double notBefore_ = 0; ///< Real seconds of the frame clock before which no attempt starts.
};

/// Logs every change of the realtime connection's state and reports it to analytics.
class LogWhenRealtimeConnectionChanges : public PersistentSingleton<LogWhenRealtimeConnectionChanges> {
public:
    std::optional<RealtimeService::State> last;

protected:
    void Update() override;
};

} // namespace client
