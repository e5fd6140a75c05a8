/*
 * Speaks JSON frames with the room service over a socket and keeps a local copy of the session:
 * state, current room, room list and player data. Calls that change this copy do so under mutex_,
 * release it, then send. OnMessage takes the answers, updates the copy and calls the owner's
 * handlers outside the lock. The state runs from Disconnected through Connecting to Connected,
 * then Joining and Joined. Authentication and room requests take a number from operation_;
 * whatever settles them raises the counter, which disarms their deadline.
 */
#include "platform/online/room_client.h"

#include "platform/online/io_service.h"
#include "platform/online/socket_transport.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <utility>

namespace online {

namespace json = boost::json;

namespace {

// A steady clock, so that a change of the system time cannot distort a ping's round trip.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

json::value ToJson(const PropertyValue& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    return json::string(std::get<std::string>(value));
}

json::object ToJson(const PropertyTable& table) {
    json::object object;
    for (const auto& [key, value] : table) object[key] = ToJson(value);
    return object;
}

// Gives an empty table for a missing value or one that is no object. Members of a kind that a
// property cannot hold, such as null, a fraction or a list, are left out.
PropertyTable FromJson(const json::value* value) {
    PropertyTable table;
    if (!value || !value->is_object()) return table;
    for (const auto& [key, item] : value->as_object()) {
        if (item.is_bool()) {
            table[key] = item.as_bool();
        } else if (item.is_int64()) {
            table[key] = static_cast<std::int32_t>(item.as_int64());
        } else if (item.is_string()) {
            table[key] = std::string(item.as_string());
        }
    }
    return table;
}

std::string Text(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

int Int(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value && value->is_int64() ? static_cast<int>(value->as_int64()) : 0;
}

bool Bool(const json::object& object, std::string_view key, bool fallback) {
    const auto* value = object.if_contains(key);
    return value && value->is_bool() ? value->as_bool() : fallback;
}

/// Applies a change of a property table: a null value removes its key.
void ApplyChanges(PropertyTable& table, const json::value* changes) {
    if (!changes || !changes->is_object()) return;
    // Nulls are erased here, and FromJson then skips them, so the second loop sets only real
    // values. A table {a:1, b:2} with the change {a:null, c:3} becomes {b:2, c:3}.
    for (const auto& [key, value] : changes->as_object())
        if (value.is_null()) table.erase(std::string(key));
    for (auto& [key, value] : FromJson(changes)) table[key] = std::move(value);
}

/// Applies what a `room_changed` frame says changed.
void ApplyRoomChange(RoomState& room, const json::object& change) {
    ApplyChanges(room.properties, change.if_contains("properties"));
    if (const auto* player = change.if_contains("player"); player && player->is_object()) {
        const auto& p = player->as_object();
        // A change for an actor that is not in the list has no effect. For a known one, the
        // nickname stays unless the frame carries a new one.
        const int actor = Int(p, "actor");
        for (auto& member : room.players) {
            if (member.actor != actor) continue;
            if (const auto* nickname = p.if_contains("nickname"); nickname && nickname->is_string())
                member.nickname = std::string(nickname->as_string());
            ApplyChanges(member.properties, p.if_contains("properties"));
        }
    }
    // The three relay fields are replaced together: one that is absent from the relay object
    // becomes 0 or empty rather than keeping its old value.
    if (const auto* relay = change.if_contains("relay"); relay && relay->is_object()) {
        room.relayPort = static_cast<std::uint16_t>(Int(relay->as_object(), "port"));
        room.relaySlot = Int(relay->as_object(), "slot");
        room.relayTicket = Text(relay->as_object(), "ticket");
    }
}

// Builds a room from a full description, starting from nothing. Missing numbers become 0 and
// missing texts empty, while open and visible count as true unless the frame says otherwise.
RoomState ReadRoom(const json::object& object) {
    RoomState room;
    room.name = Text(object, "name");
    room.maxPlayers = Int(object, "max_players");
    room.open = Bool(object, "open", true);
    room.visible = Bool(object, "visible", true);
    room.masterActor = Int(object, "master");
    room.localActor = Int(object, "you");
    room.properties = FromJson(object.if_contains("properties"));
    if (const auto* players = object.if_contains("players"); players && players->is_array()) {
        for (const auto& item : players->as_array()) {
            const auto& p = item.as_object();
            room.players.push_back(
                {Int(p, "actor"), Text(p, "user_id"), Text(p, "nickname"), FromJson(p.if_contains("properties"))});
        }
    }
    if (const auto* relay = object.if_contains("relay"); relay && relay->is_object()) {
        room.relayPort = static_cast<std::uint16_t>(Int(relay->as_object(), "port"));
        room.relaySlot = Int(relay->as_object(), "slot");
        room.relayTicket = Text(relay->as_object(), "ticket");
    }
    return room;
}

} // namespace

RoomClient::RoomClient(Endpoint endpoint, kit::Executor executor, Events events)
    : endpoint_(std::move(endpoint)), executor_(std::move(executor)), events_(std::move(events)) {}

RoomClient::~RoomClient() {
    *alive_ = false;
    transport_.reset();
}

// Calls expire on the executor if operation `id` is still the current one after the endpoint's
// time-out. Timers are not cancelled; they are outnumbered. If a join takes number 5, its answer
// raises operation_ to 6, and the timer that later arrives with 5 does nothing.
void RoomClient::Deadline(std::uint64_t id, std::function<void()> expire) {
    auto timer = std::make_shared<boost::asio::steady_timer>(IoService::Shared().Context(), endpoint_.timeout);
    // The handler holds the timer, which would otherwise be destroyed, and its wait cancelled,
    // when this method returns.
    timer->async_wait([this, timer, id, alive = alive_, executor = executor_, expire = std::move(expire)](auto) {
        if (!*alive) return;
        executor([this, id, alive, expire] {
            if (!*alive) return;
            {
                std::lock_guard lock(mutex_);
                if (operation_ != id) return;
                // Expiry settles the operation too. The lock is released before expire runs,
                // because expire may take it again.
                ++operation_;
            }
            expire();
        });
    });
}

RoomClient::State RoomClient::CurrentState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void RoomClient::Connect(std::string token, bool autoJoinLobby) {
    {
        std::lock_guard lock(mutex_);
        // A call in any other state is ignored, and the earlier token stays.
        if (state_ != State::Disconnected) return;
        state_ = State::Connecting;
        token_ = std::move(token);
        autoJoinLobby_ = autoJoinLobby;
    }
    SocketTransport::Events events;
    events.message = [this](const std::string& text) { OnMessage(text); };
    events.closed = [this](std::string reason) {
        {
            std::lock_guard lock(mutex_);
            state_ = State::Disconnected;
            room_.reset();
        }
        // Called without the lock, so that the handler may call back into this client, even to
        // connect again.
        if (events_.disconnected) events_.disconnected(std::move(reason));
    };
    transport_ = std::make_unique<SocketTransport>(endpoint_, executor_, std::move(events));
    transport_->Connect("/v1/rooms", [this](const std::string& error) {
        // An empty error means that the socket is open. The state remains Connecting until the
        // service has accepted the token.
        if (!error.empty()) {
            {
                std::lock_guard lock(mutex_);
                state_ = State::Disconnected;
            }
            if (events_.disconnected) events_.disconnected(error);
            return;
        }
        std::string body;
        std::uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            // Nickname and properties are read only now, so changes made while the socket was
            // opening, which the setters store without sending, go along with the authentication.
            body = json::serialize(
                json::object{{"token", token_}, {"nickname", nickname_}, {"properties", ToJson(playerProperties_)}});
            id = ++operation_;
        }
        Send("authenticate", body, "auth");
        // A service that accepts the socket but never answers the token gets the connection
        // closed.
        Deadline(id, [this] { Disconnect(); });
    });
}

void RoomClient::Disconnect() {
    // Leaves state_ and room_ untouched; the closed handler set in Connect resets them.
    if (transport_) transport_->Close();
}

void RoomClient::Send(const std::string& kind, const std::string& body, const std::string& cid) {
    if (!transport_) return;
    // The pieces are joined unescaped, so `body` must already be JSON, and `kind` and `cid` must
    // contain nothing that needs escaping. Leaving a room gives an object whose cid is leave and
    // whose leave member is an empty object. OnMessage recognises answers by the cid.
    transport_->Send("{\"cid\":\"" + cid + "\",\"" + kind + "\":" + body + "}");
}

void RoomClient::SetNickname(std::string nickname) {
    bool send = false;
    {
        std::lock_guard lock(mutex_);
        nickname_ = nickname;
        // While disconnected or connecting the name is only stored, for Connect to send with the
        // token.
        send = state_ != State::Disconnected && state_ != State::Connecting;
    }
    if (send) Send("set_nickname", json::serialize(json::object{{"nickname", nickname}}), "nick");
}

std::string RoomClient::Nickname() const {
    std::lock_guard lock(mutex_);
    return nickname_;
}

void RoomClient::SetPlayerProperties(const PropertyTable& changes) {
    bool send = false;
    {
        std::lock_guard lock(mutex_);
        // Changes add or overwrite keys; none is removed. The local player's entry in the room is
        // updated as well, so that Room shows the change without waiting for the service.
        for (const auto& [key, value] : changes) playerProperties_[key] = value;
        if (room_) {
            for (auto& player : room_->players) {
                if (player.actor == room_->localActor)
                    for (const auto& [key, value] : changes) player.properties[key] = value;
            }
        }
        send = state_ == State::Joined || state_ == State::Connected;
    }
    if (send) Send("set_player_properties", json::serialize(json::object{{"properties", ToJson(changes)}}), "pp");
}

PropertyTable RoomClient::PlayerProperties() const {
    std::lock_guard lock(mutex_);
    return playerProperties_;
}

// Common path of create, join and join_or_create. `kind` serves as frame member and as cid, and
// also picks the failure handler: joinFailed for a plain join, createFailed for the other two.
void RoomClient::RoomRequest(const char* kind, const std::string& name, const RoomOptions* options) {
    json::object body{{"name", name}};
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Connected && state_ != State::Joined) {
            const auto fail = std::string(kind) == "join" ? events_.joinFailed : events_.createFailed;
            // Posted rather than called, so the handler does not run inside the caller's own call
            // or under the lock.
            if (fail) executor_([fail] { fail(0, "Not connected"); });
            return;
        }
        // A request made from inside a room forgets that room at once; room frames are then
        // ignored until the answer brings the new one.
        state_ = State::Joining;
        room_.reset();
        body["player_properties"] = ToJson(playerProperties_);
        id = ++operation_;
    }
    // A plain join passes no options, as the room already has its own.
    if (options) {
        body["max_players"] = options->maxPlayers;
        body["visible"] = options->visible;
        body["open"] = options->open;
        body["properties"] = ToJson(options->properties);
        json::array keys;
        for (const auto& key : options->lobbyProperties) keys.push_back(json::string(key));
        body["lobby_properties"] = keys;
    }
    Send(kind, json::serialize(body), kind);
    const bool join = std::string(kind) == "join";
    Deadline(id, [this, join] {
        {
            std::lock_guard lock(mutex_);
            // Back to Connected only if still Joining, so that a connection lost in the meantime
            // stays Disconnected. The handler's code 0 marks a failure that the service did not
            // report.
            if (state_ == State::Joining) state_ = State::Connected;
        }
        const auto& handler = join ? events_.joinFailed : events_.createFailed;
        if (handler) handler(0, "No answer from the room service");
    });
}

void RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    RoomRequest("create", name, &options);
}
void RoomClient::JoinRoom(const std::string& name) {
    RoomRequest("join", name, nullptr);
}
void RoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    RoomRequest("join_or_create", name, &options);
}

// Returns whether there was a room, or a pending request for one, to give up. It does not wait for
// the service: the counter disarms a pending request's deadline, and a join answer that finds the
// state Connected is dropped by OnMessage.
bool RoomClient::LeaveRoom() {
    bool wasIn = false;
    bool live = false;
    {
        std::lock_guard lock(mutex_);
        wasIn = room_.has_value() || state_ == State::Joining;
        room_.reset();
        ++operation_;
        live = state_ == State::Joined || state_ == State::Joining;
        if (live) state_ = State::Connected;
    }
    if (live) Send("leave", "{}", "leave");
    return wasIn;
}

bool RoomClient::SetRoomProperties(const PropertyTable& changes) {
    {
        std::lock_guard lock(mutex_);
        // Only the master may change the room. Its copy changes before the service confirms, so
        // the next read already shows the new values.
        if (!room_ || !room_->IsMaster()) return false;
        for (const auto& [key, value] : changes) room_->properties[key] = value;
    }
    Send("set_room_properties", json::serialize(json::object{{"properties", ToJson(changes)}}), "rp");
    return true;
}

