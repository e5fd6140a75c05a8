/*
 * Builds the game backend and runs it on a pool of threads around one logic strand. The Backend
 * constructor creates the services and then joins them by callbacks, so that friends, parties,
 * presence and matchmaking can consult each other. For a live socket, a network thread checks the
 * token's signature first and the logic then checks expiry and account. Start makes the relay, the
 * rooms and the HTTP server in that order before any thread runs. Stop drains the logic, joins the
 * threads and only then destroys those three in reverse. Port and RelayPort need a started server.
 */
#include "server/backend/server.h"

#include "server/backend/api.h"
#include "server/backend/api_error.h"
#include "server/backend/backend.h"
#include "server/backend/http_server.h"
#include "server/backend/logic_queue.h"
#include "server/rooms/enet_relay.h"
#include "server/rooms/match_relay.h"
#include "server/rooms/room_service.h"

#include <boost/asio.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace server {

// Members are initialised in the order the class declares them, whatever the order of this list.
// The secrets have to come before the token signer, the accounts and the database: LoadOrCreate
// makes the folder and an empty skirlane.db with mode 0600, which the database then opens.
Backend::Backend(const std::filesystem::path& folder, Clock clockSource,
                 const std::optional<std::filesystem::path>& catalogueFile, Limits bounds)
    : dataDir(folder), clock(std::move(clockSource)), limits(bounds), secrets(ServerSecrets::LoadOrCreate(folder)),
      tokens(secrets.tokenSecret),
      catalogue(catalogueFile ? Catalogue::LoadFile(*catalogueFile) : Catalogue::LoadFile(folder / "catalogue.json")),
      db(folder / "skirlane.db"), records(db), accounts(db, records, secrets.deviceKey),
      progression(db, records, *catalogue), hub(db, accounts, clock), friends(db, accounts, hub),
      parties(accounts, records, hub, clock), matchmaker(parties, hub, clock), earnings(limits),
      procedures({db, accounts, records, progression, friends, parties, matchmaker, hub, clock, *catalogue, earnings,
                  limits, [this] { return RemoteConfig(); }}),
      loginsByAddress(limits.loginsPerAddressPerMinute, 60'000),
      loginsByConnection(limits.loginsPerConnectionPerMinute, 60'000),
      accountsByAddress(limits.accountsPerAddressPerHour, 3'600'000) {
    // Parties take the hub in their constructor, so the hub can learn of parties only afterwards,
    // through a callback. The lambdas set here capture `this`, so a Backend has to stay at one
    // address while its services live.
    hub.SetPartyCheck([this](std::string_view user, std::string_view party) { return parties.IsMember(user, party); });
    hub.SetStoredLimit(limits.storedNotificationsPerUser);
    // Presence is followed only between friends and between members of one party.
    hub.SetFollowCheck([this](const std::string& follower, const std::string& followed) {
        // The party half asks whether the followed player belongs to the follower's own party.
        return friends.AreFriends(follower, followed) || parties.IsMember(followed, parties.PartyOf(follower));
    });
    parties.SetBlockCheck([this](const std::string& a, const std::string& b) { return friends.Blocked(a, b); });
    // A block has to reach state that the friends service does not hold: follows are kept by the
    // hub and invitations by the parties.
    friends.SetBlocked([this](const std::string& a, const std::string& b) {
        hub.EndFollows(a, b);
        parties.ForgetInvitations(a, b);
    });
    parties.SetRosterChanged([this](const std::string& party) { matchmaker.RosterChanged(party); });
    hub.SetGoneOffline([this](const std::string& userId) { matchmaker.MemberWentOffline(userId); });
    // Written only when absent, so an operator's edits survive a restart.
    if (!std::filesystem::exists(RemoteConfigFile())) std::ofstream(RemoteConfigFile()) << DefaultRemoteConfig();
    // LoadOrCreate secured the folder before the later files existed; this second pass gives
    // whatever was made in it since then its private mode.
    SecureDataFolder(dataDir);
}

// Reads and parses the file on each call, so an edit takes effect without a restart. A missing
// file reads as empty text, which fails to parse; that, malformed JSON and a value that is not an
// object all give an empty object.
boost::json::object Backend::RemoteConfig() const {
    std::ifstream in(RemoteConfigFile());
    boost::system::error_code error;
    auto value = boost::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    if (error || !value.is_object()) return {};
    return std::move(value.as_object());
}

namespace {

/// The key of an address's bounds: an IPv6 peer's /64 network, which one subscriber usually holds whole.
std::string AddressKey(std::string_view address) {
    boost::system::error_code error;
    auto parsed = boost::asio::ip::make_address(address, error);
    // IPv4 addresses, IPv4-mapped ones and text that does not parse are their own key, unchanged.
    if (error || !parsed.is_v6() || parsed.to_v6().is_v4_mapped()) return std::string(address);
    auto bytes = parsed.to_v6().to_bytes();
    // The first 8 of the 16 bytes name the network. Clearing bytes 8 to 15 makes all addresses of
    // one /64 print alike and so share one count.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

} // namespace

// The connection's bound is asked first and throws by itself, so a connection that is over it does
// not reach the bound it shares with others at its address. One clock reading serves both.
void Backend::AdmitLogin(std::string_view address, std::uint64_t connectionId) {
    const auto now = clock();
    if (auto wait = loginsByConnection.Take(std::to_string(connectionId), now))
        throw ApiError::TooMany("Too many logins on this connection", *wait);
    if (auto wait = loginsByAddress.Take(AddressKey(address), now))
        throw ApiError::TooMany("Too many logins from this address", *wait);
}

void Backend::AdmitAccount(std::string_view address) {
    if (auto wait = accountsByAddress.Take(AddressKey(address), clock()))
        throw ApiError::TooMany("Too many new accounts from this address", *wait);
}

// Does both halves of the check in one call. It reads the accounts, so it belongs on the logic
// strand.
std::optional<std::string> Backend::UserOfToken(std::string_view token) {
    auto claims = SignedClaims(token);
    if (!claims) return std::nullopt;
    return UserOfClaims(*claims);
}

// Needs only the token signer and the clock, no accounts, which lets prepareSocket call it off the
// logic strand. The clock counts milliseconds and token times are in seconds, hence the division.
std::optional<SessionClaims> Backend::SignedClaims(std::string_view token) const {
    return tokens.Verify(token, clock() / 1000);
}

// The second half of the token check, for claims whose signature has been verified. A token with
// expiresAt 100 is refused from 100'000 ms on, since 100'000 / 1000 = 100 is no longer below it.
std::optional<std::string> Backend::UserOfClaims(const SessionClaims& claims) {
    // Checked again: the token may have expired while its request waited.
    if (claims.expiresAt <= clock() / 1000) return std::nullopt;
    // A deleted account's tokens die with it.
    if (!accounts.Find(claims.userId)) return std::nullopt;
    return claims.userId;
}

namespace {

// Gives the first match as it stands, without percent-decoding; an absent key and an empty value
// both give an empty string. For `a=1&token=xyz` and the key `token`, the pair `a=1` does not
// match, its four characters up to and including the ampersand are removed, and `token=xyz` then
// gives `xyz`.
std::string QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        // The character after the key must be the equals sign, or `tokens=1` would answer for
        // `token`. The size test before it keeps that index inside the pair.
        if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=')
            return std::string(pair.substr(key.size() + 1));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return {};
}

// Ties one open live socket to its user for as long as it lasts. It shares ownership of the
// connection, so the pointer that OnClose passes to Detach is still valid and tells the hub which
// of the user's sockets closed.
class LiveSocketHandler final : public SocketHandler {
public:
    LiveSocketHandler(Backend& backend, std::string userId, std::shared_ptr<LiveConnection> connection)
        : backend_(backend), userId_(std::move(userId)), connection_(std::move(connection)) {}
    void OnMessage(std::string_view text) override {
        auto reply = backend_.hub.HandleMessage(userId_, text);
        // An empty reply means there is nothing to answer, so no frame is sent.
        if (!reply.empty()) connection_->Send(std::move(reply));
    }
    void OnClose() override { backend_.hub.Detach(userId_, connection_.get()); }

private:
    Backend& backend_;
    std::string userId_;
    std::shared_ptr<LiveConnection> connection_;
};

// Forwards by socket id alone. It refers to the RoomService without owning it, so Stop destroys
// the HTTP server before the rooms.
class RoomSocketHandler final : public SocketHandler {
public:
    RoomSocketHandler(RoomService& rooms, std::uint64_t id) : rooms_(rooms), id_(id) {}
    void OnMessage(std::string_view text) override { rooms_.Message(id_, text); }
    void OnClose() override { rooms_.Close(id_); }

private:
    RoomService& rooms_;
    std::uint64_t id_;
};

} // namespace

namespace {

int ThreadCount(int asked) {
    if (asked > 0) return asked;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 cores give
    // 8. An explicit positive request returned above and is not capped.
    return std::clamp(cores, 1, 8);
}

} // namespace

// Declaration order matters here: `options` comes first because `io` and `backend` are built from
// it, and members are destroyed in reverse, so the HTTP server goes before the rooms, the relay,
// the logic queue and the `io` they run on.
struct Server::Impl {
    explicit Impl(ServerOptions o)
        : options(std::move(o)), io(ThreadCount(options.threads)),
          backend(options.dataDir, SystemNowMs, options.catalogue, options.limits), api(backend),
          logic(boost::asio::make_strand(io), &backend.db) {}

    ServerOptions options;
    boost::asio::io_context io;
    Backend backend;
    Api api;
    /// The game logic: every handler runs here, one at a time, in rounds that share a database sync.
    LogicQueue logic;
    // Held only until Start moves it into `relay`.
    std::unique_ptr<RelayHost> relayHost;
    std::unique_ptr<EnetRelay> relay;
    std::unique_ptr<RoomService> rooms;
    std::unique_ptr<HttpServer> http;
    std::vector<std::thread> threads;
    // Incremented before use, so ids start at 1 and are not reused while the server lives.
    std::uint64_t nextSocket = 0;
    /// address -> its room sockets that had not authenticated when last looked at
    std::map<std::string, std::set<std::uint64_t>> unauthenticatedRooms;
    // Set by Stop and not cleared again, which makes a second Stop return at once.
    bool stopped = false;
    /// Reports the logic strand's load every ten seconds that it worked.
    std::unique_ptr<boost::asio::steady_timer> reportTimer;
    // The totals at the last printed report. The log shows differences: 500 then 740 requests
    // print as 240.
    LogicQueue::Totals reported;

    // The timer fires once, so each run arms the next. Cancelling it delivers an error to the
    // handler, which returns without arming again and so ends the chain.
    void ScheduleReport() {
        reportTimer->expires_after(std::chrono::seconds(10));
        reportTimer->async_wait([this](boost::system::error_code ec) {
            if (ec) return;
            const auto now = logic.Sum();
            if (now.work != reported.work || now.refused != reported.refused) {
                using Ms = std::chrono::milliseconds;
                spdlog::info("Logic in the last 10 s: {} requests and frames in {} rounds, {} ms of work, {} ms of "
                             "commits, {} refused; {} connections open",
                             now.work - reported.work, now.rounds - reported.rounds,
                             std::chrono::duration_cast<Ms>(now.working - reported.working).count(),
                             std::chrono::duration_cast<Ms>(now.committing - reported.committing).count(),
                             now.refused - reported.refused, http ? http->OpenCount() : 0);
                reported = now;
            }
            ScheduleReport();
        });
    }
};

namespace {

/// How long a room socket may take to authenticate.
constexpr auto RoomAuthenticationDeadline = std::chrono::seconds(10);

/// A room socket, unless its address holds too many that have not authenticated; those that have not when the
/// deadline passes are closed.
std::shared_ptr<SocketHandler> OpenRoomSocket(Server::Impl& impl, const std::shared_ptr<LiveConnection>& connection) {
    const auto address = connection->RemoteAddress();
    // Creates an empty set for a new address. The reference stays valid below because a std::map
    // does not move its elements.
    auto& waiting = impl.unauthenticatedRooms[address];
    // Sockets that have authenticated or closed since the last look are dropped here, so the size
    // compared next counts only those still waiting.
    std::erase_if(waiting, [&](std::uint64_t id) { return !impl.rooms->AwaitingAuthentication(id); });
    // Tested before anything is opened, so a refusal leaves no trace in the rooms. With a limit of
    // 16, a socket is admitted while 15 wait and refused while 16 do.
    if (waiting.size() >= impl.options.roomSocketsPerAddress) {
        spdlog::warn("Refusing a room socket of {}: {} of its sockets have not authenticated", address, waiting.size());
        return nullptr;
    }
    const auto id = ++impl.nextSocket;
    // The room service must know the id before the next call for this address, whose clean-up
    // drops ids that are not awaiting authentication.
    impl.rooms->Open(id, connection);
    waiting.insert(id);
    auto timer = std::make_shared<boost::asio::steady_timer>(impl.logic.Strand(), RoomAuthenticationDeadline);
    // The handler holds its own timer, which would otherwise be destroyed, and its wait cancelled,
    // when this function returns. The connection is held weakly so that a socket closed early is
    // not kept alive until the deadline.
    timer->async_wait([&impl, timer, id, address,
                       weak = std::weak_ptr<LiveConnection>(connection)](const boost::system::error_code& error) {
        if (error) return;
        // The timer already fires on the strand, but the work goes through the logic queue so that
        // it runs in a round like every other handler.
        impl.logic.Post([&impl, id, address, weak] {
            // The id is forgotten whether or not the socket authenticated, and an address left
            // with none is removed, so the map does not grow with every address ever seen.
            if (auto found = impl.unauthenticatedRooms.find(address); found != impl.unauthenticatedRooms.end()) {
                found->second.erase(id);
                if (found->second.empty()) impl.unauthenticatedRooms.erase(found);
            }
            // False once the socket has authenticated or is gone; then there is nothing to close.
            if (!impl.rooms->AwaitingAuthentication(id)) return;
            spdlog::info("Closing a room socket of {} that did not authenticate in time", address);
            if (auto open = weak.lock()) open->Close();
        });
    });
    return std::make_shared<RoomSocketHandler>(*impl.rooms, id);
}

/// Renews the rooms' relay tickets before they lapse, every few seconds until the server stops.
void RenewRelayTickets(Server::Impl& impl) {
    auto timer = std::make_shared<boost::asio::steady_timer>(impl.logic.Strand(), std::chrono::seconds(5));
    // Each turn makes a new timer that lives in its own handler. Nothing cancels it: the chain
    // ends when Stop halts `io`.
    timer->async_wait([&impl, timer](const boost::system::error_code& error) {
        if (error) return;
        impl.logic.Post([&impl] { impl.rooms->RenewTickets(); });
        RenewRelayTickets(impl);
    });
}

} // namespace

// Builds the whole Backend, so the data folder, the secrets and the database are ready and
// ServerKey answers before Start.
Server::Server(ServerOptions options, std::unique_ptr<RelayHost> relayHost)
    : impl_(std::make_unique<Impl>(std::move(options))) {
    impl_->relayHost = relayHost ? std::move(relayHost) : std::make_unique<MatchRelay>();
}

Server::~Server() {
    // Needed even when the caller forgot it: destroying a std::thread that is still joinable
    // terminates the program.
    Stop();
}

// Meant to run once, since it moves `relayHost` away. If a step throws before the threads are
// made, Stop finds none and returns, and the destructor of Impl frees what was built.
void Server::Start() {
    auto& impl = *impl_;
    impl.relay = std::make_unique<EnetRelay>(impl.options.listen, impl.options.relayPort, std::move(impl.relayHost),
                                             MonotonicNowUs, impl.options.relayPlacesPerAddress);
    RoomService::Checks checks;
    checks.accountExists = [&impl](std::string_view userId) { return impl.backend.accounts.Find(userId).has_value(); };
    checks.matchPlayers = [&impl](std::string_view room) { return impl.backend.matchmaker.MatchPlayers(room); };
    // The rooms keep a plain pointer to the relay, so the relay has to outlive them. Their clock
    // is turned into seconds, as in SignedClaims, because both judge the same tokens.
    impl.rooms = std::make_unique<RoomService>(
        impl.backend.tokens, impl.relay.get(), [clock = impl.backend.clock] { return clock() / 1000; },
        std::move(checks));
    std::optional<HttpServer::Tls> tls;
    if (impl.options.certificate && impl.options.privateKey)
        tls = HttpServer::Tls{*impl.options.certificate, *impl.options.privateKey};
    const std::uint16_t port = impl.options.port.value_or(tls ? 22222 : 7350);
    HttpServer::Handlers handlers;
    handlers.http = [&impl](const HttpRequest& request) { return impl.api.Handle(request); };
    handlers.prepare = [&impl](HttpRequest& request) { impl.api.Prepare(request); };
    // The live socket's token is checked by its signature on the socket's own thread, as a request's is.
    handlers.prepareSocket = [&impl](SocketRequest& request) {
        // Room sockets bring no token at this point; they authenticate by message within
        // OpenRoomSocket's deadline.
        if (request.path != "/v1/socket") return;
        try {
            request.signedClaims = impl.backend.SignedClaims(QueryValue(request.query, "token"));
            // Set last, so an exception from the check leaves it false. True with empty
            // `signedClaims` means that the token was checked and refused.
            request.tokenChecked = true;
        } catch (const std::exception&) {
            // Left to `openSocket`, which checks the token again.
        }
    };
    handlers.openSocket = [&impl](const SocketRequest& request,
                                  const std::shared_ptr<LiveConnection>& connection) -> std::shared_ptr<SocketHandler> {
        if (request.path == "/v1/socket") {
            // Three cases: an unchecked token gets the full check, verified claims need only the
            // expiry and account test, and a token already refused is not verified a second time.
            auto user = !request.tokenChecked  ? impl.backend.UserOfToken(QueryValue(request.query, "token"))
                        : request.signedClaims ? impl.backend.UserOfClaims(*request.signedClaims)
                                               : std::nullopt;
            if (!user) return nullptr;
            // Undone by LiveSocketHandler::OnClose, which detaches the same user and connection.
            impl.backend.hub.Attach(*user, connection);
            return std::make_shared<LiveSocketHandler>(impl.backend, *user, connection);
        }
        if (request.path == "/v1/rooms") return OpenRoomSocket(impl, connection);
        return nullptr;
    };
    impl.http = std::make_unique<HttpServer>(impl.io, impl.options.listen, port, tls, std::move(handlers), &impl.logic);
    impl.reportTimer = std::make_unique<boost::asio::steady_timer>(impl.logic.Strand());
    // Arming the timers here is harmless to the set-up, as no handler runs until the threads below
    // call run().
    impl.ScheduleReport();
    RenewRelayTickets(impl);
    // Network work (reading, parsing, encryption, writing) runs on all of these; the logic on its one strand.
    const int count = ThreadCount(impl.options.threads);
    for (int i = 0; i < count; ++i)
        impl.threads.emplace_back([&impl] {
            // Without a work guard run() would return whenever nothing was pending, and the thread
            // would end. With it, the threads leave only when Stop calls io.stop().
            auto guard = boost::asio::make_work_guard(impl.io);
            impl.io.run();
        });
}

void Server::Stop() {
    auto& impl = *impl_;
    // Also covers a server that never started, whose `http` is still null.
    if (impl.stopped || impl.threads.empty()) return;
    impl.stopped = true;
    // The timer is used on the strand, and asio timers must not be touched from two threads at
    // once, so the cancel is posted there.
    boost::asio::post(impl.logic.Strand(), [&impl] { impl.reportTimer->cancel(); });
    impl.http->Stop();
    // The last round still under way finishes before the threads stop.
    auto drained = std::make_shared<std::promise<void>>();
    // The promise is shared with the task, so a task that runs after the wait below has given up
    // still sets a live object.
    impl.logic.Post([drained] { drained->set_value(); });
    // Bounded, so a stuck handler delays the drain by five seconds at most; shutdown then goes on
    // without it.
    drained->get_future().wait_for(std::chrono::seconds(5));
    // Makes run() return in spite of the work guards; handlers not yet started are left unrun.
    impl.io.stop();
    for (auto& thread : impl.threads) thread.join();
    impl.threads.clear();
    // Only after the joins, when no pool thread can still use these. The socket handlers refer to
    // the rooms and the rooms point to the relay, hence this order.
    impl.http.reset();
    impl.rooms.reset();
    impl.relay.reset();
}

// Valid between Start and Stop only, as is RelayPort: the objects behind them are null before and
// after.
std::uint16_t Server::Port() const {
    return impl_->http->Port();
}
std::uint16_t Server::RelayPort() const {
    return impl_->relay->Port();
}
const std::string& Server::ServerKey() const {
    return impl_->backend.secrets.serverKey;
}

} // namespace server
