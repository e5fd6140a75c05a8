/*
 * Answers the HTTP API: `Handle` runs `Route` and turns what it throws into JSON error responses.
 * `Route` tests the paths in order: ping and configuration need neither POST nor a session, the
 * device login needs the server key, and the rest runs as the user that `RequireSession` returns.
 * `Prepare` may check a bearer token beforehand and leave the result in the request, where
 * `RequireSession` picks it up. The work itself is done by the parts of `backend_`; the code here
 * checks the shape and size of the input and builds the answers.
 */
#include "server/backend/api.h"

#include "platform/online/base64.h"
#include "server/backend/api_error.h"
#include "server/backend/operator_text.h"
#include "server/backend/secrets.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

namespace server {

namespace {

// Each value is a text, numbers and lists included: `matchmakingMaps` is a JSON array written
// inside a string, hence the escaped quotes.
constexpr std::string_view DefaultRemoteConfigText = R"({
  "anyoneCanPlay": "true",
  "enableTutorial": "true",
  "enableSingleplayer": "true",
  "customGamesEnabled": "true",
  "matchmakingKit": "AllHeroes",
  "matchmakingMaps": "[\"quarry\", \"harbour\", \"orchard\"]",
  "matchmakingModeNames": "[\"team-deathmatch\", \"deathmatch\", \"last-man-standing\"]",
  "matchmakingFillBots": "6",
  "fillRoomsWithBotsUntilThisManyPlayers": "6",
  "matchmakingMinTime": "8",
  "matchmakingMaxTime": "14",
  "supportEmail": "support@example.com",
  "supportSubject": "Skirlane support for <display_name>",
  "supportBody": "Hello,<br><br>(What happened?)<br><br>Player: <display_name><br>User id: <user_id><br>Build: <build_id><br>Region: <region><br>Platform: <platform>",
  "chatServerSupport": "https://chat.example.com/skirlane/support",
  "chatServerLink": "https://chat.example.com/skirlane",
  "feedbackLink": "https://www.example.com/skirlane/feedback"
}
)";

// A missing or null list counts as empty. Anything else that is not an array, more than 256 items,
// or an item that is no text or is over 128 bytes refuses the whole request.
std::vector<std::string> Strings(const boost::json::object& object, std::string_view key) {
    std::vector<std::string> list;
    const auto* value = object.if_contains(key);
    if (!value || value->is_null()) return list;
    if (!value->is_array() || value->as_array().size() > 256)
        throw ApiError::BadRequest("Bad list " + std::string(key));
    for (const auto& item : value->as_array()) {
        if (!item.is_string() || item.as_string().size() > 128) throw ApiError::BadRequest("Bad list item");
        list.emplace_back(item.as_string());
    }
    return list;
}

boost::json::object UserJson(const UserRecord& user, bool online) {
    return {{"id", user.id},
            {"username", user.username},
            {"display_name", user.displayName},
            {"create_time", user.createTime},
            {"online", online}};
}

std::string Json(const boost::json::object& object) {
    return boost::json::serialize(object);
}

} // namespace

std::string_view DefaultRemoteConfig() {
    return DefaultRemoteConfigText;
}

namespace {

constexpr std::string_view Bearer = "Bearer ";

} // namespace

// Leaves one of three states: checked with claims, checked without claims (a token that is not
// valid), or not checked, when there is no bearer token or the check threw.
void Api::Prepare(HttpRequest& request) const {
    if (!request.authorization.starts_with(Bearer)) return;
    try {
        request.signedClaims = backend_.SignedClaims(std::string_view(request.authorization).substr(Bearer.size()));
        request.tokenChecked = true;
    } catch (const std::exception&) {
        // Left to `Handle`, which checks the token again and answers the failure as every other.
        request.tokenChecked = false;
    }
}

std::string Api::RequireSession(const HttpRequest& request) {
    if (!request.authorization.starts_with(Bearer)) throw ApiError::Unauthorized("A session is needed");
    // Claims from `Prepare` spare a second check of the token, and a token already found invalid
    // is refused without one. Only an unchecked token is examined in full here.
    auto user = !request.tokenChecked
                    ? backend_.UserOfToken(std::string_view(request.authorization).substr(Bearer.size()))
                : request.signedClaims ? backend_.UserOfClaims(*request.signedClaims)
                                       : std::nullopt;
    if (!user) throw ApiError::Unauthorized("The session is not valid");
    return *user;
}

