#include "platform/online/http_transport.h"
#include "platform/online/session.h"
#include "server/backend/api.h"
#include "server/backend/backend.h"
#include "server/backend/settings.h"
#include "server/backend/tokens.h"
#include "server/rooms/room_service.h"
#include "tests/server/small_catalogue.h"
#include "tests/server/test_server.h"

#include <boost/asio.hpp>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <random>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace servertest {
namespace {

struct Raw {
    int status = 0;
    std::string body;
};

Raw Request(TestLoop& loop, online::HttpTransport& http, const std::string& path, const std::string& auth,
            const std::string& body) {
    auto reply = loop.Await<online::Result<online::HttpTransport::Reply>>(
        [&](auto done) { http.Request("POST", path, auth, body, done); });
    if (!reply.Ok()) return {0, reply.error};
    const auto answer = ValueOf(std::move(reply));
    return {answer.status, answer.body};
}

TEST(Hardening, ForbiddenActsChangeNothing) {
    RunningServer server;
    TestLoop loop;
    Player a(loop, server, "device-hard-0001");
    Player b(loop, server, "device-hard-0002");
    online::HttpTransport http(server.Endpoint(), loop.Executor());
    const auto secrets = server::ServerSecrets::LoadOrCreate(server.DataDir());
    const server::TokenSigner signer(secrets.tokenSecret);
    const server::TokenSigner forger("not-the-secret");
    const auto now = std::time(nullptr);
    const auto expired = signer.Issue(a.session.userId, now - 2 * server::TokenSigner::SessionSeconds);
    const auto forged = forger.Issue(a.session.userId, now);
    const auto tampered = a.session.token.substr(0, a.session.token.size() - 2) + "xx";
    const auto bearer = [](const std::string& token) { return "Bearer " + token; };
    const auto other = b.session.userId;
    struct Case {
        const char* what;
        std::string auth;
        std::string path;
        std::string body;
        int status;
    };
    const std::string grant = "{ \"reward_guid\": \"reward_rookie\", \"item_guid\": \"rookie_box\", \"count\": 1 }";
    const Case cases[] = {
        {"no token", "", "/v1/rpc/add_item_and_reward", grant, 401},
        {"forged token", bearer(forged), "/v1/rpc/add_item_and_reward", grant, 401},
        {"expired token", bearer(expired), "/v1/rpc/add_item_and_reward", grant, 401},
        {"tampered token", bearer(tampered), "/v1/rpc/add_item_and_reward", grant, 401},
        {"another's data", bearer(a.session.token), "/v1/storage/write",
         "{\"objects\":[{\"collection\":\"" + other +
             "\",\"key\":\"selectedHeroId\",\"value\":\"{ \\\"value\\\": \\\"x\\\" }\"}]}",
         403},
        {"a read-only key", bearer(a.session.token), "/v1/storage/write",
         "{\"objects\":[{\"collection\":\"" + a.session.userId +
             "\",\"key\":\"medals\",\"value\":\"{ \\\"value\\\": \\\"999\\\" }\"}]}",
         403},
        {"an award to another", bearer(a.session.token), "/v1/rpc/add_experience",
         "{ \"amount\": 10, \"user_id\": \"" + other + "\" }", 403},
    };
    for (const auto& c : cases) EXPECT_EQ(Request(loop, http, c.path, c.auth, c.body).status, c.status) << c.what;
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "{}");
    EXPECT_EQ(a.Rpc("get_rewards_rpc", ""), "{}");

    auto mine = loop.Await<online::Result<std::vector<online::StorageObject>>>([&](auto done) {
        b.client.ReadStorage(b.session,
                             {{other, "selectedHeroId", other},
                              {a.session.userId, "medals", a.session.userId},
                              {a.session.userId, "selectedHeroId", a.session.userId},
                              {a.session.userId, "experience", a.session.userId}},
                             done);
    });
    const auto objects = ValueOf(std::move(mine));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.at(0).value, "{ \"value\": \"\" }");
    EXPECT_EQ(objects.at(1).key, "experience");
    EXPECT_EQ(objects.at(1).value, "{ \"value\": \"0\" }");
}

