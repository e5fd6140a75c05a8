/*
 * Checks the realtime service in three steps that build on one connection: logging in to the
 * lobby, creating and leaving a room, and playing a short match. The room and match tests do not
 * connect by themselves: they wait for the lobby, so something must have made the connection
 * first, as the lobby test does. The waits poll the client's state or fields set by event
 * listeners and have no time limit here, so a state that never comes leaves the test pending until
 * its caller gives up. Errors are thrown and reach the caller through the task.
 */
#include "client/services/dashboard/realtime_dashboard_checks.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/realtime_client.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/flow/rooms/realtime_reconnector.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/flow/rooms/room_start_game.h"
#include "client/match/sim_runner.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/scene.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"
#include "sim/state/runtime_config.h"

#include <memory>
#include <random>

namespace client {

namespace {

// Turns a missing client into an exception, so a test ends with a message instead of dereferencing
// null.
RealtimeService& Service() {
    RealtimeService* service = RealtimeClient::Current();
    if (!service) throw std::runtime_error("There is no realtime client");
    return *service;
}

online::RoomOptions HiddenRoom(int maxPlayers) {
    online::RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.visible = false;
    options.open = false;
    return options;
}

engine::Task<> LeaveTheRoom() {
    Service().LeaveRoom();
    // The next step may start only when the client is really out, so the request to leave is
    // followed by a wait on the room state.
    co_await engine::WaitUntil([] { return !RealtimeClient::InRoom(); });
}

} // namespace

// Listens once per test object, however often the test runs. Without a client it returns with
// `subscribed_` still false, so a later run can try again.
void RealtimeLobbyServiceTest::Subscribe() {
    RealtimeClient* client = RealtimeClient::Instance();
    if (subscribed_ || !client) return;
    subscribed_ = true;
    RealtimeEvents& events = client->Events();
    Listen(events.connected, [this] { connected_ = true; });
    Listen(events.disconnected, [this](const std::string& cause) {
        disconnectFinished = true;
        // The first cause is kept: a disconnect that follows a refused login does not hide the
        // refusal. `connected_` is read before it is cleared below, since it tells a lost
        // connection from one that was never made.
        if (!connectionException)
            connectionException = (connected_ ? "OnConnectionFail: " : "OnFailedToConnectToRealtime: ") + cause;
        connected_ = false;
    });
    Listen(events.customAuthenticationFailed,
           [this](const std::string& message) { connectionException = "OnCustomAuthenticationFailed: " + message; });
}

engine::Task<ServiceTest::TestResult> RealtimeLobbyServiceTest::ServiceTestAsync() {
    Subscribe();
    RealtimeService& service = Service();
    // Cleared before the disconnect is asked for, so that the wait below ends on this disconnect
    // and not on an earlier one.
    disconnectFinished = false;
    if (service.CurrentState() != RealtimeService::State::Disconnected) {
        service.Disconnect();
        co_await engine::WaitUntil([this] { return disconnectFinished; });
    }
    // The run's own keeper would reconnect under the player's name: this test makes the connection itself.
    if (RealtimeReconnector* keeper = RealtimeReconnector::Instance()) keeper->attemptReconnection = false;
    // The deliberate disconnect above went through the same listener and may have left a cause
    // here. Without the reset the wait for the lobby would end at once with that old error.
    connectionException.reset();
    connected_ = false;
    if (!BackendSingleton::InstanceInitialized()) throw std::runtime_error("The backend is not logged in");
    const std::string token = co_await BackendSingleton::Instance()->GetAuthToken();
    std::random_device device;
    const int number = std::uniform_int_distribution<int>(10000, 99998)(device);
    RealtimeReconnector::ConnectToRealtime("ServiceDashboard-" + std::to_string(number), true, token);
    // Either outcome ends the wait, and an error wins over the lobby when both are there.
    co_await engine::WaitUntil([this] { return connectionException.has_value() || RealtimeClient::InLobby(); });
    if (connectionException) throw std::runtime_error(*connectionException);
    co_return TestResult::Success;
}

engine::Task<ServiceTest::TestResult> RealtimeJoinRoomTest::ServiceTestAsync() {
    co_await engine::WaitUntil([] { return RealtimeClient::InLobby(); });
    Service().CreateRoom("", HiddenRoom(5));
    co_await engine::WaitUntil([] { return RealtimeClient::InRoom(); });
    co_await engine::Delay(2);
    co_await LeaveTheRoom();
    co_return TestResult::Success;
}

void RealtimeJoinGameTest::CreateAndJoinEmptyRoom() {
    Service().CreateRoom("", HiddenRoom(1));
}

// Checks the room and the three GUIDs before it builds the request, so a bad setup throws with
// nothing launched.
void RealtimeJoinGameTest::StartGame() {
    const std::optional<online::RoomState> room = Service().Room();
    if (!room) throw std::runtime_error("The client is in no room");
    RoomCatalogue::EnsureLoaded();
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    const RoomCatalogue::Mode* mode = catalogue.ModeByGuid(gameRules);
    if (!catalogue.MapByGuid(map) || !mode || !catalogue.HeroByGuid(character))
        throw std::runtime_error("The game test names a map, mode or hero that this build lacks");
    auto player = std::make_shared<sim::RuntimePlayer>();
    player->Template.Guid = character;
    MatchStartRequest request;
    request.clientId = NewGuid();
    request.mapGuid = map;
    request.rulesGuid = gameRules;
    request.playerCount = 1;
    request.player = player;
    request.extraConstantsGuid = catalogue.extraConstantsGuid;
    request.seed = 0;
    request.extraData = RoomStartGame::ExtraData(mode, 0, 0);
    request.offline = false;
    request.loadSceneFirst = true;
    RealtimeClient* client = RealtimeClient::Instance();
    request.relay = MatchStartRequest::Relay{client ? client->serviceHost : "127.0.0.1", room->relayPort,
                                             room->relayTicket, room->relaySlot, room->IsMaster()};
    // Set before the launch, so that a launch that throws midway is still shut down by OnDestroy.
    started_ = true;
    MatchLauncher::Launch(request);
}

engine::Task<ServiceTest::TestResult> RealtimeJoinGameTest::ServiceTestAsync() {
    co_await engine::WaitUntil([] { return RealtimeClient::InLobby(); });
    CreateAndJoinEmptyRoom();
    co_await engine::WaitUntil([] { return RealtimeClient::InRoom(); });
    // Read before the launch, because the match asks for its own scene to be loaded and the active
    // scene then changes.
    const std::string scene = GetWorld().ActiveScene().Name();
    StartGame();
    // The runner may not exist yet when the launch returns, so its absence counts as not started.
    co_await engine::WaitUntil([] {
        const SimRunner* runner = SimRunner::Default();
        return runner && runner->GameStarted();
    });
    co_await engine::Delay(5);
    co_await LeaveTheRoom();
    SimRunner::ShutdownAll();
    // Tells OnDestroy that the match is already shut down, so it does not do so a second time.
    started_ = false;
    GetWorld().LoadScene(scene);
    co_return TestResult::Success;
}

void RealtimeJoinGameTest::OnDestroy() {
    // A test given up on still holds its match: it ends with the test.
    if (started_) SimRunner::ShutdownAll();
}

} // namespace client
