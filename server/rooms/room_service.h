#pragma once

#include "server/backend/live_hub.h"
#include "server/backend/tokens.h"
#include "server/rooms/relay_tickets.h"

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
/// token of an account that exists, then creates, joins or leaves named rooms; an account holds one seat of a
/// room, and a room made under a match's name admits only the players matched into it. The oldest member is the
/// master; room properties are the master's to write, player properties their owner's, all bounded in size and
/// in how often a member may change them. A member receives the whole room when it enters and whenever the
/// members change, and only what changed after a change of properties or of a nickname; each carries its own
/// relay ticket, renewed before it lapses. The relay learns who the master is, since only the master sets the
/// match up. Error codes: 32758 no such room, 32764 closed, 32765 full, 32766 name taken, 403 not matched into
/// the room, 429 too many changes. Used from the server's logic thread.
class RoomService {
public:
    static constexpr int ErrorNoSuchRoom = 32758;
    static constexpr int ErrorClosed = 32764;
    static constexpr int ErrorFull = 32765;
    static constexpr int ErrorExists = 32766;
    static constexpr std::size_t MaxProperties = 32;
    static constexpr std::size_t MaxPropertyBytes = 8 * 1024;
    static constexpr int MaxPlayersLimit = 16;
    /// The changes a member may make at once (entries and writes of properties, nickname and state; leaving is
    /// never refused), and how many more it gains each second.
    static constexpr int ChangeBurst = 30;
    static constexpr int ChangesPerSecond = 4;
    /// A member's relay ticket is renewed once it is this old (the relay forgets unused tickets after a minute):
    /// when the member is sent the room, and by `RenewTickets`, so that the ticket a player holds never lapses.
    static constexpr std::int64_t TicketRenewSeconds = 30;

    /// What the rooms ask of the rest of the server.
    struct Checks {
        /// Whether the account still exists; a deleted account's tokens open no room.
        std::function<bool(std::string_view userId)> accountExists;
        /// The players matched into the match of this name; none for a name that no match was made under.
        std::function<std::optional<std::vector<std::string>>(std::string_view room)> matchPlayers;
        /// A monotonic clock in milliseconds that paces each member's changes.
        std::function<std::int64_t()> monotonicMs;
    };

    /// `relay` may be null (no UDP relay); `nowSeconds` checks token expiry and the age of relay tickets.
    RoomService(const TokenSigner& tokens, RelayDesk* relay, std::function<std::int64_t()> nowSeconds,
                Checks checks = {});

    /// A connection opened or closed; ids are the caller's own.
    void Open(std::uint64_t connectionId, std::shared_ptr<LiveConnection> connection);
    void Close(std::uint64_t connectionId);
    /// One text frame of a connection.
    void Message(std::uint64_t connectionId, std::string_view text);
    /// Renews every relay ticket that is `TicketRenewSeconds` old and sends each its holder,
    /// `{"room_changed":{"name","relay"}}`; the server calls it every few seconds.
    void RenewTickets();
    /// Whether the connection is open and has not authenticated yet.
    [[nodiscard]] bool AwaitingAuthentication(std::uint64_t connectionId) const;

private:
    struct Member {
        std::uint64_t connection = 0;
        std::string userId;
        int actor = 0;
        /// The input slot, the lowest free when the member entered, its relay ticket and when that was issued.
        int slot = 0;
        std::string ticket;
        std::int64_t ticketIssued = 0;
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
        /// The players matched into the room's match, when it was made under a match's name.
        std::optional<std::vector<std::string>> matchPlayers;
    };
    struct Client {
        std::shared_ptr<LiveConnection> connection;
        std::optional<std::string> userId;
        std::string nickname;
        boost::json::object properties;
        bool inLobby = false;
        std::optional<std::string> room;
        /// Changes it may still make now, in thousandths, and when that was counted.
        std::int64_t changeAllowance = ChangeBurst * 1000;
        std::int64_t allowanceCounted = 0;
    };

    boost::json::object Dispatch(std::uint64_t id, Client& client, const boost::json::object& message);
    /// Counts one change of the client against its allowance; throws when it has none left.
    void CountChange(Client& client);
    /// Puts the client into `room`; a closed room admits only the client that is creating it.
    boost::json::object Enter(std::uint64_t id, Client& client, Room& room, bool creating = false);
    void LeaveRoom(std::uint64_t id, Client& client);
    /// Sends every member but `skip` the whole room.
    void Broadcast(Room& room, std::uint64_t skip = 0);
    /// Sends every member what changed: room properties, or the properties or nickname of the player `actor`.
    void BroadcastChange(Room& room, boost::json::object change);
    boost::json::object Snapshot(Room& room, std::uint64_t receiver);
    /// The relay fields of `member`, with a renewed ticket when its ticket is old.
    boost::json::object RelayOf(const std::string& room, Member& member);
    void PushRoomList();
    boost::json::array RoomList() const;

    const TokenSigner& tokens_;
    RelayDesk* relay_;
    std::function<std::int64_t()> nowSeconds_;
    Checks checks_;
    std::map<std::uint64_t, Client> clients_;
    std::map<std::string, Room> rooms_;
    std::uint64_t roomSeq_ = 0;
};

/// Checks a property table: at most `MaxProperties` keys, values bool, 32-bit int, text or null, and at most
/// `MaxPropertyBytes` in all. Throws `ApiError` otherwise.
void CheckProperties(const boost::json::object& properties);

} // namespace server
