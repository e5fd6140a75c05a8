/*
 * Turns the JSON messages of live connections into changes of rooms and sends the results to those
 * concerned. `Message` parses a frame and `Dispatch` checks and applies it; what `Dispatch`
 * returns becomes the reply, and what it throws becomes an error reply. A client's `room` and the
 * room's member list refer to each other, and `Enter` and `LeaveRoom` keep the two in step. Frames
 * are collected before they are sent, because a send may close a connection and so come back into
 * this code while a change is still being announced.
 */
#include "server/rooms/room_service.h"

#include "server/backend/api_error.h"
#include "server/backend/clock.h"

#include <algorithm>

namespace server {

namespace {

// Carries the room codes, such as 32758, that are no `ApiError` status. `Message` puts either kind
// into the same `code` field of the error reply.
class RoomError : public std::runtime_error {
public:
    RoomError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    [[nodiscard]] int Code() const { return code_; }

private:
    int code_;
};

// Treats an absent key and a null value alike, as an empty table; a value of another type is
// refused. The result refers into `object` or to the shared empty table, so it must not outlive
// `object`.
const boost::json::object& ObjectMember(const boost::json::object& object, std::string_view key) {
    static const boost::json::object empty;
    const auto* value = object.if_contains(key);
    if (!value || value->is_null()) return empty;
    if (!value->is_object()) throw ApiError::BadRequest("Expected an object: " + std::string(key));
    return value->as_object();
}

/// Applies `changes` to `table`: a null value removes its key.
void Merge(boost::json::object& table, const boost::json::object& changes) {
    // Merging {"a":null,"c":3} into {"a":1,"b":2} leaves {"b":2,"c":3}.
    for (const auto& [key, value] : changes) {
        if (value.is_null())
            table.erase(key);
        else
            table[key] = value;
    }
    // The check comes after the changes, so that removals make room for additions. When it throws,
    // `table` is already altered, which is why callers merge into a copy.
    CheckProperties(table);
}

} // namespace

void CheckProperties(const boost::json::object& properties) {
    if (properties.size() > RoomService::MaxProperties) throw ApiError::BadRequest("Too many properties");
    std::size_t bytes = 0;
    for (const auto& [key, value] : properties) {
        if (key.empty() || key.size() > 64) throw ApiError::BadRequest("Bad property key");
        // Only integers pass: 5 is accepted, while 5.0 is parsed as a double and refused. The type
        // test must come first, since `as_int64` throws on other types.
        const bool int32 = value.is_int64() && value.as_int64() >= INT32_MIN && value.as_int64() <= INT32_MAX;
        if (!value.is_bool() && !value.is_string() && !int32 && !value.is_null())
            throw ApiError::BadRequest("A property is a boolean, a 32-bit number or a text");
        // Counts the key's bytes plus the text's bytes, or a flat 8 for other values: "hp" with
        // 100 counts 10, "name" with "Bob" counts 7.
        bytes += key.size() + (value.is_string() ? value.as_string().size() : 8);
    }
    if (bytes > RoomService::MaxPropertyBytes) throw ApiError::BadRequest("Properties too large");
}

RoomService::RoomService(const TokenSigner& tokens, RelayDesk* relay, std::function<std::int64_t()> nowSeconds,
                         Checks checks)
    : tokens_(tokens), relay_(relay), nowSeconds_(std::move(nowSeconds)), checks_(std::move(checks)) {
    // The pacing clock is the one check with a default, as `CountChange` calls it unconditionally.
    // The other two may stay empty, and their tests are then skipped.
    if (!checks_.monotonicMs) checks_.monotonicMs = [] { return MonotonicNowUs() / 1000; };
}

// False for an unknown or closed connection as well as for an authenticated one.
bool RoomService::AwaitingAuthentication(std::uint64_t connectionId) const {
    const auto found = clients_.find(connectionId);
    return found != clients_.end() && !found->second.userId;
}

// A token bucket in thousandths of a change. Milliseconds times changes per second gives
// thousandths directly: 250 ms at 4 a second gain 1000, one change. An empty bucket is full again,
// at 30,000, after 7.5 seconds.
void RoomService::CountChange(Client& client) {
    const auto now = checks_.monotonicMs();
    // Zero marks a client that was never counted; it starts from now with its full burst.
    if (client.allowanceCounted == 0) client.allowanceCounted = now;
    const auto gained = std::max<std::int64_t>(now - client.allowanceCounted, 0) * ChangesPerSecond;
    client.allowanceCounted = now;
    client.changeAllowance = std::min<std::int64_t>(client.changeAllowance + gained, ChangeBurst * 1000);
    // The gain and the time are stored before this refusal, so frequent refused tries do not lose
    // the fractions already gained.
    if (client.changeAllowance < 1000) throw ApiError(429, "Too many changes; try again in a moment");
    client.changeAllowance -= 1000;
}

void RoomService::Open(std::uint64_t connectionId, std::shared_ptr<LiveConnection> connection) {
    clients_[connectionId].connection = std::move(connection);
}

void RoomService::Close(std::uint64_t connectionId) {
    auto found = clients_.find(connectionId);
    if (found == clients_.end()) return;
    LeaveRoom(connectionId, found->second);
    clients_.erase(found);
}

void RoomService::Message(std::uint64_t connectionId, std::string_view text) {
    auto found = clients_.find(connectionId);
    if (found == clients_.end()) return;
    auto& client = found->second;
    std::string cid;
    boost::json::object reply;
    try {
        const auto message = ParseObject(text);
        // Read before the dispatch, so that an error reply carries it too.
        if (const auto* id = message.if_contains("cid"); id && id->is_string()) cid = std::string(id->as_string());
        reply = Dispatch(connectionId, client, message);
    } catch (const RoomError& error) {
        // The specific handlers must stand before the one for `std::exception`, which would
        // otherwise catch `RoomError` and hide its code behind a 500.
        reply = {{"error", {{"code", error.Code()}, {"message", error.what()}}}};
    } catch (const ApiError& error) {
        reply = {{"error", {{"code", error.Status()}, {"message", error.what()}}}};
    } catch (const std::exception&) {
        reply = {{"error", {{"code", 500}, {"message", "Internal error"}}}};
    }
    // A message without a text `cid` gets no reply, not even an error; neither does one that fails
    // to parse.
    if (cid.empty()) return;
    reply["cid"] = cid;
    // Frames sent during the dispatch may have closed this very connection. `client` then refers
    // to an erased entry, so the map is asked first.
    if (clients_.contains(connectionId)) client.connection->Send(boost::json::serialize(reply));
}

// Tests the request keys in a fixed order and serves the first one found, so a message that holds
// two requests has one of them done. Ping and authentication need no account, lobby and entry
// requests need one, and the room writes at the end need a seat as well. An empty result still
// makes a reply, holding just the `cid`.
boost::json::object RoomService::Dispatch(std::uint64_t id, Client& client, const boost::json::object& message) {
    if (message.contains("ping")) return {{"pong", boost::json::object{}}};
    if (const auto* body = message.if_contains("authenticate")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad authentication");
        const auto claims = tokens_.Verify(RequireString(body->as_object(), "token", 1024), nowSeconds_());
        // A deleted account's tokens die with it, as on the backend's other doors.
        if (!claims || (checks_.accountExists && !checks_.accountExists(claims->userId)))
            throw ApiError::Unauthorized("Custom authentication failed");
        client.userId = claims->userId;
        client.nickname = OptionalString(body->as_object(), "nickname", 64);
        client.properties = ObjectMember(body->as_object(), "properties");
        CheckProperties(client.properties);
        return {{"authenticated", {{"user_id", claims->userId}}}};
    }
    if (!client.userId) throw ApiError::Unauthorized("Not authenticated");
    if (message.contains("lobby_join")) {
        client.inLobby = true;
        return {{"room_list", RoomList()}};
    }
    if (const auto* body = message.if_contains("set_nickname")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad nickname");
        auto nickname = RequireString(body->as_object(), "nickname", 64);
        // Counted after validation and before the write: a malformed nickname costs no allowance,
        // and a refused change alters nothing.
        CountChange(client);
        client.nickname = std::move(nickname);
        if (client.room) {
            auto& room = rooms_.at(*client.room);
            // The result is used without a test for the end, which relies on a client with `room`
            // set having a member entry in that room.
            const auto self = std::find_if(room.members.begin(), room.members.end(),
                                           [&](const Member& m) { return m.connection == id; });
            BroadcastChange(room, {{"player", {{"actor", self->actor}, {"nickname", client.nickname}}}});
        }
        return {};
    }
    if (const auto* body = message.if_contains("set_player_properties")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad properties");
        // Works on a copy, because both the merge and the count may throw; the client's table is
        // replaced only once both have passed.
        auto table = client.properties;
        const auto& changes = ObjectMember(body->as_object(), "properties");
        Merge(table, changes);
        CountChange(client);
        client.properties = std::move(table);
        if (client.room) {
            auto& room = rooms_.at(*client.room);
            const auto self = std::find_if(room.members.begin(), room.members.end(),
                                           [&](const Member& m) { return m.connection == id; });
            // Sends the changes as they came rather than the merged table, so a null still tells
            // the receivers which key was removed.
            BroadcastChange(room, {{"player", {{"actor", self->actor}, {"properties", changes}}}});
        }
        return {};
    }
    const bool create = message.contains("create");
    const bool joinOrCreate = message.contains("join_or_create");
    if (create || joinOrCreate || message.contains("join")) {
        const auto* body = message.if_contains(create ? "create" : joinOrCreate ? "join_or_create" : "join");
        if (!body->is_object()) throw ApiError::BadRequest("Bad room request");
        const auto& request = body->as_object();
        auto name = OptionalString(request, "name", 128);
        CountChange(client);
        // Merged before the entry, so that the snapshots made by `Enter` already show the new
        // properties.
        if (const auto& player = ObjectMember(request, "player_properties"); !player.empty()) {
            auto table = client.properties;
            Merge(table, player);
            client.properties = std::move(table);
        }
        // The old room is left before the lookup, since leaving may erase that room and an
        // iterator to it would dangle. A client that asks for the room it alone occupies therefore
        // finds it gone.
        if (client.room) LeaveRoom(id, client);
        // An empty name matches no room: a plain join then fails, while the creating requests take
        // the next free generated name, such as room-1, or room-2 if that is taken.
        auto found = name.empty() ? rooms_.end() : rooms_.find(name);
        if (found != rooms_.end()) {
            if (create) throw RoomError(ErrorExists, "A room of this name exists");
            return Enter(id, client, found->second);
        }
        if (!create && !joinOrCreate) throw RoomError(ErrorNoSuchRoom, "No such room");
        while (name.empty() || rooms_.contains(name)) name = "room-" + std::to_string(++roomSeq_);
        Room room;
        room.name = name;
        room.maxPlayers = static_cast<int>(request.contains("max_players") ? RequireInt(request, "max_players") : 12);
        if (room.maxPlayers < 1 || room.maxPlayers > MaxPlayersLimit) throw ApiError::BadRequest("Bad room size");
        room.visible = !request.contains("visible") || RequireBool(request, "visible");
        room.open = !request.contains("open") || RequireBool(request, "open");
        room.properties = ObjectMember(request, "properties");
        CheckProperties(room.properties);
        // Entries that are not texts, and those past the 32nd, are dropped without an error. A key
        // may name a property that does not exist yet; `RoomList` skips it until it does.
        if (const auto* keys = request.if_contains("lobby_properties"); keys && keys->is_array())
            for (const auto& key : keys->as_array())
                if (key.is_string() && room.lobbyKeys.size() < MaxProperties)
                    room.lobbyKeys.emplace_back(key.as_string());
        // Asked once, at creation, and kept for the life of the room; `Enter` tests every later
        // entry against this list.
        if (checks_.matchPlayers) room.matchPlayers = checks_.matchPlayers(name);
        // Stored before the entry, so that the lobby list pushed by `Enter` includes it. Map
        // references stay valid when other rooms come and go.
        auto& stored = rooms_[name] = std::move(room);
        try {
            return Enter(id, client, stored, true);
        } catch (...) {
            // A refused creator would otherwise leave a room without members behind, and the code
            // that looks up the master reads `members.front()` without a check.
            rooms_.erase(name);
            throw;
        }
    }
    if (message.contains("leave")) {
        // Leaving is never refused; the entry that brought the member in was counted.
        LeaveRoom(id, client);
        return {};
    }
    if (!client.room) throw ApiError::BadRequest("Not in a room");
    auto& room = rooms_.at(*client.room);
    // Members stand in order of entry, so the front one is the oldest, and mastership passes on by
    // itself when it leaves.
    const bool master = room.members.front().connection == id;
    if (const auto* body = message.if_contains("set_room_properties")) {
        if (!master) throw ApiError::Forbidden("Only the master client writes room properties");
        if (!body->is_object()) throw ApiError::BadRequest("Bad properties");
        auto table = room.properties;
        const auto& changes = ObjectMember(body->as_object(), "properties");
        Merge(table, changes);
        CountChange(client);
        room.properties = std::move(table);
        // Copied before the broadcast, after which `room` may no longer exist.
        const bool listed = room.visible;
        BroadcastChange(room, {{"properties", changes}});
        if (listed) PushRoomList();
        return {};
    }
    if (const auto* body = message.if_contains("set_room_state")) {
        if (!master) throw ApiError::Forbidden("Only the master client opens or closes the room");
        if (!body->is_object()) throw ApiError::BadRequest("Bad room state");
        const auto& state = body->as_object();
        // A field that is absent keeps its present value, so either flag can be set alone.
        const bool open = state.contains("open") ? RequireBool(state, "open") : room.open;
        const bool visible = state.contains("visible") ? RequireBool(state, "visible") : room.visible;
        CountChange(client);
        room.open = open;
        room.visible = visible;
        Broadcast(room);
        // Pushed even when the room has just been hidden, as this is how it disappears from the
        // lists of the lobby.
        PushRoomList();
        return {};
    }
    throw ApiError::BadRequest("Unknown message");
}

boost::json::object RoomService::Enter(std::uint64_t id, Client& client, Room& room, bool creating) {
    if (!client.userId) throw ApiError::Unauthorized("Not authenticated");
    // Asked again here, since the account may have been deleted after the connection
    // authenticated.
    if (checks_.accountExists && !checks_.accountExists(*client.userId))
        throw ApiError::Unauthorized("The account no longer exists");
    if (room.matchPlayers &&
        std::find(room.matchPlayers->begin(), room.matchPlayers->end(), *client.userId) == room.matchPlayers->end())
        throw ApiError::Forbidden("Only the players of this match enter its room");
    if (!room.open && !creating) throw RoomError(ErrorClosed, "The room is closed");
    // One seat per account: the account's older connection in the room gives its seat up to the new one.
    if (const auto seated = std::find_if(room.members.begin(), room.members.end(),
                                         [&](const Member& m) { return m.userId == *client.userId; });
        seated != room.members.end()) {
        // The older connection stays open but is no longer in a room. Its `room` must be cleared,
        // or its next write would look for a member entry that is gone.
        clients_.at(seated->connection).room.reset();
        if (relay_) relay_->Revoke(room.name, *client.userId);
        room.members.erase(seated);
    }
    // Tested after the older seat is given up, so an account can come back to a full room: 12 of
    // 12 becomes 11, and the entry fits.
    if (static_cast<int>(room.members.size()) >= room.maxPlayers) throw RoomError(ErrorFull, "The room is full");
    // Slots are reused but actor numbers are not. With actors 1, 2, 3 in slots 0, 1, 2, once actor
    // 2 leaves, the next to enter is actor 4 in slot 1.
    int slot = 0;
    while (std::any_of(room.members.begin(), room.members.end(), [&](const Member& m) { return m.slot == slot; }))
        ++slot;
    room.members.push_back({id, *client.userId, room.nextActor++, slot,
                            relay_ ? relay_->Issue(room.name, slot, *client.userId) : "", nowSeconds_()});
    client.room = room.name;
    // Told at each entry, because a replaced older seat may have been the master's, and the new
    // one goes to the back of the list.
    if (relay_) relay_->SetMaster(room.name, room.members.front().slot);
    // The answer is made before the others hear of the entry: sending may close a receiver, and the room with it.
    auto joined = boost::json::object{{"joined", Snapshot(room, id)}};
    const bool listed = room.visible;
    Broadcast(room, id);
    if (listed) PushRoomList();
    return joined;
}

void RoomService::LeaveRoom(std::uint64_t id, Client& client) {
    if (!client.room) return;
    // Copied first, since the reset below destroys the client's own copy. With `room` cleared
    // early, a nested call for the same client returns at once.
    const auto name = *client.room;
    client.room.reset();
    auto found = rooms_.find(name);
    if (found == rooms_.end()) return;
    auto& members = found->second.members;
    // The leaver's ticket lapses with its seat; a link that it already made stays until it ends.
    if (relay_ && client.userId) relay_->Revoke(name, *client.userId);
    members.erase(std::remove_if(members.begin(), members.end(), [&](const Member& m) { return m.connection == id; }),
                  members.end());
    if (members.empty()) {
        if (relay_) relay_->Revoke(name);
        rooms_.erase(found);
    } else {
        if (relay_) relay_->SetMaster(name, members.front().slot);
        // `found` must not be used after this: a receiver that closes while it is sent to may
        // empty the room and erase it.
        Broadcast(found->second);
    }
    PushRoomList();
}

namespace {

/// Sends each connection its text. The texts are all made first and each connection is held while it is sent
/// to: a receiver that closes under the loop leaves the room, and may take the room with it.
void SendEach(std::vector<std::pair<std::shared_ptr<LiveConnection>, std::string>> frames) {
    for (auto& [connection, text] : frames) connection->Send(std::move(text));
}

} // namespace

void RoomService::RenewTickets() {
    if (!relay_) return;
    std::vector<std::pair<std::shared_ptr<LiveConnection>, std::string>> frames;
    // Members with younger tickets get no frame. Renewal at 30 seconds, half the ticket's minute,
    // leaves time for this periodic call to come late.
    for (auto& [name, room] : rooms_)
        for (auto& member : room.members)
            if (nowSeconds_() - member.ticketIssued >= TicketRenewSeconds)
                frames.emplace_back(clients_.at(member.connection).connection,
                                    boost::json::serialize(boost::json::object{
                                        {"room_changed", {{"name", name}, {"relay", RelayOf(name, member)}}}}));
    SendEach(std::move(frames));
}

// Needs a relay, so callers test `relay_` first. The ticket is replaced in the member itself,
// which keeps later frames handing out the same one until it is old again.
boost::json::object RoomService::RelayOf(const std::string& room, Member& member) {
    if (nowSeconds_() - member.ticketIssued >= TicketRenewSeconds) {
        relay_->Withdraw(member.ticket);
        member.ticket = relay_->Issue(room, member.slot, member.userId);
        member.ticketIssued = nowSeconds_();
    }
    return {{"port", relay_->Port()}, {"slot", member.slot}, {"ticket", member.ticket}};
}

// Needs at least one member, for the master. `you` stays 0 for a receiver without a seat, as actor
// numbers start at 1, and such a receiver gets no relay fields. Building it may renew the
// receiver's ticket.
boost::json::object RoomService::Snapshot(Room& room, std::uint64_t receiver) {
    boost::json::array players;
    int you = 0;
    for (const auto& member : room.members) {
        const auto& client = clients_.at(member.connection);
        if (member.connection == receiver) you = member.actor;
        players.push_back(boost::json::object{{"actor", member.actor},
                                              {"user_id", member.userId},
                                              {"nickname", client.nickname},
                                              {"properties", client.properties}});
    }
    boost::json::object snapshot{{"name", room.name},
                                 {"max_players", room.maxPlayers},
                                 {"open", room.open},
                                 {"visible", room.visible},
                                 {"master", room.members.front().actor},
                                 {"you", you},
                                 {"properties", room.properties},
                                 {"players", players}};
    const auto self = std::find_if(room.members.begin(), room.members.end(),
                                   [&](const Member& m) { return m.connection == receiver; });
    if (relay_ && self != room.members.end()) snapshot["relay"] = RelayOf(room.name, *self);
    return snapshot;
}

// Builds a snapshot for each receiver, because `you` and the relay ticket differ from member to
// member.
void RoomService::Broadcast(Room& room, std::uint64_t skip) {
    std::vector<std::pair<std::shared_ptr<LiveConnection>, std::string>> frames;
    for (const auto& member : room.members)
        if (member.connection != skip)
            frames.emplace_back(
                clients_.at(member.connection).connection,
                boost::json::serialize(boost::json::object{{"room", Snapshot(room, member.connection)}}));
    SendEach(std::move(frames));
}

void RoomService::BroadcastChange(Room& room, boost::json::object change) {
    change["name"] = room.name;
    std::vector<std::pair<std::shared_ptr<LiveConnection>, std::string>> frames;
    for (auto& member : room.members) {
        // Overwritten for each member and serialized at once, so each frame holds its receiver's
        // own ticket.
        if (relay_) change["relay"] = RelayOf(room.name, member);
        frames.emplace_back(clients_.at(member.connection).connection,
                            boost::json::serialize(boost::json::object{{"room_changed", change}}));
    }
    SendEach(std::move(frames));
}

boost::json::array RoomService::RoomList() const {
    boost::json::array list;
    for (const auto& [name, room] : rooms_) {
        if (!room.visible) continue;
        boost::json::object shown;
        // Shows the lobby just the properties that the creator listed, leaving out those not set.
        // Closed rooms stay in the list with `open` false; hidden ones do not appear.
        for (const auto& key : room.lobbyKeys)
            if (const auto* value = room.properties.if_contains(key)) shown[key] = *value;
        list.push_back(boost::json::object{{"name", name},
                                           {"players", room.members.size()},
                                           {"max_players", room.maxPlayers},
                                           {"open", room.open},
                                           {"properties", shown}});
    }
    return list;
}

void RoomService::PushRoomList() {
    // Serialized once, as the list is the same for every receiver.
    const auto text = boost::json::serialize(boost::json::object{{"room_list", RoomList()}});
    std::vector<std::pair<std::shared_ptr<LiveConnection>, std::string>> frames;
    // Clients in a room are passed over, but entering does not clear `inLobby`, so their updates
    // resume once they leave.
    for (auto& [id, client] : clients_)
        if (client.inLobby && !client.room) frames.emplace_back(client.connection, text);
    SendEach(std::move(frames));
}

} // namespace server
