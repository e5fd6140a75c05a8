/*
 * Keeps a player signed in to the backend and runs calls over that session. Update drives it: it
 * signs in and loads what is missing, renews a session close to expiry, tends the live socket,
 * then handles notifications and status. Signing in tries the stored token before the device id,
 * and failures set a waiting time that later attempts respect. Calls are coroutines that check the
 * session, await the client's reply and report failure through an empty or false result, with a
 * few exceptions thrown for replies that make no sense.
 */
#include "client/backend/backend_connection.h"

#include "client/backend/iso_time.h"
#include "client/backend/json_text.h"
#include "client/backend/online_call.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "platform/kit/ascii_case.h"
#include "platform/kit/log.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace client {

BackendConnection::BackendConnection(std::string host, int port, bool useSsl, std::function<std::string()> deviceId,
                                     std::function<std::optional<std::string>()> loadAuthToken,
                                     std::function<void(const std::string&)> saveAuthToken, std::string serverKey,
                                     Handlers handlers, Surroundings surroundings)
    : deviceId_(std::move(deviceId)), loadAuthToken_(std::move(loadAuthToken)),
      saveAuthToken_(std::move(saveAuthToken)), handlers_(std::move(handlers)), surroundings_(std::move(surroundings)),
      useSsl_(useSsl) {
    if (!deviceId_) throw std::invalid_argument("The backend connection needs a device id");
    // Empty callbacks are replaced by ones that do nothing, so the sign-in code can call both
    // without testing them.
    if (!loadAuthToken_) loadAuthToken_ = [] { return std::nullopt; };
    if (!saveAuthToken_) saveAuthToken_ = [](const std::string&) {};
    online::Endpoint endpoint;
    endpoint.host = std::move(host);
    endpoint.port = static_cast<std::uint16_t>(port);
    endpoint.tls = useSsl;
    endpoint.caFile = surroundings_.caFile;
    if (surroundings_.httpConnections) endpoint.maxConnections = *surroundings_.httpConnections;
    // Built last because it needs the finished endpoint. It is given the main-thread queue's
    // executor for its work.
    client_ = std::make_unique<online::BackendClient>(endpoint, std::move(serverKey), MainThreadTaskQueue::Executor());
}

BackendConnection::~BackendConnection() {
    *alive_ = false;
    tasks_.EndAll();
    Dispose();
    // The socket reaches this connection only through work it posts to the main-thread queue; once it is gone,
    // work still queued finds it gone and does nothing.
    webSocket_.reset();
}

BackendConnection::Clock::time_point BackendConnection::UtcNow() const {
    if (engine::World* world = engine::World::Current()) return world->UtcNow();
    return Clock::now();
}

// Compares in the server's time by adding the measured clock lead, and counts a session as expired
// 20 seconds early so that a call does not start on one about to lapse. With expiresAt 1000 and a
// lead of 10, a local time of 970 gives now = 980 and 20 seconds left, which is expired; 969
// leaves 21 and is still good.
bool BackendConnection::IsSessionExpired(const std::optional<online::Session>& session) const {
    if (!session) return true;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(UtcNow().time_since_epoch()).count() + serverClockLead_;
    if (session->IsExpired(now)) return true;
    return session->expiresAt - now <= 20;
}

namespace {

engine::Task<bool> NotNow() {
    co_return false;
}

} // namespace

engine::Task<bool> BackendConnection::RenewSession() {
    // Callers that arrive while a renewal is running share its task. Starting another would
    // authenticate the device twice and let the two results overwrite each other.
    if (currentRenewSession_.Valid() && !currentRenewSession_.Done()) return currentRenewSession_;
    // Every call needs a session: while the wait after a failed sign-in runs, they fail here, off the network.
    if (LoginWait() > 0) return NotNow();
    currentRenewSession_ = RenewSessionInner();
    return currentRenewSession_;
}

