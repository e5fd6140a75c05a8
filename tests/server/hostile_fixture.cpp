#include "tests/server/hostile_fixture.h"

#include "platform/kit/relay/relay_protocol.h"
#include "platform/online/base64.h"
#include "platform/online/match_setup.h"

#include <enet/enet.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace hostile {

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
constexpr int BuildStretch = 3;
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr int BuildStretch = 3;
#else
constexpr int BuildStretch = 1;
#endif
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitized = true;
#else
constexpr bool AddressSanitized = false;
#endif
#else
constexpr int BuildStretch = 1;
constexpr bool AddressSanitized = false;
#endif

int Remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

std::once_flag enetStarted;

} // namespace

std::chrono::milliseconds Stretched(std::chrono::milliseconds limit) {
    return limit * BuildStretch;
}

std::size_t QuarantineKiB() {
    // The address sanitizer's default quarantine: 256 MB.
    return AddressSanitized ? std::size_t{256} * 1024 : 0;
}

// ---- the server -------------------------------------------------------------------------------------------------

ServerUnderAttack::ServerUnderAttack(const ServerSetup& setup) {
    const char* other = std::getenv("SKIRLANE_SERVER_UNDER_ATTACK");
    std::vector<std::string> argv{other ? other : SKIRLANE_SERVER_BINARY, "--data", folder_.Path().string(), "--port",
                                  "0"};
    argv.insert(argv.end(), setup.arguments.begin(), setup.arguments.end());
    process_ = std::make_unique<kittest::ChildProcess>(argv, "", folder_.Path() / "server.log", -1, setup.openFiles);
    // "skirlane-server ready on ADDRESS:PORT (relay UDP PORT)"
    const auto deadline = Clock::now() + Stretched(10s);
    while (Clock::now() < deadline && process_->Running()) {
        const auto log = Log();
        const auto ready = log.find("ready on ");
        const auto relay = log.find("(relay UDP ", ready);
        if (ready != std::string::npos && relay != std::string::npos && log.find(")\n", relay) != std::string::npos) {
            const auto colon = log.rfind(':', relay);
            port_ = static_cast<std::uint16_t>(std::stoi(log.substr(colon + 1)));
            relayPort_ = static_cast<std::uint16_t>(std::stoi(log.substr(relay + 11)));
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("The server did not start: " + Log());
}

std::string ServerUnderAttack::ServerKey() const {
    std::ifstream file(DataDir() / "server.key");
    std::string key;
    std::getline(file, key);
    return key;
}

std::string ServerUnderAttack::Log() const {
    return kittest::ReadText(DataDir() / "server.log");
}

std::size_t ServerUnderAttack::OpenDescriptors() const {
    std::error_code error;
    const std::filesystem::directory_iterator fds("/proc/" + std::to_string(process_->Id()) + "/fd", error);
    if (error) return 0;
    return static_cast<std::size_t>(std::distance(fds, std::filesystem::directory_iterator()));
}

std::chrono::milliseconds ServerUnderAttack::CpuTime() const {
    std::ifstream file("/proc/" + std::to_string(process_->Id()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which closes with the last parenthesis: user time is the 14th field
    // of the line, system time the 15th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoll(field);
        if (index == 15) {
            system = std::stoll(field);
            break;
        }
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    return std::chrono::milliseconds((user + system) * 1000 / ticks);
}

bool ServerUnderAttack::StopCleanly() {
    const int status = process_->Stop(SIGTERM);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- TCP and HTTP -----------------------------------------------------------------------------------------------

Tcp::Tcp(std::uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("No socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS)
        closed_ = true;
    pollfd wait{fd_, POLLOUT, 0};
    if (!closed_ && ::poll(&wait, 1, static_cast<int>(Stretched(3s).count())) != 1) closed_ = true;
    int error = 0;
    socklen_t size = sizeof error;
    if (!closed_ && (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)) closed_ = true;
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Tcp::~Tcp() {
    if (fd_ >= 0) ::close(fd_);
}

bool Tcp::Send(std::string_view bytes) {
    const auto deadline = Clock::now() + 1s;
    while (!bytes.empty() && !closed_) {
        const auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            closed_ = true;
            break;
        }
        pollfd wait{fd_, POLLOUT, 0};
        if (::poll(&wait, 1, Remaining(deadline)) != 1) return false;
    }
    return bytes.empty();
}

std::string Tcp::Receive(std::chrono::milliseconds limit, std::string_view until) {
    std::string got;
    const auto deadline = Clock::now() + limit;
    while (!closed_) {
        char chunk[16 * 1024];
        const auto read = ::recv(fd_, chunk, sizeof chunk, 0);
        if (read > 0) {
            got.append(chunk, static_cast<std::size_t>(read));
            if (!until.empty() && got.find(until) != std::string::npos) break;
            continue;
        }
        if (read == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            closed_ = true;
            break;
        }
        pollfd wait{fd_, POLLIN, 0};
        if (Remaining(deadline) == 0 || ::poll(&wait, 1, Remaining(deadline)) == 0) break;
    }
    return got;
}

bool Tcp::ClosedWithin(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!closed_ && Clock::now() < deadline) Receive(std::chrono::milliseconds(Remaining(deadline)));
    return closed_;
}

HttpReply Http(const ServerUnderAttack& server, std::string_view method, std::string_view path,
               std::string_view authorization, std::string_view body) {
    Tcp tcp(server.Port());
    std::string request = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!authorization.empty()) request += "Authorization: " + std::string(authorization) + "\r\n";
    request += "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + std::string(body);
    if (!tcp.Send(request)) return {};
    const auto answer = tcp.Receive(Stretched(10s));
    HttpReply reply;
    if (answer.starts_with("HTTP/1.1 ") && answer.size() >= 12) reply.status = std::stoi(answer.substr(9, 3));
    if (const auto end = answer.find("\r\n\r\n"); end != std::string::npos) reply.body = answer.substr(end + 4);
    return reply;
}

Account Login(const ServerUnderAttack& server, const std::string& deviceId) {
    const auto reply =
        Http(server, "POST", "/v1/auth/device", "Basic " + online::EncodeBase64(server.ServerKey() + ":"),
             boost::json::serialize(boost::json::object{{"id", deviceId}, {"create", true}}));
    Account account{deviceId, {}, {}};
    if (reply.status != 200) return account;
    const auto object = boost::json::parse(reply.body).as_object();
    account.userId = std::string(object.at("user_id").as_string());
    account.token = std::string(object.at("token").as_string());
    return account;
}

HttpReply Rpc(const ServerUnderAttack& server, const Account& account, std::string_view name,
              std::string_view payload) {
    return Http(server, "POST", "/v1/rpc/" + std::string(name), "Bearer " + account.token, payload);
}

// ---- WebSocket --------------------------------------------------------------------------------------------------

WebSocket::WebSocket(const ServerUnderAttack& server, std::string_view target) : tcp_(server.Port()) {
    const std::string request = "GET " + std::string(target) +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!tcp_.Send(request)) return;
    buffer_ = tcp_.Receive(Stretched(5s), "\r\n\r\n");
    const auto end = buffer_.find("\r\n\r\n");
    if (!buffer_.starts_with("HTTP/1.1 ") || end == std::string::npos) return;
    status_ = std::stoi(buffer_.substr(9, 3));
    buffer_.erase(0, end + 4);
}

bool WebSocket::SendFrame(std::uint8_t opcode, std::string_view payload, bool masked, bool final) {
    std::string frame;
    frame.push_back(static_cast<char>((final ? 0x80 : 0) | opcode));
    const std::uint8_t mask = masked ? 0x80 : 0;
    if (payload.size() < 126) {
        frame.push_back(static_cast<char>(mask | payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        frame.push_back(static_cast<char>(mask | 126));
        frame.push_back(static_cast<char>(payload.size() >> 8));
        frame.push_back(static_cast<char>(payload.size() & 0xFF));
    } else {
        frame.push_back(static_cast<char>(mask | 127));
        for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<char>(payload.size() >> shift));
    }
    const char key[4] = {0x3a, 0x5c, 0x0f, 0x71};
    if (masked) frame.append(key, 4);
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame.push_back(masked ? static_cast<char>(payload[i] ^ key[i % 4]) : payload[i]);
    return tcp_.Send(frame);
}

bool WebSocket::SendText(std::string_view text) {
    return SendFrame(1, text);
}

std::optional<std::string> WebSocket::Frame(Clock::time_point deadline) {
    std::string message;
    for (;;) {
        // A whole frame in the buffer: header, length, payload (the server's are never masked).
        if (buffer_.size() >= 2) {
            const auto byte0 = static_cast<std::uint8_t>(buffer_[0]);
            std::uint64_t length = static_cast<std::uint8_t>(buffer_[1]) & 0x7F;
            std::size_t header = 2;
            if (length == 126 && buffer_.size() >= 4) {
                length =
                    (std::uint64_t{static_cast<std::uint8_t>(buffer_[2])} << 8) | static_cast<std::uint8_t>(buffer_[3]);
                header = 4;
            } else if (length == 127 && buffer_.size() >= 10) {
                length = 0;
                for (int i = 2; i < 10; ++i) length = (length << 8) | static_cast<std::uint8_t>(buffer_[i]);
                header = 10;
            }
            const bool known = (length < 126 || header > 2);
            if (known && buffer_.size() >= header + length) {
                const auto payload = buffer_.substr(header, length);
                buffer_.erase(0, header + length);
                const auto opcode = byte0 & 0x0F;
                if (opcode == 9) {
                    SendFrame(10, payload);
                } else if (opcode == 8) {
                    // The server's goodbye: answered, as a client must, after which nothing more comes.
                    if (!closeReceived_) SendFrame(8, payload.substr(0, 2));
                    closeReceived_ = true;
                    return std::nullopt;
                } else if (opcode == 1 || opcode == 2 || opcode == 0) {
                    message += payload;
                    if (byte0 & 0x80) return message;
                }
                continue;
            }
        }
        if (tcp_.Closed() || closeReceived_ || Clock::now() >= deadline) return std::nullopt;
        buffer_ +=
            tcp_.Receive(std::min<std::chrono::milliseconds>(std::chrono::milliseconds(Remaining(deadline)), 50ms));
    }
}

std::optional<std::string> WebSocket::Next(std::chrono::milliseconds limit) {
    return Frame(Clock::now() + limit);
}

boost::json::value WebSocket::Call(std::string_view key, boost::json::value body, std::chrono::milliseconds limit) {
    const auto cid = std::to_string(++nextCid_);
    boost::json::object request{{"cid", cid}};
    request[key] = std::move(body);
    if (!SendText(boost::json::serialize(request))) return nullptr;
    const auto deadline = Clock::now() + Stretched(limit);
    while (auto text = Frame(deadline)) {
        boost::system::error_code error;
        auto value = boost::json::parse(*text, error);
        if (!error && value.is_object()) {
            const auto* answer = value.as_object().if_contains("cid");
            if (answer && answer->is_string() && answer->as_string() == cid) return value;
        }
        seen_.push_back(std::move(*text));
    }
    return nullptr;
}

bool WebSocket::ClosedWithin(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!Closed() && Clock::now() < deadline) Frame(deadline);
    return Closed();
}

std::unique_ptr<WebSocket> RoomSocket(const ServerUnderAttack& server, const Account& account) {
    auto socket = std::make_unique<WebSocket>(server, "/v1/rooms");
    EXPECT_EQ(socket->Status(), 101) << "The rooms refused the upgrade";
    const auto answer = socket->Call("authenticate", {{"token", account.token}});
    EXPECT_TRUE(answer.is_object() && answer.as_object().contains("authenticated"))
        << "The rooms refused " << account.deviceId << ": " << boost::json::serialize(answer);
    return socket;
}

std::unique_ptr<WebSocket> LiveSocket(const ServerUnderAttack& server, const Account& account) {
    return std::make_unique<WebSocket>(server, "/v1/socket?token=" + account.token);
}

// ---- the relay --------------------------------------------------------------------------------------------------

RelayPeer::RelayPeer(std::uint16_t port) {
    std::call_once(enetStarted, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet did not start");
    });
    host_ = enet_host_create(nullptr, 1, online::RelayChannelCount, 0, 0);
    if (!host_) throw std::runtime_error("No ENet host");
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, online::RelayChannelCount, 0);
}

RelayPeer::~RelayPeer() {
    if (peer_ && connected_ && !dropped_) enet_peer_reset(peer_);
    enet_host_destroy(host_);
}

void RelayPeer::Pump(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    do {
        ENetEvent event;
        const int got = enet_host_service(host_, &event, static_cast<enet_uint32>(std::min(Remaining(deadline), 10)));
        if (got <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) dropped_ = true;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (event.channelID == online::RelayDatagramChannel)
                received_.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
        }
    } while (Clock::now() < deadline && !dropped_);
}