TEST(Hardening, MalformedOversizedDeepAndHalfSentRequestsFailAloneWhileOthersGoOn) {
    RunningServer server;
    TestLoop loop;
    Player a(loop, server, "device-hard-0003");
    online::HttpTransport http(server.Endpoint(), loop.Executor());
    const auto auth = "Bearer " + a.session.token;

    boost::asio::io_context io;
    boost::asio::ip::tcp::socket half(io);
    half.connect({boost::asio::ip::make_address("127.0.0.1"), server.Port()});
    boost::asio::write(half, boost::asio::buffer(std::string("POST /v1/rpc/get_inventory HTTP/1.1\r\nContent-Le")));

    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"malformed", "{\"guid\": ", 400},
        {"not an object", "[1,2,3]", 400},
        {"deeply nested", std::string(200, '[') + std::string(200, ']'), 400},
        {"oversized", "{\"guid\":\"" + std::string(100'000, 'x') + "\"}", 413},
        {"wrong kinds", "{ \"reward_guid\": 5, \"lootboxId\": [\"1\"] }", 400},
    };
    for (const auto* path : {"/v1/rpc/add_item_and_reward", "/v1/rpc/open_lootbox", "/v1/storage/write"})
        for (const auto& c : cases) EXPECT_EQ(Request(loop, http, path, auth, c.body).status, c.status) << c.what;
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "{}");

    a.ConnectSocket();
    auto reply = loop.Await<online::Result<online::Done>>([&](auto done) { a.socket->UpdateStatus("0", done); });
    EXPECT_TRUE(reply.Ok());
    half.close();
}

/// Feeds random and mutated requests to every decoder; each must answer or refuse, never crash or hang.
TEST(Hardening, DecodersSurviveRandomAndMutatedInput) {
    TempDir dir;
    WriteSmallCatalogue(dir.Path());
    server::Backend backend(dir.Path(), server::SystemNowMs);
    server::Api api(backend);
    const auto login = backend.accounts.AuthenticateDevice("device-fuzz-0001", true, server::SystemNowMs());
    const auto token = backend.tokens.Issue(login.userId, server::SystemNowMs() / 1000);
    std::mt19937 random(1234);
    const std::vector<std::string> seeds = {
        "{ \"reward_guid\": \"reward_rookie\", \"item_guid\": \"rookie_box\", \"count\": 1 }",
        "{\"won\":true,\"medals\":12,\"experience\":40,\"rankedPoints\":-8,\"onlineMatch\":true}",
        "{\"objects\":[{\"collection\":\"c\",\"key\":\"k\",\"user_id\":\"u\",\"value\":\"{ \\\"value\\\": 1 }\"}]}",
        "{\"instant\":false,\"min_count\":6,\"max_count\":6}",
        "{\"cid\":\"1\",\"follow\":{\"user_ids\":[\"a\"]}}",
        "{\"cid\":\"1\",\"create\":{\"name\":\"r\",\"properties\":{\"A\":1}}}",
    };
    const auto mutate = [&](std::string text) {
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < edits && !text.empty(); ++i) {
            const auto at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 1:
                text.erase(at, 1 + random() % 4);
                break;
            default:
                text.insert(at, 1, "{}[]\":,0\\"[random() % 9]);
            }
        }
        return text;
    };
    struct NullConnection final : server::LiveConnection {
        void Send(std::string) override {}
        void Close() override {}
    };
    auto connection = std::make_shared<NullConnection>();
    backend.hub.Attach(login.userId, connection);
    server::RoomService rooms(backend.tokens, nullptr, [] { return std::time(nullptr); });
    rooms.Open(1, connection);
    rooms.Message(1, "{\"cid\":\"a\",\"authenticate\":{\"token\":\"" + token + "\"}}");
    for (int i = 0; i < 3000; ++i) {
        const auto& seed = seeds[random() % seeds.size()];
        const auto input =
            random() % 4 == 0 ? std::string(random() % 64, static_cast<char>(random() % 256)) : mutate(seed);
        const auto name = server::Procedures::Names()[random() % server::Procedures::Names().size()];
        if (name == "delete_user") continue;
        const auto response = api.Handle({"POST", "/v1/rpc/" + std::string(name), "Bearer " + token, input});
        EXPECT_TRUE(response.status == 200 || (response.status >= 400 && response.status < 500)) << input;
        api.Handle({"POST", "/v1/storage/write", "Bearer " + token, input});
        backend.hub.HandleMessage(login.userId, input);
        rooms.Message(1, input);
        (void)online::Session::Restore(input);
        (void)backend.tokens.Verify(input, 0);
    }
}

#ifdef SKIRLANE_SERVER_BINARY

/// A server process of its own, so that it can be killed outright.
class ServerProcess {
public:
    /// `matchesPerHour` is the server's bound of match reports per account an hour, "0" for none.
    explicit ServerProcess(const std::filesystem::path& dataDir, const char* matchesPerHour = "30") {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test that started it, however that test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            execl(SKIRLANE_SERVER_BINARY, SKIRLANE_SERVER_BINARY, "--data", dataDir.c_str(), "--port", "0",
                  "--matches-per-hour", matchesPerHour, nullptr);
            _exit(127);
        }
        close(pipeFds[1]);
        std::string line;
        char c;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        close(pipeFds[0]);
        const auto colon = line.find(':');
        if (colon == std::string::npos) throw std::runtime_error("The server did not start: " + line);
        port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
    }
    ~ServerProcess() { Kill(SIGTERM); }

    std::uint16_t Port() const { return port_; }
    /// Sends `signal` and waits for the process; gives its exit status.
    int Kill(int signal) {
        if (pid_ <= 0) return 0;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return status;
    }