HttpResponse Api::Handle(const HttpRequest& request) {
    try {
        return Route(request);
    } catch (const ApiError& error) {
        // An error with a waiting time carries it twice, in the body as `retry_after` and in the
        // response itself.
        if (error.RetryAfterSeconds() > 0)
            return {
                error.Status(),
                Json({{"error", error.what()}, {"code", error.Status()}, {"retry_after", error.RetryAfterSeconds()}}),
                "application/json", error.RetryAfterSeconds()};
        return {error.Status(), Json({{"error", error.what()}, {"code", error.Status()}})};
    } catch (const std::exception& error) {
        // The cause goes to the log only; the client gets a fixed text.
        spdlog::error("Request {} failed: {}", OperatorText(request.path), OperatorText(error.what()));
        return {500, Json({{"error", "Internal error"}, {"code", 500}})};
    }
}

HttpResponse Api::Route(const HttpRequest& request) {
    const auto& path = request.path;
    if (path == "/v1/ping") return {200, "{}"};
    if (path == "/v1/config") {
        // Read anew for each request, so an edited file takes effect without a restart. When it
        // cannot be opened, the built-in text is served.
        std::ifstream in(backend_.RemoteConfigFile());
        if (!in) return {200, std::string(DefaultRemoteConfigText)};
        std::stringstream text;
        text << in.rdbuf();
        return {200, text.str()};
    }
    if (request.method != "POST") throw ApiError(405, "Requests are POST");
    if (path == "/v1/auth/device") {
        constexpr std::string_view prefix = "Basic ";
        std::string encoded =
            request.authorization.starts_with(prefix) ? request.authorization.substr(prefix.size()) : "";
        // Basic credentials come in the standard base64 alphabet with padding, while the decoder
        // takes the URL form. "a2V5Og==" becomes "a2V5Og", which decodes to "key:", and dropping
        // the colon leaves the key "key".
        for (auto& c : encoded) c = c == '+' ? '-' : c == '/' ? '_' : c;
        while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
        auto key = online::DecodeBase64Url(encoded);
        if (key && key->ends_with(':')) key->pop_back();
        const auto body = ParseObject(request.body);
        const auto deviceId = RequireString(body, "id", 256);
        // Creating is the default: only an explicit false makes an unknown device an error.
        const bool create = !body.contains("create") || RequireBool(body, "create");
        // Every attempt counts, right or wrong, so that guessing device ids or the key is as slow as the bounds.
        backend_.AdmitLogin(request.peerAddress, request.connectionId);
        // Comes before any account is looked up, so a wrong key gets the same answer for known and
        // unknown devices.
        if (!key || !ConstantTimeEquals(*key, backend_.secrets.serverKey))
            throw ApiError::Unauthorized("The server key is wrong");
        // Only a login that would make an account counts against the account bound. A malformed id
        // is passed on uncounted, for `AuthenticateDevice` to refuse.
        if (create && Accounts::IsValidDeviceId(deviceId) && !backend_.accounts.HasDevice(deviceId))
            backend_.AdmitAccount(request.peerAddress);
        const auto login = backend_.accounts.AuthenticateDevice(deviceId, create, backend_.clock());
        // The clock gives milliseconds, which `AuthenticateDevice` takes as they are; tokens and
        // `expires_at` count in seconds, so 5000 becomes 5.
        const auto now = backend_.clock() / 1000;
        const auto token = backend_.tokens.Issue(login.userId, now);
        return {200, Json({{"token", token},
                           {"user_id", login.userId},
                           {"expires_at", now + TokenSigner::SessionSeconds},
                           {"created", login.created}})};
    }
    const auto userId = RequireSession(request);
    constexpr std::string_view rpc = "/v1/rpc/";
    // Has to come before the body is parsed below: a procedure gets its body as raw text and
    // answers in plain text, so neither needs to be a JSON object.
    if (path.starts_with(rpc)) {
        if (request.body.size() > MaxBodyBytes) throw ApiError::BadRequest("Request too large");
        return {200, backend_.procedures.Call(userId, std::string_view(path).substr(rpc.size()), request.body),
                "text/plain"};
    }
    // An empty body stands for an empty object, so paths without required members can be called
    // without one.
    const auto body = ParseObject(request.body.empty() ? "{}" : request.body);
    if (path == "/v1/account") {
        const auto user = backend_.accounts.Find(userId);
        if (!user) throw ApiError::NotFound("No such user");
        return {200, Json({{"user", UserJson(*user, backend_.hub.IsOnline(userId))}})};
    }
    if (path == "/v1/account/update") {
        const auto user = backend_.accounts.Find(userId);
        if (!user) throw ApiError::NotFound("No such user");
        // A name that is not sent keeps its present value, and `UpdateNames` checks the pair. A
        // user "ann_lee" shown as "Ann_Lee" who sends only the user name "bobby" is therefore
        // refused, as the display name no longer matches.
        const auto username = body.contains("username") ? RequireString(body, "username", 64) : user->username;
        const auto display =
            body.contains("display_name") ? RequireString(body, "display_name", 64) : user->displayName;
        backend_.accounts.UpdateNames(userId, username, display);
        // Reached only when the update went through, so a refused change is not announced.
        backend_.procedures.RecordChanged(userId, {"names"});
        return {200, "{}"};
    }
    if (path == "/v1/users") {
        boost::json::array users;
        // Unknown ids are left out and repeated ones appear once, so the answer can be shorter
        // than the list asked for.
        for (const auto& user : backend_.accounts.FindMany(Strings(body, "ids")))
            users.push_back(UserJson(user, backend_.hub.IsOnline(user.id)));
        return {200, Json({{"users", users}})};
    }
    if (path == "/v1/storage/read") {
        std::vector<StorageObjectId> ids;
        const auto* objects = body.if_contains("objects");
        if (!objects || !objects->is_array() || objects->as_array().size() > 256)
            throw ApiError::BadRequest("Bad object list");
        for (const auto& item : objects->as_array()) {
            if (!item.is_object()) throw ApiError::BadRequest("Bad object id");
            const auto& id = item.as_object();
            ids.push_back({RequireString(id, "collection", 128), RequireString(id, "key", 128),
                           RequireString(id, "user_id", 128)});
        }
        boost::json::array found;
        // The session's user goes along as the one who asks, apart from the owner named in each
        // object id.
        for (const auto& object : backend_.records.Read(userId, ids))
            found.push_back(boost::json::object{{"collection", object.collection},
                                                {"key", object.key},
                                                {"user_id", object.userId},
                                                {"value", object.value}});
        return {200, Json({{"objects", found}})};
    }
    if (path == "/v1/storage/write") {
        std::vector<StorageObject> objects;
        const auto* list = body.if_contains("objects");
        if (!list || !list->is_array() || list->as_array().size() > 64) throw ApiError::BadRequest("Bad object list");
        for (const auto& item : list->as_array()) {
            if (!item.is_object()) throw ApiError::BadRequest("Bad object");
            const auto& object = item.as_object();
            // Unlike in a read, `user_id` may be left out here. The list is built in full before
            // anything is written, so one malformed object refuses the whole request.
            objects.push_back({RequireString(object, "collection", 128), RequireString(object, "key", 128),
                               OptionalString(object, "user_id", 128),
                               RequireString(object, "value", PlayerRecords::MaxValueBytes)});
        }
        // The write runs first, as the argument of the announcement; when it throws, nothing is
        // announced.
        backend_.procedures.RecordChanged(userId, backend_.records.Write(userId, objects));
        return {200, "{}"};
    }
    if (path == "/v1/notifications/list") {
        // The limit is 100 unless the client names one, whose range is not checked here.
        const auto limit = body.contains("limit") ? RequireInt(body, "limit") : 100;
        return {200, Json(backend_.hub.ListNotifications(userId, limit, OptionalString(body, "cursor", 32)))};
    }
    if (path == "/v1/notifications/delete") {
        backend_.hub.DeleteNotifications(userId, Strings(body, "ids"));
        return {200, "{}"};
    }
    if (path == "/v1/friends/list") {
        const auto limit = body.contains("limit") ? RequireInt(body, "limit") : 100;
        return {200, Json(backend_.friends.List(userId, limit, OptionalString(body, "cursor", 32)))};
    }
    if (path == "/v1/friends/add" || path == "/v1/friends/delete" || path == "/v1/friends/block") {
        // Ids and user names are resolved into one list of targets, so a request may mix both.
        const auto targets = backend_.friends.Resolve(Strings(body, "ids"), Strings(body, "usernames"));
        // A request that names nobody who exists is refused, so that the asker can tell the player.
        if (targets.empty()) throw ApiError::NotFound("No such user");
        // The condition above admits just three paths, so what is neither add nor delete is block.
        if (path.ends_with("add"))
            backend_.friends.Add(userId, targets);
        else if (path.ends_with("delete"))
            backend_.friends.Delete(userId, targets);
        else
            backend_.friends.Block(userId, targets);
        return {200, "{}"};
    }
    // Reached only with a valid session: without one, an unknown path is answered as unauthorized
    // instead.
    throw ApiError::NotFound("No such path");
}

} // namespace server