// Prefers the stored token, which needs no network, and authenticates with the device id when the
// token is absent, empty or expired. session_ is replaced only on success, so a failed renewal
// leaves the earlier value in place.
engine::Task<bool> BackendConnection::RenewSessionInner() {
    const std::optional<std::string> token = loadAuthToken_();
    if (token && !token->empty()) {
        auto restored = online::Session::Restore(*token);
        if (!restored) {
            const std::string error = "The stored session token cannot be read";
            SetLastError(error);
            engine::Logger::Error(kit::Format("Error restoring session: {0}", error));
            co_return false;
        }
        if (!IsSessionExpired(restored)) {
            session_ = std::move(restored);
            engine::Logger::Info("Created the backend session from the stored token");
            co_return true;
        }
    }
    const std::string id = deviceId_();
    engine::Logger::Info("Creating a backend session from the device id");
    auto result =
        co_await AwaitCall<online::Session>([&](auto done) { client_->AuthenticateDevice(id, true, std::move(done)); });
    if (!result.value && result.status == 429 && result.retryAfterSeconds > 0) {
        // The server bounds how often an address logs in. Nothing is wrong with the account: wait at least as long
        // as the server asked, then try again.
        engine::Logger::Warn(
            kit::Format("The backend asks to log in again in {0} s: {1}", result.retryAfterSeconds, result.error));
        // Unlike the general failure below, this path leaves lastError_ alone, as being asked to
        // wait is not an account error.
        LoginFailed(result.retryAfterSeconds);
        co_return false;
    }
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error(kit::Format("Error logging in with device id: {0}", result.error));
        LoginFailed();
        co_return false;
    }
    session_ = std::move(*result.value);
    // The fresh token's issue time shows the server's clock. If it says 1000 while the local clock
    // says 940, the lead becomes 60 and later expiry checks add it. A token without a positive
    // issue time keeps the previous lead.
    if (const auto claims = online::Session::Restore(session_->token); claims && claims->issuedAt > 0)
        serverClockLead_ =
            claims->issuedAt - std::chrono::duration_cast<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
    // Once true it stays true: a later login to the now existing account reports created as false
    // and must not erase it.
    createdAccount_ = createdAccount_ || session_->created;
    // Reached only after a device login, not when a stored token was restored. session_ is already
    // set, but the callers save the token only after this returns.
    if (handlers_.sessionRenewed) handlers_.sessionRenewed();
    co_return true;
}

// Gate for calls that need a session. It costs nothing while the session is good; after a renewal
// the token is saved so that the next start can restore it.
engine::Task<bool> BackendConnection::EnsureSessionIsValid() {
    if (!IsSessionExpired(session_)) co_return true;
    if (!co_await RenewSession() || !session_) co_return false;
    saveAuthToken_(session_->token);
    co_return true;
}

// Goes through RenewSession even if a session is held, then reads the account. account_ and user_
// change only when that read succeeds, and TryToLoginAndLoad relies on account_ to tell whether
// this step is done.
engine::Task<bool> BackendConnection::Login() {
    if (!co_await RenewSession() || !session_) co_return false;
    saveAuthToken_(session_->token);
    auto result = co_await AwaitCall<online::User>([&](auto done) { client_->GetAccount(*session_, std::move(done)); });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error reading the backend account: " + result.error);
        co_return false;
    }
    account_ = *result.value;
    user_ = *result.value;
    LogBackendInfo();
    co_return true;
}

