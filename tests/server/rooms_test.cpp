/*
 * Checks rooms at two levels: whole clients against a running server, and the room service alone,
 * fed raw JSON messages. In the client tests, the players of a test share one loop, and the
 * handlers that loop runs turn events into counters and a list of codes. A test issues a request
 * and then waits on those before it reads the room, because another client's change is seen only
 * after the loop has run. The service test has no loop: it reads each reply from a recording
 * connection straight after passing in the message.
 */
#include "platform/online/room_client.h"
#include "server/backend/tokens.h"
#include "server/rooms/room_service.h"
#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

// NOLINTBEGIN(bugprone-unchecked-optional-access): each optional is ASSERTed first; the check cannot see it.
// follow.

namespace servertest {
namespace {

/// A room client with its events recorded.
struct RoomPlayer {
    // Events() runs here before the counters below are initialised. That works because its
    // handlers only capture `this`, and nothing connects until Connect() is called.
    RoomPlayer(TestLoop& testLoop, const RunningServer& server, const std::string& deviceId)
        : loop(testLoop), player(testLoop, server, deviceId), rooms(server.Endpoint(), testLoop.Executor(), Events()) {}

    // The handlers write to this object, so it must outlive every client that is given them,
    // including a second client that borrows them.
    online::RoomClient::Events Events() {
        online::RoomClient::Events events;
        events.connected = [this] { ++connected; };
        events.disconnected = [this](const std::string&) { ++disconnected; };
        events.customAuthenticationFailed = [this](const std::string& message) {
            ++authFailed;
            authMessage = message;
        };
        events.joinedRoom = [this] { ++joined; };
        // Join and create failures share one list, so a test can compare a whole series of
        // refusals in the order they arrived.
        events.joinFailed = [this](int code, const std::string&) { failures.push_back(code); };
        events.createFailed = [this](int code, const std::string&) { failures.push_back(code); };
        events.roomChanged = [this] { ++changed; };
        events.pong = [this](std::int64_t ms) { pong = ms; };
        return events;
    }

    // Good for one connection per player, since it waits for a count of exactly 1. A failed ASSERT
    // in here leaves only this function, not the calling test.
    void Connect() {
        rooms.Connect(player.session.token, true);
        ASSERT_TRUE(loop.RunUntil([&] { return connected == 1; }));
    }
    // Runs the shared loop, so waiting on one player also delivers the events of the others.
    bool Wait(const std::function<bool()>& done) { return loop.RunUntil(done); }

