#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>

namespace servertest {
namespace {

class Live : public ::testing::Test {
protected:
    std::string Invite(Player& from, Player& to) {
        return from.Rpc("invite_to_party", "{ \"user_id\": \"" + to.session.userId + "\" }");
    }
    static std::string PartyIdOf(const Player& p) {
        for (auto it = p.notifications.rbegin(); it != p.notifications.rend(); ++it)
            if (it->code == 6)
                return std::string(boost::json::parse(it->content)
                                       .as_object()
                                       .at(p.session.userId)
                                       .as_object()
                                       .at("party_id")
                                       .as_string());
        return {};
    }
    /// Presence is followed only between friends (or members of one party).
    void Befriend(Player& a, Player& b) {
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
            ASSERT_TRUE(loop_
                            .Await<online::Result<online::Done>>([&](auto done) {
                                from->client.AddFriends(from->session, {to->session.userId}, {}, done);
                            })
                            .Ok());
    }
    online::NotificationPage Stored(Player& p) {
        return ValueOf(loop_.Await<online::Result<online::NotificationPage>>(
            [&](auto done) { p.client.ListNotifications(p.session, 100, "", done); }));
    }

    RunningServer server_;
    TestLoop loop_;
};

TEST_F(Live, NotificationsAreDeliveredLiveOrStoredNeverBoth) {
    Player a(loop_, server_, "device-live-0001");
    Player b(loop_, server_, "device-live-0002");
    EXPECT_EQ(Invite(a, b), "true");
    auto stored = Stored(b);
    ASSERT_EQ(stored.notifications.size(), 1u);
    EXPECT_EQ(stored.notifications[0].code, 4);
    EXPECT_EQ(stored.cursor, "");

    b.ConnectSocket();
    EXPECT_EQ(Invite(a, b), "true");
    ASSERT_TRUE(loop_.RunUntil([&] { return !b.notifications.empty(); }));
    EXPECT_EQ(b.notifications[0].code, 4);
    EXPECT_EQ(Stored(b).notifications.size(), 1u);

    const std::vector<std::string> ids{stored.notifications[0].id, b.notifications[0].id};
    for (int i = 0; i < 2; ++i) {
        auto deleted = loop_.Await<online::Result<online::Done>>(
            [&](auto done) { b.client.DeleteNotifications(b.session, ids, done); });
        EXPECT_TRUE(deleted.Ok());
    }
    EXPECT_TRUE(Stored(b).notifications.empty());
}

TEST_F(Live, NotificationPagesFollowTheirCursor) {
    Player a(loop_, server_, "device-live-0003");
    Player b(loop_, server_, "device-live-0004");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Invite(a, b), "true");
    std::vector<std::string> ids;
    std::string cursor;
    do {
        auto page = ValueOf(loop_.Await<online::Result<online::NotificationPage>>(
            [&](auto done) { b.client.ListNotifications(b.session, 2, cursor, done); }));
        for (const auto& n : page.notifications) ids.push_back(n.id);
        cursor = page.cursor;
    } while (!cursor.empty());
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(Live, StatusChangeIsOneEventWithLeaveAndJoin) {
    Player a(loop_, server_, "device-live-0005");
    Player b(loop_, server_, "device-live-0006");
    Befriend(a, b);
    a.ConnectSocket();
    b.ConnectSocket();
    const auto ack = [&](Player& p, const std::string& status) {
        return loop_.Await<online::Result<online::Done>>([&](auto done) { p.socket->UpdateStatus(status, done); });
    };
    ASSERT_TRUE(ack(b, "0").Ok());
    auto followed = loop_.Await<online::Result<std::vector<online::UserPresence>>>(
        [&](auto done) { a.socket->Follow({b.session.userId}, done); });
    const auto presences = ValueOf(std::move(followed));
    ASSERT_EQ(presences.size(), 1u);
    EXPECT_EQ(presences.at(0).status, "0");
    ASSERT_TRUE(ack(b, "5").Ok());
    ASSERT_TRUE(loop_.RunUntil([&] { return !a.presences.empty(); }));
    ASSERT_EQ(a.presences[0].joins.size(), 1u);
    ASSERT_EQ(a.presences[0].leaves.size(), 1u);
    EXPECT_EQ(a.presences[0].joins[0].status, "5");
    EXPECT_EQ(a.presences[0].leaves[0].status, "0");
    b.socket->Close();
    ASSERT_TRUE(loop_.RunUntil([&] { return a.presences.size() == 2; }));
    EXPECT_TRUE(a.presences[1].joins.empty());
    EXPECT_EQ(a.presences[1].leaves.at(0).userId, b.session.userId);
}

TEST_F(Live, PartiesNeedAnInvitationAndTheSameVersionAndSendTheWholeRoster) {
    Player a(loop_, server_, "device-live-0007");
    Player b(loop_, server_, "device-live-0008");
    Player c(loop_, server_, "device-live-0009");
    for (auto* p : {&a, &b, &c}) p->ConnectSocket();
    EXPECT_EQ(a.Rpc("request_party_update", "{}"), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return !PartyIdOf(a).empty(); }));
    const auto party = PartyIdOf(a);
    const std::string join = "{ \"party_id\": \"" + party + "\" }";
    EXPECT_EQ(a.Rpc("join_party", join), "{}");
    EXPECT_EQ(b.Rpc("join_party", join), "{\"error\":3}");
    EXPECT_EQ(a.Rpc("check_client_version", "{ \"version\": \"aaaa1111\" }"), "{}");
    EXPECT_EQ(b.Rpc("check_client_version", "{ \"version\": \"bbbb2222\" }"), "{}");
    EXPECT_EQ(Invite(a, b), "true");
    EXPECT_EQ(b.Rpc("join_party", join), "{\"error\":4}");
    EXPECT_EQ(b.Rpc("check_client_version", "{ \"version\": \"aaaa1111\" }"), "{}");
    EXPECT_EQ(b.Rpc("join_party", join), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return PartyIdOf(b) == party; }));
    auto roster = boost::json::parse(b.notifications.back().content).as_object();
    EXPECT_EQ(roster.size(), 2u);
    EXPECT_TRUE(roster.contains(a.session.userId));
    EXPECT_TRUE(roster.contains(b.session.userId));
    EXPECT_EQ(a.Rpc("list_party_members", "{}"), "[\"" + a.session.userId + "\",\"" + b.session.userId + "\"]");

    const auto before = a.notifications.size();
    auto hero = loop_.Await<online::Result<online::Done>>([&](auto done) {
        b.client.WriteStorage(
            b.session, {{b.session.userId, "selectedHeroId", b.session.userId, "{ \"value\": \"hero-2\" }"}}, done);
    });
    ASSERT_TRUE(hero.Ok());
    ASSERT_TRUE(loop_.RunUntil([&] { return a.notifications.size() > before; }));
    EXPECT_NE(a.notifications.back().content.find("hero-2"), std::string::npos);

    EXPECT_EQ(c.Rpc("reject_party_invite", "{ \"sender_id\": \"x\", \"party_id\": \"y\" }"), "{}");
    // No member leads: the one who joined last may kick the first.
    EXPECT_EQ(b.Rpc("kick_user", "{ \"user_id\": \"" + a.session.userId + "\" }"), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return !PartyIdOf(a).empty() && PartyIdOf(a) != party; }));
    EXPECT_EQ(a.Rpc("party_exists", "{ \"party_id\": \"" + PartyIdOf(a) + "\" }"), "true");
    EXPECT_EQ(a.Rpc("kick_user", "{ \"user_id\": \"" + b.session.userId + "\" }"), "ERROR 403")
        << "no longer a fellow member";
}

