#include "platform/kit/relay/relay_protocol.h"
#include "server/backend/tokens.h"
#include "server/rooms/match_relay.h"
#include "server/rooms/relay_tickets.h"
#include "server/rooms/room_service.h"
#include "tests/server/fuzz/fuzz_message.h"
#include "tests/server/fuzz/fuzz_silence.h"

#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t Start = 1'800'000'000;
constexpr int Connections = 3;
constexpr std::string_view Kinds[] = {"create",       "join_or_create",      "join",
                                      "leave",        "set_room_properties", "set_player_properties",
                                      "set_nickname", "set_room_state",      "ping"};
constexpr std::string_view Names[] = {"alpha", "beta"};

/// The relay as the rooms see it and as its peers reach it, without the network: the tickets and the admission
/// rule of the ENet relay, and the match relay behind them.
struct Desk final : server::RelayDesk, server::RelayOutput {
    server::RelayTickets tickets;
    server::MatchRelay relay;
    std::map<std::pair<std::string, int>, std::string> livePeers;
    std::int64_t nowUs = 0;

    std::uint16_t Port() const override { return 7351; }
    std::string Issue(const std::string& room, int slot, const std::string& userId) override {
        return tickets.Issue(room, slot, userId, nowUs);
    }
    void Withdraw(const std::string& ticket) override { tickets.Withdraw(ticket); }
    void Revoke(const std::string& room, const std::string& userId) override { tickets.Revoke(room, userId); }
    void Revoke(const std::string& room) override { tickets.Revoke(room); }
    void SetMaster(const std::string&, int) override {}

    void SendTo(const std::string&, int, std::span<const std::uint8_t> bytes, bool) override {
        (void)kit::DecodeRelayPacket(bytes);
    }
    void Disconnect(const std::string& room, int slot) override { livePeers.erase({room, slot}); }
};

/// One connection of the rooms: its account, the room it was last told it is in, and every ticket it was given.
struct Connection final : server::LiveConnection {
    std::string userId;
    std::string room;
    /// The last message was answered without an error; it was answered with a room entered.
    bool answered = false;
    bool joined = false;
    std::vector<std::string> tickets;
    /// Tickets that must admit nobody any more: their holder left the room.
    std::set<std::string> dead;

    void Send(std::string text) override {
        boost::system::error_code error;
        const auto value = boost::json::parse(text, error);
        if (error || !value.is_object()) std::abort();
        const auto& frame = value.as_object();
        if (frame.contains("cid") && !frame.contains("error")) answered = true;
        if (frame.contains("joined")) joined = true;
        for (const auto* key : {"joined", "room", "room_changed"}) {
            const auto* body = frame.if_contains(key);
            if (!body || !body->is_object()) continue;
            if (const auto* name = body->as_object().if_contains("name"); name && name->is_string() && *key == 'j')
                room = std::string(name->as_string());
            if (const auto* relay = body->as_object().if_contains("relay"); relay && relay->is_object())
                tickets.emplace_back(relay->as_object().at("ticket").as_string());
        }
    }
    void Close() override {}
    void Left() {
        dead.insert(tickets.begin(), tickets.end());
        room.clear();
    }
};

} // namespace

