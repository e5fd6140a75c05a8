#pragma once

#include "client/backend/realtime_client.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace flow_test {

/// The realtime room service as an in-memory table: it records what the flow asks of it and lets the test
/// change the room as other members would.
class FakeRealtime final : public client::RealtimeService {
public:
    State state = State::Disconnected;
    std::string nickname;
    online::PropertyTable playerProperties;
    std::optional<online::RoomState> room;
    std::vector<online::RoomListing> rooms;
    int connects = 0;
    int roomPropertyWrites = 0;
    int playerPropertyWrites = 0;
    std::vector<std::string> requests; ///< "create NAME", "join NAME", "join-or-create NAME", "leave", "close".
    std::optional<online::RoomOptions> lastOptions;

    void Connect(std::string, bool) override {
        ++connects;
        state = State::Connecting;
    }
    void Disconnect() override { state = State::Disconnected; }
    State CurrentState() const override { return state; }
    void SetNickname(std::string name) override { nickname = std::move(name); }
    std::string Nickname() const override { return nickname; }
    void SetPlayerProperties(const online::PropertyTable& changes) override {
        ++playerPropertyWrites;
        for (const auto& [key, value] : changes) playerProperties[key] = value;
        if (room)
            for (auto& player : room->players)
                if (player.actor == room->localActor) player.properties = playerProperties;
    }
    online::PropertyTable PlayerProperties() const override { return playerProperties; }
    void CreateRoom(const std::string& name, const online::RoomOptions& options) override {
        requests.push_back("create " + name);
        lastOptions = options;
    }
    void JoinRoom(const std::string& name) override { requests.push_back("join " + name); }
    void JoinOrCreateRoom(const std::string& name, const online::RoomOptions& options) override {
        requests.push_back("join-or-create " + name);
        lastOptions = options;
    }
    bool LeaveRoom() override {
        requests.emplace_back("leave");
        const bool was = room.has_value();
        room.reset();
        if (state == State::Joined) state = State::Connected;
        return was;
    }
    bool SetRoomProperties(const online::PropertyTable& table) override {
        if (!room || !room->IsMaster()) return false;
        ++roomPropertyWrites;
        room->properties = table;
        return true;
    }
    bool CloseRoom() override {
        requests.emplace_back("close");
        if (room) room->open = false;
        return true;
    }
    /// The room the client is in, and the options of the last create or join-or-create; each throws when there is
    /// none, so that a test reading it fails rather than reading an empty optional.
    online::RoomState& CurrentRoom() {
        if (!room) throw std::logic_error("the client is in no room");
        return *room;
    }
    [[nodiscard]] const online::RoomOptions& LastOptions() const {
        if (!lastOptions) throw std::logic_error("no room was asked for");
        return *lastOptions;
    }
    void Ping() override {}
    std::optional<online::RoomState> Room() const override { return room; }
    std::vector<online::RoomListing> RoomList() const override { return rooms; }

    /// Puts the client into a room of `members` (the local player is actor 1, the master `master`).
    void EnterRoom(const std::string& name, int members, int master = 1) {
        online::RoomState made;
        made.name = name;
        made.maxPlayers = 12;
        made.localActor = 1;
        made.masterActor = master;
        for (int actor = 1; actor <= members; ++actor) {
            online::RoomPlayer player;
            player.actor = actor;
            player.nickname = actor == 1 ? nickname : "Player " + std::to_string(actor);
            if (actor == 1) player.properties = playerProperties;
            made.players.push_back(player);
        }
        room = made;
        state = State::Joined;
    }
    /// Sets another member's property, as its own client would.
    void SetMemberProperty(int actor, const std::string& key, online::PropertyValue value) {
        for (auto& player : room->players)
            if (player.actor == actor) player.properties[key] = std::move(value);
    }
};

} // namespace flow_test