TEST_F(Live, PartyChatPassesOnlyBetweenMembersAndEchoesToTheSender) {
    Player a(loop_, server_, "device-live-0010");
    Player b(loop_, server_, "device-live-0011");
    for (auto* p : {&a, &b}) p->ConnectSocket();
    EXPECT_EQ(a.Rpc("request_party_update", "{}"), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return !PartyIdOf(a).empty(); }));
    const auto room = "party." + PartyIdOf(a);
    for (auto* p : {&a, &b}) {
        auto joined = loop_.Await<online::Result<std::string>>([&](auto done) { p->socket->JoinChat(room, done); });
        ASSERT_TRUE(joined.Ok()) << joined.error;
    }
    const auto say = [&](Player& p, const std::string& text) {
        return loop_.Await<online::Result<online::Done>>([&](auto done) { p.socket->WriteChat(room, text, done); });
    };
    EXPECT_TRUE(say(b, "{\"messageIdx\":1}").Ok());
    EXPECT_TRUE(say(a, "{\"messageIdx\":3}").Ok());
    ASSERT_TRUE(loop_.RunUntil([&] { return a.messages.size() == 1 && b.messages.size() == 1; }));
    EXPECT_EQ(a.messages[0].content, "{\"messageIdx\":3}");
    EXPECT_EQ(b.messages[0].content, "{\"messageIdx\":1}");

    for (int i = 0; i < 40; ++i) {
        auto joined = loop_.Await<online::Result<std::string>>(
            [&](auto done) { b.socket->JoinChat("room-" + std::to_string(i), done); });
        EXPECT_TRUE(joined.Ok()) << i;
    }
}

