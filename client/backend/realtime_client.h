#pragma once

#include "client/foundation/singleton.h"
#include "platform/kit/events/handler_list.h"
#include "platform/online/room_client.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// What the flow needs of the realtime room service. `RoomServiceLink` is the live form over the room client;
/// tests give their own. Calls return at once; answers come back through `RealtimeClient`'s events.
class RealtimeService {
public:
    using State = online::RoomClient::State;
    virtual ~RealtimeService() = default;

    /// Connects and authenticates with the backend session token; joins the lobby's room list when asked.
    virtual void Connect(std::string token, bool autoJoinLobby) = 0;
    virtual void Disconnect() = 0;
    [[nodiscard]] virtual State CurrentState() const = 0;
    virtual void SetNickname(std::string nickname) = 0;
    [[nodiscard]] virtual std::string Nickname() const = 0;
    /// Merges `changes` into the local player's table; sent at once when in a room, else on joining.
    virtual void SetPlayerProperties(const online::PropertyTable& changes) = 0;
    [[nodiscard]] virtual online::PropertyTable PlayerProperties() const = 0;
    virtual void CreateRoom(const std::string& name, const online::RoomOptions& options) = 0;
    virtual void JoinRoom(const std::string& name) = 0;
    virtual void JoinOrCreateRoom(const std::string& name, const online::RoomOptions& options) = 0;
    virtual bool LeaveRoom() = 0;
    /// Master only; false when refused.
    virtual bool SetRoomProperties(const online::PropertyTable& table) = 0;
    virtual bool CloseRoom() = 0;
    virtual void Ping() = 0;
    [[nodiscard]] virtual std::optional<online::RoomState> Room() const = 0;
    [[nodiscard]] virtual std::vector<online::RoomListing> RoomList() const = 0;
};

/// The realtime room service's callbacks, raised on the main thread.
struct RealtimeEvents {
    kit::HandlerList<> connected;
    kit::HandlerList<std::string> disconnected;
    kit::HandlerList<std::string> customAuthenticationFailed; ///< With the service's message.
    kit::HandlerList<> joinedRoom;
    kit::HandlerList<int, std::string> joinFailed;
    kit::HandlerList<int, std::string> createFailed;
    kit::HandlerList<> roomChanged;
};

/// The one realtime room client of the run, with the service's callbacks as events and the latest round trip.
/// It pings the service once a second while connected. Persistent; main thread.
class RealtimeClient : public PersistentSingleton<RealtimeClient> {
public:
    /// Seconds between pings while connected.
    float pingInterval = 1;
    /// The host of the room service, where the rooms' input relay listens too.
    std::string serviceHost = "127.0.0.1";

    /// Installs the service; the owner routes the service's callbacks to `Events()`.
    void SetService(std::unique_ptr<RealtimeService> service) { service_ = std::move(service); }
    /// The installed service, or null.
    RealtimeService* Service() const { return service_.get(); }
    RealtimeEvents& Events() { return events_; }

    /// The instance's service, or null when there is none.
    static RealtimeService* Current();
    /// The detailed connection state; disconnected without a service.
    static RealtimeService::State State();
    /// In the lobby: connected and in no room.
    static bool InLobby() { return State() == RealtimeService::State::Connected; }
    static bool InRoom() { return State() == RealtimeService::State::Joined; }
    /// The client is in a room and is its master.
    static bool IsMasterClient();
    /// The latest round trip in milliseconds, 0 before the first.
    static std::int64_t PingMs();
    void ReportPong(std::int64_t milliseconds) { pingMs_ = milliseconds; }

    /// The live link over the room client at `endpoint`, whose callbacks reach this instance's events.
    static std::unique_ptr<RealtimeService> Connecting(online::Endpoint endpoint, kit::Executor executor);

protected:
    void Update() override;

private:
    std::unique_ptr<RealtimeService> service_;
    RealtimeEvents events_;
    std::int64_t pingMs_ = 0;
    float sincePing_ = 0;
};

/// The name of a realtime connection state, as logs and analytics give it.
const char* StateName(RealtimeService::State state);

} // namespace client