bool RelayPeer::Connect(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + Stretched(limit);
    while (!connected_ && !dropped_ && Clock::now() < deadline) Pump(10ms);
    return connected_ && !dropped_;
}

void RelayPeer::Send(std::uint8_t channel, std::span<const std::uint8_t> bytes) {
    if (dropped_) return;
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
}

void RelayPeer::Send(std::uint8_t channel, std::string_view text) {
    Send(channel, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void RelayPeer::SetUp(int players) {
    Send(online::RelayControlChannel,
         online::EncodeMatchSetup({players, std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(players))}));
}

std::optional<int> RelayPeer::Admitted(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + Stretched(limit);
    const auto ask = kit::EncodeRelayPacket(kit::RelayClientPacket{});
    while (!dropped_ && Clock::now() < deadline) {
        Send(online::RelayDatagramChannel, ask);
        Pump(30ms);
        for (const auto& bytes : received_) {
            if (bytes.empty() || bytes[0] != static_cast<std::uint8_t>(kit::RelayPacketType::Config)) continue;
            const auto packet = kit::DecodeRelayPacket(bytes);
            if (const auto* config = std::get_if<kit::RelayConfigPacket>(&packet)) return config->Slot;
        }
    }
    return std::nullopt;
}

bool RelayPeer::DroppedWithin(std::chrono::milliseconds limit) {
    Pump(limit);
    return dropped_;
}

// ---- the honest player and the table ----------------------------------------------------------------------------

void ExpectHonestPlayerServed(const ServerUnderAttack& server, const std::string& deviceId) {
    const auto account = Login(server, deviceId);
    ASSERT_FALSE(account.token.empty()) << "The honest player could not log in";
    EXPECT_EQ(Rpc(server, account, "get_inventory", "{}").status, 200);
    const auto live = LiveSocket(server, account);
    ASSERT_EQ(live->Status(), 101) << "The live socket refused the honest player";
    const auto pong = live->Call("ping", boost::json::object{});
    EXPECT_TRUE(pong.is_object() && pong.as_object().contains("pong")) << "The live socket did not answer a ping";
    const auto rooms = RoomSocket(server, account);
    const auto joined = rooms->Call("create", {{"name", "honest-" + deviceId}, {"max_players", 2}, {"visible", false}});
    ASSERT_TRUE(joined.is_object() && joined.as_object().contains("joined"))
        << "The honest player could not make a room: " << boost::json::serialize(joined);
    const auto& relay = joined.at("joined").at("relay").as_object();
    RelayPeer link(relay.at("port").to_number<std::uint16_t>());
    ASSERT_TRUE(link.Connect()) << "The relay did not take the honest player's link";
    link.Ticket(relay.at("ticket").as_string());
    link.SetUp(1);
    EXPECT_EQ(link.Admitted(), 0) << "The relay did not admit the honest player";
}

void PrintTo(const Attack& attack, std::ostream* out) {
    *out << attack.name;
}

std::string AttackName(const testing::TestParamInfo<Attack>& info) {
    std::string name;
    for (const char c : info.param.name) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
}

TEST_P(HostileClient, IsRefusedOrHarmless) {
    const auto& attack = GetParam();
    ServerUnderAttack server(attack.setup);
    attack.run(server);
    ASSERT_TRUE(server.Running()) << "The server died under the attack:\n" << server.Log();
    ExpectHonestPlayerServed(server, "honest-player-after-the-attack");
    EXPECT_TRUE(server.StopCleanly()) << server.Log();
}

} // namespace hostile