double BackendConnection::RealSeconds() {
    if (engine::World* world = engine::World::Current()) return world->Clock().unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds left before another sign-in may start, clamped at zero: with loginNotBefore_ at 130, the
// result is 5 at 125 and 0 at 140.
double BackendConnection::LoginWait() const {
    return std::max(0.0, loginNotBefore_ - RealSeconds());
}

// Asks the backoff for the next wait, passing on the minimum the server demanded, if there was
// one. A wait of 8 seconds at real time 100 sets loginNotBefore_ to 108.
void BackendConnection::LoginFailed(double atLeast) {
    const double wait = loginBackoff_.Failed(atLeast);
    loginNotBefore_ = RealSeconds() + wait;
    engine::Logger::Info(kit::Format("Trying the backend login again in {0} seconds", wait));
}

engine::Task<bool> BackendConnection::TryToLoginAndLoad() {
    // The sign-in suspends while it waits for the server, so another call can enter meanwhile. The
    // flag covers the sign-in alone and is cleared before the party invite and the refresh.
    if (loginInProgress_) {
        engine::Logger::Info("Returning from LoginAndLoad immediately because another login is in progress");
        co_return false;
    }
    // A server that is slow or away gets fewer attempts the longer it stays so, not one per update step.
    if (LoginWait() > 0) co_return false;
    // Created once and kept, so later attempts reuse the same socket and its handlers are not
    // attached twice.
    if (!webSocket_) {
        webSocket_ = client_->CreateSocket();
        AttachSocketHandlers();
    }
    loginInProgress_ = true;
    ++loginAttempts_;
    bool loggedIn = false;
    try {
        // A call that failed after the login leaves the session good: only the missing pieces load again.
        loggedIn = (account_ && !IsSessionExpired(session_)) || co_await Login();
    } catch (...) {
        // Without this reset an exception would leave the flag set, and every later attempt would
        // return at the guard above.
        loginInProgress_ = false;
        throw;
    }
    loginInProgress_ = false;
    if (!loggedIn) {
        // A refused device login has already set its wait, and failing again would lengthen it.
        // Other failures, such as an unreadable stored token or a failed account read, have set
        // none and get one here.
        if (LoginWait() <= 0) LoginFailed();
        co_return false;
    }
    if (surroundings_.openingPartyInvite) {
        if (auto party = surroundings_.openingPartyInvite()) static_cast<void>(co_await JoinParty(*party));
    }
    // Errors from earlier attempts are dropped before the refresh, so an error recorded during it
    // remains visible.
    lastError_.reset();
    if (co_await Refresh())
        loginBackoff_.Succeeded();
    else
        LoginFailed();
    // True means signed in, even if the refresh failed. That failure only delays the next attempt,
    // which keeps the session and account and loads again.
    co_return true;
}

// Each piece is empty until it has arrived, so one missing piece makes Update load again. The
// socket is left out on purpose; Initialized adds it.
bool BackendConnection::Loaded() const {
    return client_ && session_ && account_ && playerData_ && readOnlyPlayerData_ && inventory_ && backendFriendEdges_ &&
           rewardUUIDs_ && onboardingState_;
}

bool BackendConnection::Initialized() const {
    return Loaded() && webSocketInitialized_;
}

void BackendConnection::Dispose() {
    // The destructor calls this, and an exception leaving a destructor would end the program.
    try {
        if (webSocket_) webSocket_->Close();
    } catch (...) {
        // Closing is best effort: the socket goes away with the connection either way.
        engine::Logger::Warn("The live socket could not be closed cleanly");
    }
}

// The order matters: the later steps need a loaded account and a valid session, so either failure
// ends this round and the next call starts over. Status goes out last, and only when
// UpdateCachedStatus reports true.
engine::Task<> BackendConnection::Update() {
    // Only what is missing loads again: a socket that has not connected yet is the socket's own loop's to mend.
    if (!Loaded() && !co_await TryToLoginAndLoad()) co_return;
    if (!co_await EnsureSessionIsValid()) co_return;
    if (webSocket_) co_await EnsureSocketIsOpen();
    co_await HandleQueuedNotifications();
    if (UpdateCachedStatus()) static_cast<void>(co_await SendStatus());
}

// Returns the reply's text, or nothing both when there is no session and when the call fails. Only
// a call that was actually sent is reported to the player events, whether it succeeded or not.
engine::Task<std::optional<std::string>> BackendConnection::RpcRaw(std::string name, std::string data) {
    if (!co_await EnsureSessionIsValid()) co_return std::nullopt;
    engine::Logger::Info("Send rpc " + name + " " + data);
    // Started after the session check, so time spent renewing is not counted. The duration is in
    // minutes: a call of 1.5 seconds is recorded as 0.025.
    const auto start = std::chrono::steady_clock::now();
    auto result =
        co_await AwaitCall<std::string>([&](auto done) { client_->Rpc(*session_, name, data, std::move(done)); });
    const double minutes =
        std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - start).count();
    PlayerEventProperties timing;
    timing.AddProperty("name", name);
    timing.AddProperty("time", minutes);
    if (!result.value) timing.AddProperty("stackTrace", result.error);
    timing.AddProperty("success", result.Ok());
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent("backend_rpc", timing);
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error(kit::Format("Error in RPC {0}: {1}", name, result.error));
        co_return std::nullopt;
    }
    engine::Logger::Info("Received rpc response " + *result.value);
    co_return result.value;
}