TEST_F(Live, InstantMatchmakingMatchesWhoeverWaitsAndKeepsPartiesTogether) {
    Player a(loop_, server_, "device-live-0012");
    Player b(loop_, server_, "device-live-0013");
    Player c(loop_, server_, "device-live-0014");
    for (auto* p : {&a, &b, &c}) p->ConnectSocket();
    EXPECT_EQ(a.Rpc("request_party_update", "{}"), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return !PartyIdOf(a).empty(); }));
    EXPECT_EQ(Invite(a, b), "true");
    EXPECT_EQ(b.Rpc("join_party", "{ \"party_id\": \"" + PartyIdOf(a) + "\" }"), "{}");

    const auto pool = "{\"instant\":false,\"min_count\":6,\"max_count\":6}";
    const auto ticketOf = [](const std::string& reply) {
        return std::string(boost::json::parse(reply).as_object().at("ticket").as_string());
    };
    const auto ticket = ticketOf(a.Rpc("start_matchmaking", pool));
    EXPECT_EQ(ticketOf(b.Rpc("start_matchmaking", pool)), ticket);
    ticketOf(c.Rpc("start_matchmaking", pool));
    EXPECT_EQ(ticketOf(a.Rpc("start_matchmaking", "{\"instant\":true,\"max_count\":6}")), ticket);
    const auto matched = [](const Player& p) {
        return std::count_if(p.notifications.begin(), p.notifications.end(), [](auto& n) { return n.code == 3; });
    };
    ASSERT_TRUE(loop_.RunUntil([&] { return matched(a) == 1 && matched(b) == 1 && matched(c) == 1; }));
    const auto match = [](const Player& p) {
        for (const auto& n : p.notifications)
            if (n.code == 3) return boost::json::parse(n.content).as_object();
        return boost::json::object{};
    };
    EXPECT_EQ(match(a).at("match_id"), match(c).at("match_id"));
    EXPECT_EQ(match(a).at("team_id"), match(b).at("team_id"));
    EXPECT_NE(match(a).at("team_id"), match(c).at("team_id"));
    EXPECT_EQ(match(a).at("player_count").as_int64(), 3);

    EXPECT_EQ(ticketOf(b.Rpc("start_matchmaking", "{\"instant\":true,\"max_count\":6}")), ticket);
    EXPECT_EQ(b.Rpc("stop_matchmaking", "{}"), "{}");
    EXPECT_EQ(a.Rpc("request_party_update", "{}"), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return a.notifications.back().code == 6; }));
    EXPECT_EQ(matched(b), 1);
    EXPECT_EQ(std::count_if(b.notifications.begin(), b.notifications.end(), [](auto& n) { return n.code == 7; }), 0);
}

