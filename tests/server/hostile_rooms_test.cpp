#include "server/backend/settings.h"
#include "server/backend/tokens.h"
#include "tests/server/hostile_fixture.h"

#include <ctime>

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

const Attack attacks[] = {
    {"bad tokens on HTTP, the live socket and the rooms", BadTokensRefused},
    {"HTTP framing attacks", HttpFramingAttacks},
};

INSTANTIATE_TEST_SUITE_P(Rooms, HostileClient, testing::ValuesIn(attacks), AttackName);

} // namespace
} // namespace hostile
