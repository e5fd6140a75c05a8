/*
 * Checks login, tokens, accounts and storage by calling the backend and comparing the status codes
 * and stored values it gives back. Most tests start a real server on loopback and call it through
 * a client whose completions the test loop runs, so a call blocks in `Await` until its answer is
 * in. The test of waiting requests instead calls the API object directly with a clock of its own,
 * because it has to act between the token check and the handling. Tests share no state: each has
 * its own server or folder, so device ids need to differ only within a test.
 */
#include "platform/kit/ascii_case.h"
#include "platform/online/session.h"
#include "server/backend/api.h"
#include "server/backend/backend.h"
#include "server/backend/storage.h"
#include "tests/server/small_catalogue.h"
#include "tests/server/test_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

// NOLINTBEGIN(bugprone-unchecked-optional-access): each optional is ASSERTed first; the check cannot see it.
// follow.

namespace servertest {
namespace {

// The parameter goes to `RunningServer` as its `tls` flag, so one body covers both transports.
class LoginOverTransport : public ::testing::TestWithParam<bool> {};

// The same device id logs in twice with `create` set: the first call makes the account, the second
// must find it and report `created` as false.
TEST_P(LoginOverTransport, DeviceLoginCreatesOnceAndEveryTokenStaysValid) {
    RunningServer server(GetParam());
    TestLoop loop;
    online::BackendClient client(server.Endpoint(), server.ServerKey(), loop.Executor());
    auto first = loop.Await<online::Result<online::Session>>(
        [&](auto done) { client.AuthenticateDevice("device-login-0001", true, done); });
    ASSERT_TRUE(first.Ok()) << first.error;
    auto second = loop.Await<online::Result<online::Session>>(
        [&](auto done) { client.AuthenticateDevice("device-login-0001", true, done); });
    ASSERT_TRUE(second.Ok());
    EXPECT_TRUE(first.value->created);
    EXPECT_FALSE(second.value->created);
    EXPECT_EQ(first.value->userId, second.value->userId);
    EXPECT_GT(first.value->expiresAt, 0);

    // `Restore` is given the token text and nothing else, so the user id and the expiry must be
    // readable from the token itself.
    const auto restored = online::Session::Restore(first.value->token);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->userId, first.value->userId);
    EXPECT_EQ(restored->expiresAt, first.value->expiresAt);