// A sequence of what three players do: room messages, links to the relay with the tickets they were handed (or old
// ones), datagrams over those links, links and sockets that end, and time that passes. Each record is an action
// byte, a length and that many bytes. Besides surviving all of it, the relay admits a peer only with a ticket of
// its own account that its holder has not given up by leaving the room, never after a minute, and never in place
// of another account's live peer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::SilenceLogs();
    const server::TokenSigner signer("fuzz-secret");
    std::int64_t nowSeconds = Start;
    Desk desk;
    server::RoomService rooms(signer, &desk, [&] { return nowSeconds; });
    std::vector<std::shared_ptr<Connection>> connections;
    /// ticket -> when it was handed out, in seconds
    std::map<std::string, std::int64_t> handedOut;
    const auto open = [&](int index) {
        auto connection = std::make_shared<Connection>();
        connection->userId = "user-" + std::to_string(index);
        rooms.Open(static_cast<std::uint64_t>(index + 1), connection);
        rooms.Message(static_cast<std::uint64_t>(index + 1), R"({"cid":"a","authenticate":{"token":")" +
                                                                 signer.Issue(connection->userId, nowSeconds) +
                                                                 R"("}})");
        connections[static_cast<std::size_t>(index)] = connection;
    };
    connections.resize(Connections);
    for (int i = 0; i < Connections; ++i) open(i);

    std::size_t offset = 0;
    while (offset + 2 <= size) {
        const std::uint8_t action = data[offset];
        const std::size_t length = std::min<std::size_t>(data[offset + 1], size - offset - 2);
        const std::uint8_t* body = data + offset + 2;
        offset += 2 + length;
        const int index = (action >> 4) % Connections;
        auto& connection = *connections[static_cast<std::size_t>(index)];
        const auto id = static_cast<std::uint64_t>(index + 1);
        for (const auto& each : connections)
            for (const auto& ticket : each->tickets) handedOut.try_emplace(ticket, nowSeconds);
        switch (action % 6) {
        case 0: { // a room message; entries go to one of two rooms by name
            auto text = fuzzing::Message(body, length, Kinds);
            const bool shaped = length > 0 && (body[0] & 0x80) == 0;
            const auto kind = shaped ? Kinds[body[0] % std::size(Kinds)] : std::string_view();
            if (kind == "create" || kind == "join_or_create" || kind == "join") {
                boost::system::error_code error;
                auto message = boost::json::parse(text, error);
                if (!error && message.is_object())
                    if (auto* request = message.as_object().if_contains(kind); request && request->is_object()) {
                        request->as_object()["name"] = Names[length % 2];
                        text = boost::json::serialize(message);
                    }
            }
            const auto held = connection.tickets.size();
            const bool seated = !connection.room.empty();
            connection.answered = false;
            connection.joined = false;
            rooms.Message(id, text);
            // A seat given up for certain: a leave that succeeded, or an entry elsewhere.
            const bool left = (kind == "leave" && connection.answered) || connection.joined;
            if (seated && left) {
                connection.dead.insert(connection.tickets.begin(),
                                       connection.tickets.begin() + static_cast<std::ptrdiff_t>(held));
                if (!connection.joined) connection.room.clear();
            }
            break;
        }
        case 1: { // a link presents one of the tickets it was given
            if (connection.tickets.empty()) break;
            const auto& ticket =
                connection.tickets[length == 0 ? connection.tickets.size() - 1 : body[0] % connection.tickets.size()];
            const auto seat = desk.tickets.Spend(ticket, desk.nowUs);
            if (!seat) break;
            if (seat->userId != connection.userId) std::abort();
            if (connection.dead.contains(ticket)) std::abort();
            if (nowSeconds - handedOut[ticket] >= 60) std::abort();
            const auto holder = desk.livePeers.find({seat->room, seat->slot});
            const std::string* holderId = holder == desk.livePeers.end() ? nullptr : &holder->second;
            if (!server::RelayTickets::MayTake(*seat, holderId)) break;
            if (holderId && *holderId != connection.userId) std::abort();
            desk.livePeers[{seat->room, seat->slot}] = seat->userId;
            desk.relay.PeerJoined(seat->room, seat->slot, desk);
            if (length > 1 && body[1] % 2 == 0)
                desk.relay.MatchSetUp(seat->room, seat->slot, {1 + body[1] % 4, std::vector<std::uint8_t>(8, 1)}, desk);
            break;
        }
        case 2: // datagrams from every live link of this account
            for (const auto& [seat, user] : std::map(desk.livePeers))
                if (user == connection.userId)
                    desk.relay.PeerPacket(seat.first, seat.second, std::span(body, length), desk);
            break;
        case 3: // this account's links end
            for (const auto& [seat, user] : std::map(desk.livePeers))
                if (user == connection.userId) {
                    desk.livePeers.erase(seat);
                    desk.relay.PeerLeft(seat.first, seat.second, desk);
                }
            break;
        case 4: // the socket ends and a new one authenticates
            rooms.Close(id);
            connection.Left();
            open(index);
            break;
        default: { // time passes
            const std::int64_t seconds = length == 0 ? 1 : body[0] % 40;
            nowSeconds += seconds;
            desk.nowUs += seconds * 1'000'000;
            desk.relay.Update(desk.nowUs, desk);
            break;
        }
        }
    }
    return 0;
}
