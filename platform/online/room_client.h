#pragma once

#include "platform/kit/executor.h"
#include "platform/online/endpoint.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace online {

class SocketTransport;

/// A room or player property value: a bool, a 32-bit int or a text.
using PropertyValue = std::variant<bool, std::int32_t, std::string>;
using PropertyTable = std::map<std::string, PropertyValue>;

struct RoomPlayer {
    int actor = 0;
    std::string userId;
    std::string nickname;
    PropertyTable properties;
};

struct RoomState {
    std::string name;
    int maxPlayers = 0;
    bool open = true;
    bool visible = true;
    int masterActor = 0;
    int localActor = 0;
    PropertyTable properties;
    std::vector<RoomPlayer> players;
    /// The input relay's UDP port, this player's slot and its one-time ticket.
    std::uint16_t relayPort = 0;
    int relaySlot = 0;
    std::string relayTicket;

    [[nodiscard]] bool IsMaster() const { return masterActor == localActor; }
};

struct RoomListing {
    std::string name;
    int players = 0;
    int maxPlayers = 0;
    bool open = true;
    PropertyTable properties;
};

struct RoomOptions {
    int maxPlayers = 12;
    bool visible = true;
    bool open = true;
    PropertyTable properties;
    /// Keys of `properties` shown in the lobby's room list.
    std::vector<std::string> lobbyProperties;
};

/// The client of the realtime rooms. It authenticates with the backend session token, keeps the local
/// player's nickname and properties (written before a room too, and sent on joining), and mirrors the room
/// it is in. An accepted write changes the local state at once; the server's echo follows. Events are posted
/// to the executor; a connection that fails or breaks raises `disconnected`. Authentication and room
/// requests that get no answer within the endpoint's time-out fail as if refused.
class RoomClient {
public:
    enum class State { Disconnected, Connecting, Connected, Joining, Joined };

    struct Events {
        std::function<void()> connected;
        std::function<void(std::string reason)> disconnected;
        std::function<void(std::string message)> customAuthenticationFailed;
        std::function<void()> joinedRoom;
        std::function<void(int code, std::string message)> joinFailed;
        std::function<void(int code, std::string message)> createFailed;
        std::function<void()> roomChanged;
        std::function<void()> roomListChanged;
        /// The answer of `Ping` in milliseconds, at least 1.
        std::function<void(std::int64_t)> pong;
    };

    RoomClient(Endpoint endpoint, kit::Executor executor, Events events);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// Connects and authenticates with `token`; joins the lobby's room list when `autoJoinLobby`.
    void Connect(std::string token, bool autoJoinLobby);
    void Disconnect();
    [[nodiscard]] State CurrentState() const;

    void SetNickname(std::string nickname);
    [[nodiscard]] std::string Nickname() const;
    /// Merges `changes` into the local player's properties and sends them when in a room.
    void SetPlayerProperties(const PropertyTable& changes);
    [[nodiscard]] PropertyTable PlayerProperties() const;

    void CreateRoom(const std::string& name, const RoomOptions& options);
    void JoinRoom(const std::string& name);
    void JoinOrCreateRoom(const std::string& name, const RoomOptions& options);
    /// Leaves the room; on a dead link it only forgets it. True when the client was in a room.
    bool LeaveRoom();
    /// Master only: merges `changes` into the room's properties. False when refused locally.
    bool SetRoomProperties(const PropertyTable& changes);
    /// Master only: closes the room to joiners and hides it.
    bool CloseRoom();
    /// Sends a ping; `pong` reports the round trip.
    void Ping();

    [[nodiscard]] std::optional<RoomState> Room() const;
    [[nodiscard]] std::vector<RoomListing> RoomList() const;

private:
    void Send(const std::string& kind, const std::string& body, const std::string& cid);
    void OnMessage(const std::string& text);
    void RoomRequest(const char* kind, const std::string& name, const RoomOptions* options);
    /// After the endpoint's time-out, runs `expire` on the executor unless operation `id` has ended.
    void Deadline(std::uint64_t id, std::function<void()> expire);

    Endpoint endpoint_;
    kit::Executor executor_;
    Events events_;
    std::unique_ptr<SocketTransport> transport_;
    mutable std::mutex mutex_;
    State state_ = State::Disconnected;
    std::string nickname_;
    PropertyTable playerProperties_;
    std::optional<RoomState> room_;
    std::vector<RoomListing> roomList_;
    std::string token_;
    bool autoJoinLobby_ = true;
    std::uint64_t nextId_ = 0;
    std::map<std::string, std::int64_t> pings_;
    /// Counts authentications and room requests; a deadline acts only on the one it was set for.
    std::uint64_t operation_ = 0;
    /// Cleared when the client is destroyed: deadlines that fire later do nothing.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

} // namespace online
