#pragma once

#include "client/foundation/dashboard_check.h"
#include "platform/engine/tasks/task.h"

#include <boost/describe.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace client {

/// The dashboard's test of the realtime room service: logs in afresh (closing a connection that is open first)
/// with the backend's session token, as "ServiceDashboard-" and a random number, and passes once the client
/// stands in the service's lobby. A refused token or a failed connection ends it with an error at once. The
/// connection stays open for the tests that follow.
class RealtimeLobbyServiceTest : public ServiceTest {
public:
    std::optional<std::string> connectionException;
    bool disconnectFinished = false;
    BOOST_DESCRIBE_CLASS(RealtimeLobbyServiceTest, (ServiceTest), (), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;

private:
    void Subscribe();
    bool connected_ = false;
    bool subscribed_ = false;
};

/// Creates a hidden, closed room of five on the realtime service from its lobby, stays 2 seconds and leaves.
class RealtimeJoinRoomTest : public ServiceTest {
public:
    BOOST_DESCRIBE_CLASS(RealtimeJoinRoomTest, (ServiceTest), (), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;
};

/// Plays a real online match alone: creates a hidden one-player room, starts the authored map, mode and hero
/// through the room's relay, lets it run 5 seconds, leaves, shuts the match down and returns to the scene that
/// was open before.
class RealtimeJoinGameTest : public ServiceTest {
public:
    std::string map;       ///< The map's GUID.
    std::string gameRules; ///< The mode's GUID.
    std::string character; ///< The hero's GUID.
    BOOST_DESCRIBE_CLASS(RealtimeJoinGameTest, (ServiceTest), (map, gameRules, character), (), ())

    engine::Task<TestResult> ServiceTestAsync() override;
    void CreateAndJoinEmptyRoom();
    /// Starts the match in the room the client is in; throws std::runtime_error when the room or the
    /// catalogue cannot give what the start needs.
    void StartGame();

protected:
    void OnDestroy() override;

private:
    bool started_ = false;
};

} // namespace client