    // Both tokens are used after the second login, so a login that ended the earlier token would
    // fail on the first pass.
    for (const auto* session : {&*first.value, &*second.value}) {
        auto account = loop.Await<online::Result<online::User>>([&](auto done) { client.GetAccount(*session, done); });
        ASSERT_TRUE(account.Ok()) << account.error;
        EXPECT_EQ(account.value->id, first.value->userId);
    }
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, LoginOverTransport, ::testing::Bool());

TEST(Login, TlsClientRefusesAnUnknownAuthority) {
    RunningServer server(true);
    TestLoop loop;
    auto endpoint = server.Endpoint();
    // The server's certificate is self-signed, so the client can accept it only when told of it as
    // an authority; clearing `caFile` on this copy of the endpoint takes that away.
    endpoint.caFile.reset();
    online::BackendClient client(endpoint, server.ServerKey(), loop.Executor());
    auto login = loop.Await<online::Result<online::Session>>(
        [&](auto done) { client.AuthenticateDevice("device-login-0002", true, done); });
    EXPECT_FALSE(login.Ok());
    // Status 0 means that no HTTP answer came at all. A refusal by the server itself would carry a
    // code such as 401.
    EXPECT_EQ(login.status, 0);
}

TEST(Login, WrongServerKeyOrBadDeviceIdIsRefused) {
    RunningServer server;
    TestLoop loop;
    online::BackendClient wrongKey(server.Endpoint(), "notthekey", loop.Executor());
    auto refused = loop.Await<online::Result<online::Session>>(
        [&](auto done) { wrongKey.AuthenticateDevice("device-login-0003", true, done); });
    EXPECT_EQ(refused.status, 401);
    online::BackendClient client(server.Endpoint(), server.ServerKey(), loop.Executor());
    // An empty id, one of five characters and one of 200 are refused as malformed, whereas the 17
    // characters of "device-login-0001" are accepted above.
    for (const std::string& id : {std::string(), std::string("short"), std::string(200, 'x')}) {
        auto bad =
            loop.Await<online::Result<online::Session>>([&](auto done) { client.AuthenticateDevice(id, true, done); });
        EXPECT_EQ(bad.status, 400) << id;
    }
    // With `create` false, a well-formed id that nobody has used gives 404 and not 400, which
    // tells an unknown device from a bad id.
    auto missing = loop.Await<online::Result<online::Session>>(
        [&](auto done) { client.AuthenticateDevice("device-never-seen", false, done); });
    EXPECT_EQ(missing.status, 404);
}

// A request's token is checked by signature before the request waits for the logic: what it waited through
// still counts, so that a token that expired or whose account was deleted meanwhile opens nothing.
TEST(Sessions, ATokenCheckedBeforeItsRequestWaitedHoldsOnlyWhatStillHoldsWhenItIsHandled) {
    TempDir dir;
    // Milliseconds, as the backend's clock gives them. `Issue` takes seconds, hence the division
    // by 1000 below, which gives 1'800'000'000.
    std::int64_t now = 1'800'000'000'000;
    // The clock captures `now` by reference, so a case moves the backend's time just by changing
    // the variable.
    server::Backend backend(WithSmallCatalogue(dir.Path()), [&now] { return now; });
    server::Api api(backend);
    const auto login = backend.accounts.AuthenticateDevice("device-prepared-001", true, now);
    const auto token = backend.tokens.Issue(login.userId, now / 1000);
    // Keeps the token up to and including its first dot and replaces the rest, so the readable
    // part is unchanged but the signature no longer fits it.
    const auto forged = token.substr(0, token.find('.') + 1) + "AAAA";
    // The cases run in order on one backend and depend on it: the third leaves the clock moved
    // forward, the fourth sets it back, and the deletion comes last because the token cannot be
    // used again after it.
    struct Case {
        const char* what;
        std::string token;
        std::function<void()> whileWaiting;
        int status;
    } const cases[] = {
        {"a valid token", token, [] {}, 200},
        {"a forged signature", forged, [] {}, 401},
        {"a token that expired while its request waited", token, [&] { now += 3601'000; }, 401},
        {"a token whose account was deleted while its request waited", token,
         [&] {
             // Takes back the 3601 seconds of the case before, so the token is in date again and
             // only the deletion can cause the 401.
             now -= 3601'000;
             backend.accounts.Delete(login.userId);
         },
         401},
    };
    for (const auto& c : cases) {
        server::HttpRequest request{"POST", "/v1/account", "Bearer " + c.token, "{}"};
        api.Prepare(request);
        // The flag says that the check took place, not that it passed: it is set for the forged
        // token too.
        EXPECT_TRUE(request.tokenChecked) << c.what;
        // Stands for the time a request spends queued. `Handle` must then judge the token by the
        // state it finds now, not by the state at `Prepare`.
        c.whileWaiting();
        EXPECT_EQ(api.Handle(request).status, c.status) << c.what;
    }
}

TEST(Accounts, NewAccountHasUniqueNamesAndBothRecordsSeeded) {
    RunningServer server;
    TestLoop loop;
    Player a(loop, server, "device-seed-0001");
    Player b(loop, server, "device-seed-0002");
    auto account = loop.Await<online::Result<online::User>>([&](auto done) { a.client.GetAccount(a.session, done); });
    ASSERT_TRUE(account.Ok());
    // A new account's username is its display name in lowercase, the same rule that name changes
    // have to keep.
    EXPECT_EQ(kit::AsciiLowercase(account.value->displayName), account.value->username);
    auto other = loop.Await<online::Result<online::User>>([&](auto done) { b.client.GetAccount(b.session, done); });
    EXPECT_NE(account.value->username, other.value->username);

    // Asks for every client field and then every server field, so the size check below fails if
    // any one was not seeded.
    std::vector<online::StorageObjectId> ids;
    for (const auto* fields : {&server::PlayerRecords::ClientFields(), &server::PlayerRecords::ServerFields()})
        for (const auto& key : *fields) ids.push_back({a.session.userId, key, a.session.userId});
    auto objects = loop.Await<online::Result<std::vector<online::StorageObject>>>(
        [&](auto done) { a.client.ReadStorage(a.session, ids, done); });
    ASSERT_TRUE(objects.Ok());
    ASSERT_EQ(objects.value->size(), ids.size());
    for (const auto& object : *objects.value) EXPECT_TRUE(object.value.starts_with("{ \"value\": ")) << object.value;
    // Position 4 is the fifth id pushed above, so this relies on the order of the field lists and
    // on the answer keeping the order asked for. Reordering the fields moves it.
    EXPECT_EQ(objects.value->at(4).value, "{ \"value\": \"-1\" }");

    // Searches the raw bytes of the files in the data folder while the server still runs: neither
    // the device id nor the token may be stored there as plain text.
    for (const auto& entry : std::filesystem::directory_iterator(server.DataDir())) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("device-seed-0001"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(a.session.token), std::string::npos) << entry.path();
    }
}

TEST(Accounts, NameChangesFollowTheRules) {
    RunningServer server;
    TestLoop loop;
    Player a(loop, server, "device-names-0001");
    Player b(loop, server, "device-names-0002");
    const auto update = [&](Player& p, std::string user, std::string display) {
        return loop
            .Await<online::Result<online::Done>>(
                [&](auto done) { p.client.UpdateAccount(p.session, user, display, done); })
            .status;
    };
    struct Case {
        const char* username;
        const char* display;
        int status;
    };
    // The cases run in order on one player. Five letters pass and three do not; 16 characters pass
    // and 17 do not. The display name must be empty or equal the username once lowercased, so
    // "alice" with "Bob" is refused. Sending one's own current name again is allowed.
    const Case cases[] = {
        {"alice", "Alice", 200},
        {"alice", "", 200},
        {"Alice", "Alice", 400},
        {"abc", "Abc", 400},
        {"al ice", "Al Ice", 400},
        {"alice", "Bob", 400},
        {"seventeenletters", "SevenTeenLetters", 200},
        {"seventeenletters1", "", 400},
    };
    for (const auto& c : cases) EXPECT_EQ(update(a, c.username, c.display), c.status) << c.username;
    // The name is well formed but player `a` holds it, so the answer is a conflict and not a bad
    // request.
    EXPECT_EQ(update(b, "seventeenletters", ""), 409);
    auto account = loop.Await<online::Result<online::User>>([&](auto done) { a.client.GetAccount(a.session, done); });
    // The last accepted name stands: the refused 17-character one after it changed nothing.
    EXPECT_EQ(account.value->username, "seventeenletters");
}

TEST(Storage, ClientWritesOwnFieldsInTheSpacedFormAndAdminViewNeedsTheRight) {
    RunningServer server;
    TestLoop loop;
    Player a(loop, server, "device-store-0001");
    const auto write = [&](std::string key, std::string value) {
        return loop.Await<online::Result<online::Done>>([&](auto done) {
            a.client.WriteStorage(a.session, {{a.session.userId, key, a.session.userId, value}}, done);
        });
    };
    EXPECT_TRUE(write("selectedHeroId", "{ \"value\": \"hero-7\" }").Ok());
    // A bare number without the inner spaces is accepted, but it is read back below as quoted text
    // in the spaced form: 36.5 becomes "36.5".
    EXPECT_TRUE(write("userAgeInHours", "{\"value\": 36.5}").Ok());
    // The write is answered as a success although this account lacks the right, and the value
    // still reads "False" afterwards. A caller learns the outcome only by reading the field.
    EXPECT_TRUE(write("viewAsAdmin", "{ \"value\": \"True\" }").Ok());
    auto read = loop.Await<online::Result<std::vector<online::StorageObject>>>([&](auto done) {
        a.client.ReadStorage(a.session,
                             {{a.session.userId, "selectedHeroId", a.session.userId},
                              {a.session.userId, "userAgeInHours", a.session.userId},
                              {a.session.userId, "viewAsAdmin", a.session.userId}},
                             done);
    });
    ASSERT_EQ(read.value->size(), 3u);
    EXPECT_EQ(read.value->at(0).value, "{ \"value\": \"hero-7\" }");
    EXPECT_EQ(read.value->at(1).value, "{ \"value\": \"36.5\" }");
    EXPECT_EQ(read.value->at(2).value, "{ \"value\": \"False\" }");
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

TEST(Accounts, DeletingAnAccountEndsItsTokensAndSocket) {
    RunningServer server;
    TestLoop loop;
    Player a(loop, server, "device-delete-001");
    a.ConnectSocket();
    EXPECT_EQ(a.Rpc("delete_user", "{}"), "{}");
    // The session is unchanged on the client, so the 401 comes from the server no longer accepting
    // the token of a deleted account.
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "ERROR 401");
    // The socket's end reaches the client some time after the reply, so the loop is run until it
    // shows, within the default limit of ten seconds.
    ASSERT_TRUE(loop.RunUntil([&] { return !a.socket->IsConnected(); }));
    // The same device then gets a new account with another id, so nothing tied to the old id
    // passes to it.
    Player again(loop, server, "device-delete-001");
    EXPECT_TRUE(again.session.created);
    EXPECT_NE(again.session.userId, a.session.userId);
}

} // namespace
} // namespace servertest

// NOLINTEND(bugprone-unchecked-optional-access)
