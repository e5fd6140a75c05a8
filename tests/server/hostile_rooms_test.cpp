#include "server/backend/settings.h"
#include "server/backend/tokens.h"
#include "tests/server/hostile_fixture.h"

#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

// Attacks on the sockets, the rooms, the relay and HTTP's framing.
namespace hostile {
namespace {

/// Tokens that must open nothing: with a wrong signature, expired, of another server, or cut short.
std::vector<std::string> BadTokens(const ServerUnderAttack& server, const Account& account) {
    const auto now = std::time(nullptr);
    const server::TokenSigner signer(server::ServerSecrets::LoadOrCreate(server.DataDir()).tokenSecret);
    const server::TokenSigner foreign("the secret of another server");
    auto altered = account.token;
    altered[altered.size() / 3] = altered[altered.size() / 3] == 'A' ? 'B' : 'A';
    return {"",
            "not-a-token",
            altered,
            account.token.substr(0, account.token.size() - 4),
            signer.Issue(account.userId, now - 2 * server::TokenSigner::SessionSeconds),
            foreign.Issue(account.userId, now)};
}

bool IsError(const boost::json::value& answer, std::int64_t code = 0) {
    if (!answer.is_object() || !answer.as_object().contains("error")) return false;
    return code == 0 || answer.at("error").at("code").to_number<std::int64_t>() == code;
}

/// The relay fields of a `joined` answer.
struct Seat {
    std::uint16_t port = 0;
    int slot = -1;
    std::string ticket;
};

Seat SeatOf(const boost::json::value& joined) {
    if (!joined.is_object() || !joined.as_object().contains("joined")) return {};
    const auto& relay = joined.at("joined").at("relay");
    return {relay.at("port").to_number<std::uint16_t>(), relay.at("slot").to_number<int>(),
            std::string(relay.at("ticket").as_string())};
}

std::size_t ResidentKiB(const ServerUnderAttack& server) {
    std::ifstream status("/proc/" + std::to_string(server.Id()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6));
    return 0;
}

void BadTokensRefused(ServerUnderAttack& server) {
    const auto account = Login(server, "device-of-the-victim-01");
    for (const auto& token : BadTokens(server, account)) {
        EXPECT_EQ(Rpc(server, {account.deviceId, account.userId, token}, "get_inventory", "{}").status, 401) << token;
        WebSocket live(server, "/v1/socket?token=" + token);
        EXPECT_TRUE(live.Status() != 101 || live.ClosedWithin(Stretched(3s))) << token;
        WebSocket rooms(server, "/v1/rooms");
        EXPECT_TRUE(IsError(rooms.Call("authenticate", {{"token", token}}), 401)) << token;
        EXPECT_TRUE(IsError(rooms.Call("create", {{"name", "room-of-" + token}}), 401)) << token;
    }
}

// A member that never reads its live socket while another floods their channel: the slow reader is cut off
// from inside the loop that sends to the channel's members, which must survive it. The server's memory stays
// flat and the flooder is served throughout.
void ChannelFloodPastASilentMember(ServerUnderAttack& server) {
    const auto flooder = Login(server, "device-of-the-flooder-1");
    const auto silent = Login(server, "device-of-the-silent-1");
    auto loud = LiveSocket(server, flooder);
    auto quiet = LiveSocket(server, silent);
    ASSERT_EQ(quiet->Status(), 101);
    ASSERT_FALSE(quiet->Call("channel_join", {{"target", "hall"}}).is_null());
    ASSERT_FALSE(loud->Call("channel_join", {{"target", "hall"}}).is_null());
    const auto before = ResidentKiB(server);
    const auto message = boost::json::serialize(boost::json::object{
        {"cid", "m"}, {"channel_message_send", {{"channel_id", "hall"}, {"content", std::string(2000, 'x')}}}});
    // 1,500 messages in batches that the flooder's own queue holds, its copies and acknowledgements read after
    // each batch, so that only the silent member falls behind.
    bool acknowledged = true;
    for (int batch = 0; batch < 15 && acknowledged; ++batch) {
        for (int i = 0; i < 100; ++i) loud->SendText(message);
        int acks = 0;
        while (acks < 100)
            if (const auto frame = loud->Next(Stretched(5s)))
                acks += frame->find("channel_message_ack") != std::string::npos ? 1 : 0;
            else
                break;
        acknowledged = acks == 100;
    }
    EXPECT_TRUE(acknowledged) << "The flooder was not served to the end";
    EXPECT_TRUE(quiet->ClosedWithin(Stretched(5s))) << "The silent member was not cut off";
    EXPECT_LT(ResidentKiB(server), before + 64 * 1024 + QuarantineKiB()) << "The server's memory grew";
}

// While a keeper holds a room open, one account joins and leaves it again and again, keeping every ticket it was
// handed; a victim then takes the slot that those tickets named. None of the old tickets admits, nor does a spent
// one a second time, and the victim keeps its link.
void OldTicketsStealNoSeat(ServerUnderAttack& server) {
    const auto keeper = Login(server, "device-of-the-keeper-02");
    const auto thief = Login(server, "device-of-the-thief-01");
    const auto victim = Login(server, "device-of-the-victim-02");
    auto keeperRooms = RoomSocket(server, keeper);
    const auto keeperSeat = SeatOf(keeperRooms->Call("create", {{"name", "contested"}, {"max_players", 4}}));
    RelayPeer master(keeperSeat.port);
    ASSERT_TRUE(master.Connect());
    master.Ticket(keeperSeat.ticket);
    master.SetUp(2);
    ASSERT_EQ(master.Admitted(), 0);
    auto thiefRooms = RoomSocket(server, thief);
    std::vector<std::string> kept;
    // Within the room's bound on a member's changes, which refuses a faster walk in and out.
    for (int round = 0; round < 12; ++round) {
        const auto seat = SeatOf(thiefRooms->Call("join", {{"name", "contested"}}));
        EXPECT_EQ(seat.slot, 1);
        kept.push_back(seat.ticket);
        thiefRooms->Call("leave", boost::json::object{});
    }
    auto victimRooms = RoomSocket(server, victim);
    const auto seat = SeatOf(victimRooms->Call("join", {{"name", "contested"}}));
    ASSERT_EQ(seat.slot, 1);
    RelayPeer link(seat.port);
    ASSERT_TRUE(link.Connect());
    link.Ticket(seat.ticket);
    ASSERT_EQ(link.Admitted(), 1);
    for (std::size_t i = 0; i < kept.size(); i += 3) {
        RelayPeer stolen(seat.port);
        ASSERT_TRUE(stolen.Connect());
        stolen.Ticket(kept[i]);
        EXPECT_FALSE(stolen.Admitted(500ms)) << "An old ticket was admitted";
    }
    RelayPeer again(seat.port);
    ASSERT_TRUE(again.Connect());
    again.Ticket(seat.ticket);
    EXPECT_FALSE(again.Admitted(500ms)) << "A spent ticket was admitted twice";
    link.Pump(200ms);
    EXPECT_FALSE(link.Dropped()) << "The victim lost its link";
}

// A member that left the room keeps its live link in slot 0; the next player to enter gets that slot's ticket,
// which must not cut the live peer of another account.
void ATicketDisplacesNoLivePeer(ServerUnderAttack& server) {
    const auto first = Login(server, "device-of-the-first-01");
    const auto second = Login(server, "device-of-the-second-1");
    const auto keeper = Login(server, "device-of-the-keeper-1");
    auto keeperRooms = RoomSocket(server, keeper);
    auto firstRooms = RoomSocket(server, first);
    ASSERT_FALSE(SeatOf(keeperRooms->Call("create", {{"name", "kept"}, {"max_players", 4}})).ticket.empty());
    const auto firstSeat = SeatOf(firstRooms->Call("join", {{"name", "kept"}}));
    ASSERT_EQ(firstSeat.slot, 1);
    RelayPeer link(firstSeat.port);
    ASSERT_TRUE(link.Connect());
    link.Ticket(firstSeat.ticket);
    link.Pump(200ms);
    firstRooms->Call("leave", boost::json::object{});
    auto secondRooms = RoomSocket(server, second);
    const auto secondSeat = SeatOf(secondRooms->Call("join", {{"name", "kept"}}));
    ASSERT_EQ(secondSeat.slot, 1);
    RelayPeer usurper(secondSeat.port);
    ASSERT_TRUE(usurper.Connect());
    usurper.Ticket(secondSeat.ticket);
    EXPECT_TRUE(usurper.DroppedWithin(Stretched(2s))) << "The ticket of another account was admitted";
    EXPECT_FALSE(link.Dropped()) << "The live peer lost its slot";
}

// Plain connects that never show a ticket: one address holds a bounded number of places, and those it holds
// are given back within a few seconds.
void TicketlessConnectsHoldNoPlace(ServerUnderAttack& server) {
    std::vector<std::unique_ptr<RelayPeer>> peers;
    peers.reserve(48);
    for (int i = 0; i < 48; ++i) peers.push_back(std::make_unique<RelayPeer>(server.RelayPort()));
    for (const auto until = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < until;)
        for (auto& peer : peers) peer->Pump(0ms);
    int connected = 0;
    for (auto& peer : peers) connected += peer->Connected() && !peer->Dropped() ? 1 : 0;
    EXPECT_LE(connected, 32) << "One address held more places at once than its share";
    EXPECT_GT(connected, 0);
    int dropped = 0;
    const auto deadline = std::chrono::steady_clock::now() + Stretched(8s);
    while (std::chrono::steady_clock::now() < deadline && dropped < connected) {
        dropped = 0;
        for (auto& peer : peers) {
            peer->Pump(5ms);
            dropped += peer->Dropped() ? 1 : 0;
        }
    }
    EXPECT_GE(dropped, connected) << "Peers without a ticket kept their places";
}

// Room sockets that never authenticate: past a few, one address is refused, and those open are closed soon.
void UnauthenticatedRoomSockets(ServerUnderAttack& server) {
    std::vector<std::unique_ptr<WebSocket>> sockets;
    sockets.reserve(40);
    for (int i = 0; i < 40; ++i) sockets.push_back(std::make_unique<WebSocket>(server, "/v1/rooms"));
    int open = 0;
    for (auto& socket : sockets) open += socket->Status() == 101 && !socket->ClosedWithin(200ms) ? 1 : 0;
    EXPECT_LE(open, 16) << "One address held more unauthenticated room sockets than its share";
    EXPECT_GT(open, 0);
    for (auto& socket : sockets)
        EXPECT_TRUE(socket->ClosedWithin(Stretched(12s))) << "An unauthenticated room socket was kept";
}

// The server has 64 descriptors, and idle connections take them all: the listener must not spin while it has
// none, and serves again once they close.
void OutOfDescriptors(ServerUnderAttack& server) {
    std::vector<std::unique_ptr<Tcp>> idle;
    idle.reserve(90);
    for (int i = 0; i < 90; ++i) idle.push_back(std::make_unique<Tcp>(server.Port()));
    std::this_thread::sleep_for(300ms);
    const auto spent = server.CpuTime();
    std::this_thread::sleep_for(1s);
    // A listener that retries at once takes a whole core; one that waits between tries, next to nothing.
    EXPECT_LT((server.CpuTime() - spent).count(), 100) << "The listener spun while out of descriptors";
    idle.clear();
}

// The server has 128 descriptors, and players hold more kept-alive connections and live sockets than that between
// them: near its limit it closes the kept-alive connections that wait, oldest first, and tells a client it answers
// to go, so that every live socket finds a descriptor and no accept fails.
void KeptAliveConnectionsMakeRoomForLiveSockets(ServerUnderAttack& server) {
    constexpr int players = 64;
    std::vector<Account> accounts;
    accounts.reserve(players);
    for (int i = 0; i < players; ++i) accounts.push_back(Login(server, "device-near-the-limit-" + std::to_string(i)));
    const std::string ping = "GET /v1/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<Tcp>> keptAlive;
    for (int i = 0; i < 60; ++i) {
        keptAlive.push_back(std::make_unique<Tcp>(server.Port()));
        ASSERT_TRUE(keptAlive.back()->Send(ping));
        ASSERT_NE(keptAlive.back()->Receive(Stretched(3s), "{}").find("200 OK"), std::string::npos);
    }
    std::vector<std::unique_ptr<WebSocket>> live;
    for (const auto& account : accounts) {
        live.push_back(LiveSocket(server, account));
        ASSERT_EQ(live.back()->Status(), 101) << "Live socket " << live.size() << " found no descriptor";
    }
    // A request near the limit is answered, and its connection closed with the answer.
    Tcp late(server.Port());
    ASSERT_TRUE(late.Send(ping));
    const auto answer = late.Receive(Stretched(3s));
    EXPECT_NE(answer.find("200 OK"), std::string::npos);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_TRUE(late.Closed());
    for (auto& socket : live) {
        const auto pong = socket->Call("ping", boost::json::object{});
        EXPECT_TRUE(pong.is_object() && pong.as_object().contains("pong")) << "A live socket was cut for room";
    }
    EXPECT_LT(server.OpenDescriptors(), 128u);
    int closed = 0;
    for (auto& connection : keptAlive) {
        connection->Receive(1ms);
        closed += connection->Closed() ? 1 : 0;
    }
    // Well within the 5 s that a kept-alive connection may idle: these were closed for room.
    EXPECT_GE(closed, 20) << "The kept-alive connections kept their descriptors";
    EXPECT_EQ(server.Log().find("Accepting connections failed"), std::string::npos) << server.Log();
}

// A deleted account's token opens no room, and its room socket that authenticated before gets no seat.
void DeletedAccountEntersNoRoom(ServerUnderAttack& server) {
    const auto gone = Login(server, "device-of-the-deleted-1");
    auto before = RoomSocket(server, gone);
    EXPECT_EQ(Rpc(server, gone, "delete_user", "{}").status, 200);
    EXPECT_TRUE(IsError(before->Call("create", {{"name", "after-deletion"}}), 401));
    WebSocket after(server, "/v1/rooms");
    EXPECT_TRUE(IsError(after.Call("authenticate", {{"token", gone.token}}), 401));
}

// Tiny property changes as fast as a socket takes them: the members hear only what changed, the flooder is
// refused past its share, and nobody is cut off as a slow reader.
void PropertyFloodInARoom(ServerUnderAttack& server) {
    const auto master = Login(server, "device-of-the-master-1");
    auto flooder = RoomSocket(server, master);
    ASSERT_FALSE(SeatOf(flooder->Call("create", {{"name", "flooded"}, {"max_players", 6}})).ticket.empty());
    std::vector<std::unique_ptr<WebSocket>> members;
    for (int i = 0; i < 5; ++i) {
        members.push_back(RoomSocket(server, Login(server, "device-of-member-" + std::to_string(i) + "-xx")));
        ASSERT_FALSE(SeatOf(members.back()->Call("join", {{"name", "flooded"}})).ticket.empty());
    }
    int accepted = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 150; ++i)
        accepted += IsError(flooder->Call("set_room_properties", {{"properties", {{"K", i}}}}), 429) ? 0 : 1;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A burst of 30, then 4 a second.
    EXPECT_LE(accepted, 31 + static_cast<int>(4 * seconds)) << "The flooder was not bounded";
    EXPECT_FALSE(IsError(flooder->Call("leave", boost::json::object{}))) << "Leaving was refused";
    for (auto& member : members) {
        std::size_t bytes = 0;
        while (auto frame = member->Next(200ms)) bytes += frame->size();
        EXPECT_LT(bytes, 64u * 1024) << "A member was sent more than the changes";
        EXPECT_FALSE(member->Closed()) << "A member was cut off";
    }
}

// A player who was never matched enters neither a match's room nor one made under its name; the matched one
// does.
void UnmatchedPlayerEntersNoMatchRoom(ServerUnderAttack& server) {
    const auto matched = Login(server, "device-of-the-matched1");
    const auto stranger = Login(server, "device-of-the-stranger");
    ASSERT_EQ(Rpc(server, matched, "start_matchmaking", R"({"instant":true,"max_count":1})").status, 200);
    const auto list = Http(server, "POST", "/v1/notifications/list", "Bearer " + matched.token, "{}");
    std::string matchId;
    const auto stored = boost::json::parse(list.body);
    for (const auto& notification : stored.at("notifications").as_array())
        if (notification.at("code").to_number<int>() == 3)
            matchId = boost::json::parse(notification.at("content").as_string()).at("match_id").as_string();
    ASSERT_FALSE(matchId.empty()) << list.body;
    auto strangerRooms = RoomSocket(server, stranger);
    EXPECT_TRUE(IsError(strangerRooms->Call("join_or_create", {{"name", matchId}, {"visible", false}}), 403));
    auto matchedRooms = RoomSocket(server, matched);
    EXPECT_FALSE(SeatOf(matchedRooms->Call("join_or_create", {{"name", matchId}, {"visible", false}})).ticket.empty());
    EXPECT_TRUE(IsError(strangerRooms->Call("join", {{"name", matchId}}), 403));
}

// One account with many sockets takes one seat of a room, so the room still has room for others.
void OneSeatPerAccount(ServerUnderAttack& server) {
    const auto hog = Login(server, "device-of-the-seat-hog");
    std::vector<std::unique_ptr<WebSocket>> sockets;
    for (int i = 0; i < 6; ++i) {
        sockets.push_back(RoomSocket(server, hog));
        sockets.back()->Call("join_or_create", {{"name", "small"}, {"max_players", 4}});
    }
    auto other = RoomSocket(server, Login(server, "device-of-the-latecomer"));
    const auto joined = other->Call("join", {{"name", "small"}});
    ASSERT_FALSE(SeatOf(joined).ticket.empty()) << boost::json::serialize(joined);
    EXPECT_EQ(joined.at("joined").at("players").as_array().size(), 2u);
}

// Malformed and conflicting framing ends the connection, and no request hidden behind it is answered.
void HttpFramingAttacks(ServerUnderAttack& server) {
    const std::string smuggled = "GET /v1/ping HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string cases[] = {
        "POST /v1/ping HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 40\r\n\r\nhello" + smuggled,
        "POST /v1/ping HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
            smuggled,
        "POST /v1/ping HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n" + smuggled,
        "POST /v1/ping HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n" + smuggled,
        "GET /v1/ping HTTP/1.1\r\nHost: x\r\nNo colon here\r\n\r\n" + smuggled,
        "GET /v1/ping HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n" + smuggled,
        std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + std::string(200, '\xee'),
    };
    for (const auto& request : cases) {
        Tcp tcp(server.Port());
        tcp.Send(request);
        const auto answer = tcp.Receive(Stretched(3s));
        EXPECT_TRUE(tcp.Closed()) << "Still open after: " << request.substr(0, 80);
        EXPECT_EQ(answer.find("200 OK"), std::string::npos) << "Answered: " << request.substr(0, 80);
    }
}