TEST_F(Live, APlayerWhoLeavesTheSocketLeavesThePoolAndNoMatchFormsAroundThem) {
    Player gone(loop_, server_, "device-live-0030");
    Player b(loop_, server_, "device-live-0031");
    Player c(loop_, server_, "device-live-0032");
    Befriend(gone, b);
    for (auto* p : {&gone, &b, &c}) p->ConnectSocket();
    // b watches gone's presence, which tells when the server has seen the socket close.
    ASSERT_TRUE(
        loop_.Await<online::Result<online::Done>>([&](auto done) { gone.socket->UpdateStatus("0", done); }).Ok());
    ASSERT_TRUE(loop_
                    .Await<online::Result<std::vector<online::UserPresence>>>(
                        [&](auto done) { b.socket->Follow({gone.session.userId}, done); })
                    .Ok());
    const auto pool = "{\"instant\":false,\"min_count\":2,\"max_count\":2}";
    gone.Rpc("start_matchmaking", pool);
    gone.socket->Close();
    ASSERT_TRUE(loop_.RunUntil([&] { return !b.presences.empty() && !b.presences.back().leaves.empty(); }));

    b.Rpc("start_matchmaking", pool);
    c.Rpc("start_matchmaking", pool);
    const auto hasCode = [](const std::vector<online::Notification>& list, int code) {
        return std::any_of(list.begin(), list.end(), [code](auto& n) { return n.code == code; });
    };
    ASSERT_TRUE(loop_.RunUntil([&] { return hasCode(b.notifications, 3) && hasCode(c.notifications, 3); }));
    const auto stored = Stored(gone).notifications;
    EXPECT_TRUE(hasCode(stored, 7)) << "the cancellation waits for the player's return";
    EXPECT_FALSE(hasCode(stored, 3));
}

TEST_F(Live, CancellingALiveTicketSendsCodeSevenToTheParty) {
    Player a(loop_, server_, "device-live-0015");
    a.ConnectSocket();
    EXPECT_EQ(a.Rpc("stop_matchmaking", "{}"), "{}");
    a.Rpc("start_matchmaking", "{\"instant\":false,\"min_count\":6,\"max_count\":6}");
    EXPECT_EQ(a.Rpc("stop_matchmaking", "{}"), "{}");
    ASSERT_TRUE(loop_.RunUntil([&] { return !a.notifications.empty() && a.notifications.back().code == 7; }));
    EXPECT_EQ(std::count_if(a.notifications.begin(), a.notifications.end(), [](auto& n) { return n.code == 7; }), 1);
    EXPECT_EQ(a.notifications.front().code, 2);
}