engine::Task<bool> BackendConnection::CheckClientVersion(std::string version) {
    auto reply = co_await RpcRaw("check_client_version", HandBuiltPayload().Text("version", version).Build());
    // An empty optional compares unequal to the text, so a failed call and a refusal both give
    // false. The match is exact: even "{ }" would not count.
    co_return reply == "{}";
}

engine::Task<bool> BackendConnection::DeleteUser() {
    auto reply = co_await RpcRaw("delete_user", "{}");
    co_return reply == "{}";
}

engine::Task<bool> BackendConnection::SchedulePushNotification(Clock::time_point pushAt, std::string title,
                                                               std::string body,
                                                               std::optional<std::map<std::string, std::string>> data) {
    // The offset is asked for the moment of the push, not for now, because daylight saving may
    // change in between.
    const auto offset = engine::World::Current() ? engine::World::Current()->Env().zoneOffset(pushAt)
                                                 : engine::Environment::LocalZoneOffset(pushAt);
    boost::json::object payload;
    payload["pushAt"] = FormatIsoTime(pushAt, offset);
    payload["title"] = title;
    payload["body"] = body;
    if (data) {
        boost::json::object map;
        for (const auto& [key, value] : *data) map[key] = value;
        payload["data"] = std::move(map);
    } else {
        // The key is sent even without data, with an explicit null.
        payload["data"] = nullptr;
    }
    auto reply = co_await RpcRaw("send_push_notification", boost::json::serialize(payload));
    co_return reply == "{}";
}

// A failed renewal is not reported; the caller gets whatever AuthToken() returns afterwards.
engine::Task<std::string> BackendConnection::GetAuthToken() {
    static_cast<void>(co_await EnsureSessionIsValid());
    co_return AuthToken();
}