// A connection that sends nothing, or half a request, is closed once the request deadline passes.
void IdleAndHalfSentConnections(ServerUnderAttack& server) {
    Tcp idle(server.Port());
    Tcp half(server.Port());
    half.Send("POST /v1/rpc/get_inventory HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
    EXPECT_TRUE(idle.ClosedWithin(Stretched(35s))) << "An idle connection was kept";
    EXPECT_TRUE(half.ClosedWithin(Stretched(5s))) << "A half-sent request was kept";
}

const Attack Attacks[] = {
    {"bad tokens on HTTP, the live socket and the rooms", BadTokensRefused},
    {"a channel flood past a member that never reads", ChannelFloodPastASilentMember},
    {"old relay tickets of an account that left the room", OldTicketsStealNoSeat},
    {"a relay ticket for a slot whose live peer is another account's", ATicketDisplacesNoLivePeer},
    {"relay connects that never show a ticket", TicketlessConnectsHoldNoPlace},
    {"room sockets that never authenticate", UnauthenticatedRoomSockets},
    {"idle connections on a server out of descriptors", OutOfDescriptors, {{}, 64}},
    {"kept-alive connections and live sockets past the server's descriptors",
     KeptAliveConnectionsMakeRoomForLiveSockets,
     {{"--logins-per-minute", "0", "--accounts-per-hour", "0"}, 128}},
    {"a deleted account in the rooms", DeletedAccountEntersNoRoom},
    {"a flood of room property changes", PropertyFloodInARoom},
    {"an unmatched player at a match room", UnmatchedPlayerEntersNoMatchRoom},
    {"one account in every seat of a room", OneSeatPerAccount},
    {"HTTP framing attacks", HttpFramingAttacks},
    {"idle and half-sent connections", IdleAndHalfSentConnections},
};

INSTANTIATE_TEST_SUITE_P(Rooms, HostileClient, testing::ValuesIn(Attacks), AttackName);

} // namespace
} // namespace hostile
