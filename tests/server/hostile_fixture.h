#pragma once

#include "tests/kit/child_process.h"
#include "tests/kit/temp_folder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

/// The real server program attacked as a hostile player would, with ordinary sockets on loopback: raw TCP, HTTP and
/// WebSocket frames written by hand, and ENet links to the relay. Each attack is one row of a table; every row runs
/// against a server of its own, which must still be running afterwards and must serve an honest player normally.
namespace hostile {

using namespace std::chrono_literals;

/// A wait written for a release build, stretched under the sanitizers, which run the server a few times slower.
std::chrono::milliseconds Stretched(std::chrono::milliseconds limit);

/// What a server's resident memory may grow by with no leak at all: under the address sanitizer, freed memory waits
/// in a quarantine before it is used again, so a server that churns through messages grows by up to its size.
std::size_t QuarantineKiB();

/// How the server under attack starts: more options for its command line, and the most descriptors it may hold
/// (0 keeps the test's own limit).
struct ServerSetup {
    std::vector<std::string> arguments;
    unsigned openFiles = 0;
};

/// `skirlane-server` as a child process with a data folder of its own, on ports that the system chose. The program
/// is the build's own, or the one that `SKIRLANE_SERVER_UNDER_ATTACK` names (to try the attacks on another build).
class ServerUnderAttack {
public:
    explicit ServerUnderAttack(const ServerSetup& setup = {});

    [[nodiscard]] std::uint16_t Port() const { return port_; }
    [[nodiscard]] std::uint16_t RelayPort() const { return relayPort_; }
    [[nodiscard]] const std::filesystem::path& DataDir() const { return folder_.Path(); }
    [[nodiscard]] std::string ServerKey() const;
    [[nodiscard]] bool Running() const { return process_->Running(); }
    [[nodiscard]] pid_t Id() const { return process_->Id(); }
    /// What the server printed so far.
    [[nodiscard]] std::string Log() const;
    /// The server's open descriptors now.
    [[nodiscard]] std::size_t OpenDescriptors() const;
    /// The processor time the server has used so far, in all its threads.
    [[nodiscard]] std::chrono::milliseconds CpuTime() const;
    /// Stops the server with SIGTERM; true when it then ended of its own accord with exit code 0.
    bool StopCleanly();

private:
    kittest::TempFolder folder_;
    std::unique_ptr<kittest::ChildProcess> process_;
    std::uint16_t port_ = 0;
    std::uint16_t relayPort_ = 0;
};

/// A TCP connection to the server's port on loopback, without blocking: every read has a time limit.
class Tcp {
public:
    explicit Tcp(std::uint16_t port);
    ~Tcp();
    Tcp(const Tcp&) = delete;
    Tcp& operator=(const Tcp&) = delete;

    /// Sends all of `bytes`, waiting up to a second for room; false when the server has closed or never takes them.
    bool Send(std::string_view bytes);
    /// Reads what arrives within `limit`, returning early once the text holds `until` (when given) or the
    /// connection has ended.
    std::string Receive(std::chrono::milliseconds limit, std::string_view until = {});
    /// Whether the server ends the connection within `limit`; what it sends meanwhile is read and dropped.
    bool ClosedWithin(std::chrono::milliseconds limit);
    [[nodiscard]] bool Closed() const { return closed_; }
    [[nodiscard]] int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

struct HttpReply {
    /// 0 when the server closed without an answer.
    int status = 0;
    std::string body;
};

/// One HTTP request on a connection of its own.
HttpReply Http(const ServerUnderAttack& server, std::string_view method, std::string_view path,
               std::string_view authorization, std::string_view body);

/// An account and its session token.
struct Account {
    std::string deviceId;
    std::string userId;
    std::string token;
};

/// Logs the device in (making its account the first time); an empty token when it was refused.
Account Login(const ServerUnderAttack& server, const std::string& deviceId);
/// Calls the procedure `name` as `account`.
HttpReply Rpc(const ServerUnderAttack& server, const Account& account, std::string_view name, std::string_view payload);

/// A WebSocket spoken by hand: the upgrade request, masked frames out, whole frames in.
class WebSocket {
public:
    /// Asks to upgrade `target` (a path with its query).
    WebSocket(const ServerUnderAttack& server, std::string_view target);

