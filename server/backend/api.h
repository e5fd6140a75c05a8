#pragma once

#include "server/backend/backend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

/// One HTTP request as the API sees it.
struct HttpRequest {
    std::string method;
    /// The path without the query, for example "/v1/rpc/get_inventory".
    std::string path;
    std::string authorization;
    std::string body;
    /// The peer's address as text, and a number that tells the connection apart from the others of the run.
    std::string peerAddress = {};
    std::uint64_t connectionId = 0;
    /// Whether `Api::Prepare` checked the bearer token's signature, and the token's claims when it was valid.
    bool tokenChecked = false;
    std::optional<SessionClaims> signedClaims = {};
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// Sent as `Retry-After` when above 0: the seconds a refused client should wait.
    std::int64_t retryAfterSeconds = 0;
};

/// The request/response side of the backend's protocol (docs/protocol.md): device login, account, users,
/// storage, procedures, notifications, friends, remote configuration and ping. Never throws: every refusal
/// is an error status with `{"error":"text"}`.
class Api {
public:
    explicit Api(Backend& backend) : backend_(backend) {}

    HttpResponse Handle(const HttpRequest& request);
    /// What of `request` needs no shared state, done before it reaches `Handle` and on any thread: checks the
    /// signature of its bearer token, which `Handle` then trusts.
    void Prepare(HttpRequest& request) const;

private:
    HttpResponse Route(const HttpRequest& request);
    std::string RequireSession(const HttpRequest& request);

    Backend& backend_;
};

/// The remote configuration served when the data folder has none yet: playable settings.
std::string_view DefaultRemoteConfig();

} // namespace server