private:
    pid_t pid_ = 0;
    std::uint16_t port_ = 0;
};

TEST(Durability, KillNineDuringConcurrentGrantsLosesNoAcknowledgedWriteAndHalvesNone) {
    TempDir dir;
    const auto secrets = server::ServerSecrets::LoadOrCreate(dir.Path());
    TestLoop loop;
    online::Session session;
    int acknowledged = 0;
    int sent = 0;
    {
        // Sixty reports in moments are past what an hour of matches holds; the point here is the writes.
        ServerProcess process(dir.Path(), "0");
        online::Endpoint endpoint;
        endpoint.port = process.Port();
        std::vector<std::unique_ptr<online::BackendClient>> clients;
        clients.reserve(6);
        for (int i = 0; i < 6; ++i)
            clients.push_back(std::make_unique<online::BackendClient>(endpoint, secrets.serverKey, loop.Executor()));
        session = ValueOf(loop.Await<online::Result<online::Session>>(
            [&](auto done) { clients[0]->AuthenticateDevice("device-durable-01", true, done); }));
        const std::string report =
            "{\"won\":true,\"medals\":12,\"experience\":40,\"rankedPoints\":1,\"onlineMatch\":true}";
        std::function<void(int)> fire = [&](int index) {
            ++sent;
            clients[index]->Rpc(session, "completed_match_rpc", report,
                                [&, index](const online::Result<std::string>& reply) {
                                    if (!reply.Ok()) return;
                                    ++acknowledged;
                                    if (acknowledged < 60) fire(index);
                                });
        };
        for (int i = 0; i < 6; ++i) fire(i);
        ASSERT_TRUE(loop.RunUntil([&] { return acknowledged >= 40; }, std::chrono::seconds(30)));
        const int status = process.Kill(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status));
        loop.RunUntil([] { return false; }, std::chrono::milliseconds(200));
    }
    server::Database db(dir.Path() / "skirlane.db");
    server::PlayerRecords records(db);
    const auto played = records.IntField(session.userId, "matchesPlayed");
    EXPECT_GE(played, acknowledged);
    EXPECT_LE(played, sent);
    EXPECT_EQ(records.IntField(session.userId, "experience"), 40 * played);
    EXPECT_EQ(records.IntField(session.userId, "medals"), 12 * played);
    EXPECT_EQ(records.IntField(session.userId, "rankedPoints"), played + (played - 2));
}

TEST(Operator, SubCommandsGrantRevokeAndListAndTheServerStopsOnSigterm) {
    TempDir dir;
    std::string userId;
    {
        ServerProcess process(dir.Path());
        TestLoop loop;
        online::Endpoint endpoint;
        endpoint.port = process.Port();
        const auto secrets = server::ServerSecrets::LoadOrCreate(dir.Path());
        EXPECT_EQ(secrets.serverKey.size(), 10u);
        EXPECT_EQ(std::filesystem::status(dir.Path() / "server.key").permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        online::BackendClient client(endpoint, secrets.serverKey, loop.Executor());
        const auto session = ValueOf(loop.Await<online::Result<online::Session>>(
            [&](auto done) { client.AuthenticateDevice("device-operator1", true, done); }));
        userId = session.userId;
        auto pushed = loop.Await<online::Result<std::string>>([&](auto done) {
            client.Rpc(session, "send_push_notification",
                       "{\"pushAt\":\"2030-01-01T10:00:00Z\",\"title\":\"Come back\",\"body\":\"B\",\"data\":null}",
                       done);
        });
        EXPECT_EQ(pushed.value, "{}");
        const int status = process.Kill(SIGTERM);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto run = [&](const std::string& arguments) {
        const auto command = std::string(SKIRLANE_SERVER_BINARY) + " --data " + dir.Path().string() + " " + arguments;
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        return std::make_pair(WEXITSTATUS(pclose(pipe)), output);
    };
    server::Database db(dir.Path() / "skirlane.db");
    server::PlayerRecords records(db);
    EXPECT_EQ(run("grant-admin " + userId).first, 0);
    EXPECT_TRUE(records.BoolField(userId, "canBeAdmin"));
    records.SetField(userId, "viewAsAdmin", "True");
    EXPECT_EQ(run("revoke-admin " + userId).first, 0);
    EXPECT_FALSE(records.BoolField(userId, "canBeAdmin"));
    EXPECT_FALSE(records.BoolField(userId, "viewAsAdmin"));
    EXPECT_NE(run("grant-admin nobody").first, 0);
    const auto listed = run("list-pushes");
    EXPECT_EQ(listed.first, 0);
    EXPECT_NE(listed.second.find("Come back"), std::string::npos);
}

#endif

} // namespace
} // namespace servertest