bool RoomClient::CloseRoom() {
    {
        std::lock_guard lock(mutex_);
        // The same master check as in SetRoomProperties; the room is closed to newcomers and
        // hidden in one request.
        if (!room_ || !room_->IsMaster()) return false;
        room_->open = false;
        room_->visible = false;
    }
    Send("set_room_state", "{\"open\":false,\"visible\":false}", "close");
    return true;
}

void RoomClient::Ping() {
    std::string id;
    {
        std::lock_guard lock(mutex_);
        // Each ping has its own id, such as ping1 and ping2, so overlapping pings are matched to
        // their own send times.
        id = "ping" + std::to_string(++nextId_);
        pings_[id] = NowMs();
    }
    Send("ping", "{}", id);
}

std::optional<RoomState> RoomClient::Room() const {
    std::lock_guard lock(mutex_);
    return room_;
}

std::vector<RoomListing> RoomClient::RoomList() const {
    std::lock_guard lock(mutex_);
    return roomList_;
}

// Sorts a frame first by its cid, for answers to requests, then by its members, for news that the
// service sends unasked. Text that is not a JSON object is ignored.
void RoomClient::OnMessage(const std::string& text) {
    boost::system::error_code error;
    const auto value = json::parse(text, error);
    if (error || !value.is_object()) return;
    const auto& frame = value.as_object();
    const auto cid = Text(frame, "cid");
    const auto* failure = frame.if_contains("error");
    // Stays 0 when the frame has no error or the error carries no code.
    const int code = failure && failure->is_object() ? Int(failure->as_object(), "code") : 0;
    const auto message = failure && failure->is_object() ? Text(failure->as_object(), "message") : std::string();
    if (cid == "auth") {
        {
            std::lock_guard lock(mutex_);
            // The answer disarms the deadline whether it accepts or refuses the token.
            ++operation_;
        }
        if (failure) {
            // A refused token has its own event; after any failure the connection is closed, as
            // nothing else can be done on it.
            if (code == 401 && events_.customAuthenticationFailed) events_.customAuthenticationFailed(message);
            Disconnect();
            return;
        }
        bool lobby = false;
        {
            std::lock_guard lock(mutex_);
            state_ = State::Connected;
            lobby = autoJoinLobby_;
        }
        if (lobby) Send("lobby_join", "{}", "lobby");
        if (events_.connected) events_.connected();
        return;
    }
    if (cid == "create" || cid == "join" || cid == "join_or_create") {
        {
            std::lock_guard lock(mutex_);
            ++operation_;
        }
        if (failure) {
            {
                std::lock_guard lock(mutex_);
                if (state_ == State::Joining) state_ = State::Connected;
            }
            const auto& handler = cid == "join" ? events_.joinFailed : events_.createFailed;
            if (handler) handler(code, message);
            return;
        }
        const auto* joined = frame.if_contains("joined");
        if (!joined || !joined->is_object()) return;
        {
            std::lock_guard lock(mutex_);
            // A success that comes after LeaveRoom or the deadline has set the state back must not
            // put the player into the room.
            if (state_ != State::Joining) return;
            room_ = ReadRoom(joined->as_object());
            state_ = State::Joined;
        }
        if (events_.joinedRoom) events_.joinedRoom();
        return;
    }
    if (cid.starts_with("ping")) {
        std::int64_t sent = 0;
        {
            std::lock_guard lock(mutex_);
            auto found = pings_.find(cid);
            // An answer without a matching ping, or a second one to the same ping, is ignored.
            if (found == pings_.end()) return;
            sent = found->second;
            pings_.erase(found);
        }
        // Never reports 0: a ping sent and answered within the same millisecond counts as 1.
        if (events_.pong) events_.pong(std::max<std::int64_t>(NowMs() - sent, 1));
        return;
    }
    if (const auto* list = frame.if_contains("room_list"); list && list->is_array()) {
        std::vector<RoomListing> rooms;
        for (const auto& item : list->as_array()) {
            const auto& r = item.as_object();
            rooms.push_back({Text(r, "name"), Int(r, "players"), Int(r, "max_players"), Bool(r, "open", true),
                             FromJson(r.if_contains("properties"))});
        }
        {
            std::lock_guard lock(mutex_);
            // The list in the frame replaces the stored one as a whole; it is built before the
            // lock is taken, to hold the lock briefly.
            roomList_ = std::move(rooms);
        }
        if (events_.roomListChanged) events_.roomListChanged();
        return;
    }
    if (const auto* change = frame.if_contains("room_changed"); change && change->is_object()) {
        {
            std::lock_guard lock(mutex_);
            // News of a room just left can still be under way, so the name must match the current
            // room.
            if (state_ != State::Joined || !room_ || Text(change->as_object(), "name") != room_->name) return;
            ApplyRoomChange(*room_, change->as_object());
        }
        if (events_.roomChanged) events_.roomChanged();
        return;
    }
    if (const auto* room = frame.if_contains("room"); room && room->is_object()) {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Joined) return;
            auto next = ReadRoom(room->as_object());
            if (!room_ || next.name != room_->name) return;
            // A full description replaces the copy entirely, local actor and relay data included;
            // what the frame omits falls back to ReadRoom's defaults.
            room_ = std::move(next);
        }
        if (events_.roomChanged) events_.roomChanged();
    }
}

} // namespace online