    /// The status of the upgrade's answer: 101 when the socket opened.
    [[nodiscard]] int Status() const { return status_; }
    bool SendText(std::string_view text);
    /// One frame as it stands: `opcode`, `payload`, masked as a client must be (or not).
    bool SendFrame(std::uint8_t opcode, std::string_view payload, bool masked = true, bool final = true);
    /// The next text message within `limit`; none when nothing came or the socket ended. Pings are answered.
    std::optional<std::string> Next(std::chrono::milliseconds limit);
    /// Sends `{ "cid": N, key: body }` and waits for the answer that carries that cid; null when none came.
    /// Messages that come meanwhile are kept in `Seen`.
    boost::json::value Call(std::string_view key, boost::json::value body, std::chrono::milliseconds limit = 5s);
    /// Every message read so far that was not an answer to a call.
    [[nodiscard]] const std::vector<std::string>& Seen() const { return seen_; }
    /// Whether the server ends the socket (with a close frame, or by ending the connection) within `limit`.
    bool ClosedWithin(std::chrono::milliseconds limit);
    [[nodiscard]] bool Closed() const { return closeReceived_ || tcp_.Closed(); }
    Tcp& Raw() { return tcp_; }

private:
    std::optional<std::string> Frame(std::chrono::steady_clock::time_point deadline);

    Tcp tcp_;
    int status_ = 0;
    std::string buffer_;
    std::vector<std::string> seen_;
    int nextCid_ = 0;
    bool closeReceived_ = false;
};

/// The room socket of `account`, authenticated; fails the test when the rooms refuse it.
std::unique_ptr<WebSocket> RoomSocket(const ServerUnderAttack& server, const Account& account);
/// The account's live socket.
std::unique_ptr<WebSocket> LiveSocket(const ServerUnderAttack& server, const Account& account);

/// An ENet link to the server's relay.
class RelayPeer {
public:
    explicit RelayPeer(std::uint16_t port);
    ~RelayPeer();
    RelayPeer(const RelayPeer&) = delete;
    RelayPeer& operator=(const RelayPeer&) = delete;

    /// Whether the relay took the connection within `limit`.
    bool Connect(std::chrono::milliseconds limit = 3s);
    /// Sends reliably on `channel` (the ticket and the set-up go on the control channel).
    void Send(std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void Send(std::uint8_t channel, std::string_view text);
    /// Presents `ticket`.
    void Ticket(std::string_view ticket) { Send(0, ticket); }
    /// The master's set-up of a match of `players` with a small configuration.
    void SetUp(int players);
    /// Asks for the match configuration until the relay sends a piece of it within `limit`: true when the relay
    /// admitted this peer to a set-up match. Gives the slot that the relay named.
    std::optional<int> Admitted(std::chrono::milliseconds limit = 3s);
    /// Whether the relay ended the link within `limit`.
    bool DroppedWithin(std::chrono::milliseconds limit);
    [[nodiscard]] bool Dropped() const { return dropped_; }
    [[nodiscard]] bool Connected() const { return connected_; }
    /// Every datagram channel packet received so far.
    [[nodiscard]] const std::vector<std::vector<std::uint8_t>>& Received() const { return received_; }
    /// Services the link for `limit`, keeping what arrives.
    void Pump(std::chrono::milliseconds limit);

private:
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool dropped_ = false;
    std::vector<std::vector<std::uint8_t>> received_;
};

/// An honest player's whole road on `server`: a new account logs in and calls a procedure, its live socket answers
/// a ping, it makes a room of its own and gets a relay ticket, and the relay admits it to the match it sets up.
/// Every step that fails adds a failure.
void ExpectHonestPlayerServed(const ServerUnderAttack& server, const std::string& deviceId);

/// One row of the table: an attack against a fresh server, which itself checks that it was refused or did no
/// harm.
struct Attack {
    std::string name;
    std::function<void(ServerUnderAttack&)> run;
    ServerSetup setup = {};
};

/// The rows of every table run through this one test, each file instantiating it with its own rows.
class HostileClient : public testing::TestWithParam<Attack> {};

/// A row as a test's parameter is printed: its name.
void PrintTo(const Attack& attack, std::ostream* out);
/// The test name of a row.
std::string AttackName(const testing::TestParamInfo<Attack>& info);

} // namespace hostile
