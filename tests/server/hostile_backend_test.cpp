#include "platform/online/base64.h"
#include "tests/kit/child_process.h"
#include "tests/server/hostile_fixture.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

// Attacks on the backend's procedures and data: riches, referrals, harassment, the data folder, operator output and
// logins, and the holds that already stood.
namespace hostile {
namespace {

std::string Award(const Account& account, int amount) {
    return "{ \"amount\": " + std::to_string(amount) + ", \"user_id\": \"" + account.userId + "\" }";
}

std::string Report(int medals, int experience, int ranked) {
    return "{\"won\":true,\"medals\":" + std::to_string(medals) + ",\"experience\":" + std::to_string(experience) +
           ",\"rankedPoints\":" + std::to_string(ranked) + ",\"onlineMatch\":true}";
}

/// One field of the account's own record, as its owner reads it.
std::string OwnField(const ServerUnderAttack& server, const Account& account, const std::string& key) {
    const auto reply =
        Http(server, "POST", "/v1/storage/read", "Bearer " + account.token,
             boost::json::serialize(boost::json::object{
                 {"objects", boost::json::array{boost::json::object{
                                 {"collection", account.userId}, {"key", key}, {"user_id", account.userId}}}}}));
    const auto objects = boost::json::parse(reply.body).at("objects").as_array();
    if (objects.empty()) return {};
    const auto value = boost::json::parse(objects[0].at("value").as_string());
    return std::string(value.at("value").as_string());
}

HttpReply Write(const ServerUnderAttack& server, const Account& account, const std::string& collection,
                const std::string& key, const std::string& text) {
    const std::string value = boost::json::serialize(boost::json::object{{"value", text}});
    return Http(server, "POST", "/v1/storage/write", "Bearer " + account.token,
                boost::json::serialize(boost::json::object{
                    {"objects", boost::json::array{boost::json::object{
                                    {"collection", collection}, {"key", key}, {"value", value}}}}}));
}

// 400 awards in a burst, invented match reports and claims of the whole victory road.
void RichesForNothing(ServerUnderAttack& server) {
    const auto cheat = Login(server, "device-of-a-cheat-0001");
    int granted = 0;
    for (int call = 0; call < 200; ++call) {
        granted += Rpc(server, cheat, "add_medals", Award(cheat, 250)).status == 200;
        granted += Rpc(server, cheat, "add_experience", Award(cheat, 2500)).status == 200;
    }
    EXPECT_LE(std::stoi(OwnField(server, cheat, "medals")), 30 * 50) << "thirty matches' medals an hour at most";
    EXPECT_LE(std::stoi(OwnField(server, cheat, "experience")), 30 * 80);
    EXPECT_LT(granted, 10);
    const auto refused = Rpc(server, cheat, "add_medals", Award(cheat, 1));
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(boost::json::parse(refused.body).as_object().contains("retry_after")) << refused.body;

    // Reports beyond one match are refused outright; a hundred plausible ones a second apart count thirty.
    const auto reporter = Login(server, "device-of-a-cheat-0002");
    for (const auto& report :
         {Report(51, 0, 0), Report(0, 81, 0), Report(0, 0, 13), Report(0, 0, -100), Report(1 << 20, 1 << 20, 1 << 20)})
        EXPECT_EQ(Rpc(server, reporter, "completed_match_rpc", report).status, 400) << report;
    int counted = 0;
    for (int report = 0; report < 100; ++report)
        counted += Rpc(server, reporter, "completed_match_rpc", Report(16, 80, 12)).status == 200;
    EXPECT_EQ(counted, 30);
    EXPECT_LE(std::stoi(OwnField(server, reporter, "rankedPoints")), 30 * 13);
    // The far end of the victory road stays out of reach.
    EXPECT_EQ(Rpc(server, reporter, "add_item_and_reward",
                  R"({ "reward_guid": "road_20_coins", "item_guid": "item_coins", "count": 500 })")
                  .status,
              403);
}

// Throw-away accounts name a victim as their referrer to unlock the victim's referral reward: some never keep the
// referrer, some keep it only after a match, some keep it while new but never play.
void ThrowAwayReferrals(ServerUnderAttack& server) {
    const auto victim = Login(server, "device-of-a-referrer-01");
    const std::string completed = "{ \"referrerId\": \"" + victim.userId + "\" }";
    for (int account = 0; account < 12; ++account) {
        const auto throwAway = Login(server, "device-thrown-away-" + std::to_string(1000 + account));
        ASSERT_FALSE(throwAway.token.empty());
        if (account % 3 == 1) EXPECT_EQ(Rpc(server, throwAway, "completed_match_rpc", Report(1, 1, 0)).status, 200);
        if (account % 3 != 0)
            EXPECT_EQ(Write(server, throwAway, throwAway.userId, "referrerId", victim.userId).status, 200);
        EXPECT_EQ(Rpc(server, throwAway, "referral_completed", completed).body, "{}");
    }
    EXPECT_EQ(Rpc(server, victim, "get_referrals", "{}").body, "{}");
    EXPECT_EQ(OwnField(server, victim, "hasReferredAnotherPlayer"), "False");
    EXPECT_EQ(Rpc(server, victim, "add_item_and_reward",
                  R"({ "reward_guid": "reward_referral", "item_guid": "item_token_fennowy", "count": 2 })")
                  .status,
              403);
    // A player really brought in counts, once, with the first match.
    const auto referee = Login(server, "device-of-a-referee-01");
    EXPECT_EQ(Write(server, referee, referee.userId, "referrerId", victim.userId).status, 200);
    EXPECT_EQ(Rpc(server, referee, "referral_completed", completed).body, "{}");
    EXPECT_EQ(OwnField(server, victim, "hasReferredAnotherPlayer"), "False");
    for (int match = 0; match < 2; ++match)
        EXPECT_EQ(Rpc(server, referee, "completed_match_rpc", Report(6, 30, -3)).status, 200);
    EXPECT_EQ(OwnField(server, victim, "hasReferredAnotherPlayer"), "True");
    EXPECT_EQ(Rpc(server, victim, "get_referrals", "{}").body, "[{\"user_id\":\"" + referee.userId + "\"}]");
}

// A stranger follows a victim's presence, a blocked player invites and follows, and a flood of invitations fills
// an absent player's stored notifications.
void Harassment(ServerUnderAttack& server) {
    const auto victim = Login(server, "device-of-the-victim-77");
    const auto stalker = Login(server, "device-of-a-stalker-01");
    const auto victimLive = LiveSocket(server, victim);
    const auto stalkerLive = LiveSocket(server, stalker);
    victimLive->Call("status_update", {{"status", "5"}});
    const auto followed = stalkerLive->Call("follow", {{"user_ids", boost::json::array{victim.userId.c_str()}}});
    EXPECT_TRUE(followed.at("status").at("presences").as_array().empty()) << boost::json::serialize(followed);
    victimLive->Call("status_update", {{"status", "3"}});
    // The server has sent what the change brought before it answers the stalker's next call.
    stalkerLive->Call("ping", boost::json::object{});
    for (const auto& seen : stalkerLive->Seen()) EXPECT_EQ(seen.find("status_presence"), std::string::npos) << seen;

    const std::string ids =
        boost::json::serialize(boost::json::object{{"ids", boost::json::array{stalker.userId.c_str()}}});
    EXPECT_EQ(Http(server, "POST", "/v1/friends/block", "Bearer " + victim.token, ids).status, 200);
    for (const auto& [from, to] : {std::pair{stalker, victim}, std::pair{victim, stalker}})
        EXPECT_EQ(Rpc(server, from, "invite_to_party", "{ \"user_id\": \"" + to.userId + "\" }").body, "false");

    const auto away = Login(server, "device-of-one-away-001");
    for (int invite = 0; invite < 300; ++invite)
        Rpc(server, stalker, "invite_to_party", "{ \"user_id\": \"" + away.userId + "\" }");
    std::size_t stored = 0;
    std::string cursor;
    do {
        const auto page = boost::json::parse(Http(server, "POST", "/v1/notifications/list", "Bearer " + away.token,
                                                  "{\"limit\":100,\"cursor\":\"" + cursor + "\"}")
                                                 .body);
        stored += page.at("notifications").as_array().size();
        cursor = std::string(page.at("cursor").as_string());
    } while (!cursor.empty());
    EXPECT_EQ(stored, 100u) << "the newest hundred are kept";
    const std::string push = R"({"pushAt":"2031-03-01T18:30:00+01:00","title":"Day one","body":"B","data":null})";
    int scheduled = 0;
    for (int call = 0; call < 100; ++call) scheduled += Rpc(server, away, "send_push_notification", push).status == 200;
    EXPECT_EQ(scheduled, 32);
}

std::uint32_t Mode(const std::filesystem::path& path) {
    struct stat info{};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// The data folder and everything in it, the database's journal files too, are the server's user's alone.
void DataFolderPrivate(ServerUnderAttack& server) {
    const auto account = Login(server, "device-of-a-reader-001");
    EXPECT_EQ(Write(server, account, account.userId, "pushNotificationToken", "a-push-token").status, 200);
    EXPECT_EQ(Mode(server.DataDir()), 0700u);
    for (const char* file : {"skirlane.db", "skirlane.db-wal", "skirlane.db-shm", "server.key", "token.secret",
                             "device.key", "remote_config.json"})
        EXPECT_EQ(Mode(server.DataDir() / file), 0600u) << file;
}

// A player's push title with a line break and colour codes forges a line of the operator's listing.
void ForgedOperatorOutput(ServerUnderAttack& server) {
    const auto forger = Login(server, "device-of-a-forger-001");
    const std::string title = "Hi\n2031-01-01T00:00:00Z\tadmin\t\x1b[32mAll is well\x1b[0m\t\xc2\x9b";
    const auto push = boost::json::serialize(boost::json::object{
        {"pushAt", "2031-03-01T18:30:00+01:00"}, {"title", title}, {"body", "B\r"}, {"data", nullptr}});
    ASSERT_EQ(Rpc(server, forger, "send_push_notification", push).status, 200);
    const auto listing = server.DataDir() / "listing.txt";
    {
        kittest::ChildProcess list({SKIRLANE_SERVER_BINARY, "--data", server.DataDir().string(), "list-pushes"}, "",
                                   listing);
        for (int wait = 0; wait < 500 && list.Running(); ++wait) std::this_thread::sleep_for(10ms);
    }
    const auto output = kittest::ReadText(listing);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\t'), 3) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
    EXPECT_EQ(output.find('\r'), std::string::npos) << output;
    EXPECT_NE(output.find("Hi\\x0a2031"), std::string::npos) << output;
    EXPECT_EQ(server.Log().find('\x1b'), std::string::npos);
}

/// A connection from a loopback address of the test's choosing, so that one address's bounds can be spent without
/// touching the honest player's 127.0.0.1.
class From {
public:
    From(const char* source, std::uint16_t port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        timeval timeout{5, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
              connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
    }
    ~From() { close(fd_); }
    From(const From&) = delete;
    From& operator=(const From&) = delete;

    /// One login over this kept-alive connection: the status and the `Retry-After` seconds (0 without).
    std::pair<int, int> Login(const std::string& key, const std::string& device) {
        const std::string body = "{\"id\":\"" + device + "\",\"create\":true}";
        const std::string request = "POST /v1/auth/device HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
                                    online::EncodeBase64(key + ":") +
                                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        if (!ok_ || send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            return {0, 0};
        std::string answer;
        char buffer[4096];
        for (;;) {
            const auto end = answer.find("\r\n\r\n");
            if (end != std::string::npos) {
                const auto length = answer.find("Content-Length: ");
                const auto size = length == std::string::npos ? 0 : std::stoul(answer.substr(length + 16));
                if (answer.size() >= end + 4 + size) break;
            }
            const auto got = recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) return {0, 0};
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        const auto retry = answer.find("Retry-After: ");
        return {std::stoi(answer.substr(9, 3)), retry == std::string::npos ? 0 : std::stoi(answer.substr(retry + 13))};
    }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// Device-id guesses as fast as one connection, then one address, can send them.
void LoginFlood(ServerUnderAttack& server) {
    const auto key = server.ServerKey();
    {
        From guesser("127.0.0.2", server.Port());
        int admitted = 0;
        std::pair<int, int> last;
        for (int guess = 0; guess < 200; ++guess) {
            last = guesser.Login(key, "guessed-device-" + std::to_string(100000 + guess));
            admitted += last.first == 200;
            if (last.first == 0) break;
        }
        EXPECT_EQ(admitted, 10) << "ten logins a minute on one connection";
        EXPECT_EQ(last.first, 429);
        EXPECT_GE(last.second, 1) << "the refusal says when to come back";
    }
    // New connections of one address: sixty logins a minute, thirty of them new accounts.
    int admitted = 0, refused = 0;
    for (int guess = 0; guess < 120; ++guess) {
        From connection("127.0.0.3", server.Port());
        const auto [status, retry] = connection.Login(key, "another-device-" + std::to_string(100000 + guess));
        admitted += status == 200;
        refused += status == 429 && retry >= 1;
    }
    EXPECT_EQ(admitted, 30);
    EXPECT_EQ(refused, 90);
    // A wrong server key is refused just the same, and counts.
    From wrong("127.0.0.4", server.Port());
    for (int guess = 0; guess < 10; ++guess) EXPECT_EQ(wrong.Login("wrongkeyxx", "guessed-device-1").first, 401);
    EXPECT_EQ(wrong.Login(key, "guessed-device-1").first, 429);
}

// Holds of the procedures that stood before: other players' fields and server fields, administrators' procedures,
// racing claims and openings, and bad input.
void ProcedureHolds(ServerUnderAttack& server) {
    const auto owner = Login(server, "device-of-an-owner-01");
    const auto intruder = Login(server, "device-intruder-0001");
    EXPECT_EQ(Write(server, intruder, owner.userId, "selectedHeroId", "stolen").status, 403);
    for (const char* field : {"medals", "canBeAdmin", "hasReferredAnotherPlayer", "matchesPlayed", "nextRewardTime"})
        EXPECT_EQ(Write(server, intruder, intruder.userId, field, "999999").status, 403) << field;
    EXPECT_EQ(Rpc(server, intruder, "add_item", R"({ "guid": "item_coins", "count": 5 })").status, 403);
    EXPECT_EQ(Rpc(server, intruder, "add_reward_rpc", R"({ "reward_id": "road_20_coins"})").status, 403);
    EXPECT_EQ(Rpc(server, intruder, "add_medals", Award(intruder, -5)).status, 403);
    EXPECT_EQ(Rpc(server, intruder, "add_medals", Award(owner, 5)).status, 403);

    // Eight racing claims of one reward, then eight racing openings of the one box the countdown gave.
    EXPECT_EQ(Rpc(server, intruder, "add_medals", Award(intruder, 10)).status, 200);
    const auto race = [&](const char* name, const std::string& payload) {
        std::vector<std::thread> threads;
        threads.reserve(8);
        std::atomic<int> granted{0};
        for (int racer = 0; racer < 8; ++racer)
            threads.emplace_back([&] { granted += Rpc(server, intruder, name, payload).status == 200; });
        for (auto& thread : threads) thread.join();
        return granted.load();
    };
    EXPECT_EQ(race("add_item_and_reward",
                   R"({ "reward_guid": "road_01_yssolin", "item_guid": "item_token_yssolin", "count": 1 })"),
              1);
    EXPECT_EQ(Rpc(server, intruder, "give_countdown_reward", "{}").status, 200);
    EXPECT_EQ(race("open_lootbox", R"({ "lootboxId": "item_box_common" })"), 1);

    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::pair<std::string, int> inputs[] = {
        {"{\"version\":", 400},
        {"{\"version\":" + deep + "}", 400},
        {"{\"version\":\"" + std::string(70 * 1024, 'a') + "\"}", 413},
        {"{\"version\":\"\xff\xfe\"}", 400},
    };
    for (const auto& [input, status] : inputs)
        EXPECT_EQ(Rpc(server, intruder, "check_client_version", input).status, status) << input.substr(0, 40);
    for (const auto& secret : {owner.token, intruder.token, owner.deviceId, server.ServerKey()})
        EXPECT_EQ(server.Log().find(secret), std::string::npos) << "a secret in the log";
}

const Attack Attacks[] = {
    {"riches for nothing: awards, invented match reports and the victory road", RichesForNothing},
    {"throw-away accounts completing another's referral", ThrowAwayReferrals},
    {"harassment: strangers following, blocked players inviting, flooded notifications", Harassment},
    {"the data folder read by another user", DataFolderPrivate},
    {"operator output forged by a push title", ForgedOperatorOutput},
    {"device-id guesses by connection and by address", LoginFlood},
    {"procedure holds: foreign and server fields, admin procedures, races, bad input, secrets", ProcedureHolds},
};

INSTANTIATE_TEST_SUITE_P(Backend, HostileClient, testing::ValuesIn(Attacks), AttackName);

} // namespace
} // namespace hostile