TEST_F(Live, FriendRequestsAreAcceptedByAddingBackAndBlocksHideTheBlocker) {
    Player a(loop_, server_, "device-live-0016");
    Player b(loop_, server_, "device-live-0017");
    const auto list = [&](Player& p) {
        return loop_
            .Await<online::Result<online::FriendPage>>(
                [&](auto done) { p.client.ListFriends(p.session, 100, "", done); })
            .value->friends;
    };
    const auto call = [&](Player& p, auto method, std::vector<std::string> ids) {
        return loop_.Await<online::Result<online::Done>>(
            [&](auto done) { (p.client.*method)(p.session, ids, {}, done); });
    };
    ASSERT_TRUE(call(a, &online::BackendClient::AddFriends, {b.session.userId}).Ok());
    EXPECT_EQ(list(a).at(0).state, 1);
    EXPECT_EQ(list(b).at(0).state, 2);
    ASSERT_TRUE(call(b, &online::BackendClient::AddFriends, {a.session.userId}).Ok());
    EXPECT_EQ(list(a).at(0).state, 0);
    EXPECT_EQ(list(b).at(0).state, 0);
    ASSERT_TRUE(call(b, &online::BackendClient::BlockFriends, {a.session.userId}).Ok());
    EXPECT_TRUE(list(a).empty());
    EXPECT_EQ(list(b).at(0).state, 3);
    ASSERT_TRUE(call(a, &online::BackendClient::AddFriends, {a.session.userId, b.session.userId}).Ok());
    EXPECT_TRUE(list(a).empty());
    const auto codes = Stored(b).notifications;
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].code, -2);
    EXPECT_EQ(Stored(a).notifications.at(0).code, -3);
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

TEST(Scale, AThousandLiveSocketsInOneProcessShareOneIoThread) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < 5000) GTEST_SKIP() << "The process may not open enough files";
    // A thousand accounts from one address in seconds is past the login bounds of an honest address.
    server::Limits unbounded;
    unbounded.loginsPerAddressPerMinute = 0;
    unbounded.accountsPerAddressPerHour = 0;
    unbounded.loginsPerConnectionPerMinute = 0;
    RunningServer server(false, {}, std::nullopt, unbounded);
    TestLoop loop;
    online::BackendClient client(server.Endpoint(), server.ServerKey(), loop.Executor());
    constexpr int count = 1000;
    std::vector<online::Session> sessions;
    // Accounts are made in batches: the point is a thousand live sockets, not a thousand synced writes at once,
    // which a busy disk cannot finish within a call's time-out.
    constexpr int batch = 100;
    for (int first = 0; first < count; first += batch) {
        for (int i = first; i < first + batch; ++i)
            client.AuthenticateDevice("device-scale-" + std::to_string(10000 + i), true, [&](auto login) {
                if (login.Ok()) sessions.push_back(*login.value);
            });
        ASSERT_TRUE(
            loop.RunUntil([&] { return sessions.size() == std::size_t(first + batch); }, std::chrono::seconds(60)));
    }
    std::vector<std::unique_ptr<online::BackendSocket>> sockets;
    int connected = 0;
    for (const auto& session : sessions) {
        sockets.push_back(client.CreateSocket());
        sockets.back()->Connect(session, [&](const std::string& error) { connected += error.empty(); });
    }
    ASSERT_TRUE(loop.RunUntil([&] { return connected == count; }, std::chrono::seconds(60)));
    int acknowledged = 0;
    for (auto& socket : sockets) socket->UpdateStatus("0", [&](const auto& reply) { acknowledged += reply.Ok(); });
    ASSERT_TRUE(loop.RunUntil([&] { return acknowledged == count; }, std::chrono::seconds(60)));
}

TEST(Scale, PingAndConfigNeedNoSession) {
    RunningServer server;
    TestLoop loop;
    online::BackendClient client(server.Endpoint(), "", loop.Executor());
    auto ping = loop.Await<online::Result<std::int64_t>>([&](auto done) { client.Ping(done); });
    EXPECT_GE(ValueOf(ping), 1);
    auto config = loop.Await<online::Result<std::string>>([&](auto done) { client.FetchConfig(done); });
    EXPECT_EQ(boost::json::parse(ValueOf(config)).as_object().at("anyoneCanPlay"), "true");
    std::ofstream(server.DataDir() / "remote_config.json") << "{\"anyoneCanPlay\": \"false\"}";
    config = loop.Await<online::Result<std::string>>([&](auto done) { client.FetchConfig(done); });
    EXPECT_EQ(boost::json::parse(ValueOf(config)).as_object().at("anyoneCanPlay"), "false");
}

} // namespace
} // namespace servertest