    TestLoop& loop;
    Player player;
    online::RoomClient rooms;
    int connected = 0, disconnected = 0, authFailed = 0, joined = 0, changed = 0;
    std::string authMessage;
    std::int64_t pong = 0;
    std::vector<int> failures;
};

class Rooms : public ::testing::TestWithParam<bool> {
protected:
    // Built anew for each test, so room names and the room list start out empty every time.
    // Declared before the loop, it is also destroyed after it.
    RunningServer server_{GetParam()};
    TestLoop loop_;
};

TEST_P(Rooms, CreateJoinAndMasterMigration) {
    RoomPlayer a(loop_, server_, "device-room-0001");
    RoomPlayer b(loop_, server_, "device-room-0002");
    // Nickname and properties are set before connecting; the second player later finds them in its
    // own copy of the player list.
    a.rooms.SetNickname("Alice");
    a.rooms.SetPlayerProperties({{"TEAM", std::int32_t{1}}, {"CHARACTER", std::string("hero-1")}});
    a.Connect();
    b.Connect();
    a.rooms.Ping();
    // Zero stands for no answer yet, so this wait relies on even a very quick round trip being
    // reported as at least 1 ms.
    ASSERT_TRUE(a.Wait([&] { return a.pong > 0; }));
    EXPECT_GE(a.pong, 1);

    online::RoomOptions options;
    options.maxPlayers = 2;
    options.properties = {{"CUSTOMROOM", true}};
    options.lobbyProperties = {"CUSTOMROOM"};
    a.rooms.CreateRoom("", options);
    ASSERT_TRUE(a.Wait([&] { return a.joined == 1; }));
    const auto name = a.rooms.Room()->name;
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(a.rooms.Room()->IsMaster());
    // The second player is in no room yet: it learns of this one, and of the property named in
    // lobbyProperties, through the room list.
    ASSERT_TRUE(b.Wait([&] { return b.rooms.RoomList().size() == 1; }));
    EXPECT_EQ(std::get<bool>(b.rooms.RoomList()[0].properties.at("CUSTOMROOM")), true);

    b.rooms.JoinRoom(name);
    ASSERT_TRUE(b.Wait([&] { return b.joined == 1; }));
    // A copy taken at this moment; the checks after later changes call Room() again to see them.
    const auto room = *b.rooms.Room();
    EXPECT_FALSE(room.IsMaster());
    ASSERT_EQ(room.players.size(), 2u);
    EXPECT_EQ(room.players[0].nickname, "Alice");
    EXPECT_EQ(std::get<std::int32_t>(room.players[0].properties.at("TEAM")), 1);
    // The refusal is the immediate return value, with no wait: a player that is not master cannot
    // write room properties.
    EXPECT_FALSE(b.rooms.SetRoomProperties({{"MAP", std::string("x")}}));

    EXPECT_TRUE(a.rooms.SetRoomProperties({{"MAP", std::string("Arena")}, {"BOTCOUNT", std::int32_t{3}}}));
    // The writer's own view changes at once, whereas the other player has to wait for the update
    // to arrive.
    EXPECT_EQ(std::get<std::string>(a.rooms.Room()->properties.at("MAP")), "Arena");
    ASSERT_TRUE(b.Wait([&] { return b.rooms.Room()->properties.contains("MAP"); }));
    EXPECT_EQ(std::get<std::int32_t>(b.rooms.Room()->properties.at("BOTCOUNT")), 3);

    EXPECT_TRUE(a.rooms.LeaveRoom());
    ASSERT_TRUE(b.Wait([&] { return b.rooms.Room()->players.size() == 1; }));
    EXPECT_TRUE(b.rooms.Room()->IsMaster());
}

TEST_P(Rooms, FullClosedAndMissingRoomsGiveTheirCodes) {
    RoomPlayer a(loop_, server_, "device-room-0003");
    RoomPlayer b(loop_, server_, "device-room-0004");
    RoomPlayer c(loop_, server_, "device-room-0005");
    for (auto* p : {&a, &b, &c}) p->Connect();
    online::RoomOptions options;
    options.maxPlayers = 2;
    options.visible = false;
    a.rooms.JoinOrCreateRoom("match-1", options);
    ASSERT_TRUE(a.Wait([&] { return a.joined == 1; }));
    b.rooms.JoinOrCreateRoom("match-1", options);
    ASSERT_TRUE(b.Wait([&] { return b.joined == 1; }));
    EXPECT_EQ(b.rooms.Room()->name, "match-1");
    c.rooms.JoinRoom("match-1");
    // Waiting after each request keeps one failure per request, so the list ends up as full, no
    // such room, exists.
    ASSERT_TRUE(c.Wait([&] { return c.failures.size() == 1; }));
    c.rooms.JoinRoom("match-404");
    ASSERT_TRUE(c.Wait([&] { return c.failures.size() == 2; }));
    c.rooms.CreateRoom("match-1", options);
    ASSERT_TRUE(c.Wait([&] { return c.failures.size() == 3; }));
    EXPECT_EQ(c.failures, (std::vector<int>{server::RoomService::ErrorFull, server::RoomService::ErrorNoSuchRoom,
                                            server::RoomService::ErrorExists}));
    // The master closes the room once it has seen the second player: it closes its own view at once, so the wait
    // below would pass on a view that has not yet heard of the entry.
    ASSERT_TRUE(a.Wait([&] { return a.rooms.Room()->players.size() == 2; }));
    EXPECT_TRUE(a.rooms.CloseRoom());
    // Leaves one player in a room for two, so the next refusal must come from the room being
    // closed and not from it being full.
    b.rooms.LeaveRoom();
    ASSERT_TRUE(a.Wait([&] { return a.rooms.Room()->players.size() == 1 && !a.rooms.Room()->open; }));
    c.rooms.JoinRoom("match-1");
    ASSERT_TRUE(c.Wait([&] { return c.failures.size() == 4; }));
    EXPECT_EQ(c.failures.back(), server::RoomService::ErrorClosed);
}

TEST_P(Rooms, ABadTokenFailsAuthenticationAndLeavingADeadLinkSucceeds) {
    RoomPlayer a(loop_, server_, "device-room-0006");
    a.rooms.Connect("forged.token", true);
    ASSERT_TRUE(a.Wait([&] { return a.disconnected == 1; }));
    EXPECT_EQ(a.authFailed, 1);
    EXPECT_FALSE(a.authMessage.empty()) << "the service says why";
    EXPECT_FALSE(a.rooms.LeaveRoom());

    online::Endpoint nowhere = server_.Endpoint();
    nowhere.port = 1;
    // Reports into the first player's counters, which already hold one disconnect from the forged
    // token; hence the wait for 2. The token is a valid one this time, so only the unreachable
    // port can end the attempt.
    online::RoomClient dead(nowhere, loop_.Executor(), a.Events());
    dead.Connect(a.player.session.token, true);
    ASSERT_TRUE(a.Wait([&] { return a.disconnected == 2; }));
    EXPECT_EQ(dead.CurrentState(), online::RoomClient::State::Disconnected);
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, Rooms, ::testing::Bool());

} // namespace
} // namespace servertest

