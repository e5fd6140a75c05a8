#pragma once

#include "server/backend/live_hub.h"
#include "server/backend/tokens.h"
#include "server/rooms/enet_relay.h"

#include <boost/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// The realtime rooms in which matched players meet. A connection authenticates with a backend session
/// token, then creates, joins or leaves named rooms. The oldest member is the master; room properties are
/// the master's to write, player properties their owner's, all bounded in size. Every member receives the
/// whole room after each change, with its own one-time relay ticket; the relay learns who the master is, since
/// only the master sets the match up. Error codes: 32758 no such room,
/// 32764 closed, 32765 full, 32766 name taken. Used from the server's logic thread.
class RoomService {
public:
    static constexpr int ErrorNoSuchRoom = 32758;
    static constexpr int ErrorClosed = 32764;
    static constexpr int ErrorFull = 32765;
    static constexpr int ErrorExists = 32766;
    static constexpr std::size_t MaxProperties = 32;
    static constexpr std::size_t MaxPropertyBytes = 8 * 1024;
    static constexpr int MaxPlayersLimit = 16;

    /// `relay` may be null (no UDP relay); `nowSeconds` checks token expiry.
    RoomService(const TokenSigner& tokens, EnetRelay* relay, std::function<std::int64_t()> nowSeconds);

    /// A connection opened or closed; ids are the caller's own.
    void Open(std::uint64_t connectionId, std::shared_ptr<LiveConnection> connection);
    void Close(std::uint64_t connectionId);
    /// One text frame of a connection.
    void Message(std::uint64_t connectionId, std::string_view text);

private:
    struct Member {
        std::uint64_t connection = 0;
        std::string userId;
        int actor = 0;
        /// The input slot, the lowest free when the member entered, and its relay ticket.
        int slot = 0;
        std::string ticket;
    };
    struct Room {
        std::string name;
        int maxPlayers = 12;
        bool open = true;
        bool visible = true;
        boost::json::object properties;
        std::vector<std::string> lobbyKeys;
        std::vector<Member> members;
        int nextActor = 1;
    };
    struct Client {
        std::shared_ptr<LiveConnection> connection;
        std::optional<std::string> userId;
        std::string nickname;
        boost::json::object properties;
        bool inLobby = false;
        std::optional<std::string> room;
    };

    boost::json::object Dispatch(std::uint64_t id, Client& client, const boost::json::object& message);
    /// Puts the client into `room`; a closed room admits only the client that is creating it.
    boost::json::object Enter(std::uint64_t id, Client& client, Room& room, bool creating = false);
    void LeaveRoom(std::uint64_t id, Client& client);
    void Broadcast(Room& room);
    boost::json::object Snapshot(Room& room, std::uint64_t receiver);
    void PushRoomList();
    boost::json::array RoomList() const;

    const TokenSigner& tokens_;
    EnetRelay* relay_;
    std::function<std::int64_t()> nowSeconds_;
    std::map<std::uint64_t, Client> clients_;
    std::map<std::string, Room> rooms_;
    std::uint64_t roomSeq_ = 0;
};

/// Checks a property table: at most `MaxProperties` keys, values bool, 32-bit int, text or null, and at most
/// `MaxPropertyBytes` in all. Throws `ApiError` otherwise.
void CheckProperties(const boost::json::object& properties);

} // namespace server