// The ids are taken by value because the coroutine may suspend: its frame then owns the list that
// the lambda captures by reference. Failures are logged but do not set lastError_.
engine::Task<std::optional<std::vector<online::User>>> BackendConnection::GetUsers(std::vector<std::string> ids) {
    if (!co_await EnsureSessionIsValid()) co_return std::nullopt;
    auto result = co_await AwaitCall<std::vector<online::User>>(
        [&](auto done) { client_->GetUsers(*session_, ids, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error("Error reading users: " + result.error);
        co_return std::nullopt;
    }
    co_return std::move(result.value);
}

engine::Task<std::optional<online::User>> BackendConnection::GetUser() {
    auto users = co_await GetUsers({GetUID()});
    if (!users) co_return std::nullopt;
    // One id was asked for, so any other count is a broken reply and throws, while a failed call
    // gives an empty result.
    if (users->size() != 1) throw std::runtime_error("Expected exactly one result");
    co_return users->front();
}

engine::Task<std::optional<std::string>> BackendConnection::GetDisplayNameFromUID(std::string uid) {
    auto users = co_await GetUsers({uid});
    if (!users) co_return std::nullopt;
    if (users->size() != 1) throw std::runtime_error("Expected exactly one result");
    co_return users->front().displayName;
}

// Uses the session as it is, without renewing it. An id unknown to the server gives an empty
// result here, where GetDisplayNameFromUID would throw.
engine::Task<std::optional<std::string>> BackendConnection::GetUsernameFromId(std::string id) {
    if (!session_) co_return std::nullopt;
    auto result = co_await AwaitCall<std::vector<online::User>>(
        [&](auto done) { client_->GetUsers(*session_, {id}, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error("Error reading a user: " + result.error);
        co_return std::nullopt;
    }
    if (result.value->empty()) co_return std::nullopt;
    co_return result.value->front().username;
}

// Fetched once and then answered from userCreateTime_. Failures are not cached, so the next call
// asks again.
engine::Task<std::optional<BackendConnection::Clock::time_point>> BackendConnection::GetUserCreateTime() {
    if (userCreateTime_) co_return userCreateTime_;
    auto user = co_await GetUser();
    if (!user) co_return std::nullopt;
    auto parsed = ParseIsoTime(user->createTime);
    if (!parsed) throw std::runtime_error("The account's creation time is unreadable: " + user->createTime);
    userCreateTime_ = parsed;
    co_return userCreateTime_;
}

// Writes the names, then reads the account back so that the local copy holds what the server
// stored. If only the second step fails, the result is Unreachable although the server has
// accepted the new names, and account_ and user_ keep the old ones.
engine::Task<BackendConnection::Outcome> BackendConnection::ChangeAccountNames(std::string username,
                                                                               std::string displayname) {
    if (!session_) co_return Outcome::Unreachable;
    auto update = co_await AwaitCall<online::Done>(
        [&](auto done) { client_->UpdateAccount(*session_, username, displayname, std::move(done)); });
    if (!update.value) {
        SetLastError(update.error);
        engine::Logger::Error("Error updating the account: " + update.error);
        co_return FailureOutcome(update.status);
    }
    auto account =
        co_await AwaitCall<online::User>([&](auto done) { client_->GetAccount(*session_, std::move(done)); });
    if (!account.value) {
        SetLastError(account.error);
        engine::Logger::Error("Error reading the backend account: " + account.error);
        co_return Outcome::Unreachable;
    }
    account_ = *account.value;
    user_ = *account.value;
    co_return Outcome::Done;
}

engine::Task<bool> BackendConnection::UpdateAccountNames(std::string username, std::string displayname) {
    co_return co_await ChangeAccountNames(std::move(username), std::move(displayname)) == Outcome::Done;
}

engine::Task<BackendConnection::Outcome> BackendConnection::ChangeUsername(std::string username) {
    // The lowercase copy is made before the original is moved. "Alice" becomes the username
    // "alice" with the display name "Alice".
    std::string lower = kit::AsciiLowercase(username);
    return ChangeAccountNames(std::move(lower), std::move(username));
}

engine::Task<bool> BackendConnection::UpdateUsername(std::string username) {
    std::string lower = kit::AsciiLowercase(username);
    return UpdateAccountNames(std::move(lower), std::move(username));
}

engine::Task<bool> BackendConnection::ClearDisplayName() {
    // The update sends both names, so the current username goes along unchanged.
    return UpdateAccountNames(GetUsername(), "");
}

void BackendConnection::LogBackendInfo() const {
    engine::Logger::Info("Signed into backend");
    engine::Logger::Info(kit::Format("Backend user id: '{0}'", account_ ? account_->id : GetUID()));
    engine::Logger::Info(kit::Format("Backend username: '{0}'", GetUsername()));
    engine::Logger::Info(kit::Format("Backend display_name: '{0}'", GetDisplayName()));
    std::string expiry;
    if (session_) {
        const std::time_t seconds = static_cast<std::time_t>(session_->expiresAt);
        std::tm parts{};
        // Converts to local time, so the logged expiry is in the machine's zone. Without a session
        // the text stays empty.
        localtime_r(&seconds, &parts);
        std::ostringstream text;
        text << std::put_time(&parts, "%Y-%m-%d %H:%M:%S");
        expiry = text.str();
    }
    engine::Logger::Info(kit::Format("Backend session expires on: '{0}'", expiry));
}

} // namespace client