namespace servertest {
namespace {

/// Frames a room connection received.
struct Recorder final : server::LiveConnection {
    void Send(std::string text) override { frames.push_back(boost::json::parse(text).as_object()); }
    void Close() override {}
    /// The reply to request `cid`.
    boost::json::object Reply(const std::string& cid) const {
        // Searches from the newest frame back, because the refused writes below all reuse the id
        // "w" and each check wants the latest answer.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (const auto* id = it->if_contains("cid"); id && id->is_string() && id->as_string() == cid) return *it;
        // With no matching reply the object is empty, and a caller's at() then throws, which fails
        // the test.
        return {};
    }
    std::vector<boost::json::object> frames;
};

TEST(RoomService, RefusedWritesChangeNothing) {
    const server::TokenSigner signer("secret");
    server::RoomService rooms(signer, nullptr, [] { return std::int64_t{1000}; });
    auto master = std::make_shared<Recorder>();
    auto guest = std::make_shared<Recorder>();
    rooms.Open(1, master);
    rooms.Open(2, guest);
    // Sent before this connection authenticates, so even a well-formed create is answered with
    // 401.
    rooms.Message(2, R"({"cid":"0","create":{"name":"r"}})");
    EXPECT_EQ(guest->Reply("0").at("error").at("code"), 401);
    rooms.Message(1, "{\"cid\":\"a\",\"authenticate\":{\"token\":\"" + signer.Issue("u1", 1000) + "\"}}");
    rooms.Message(2, "{\"cid\":\"a\",\"authenticate\":{\"token\":\"" + signer.Issue("u2", 1000) + "\"}}");
    // Connection 1 creates the room and so is its master; connection 2 joins as an ordinary
    // member. The cases below depend on these roles.
    rooms.Message(1, R"({"cid":"c","create":{"name":"r","properties":{"MAP":"Arena"}}})");
    rooms.Message(2, R"({"cid":"j","join":{"name":"r"}})");
    ASSERT_TRUE(guest->Reply("j").contains("joined"));
    const std::string big(9000, 'x');
    struct Case {
        const char* what;
        int connection;
        std::string message;
        int code;
    };
    // Code 403 marks a sender without the right to write, 400 a value that is refused although the
    // sender may write. For example, 4294967296 is 2^32, one more than the largest unsigned 32-bit
    // number.
    const Case cases[] = {
        {"a non-master's room write", 2, R"({"cid":"w","set_room_properties":{"properties":{"MAP":"Other"}}})", 403},
        {"a non-master closes", 2, R"({"cid":"w","set_room_state":{"open":false}})", 403},
        {"an oversized value", 1, "{\"cid\":\"w\",\"set_room_properties\":{\"properties\":{\"MAP\":\"" + big + "\"}}}",
         400},
        {"a value of another kind", 1, R"({"cid":"w","set_room_properties":{"properties":{"MAP":[1]}}})", 400},
        {"a number beyond 32 bits", 1, R"({"cid":"w","set_room_properties":{"properties":{"SEED":4294967296}}})", 400},
        {"an oversized player table", 2,
         "{\"cid\":\"w\",\"set_player_properties\":{\"properties\":{\"TEAM\":\"" + big + "\"}}}", 400},
    };
    for (const auto& c : cases) {
        auto& recorder = c.connection == 1 ? *master : *guest;
        rooms.Message(static_cast<std::uint64_t>(c.connection), c.message);
        EXPECT_EQ(recorder.Reply("w").at("error").at("code"), c.code) << c.what;
    }
    // A refusal does not cost the connection: the guest still gets its answers afterwards.
    rooms.Message(2, R"({"cid":"p","ping":{}})");
    EXPECT_TRUE(guest->Reply("p").contains("pong"));
    rooms.Message(1, R"({"cid":"x","leave":{}})");
    // The master's leave must be the last thing the guest hears about, as the room is read from
    // its newest frame. That frame shows the first MAP value intact and the guest, now alone, as
    // master.
    const auto& room = guest->frames.back().at("room").as_object();
    EXPECT_EQ(room.at("properties").at("MAP"), "Arena");
    EXPECT_EQ(room.at("players").as_array().size(), 1u);
    EXPECT_EQ(room.at("master"), room.at("you"));
}

} // namespace
} // namespace servertest

// NOLINTEND(bugprone-unchecked-optional-access)
