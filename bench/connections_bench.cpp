#include "bench/bench_data_folder.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"
#include "server/backend/server.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// What one more accept and one chat message cost the server with many connections already open: both must stay
// flat however many are open, since a cost per open connection makes each new player slower than the last.
namespace {

/// A server of its own on loopback, in a fresh data folder that goes with it.
class BenchServer {
public:
    BenchServer() {
        server::ServerOptions options;
        options.dataDir = folder_.Path();
        options.port = 0;
        benchdata::LetOneAddressSignInMany(options.limits);
        server_ = std::make_unique<server::Server>(options);
        server_->Start();
    }
    ~BenchServer() {
        server_->Stop();
        server_.reset();
    }
    std::uint16_t Port() const { return server_->Port(); }
    const std::string& Key() const { return server_->ServerKey(); }

private:
    benchdata::DataFolder folder_;
    std::unique_ptr<server::Server> server_;
};

/// A plain TCP connection to loopback `port`; -1 when refused.
int Connect(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

/// One request on `fd` and its whole answer (the server's answers to a ping are small and come in one piece).
bool Ping(int fd) {
    static constexpr std::string_view request = "GET /v1/ping HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n";
    if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return false;
    char buffer[1024];
    bool any = false;
    for (ssize_t n = 0; (n = read(fd, buffer, sizeof buffer)) > 0;) any = true;
    return any;
}

/// Accepting a connection and answering its first request, with `range(0)` other connections open (each one an
/// accepted HTTP connection waiting for its request).
void AcceptWithOpenConnections(benchmark::State& state) {
    BenchServer server;
    std::vector<int> open;
    open.reserve(static_cast<std::size_t>(state.range(0)));
    for (std::int64_t i = 0; i < state.range(0); ++i) open.push_back(Connect(server.Port()));
    // Each has been accepted once one more connection is answered after them.
    if (const int fd = Connect(server.Port()); fd >= 0) {
        Ping(fd);
        close(fd);
    }
    for (auto _ : state) {
        const int fd = Connect(server.Port());
        if (fd < 0 || !Ping(fd)) state.SkipWithError("the server refused a connection");
        close(fd);
    }
    for (int fd : open) close(fd);
    state.counters["open"] = static_cast<double>(state.range(0));
}
BENCHMARK(AcceptWithOpenConnections)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Runs the library's completions where they arrive (the client's io thread).
void RunHere(const std::function<void()>& work) {
    work();
}

/// A signed-in player with its live socket open.
struct LivePlayer {
    online::Session session;
    std::unique_ptr<online::BackendSocket> socket;
};

LivePlayer SignIn(online::BackendClient& client, const std::string& device,
                  const online::BackendSocket::Events& events = {}) {
    std::promise<online::Result<online::Session>> signedIn;
    client.AuthenticateDevice(device, true,
                              [&](online::Result<online::Session> result) { signedIn.set_value(std::move(result)); });
    auto session = signedIn.get_future().get();
    if (!session.value) throw std::runtime_error("Sign-in failed: " + session.error);
    LivePlayer player{*session.value, client.CreateSocket()};
    player.socket->SetEvents(events);
    std::promise<std::string> connected;
    player.socket->Connect(player.session, [&](std::string error) { connected.set_value(std::move(error)); });
    if (auto error = connected.get_future().get(); !error.empty()) throw std::runtime_error("Socket: " + error);
    return player;
}

/// One chat message from one member of a room of six to all of them, with `range(0)` other players' live
/// sockets open, each in a room of its own.
void ChatBroadcastWithOpenSockets(benchmark::State& state) {
    BenchServer server;
    online::Endpoint endpoint;
    endpoint.port = server.Port();
    online::BackendClient client(endpoint, server.Key(), RunHere);
    std::vector<LivePlayer> others;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        others.push_back(SignIn(client, "bench-other-" + std::to_string(i)));
        std::promise<void> joined;
        others.back().socket->JoinChat("room-" + std::to_string(i), [&](const auto&) { joined.set_value(); });
        joined.get_future().wait();
    }
    constexpr int roomSize = 6;
    std::atomic<int> heard{0};
    online::BackendSocket::Events listening;
    listening.channelMessage = [&](const online::ChannelMessage&) { heard.fetch_add(1); };
    std::vector<LivePlayer> room;
    std::string channel;
    for (int i = 0; i < roomSize; ++i) {
        room.push_back(SignIn(client, "bench-member-" + std::to_string(i), listening));
        std::promise<std::string> joined;
        room.back().socket->JoinChat(
            "bench-room", [&](const online::Result<std::string>& id) { joined.set_value(id.value.value_or("")); });
        channel = joined.get_future().get();
    }
    for (auto _ : state) {
        const int before = heard.load();
        std::promise<void> acknowledged;
        room.front().socket->WriteChat(channel, "{\"messageIdx\":1}", [&](const auto&) { acknowledged.set_value(); });
        acknowledged.get_future().wait();
        while (heard.load() < before + roomSize) std::this_thread::yield();
    }
    state.counters["open"] = static_cast<double>(state.range(0) + roomSize);
}
BENCHMARK(ChatBroadcastWithOpenSockets)->Arg(0)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
