/*
 * Relays TCP streams and UDP datagrams between local ports and the same ports of a target host,
 * holding everything for a set delay and dropping a share of the datagrams. The constructor binds
 * the sockets and starts one thread, which alone touches the shared state until the destructor
 * joins it. Each turn of that thread polls the sockets, turns what it reads into timed queue
 * items, then carries out the items whose time has come. The thread sends and closes carried
 * streams only in that last step, so a close cannot overtake bytes read before it.
 */
#include "tests/journeys/impaired_link.h"

#include <algorithm>
#include <arpa/inet.h>
#include <deque>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace journey {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Address(const std::string& host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) throw std::invalid_argument("Bad address " + host);
    return address;
}

int Bound(int type, const sockaddr_in& address) {
    const int fd = socket(AF_INET, type, 0);
    if (fd < 0) throw std::runtime_error("socket");
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("The impaired link cannot listen on port " + std::to_string(ntohs(address.sin_port)));
    }
    if (type == SOCK_STREAM && listen(fd, 64) != 0) throw std::runtime_error("listen");
    return fd;
}

} // namespace

struct ImpairedLink::State {
    /// Something to do once its time has come: bytes to write or send, or a stream pair to close.
    struct Scheduled {
        Clock::time_point due;
        int fd = -1;
        std::vector<std::uint8_t> bytes;
        std::optional<sockaddr_in> to; ///< A datagram to this address; else stream bytes.
        bool close = false;
    };
    struct UdpPort {
        int listener = -1;
        sockaddr_in target{};
        std::map<std::pair<std::uint32_t, std::uint16_t>, int> upstreamOf;
        std::map<int, sockaddr_in> clientOf;
    };

    std::string targetHost;
    Impairment impairment;
    std::vector<std::pair<int, std::uint16_t>> tcpListeners;
    std::vector<UdpPort> udp;
    std::map<int, int> partnerOf; ///< Both ends of every carried stream, each naming the other.
    // True for both ends of a stream from the moment one end finishes until the delayed close
    // runs; such ends are not read any more.
    std::map<int, bool> closing;
    std::deque<Scheduled> queue; ///< In order of time: every item waits the same delay.
    std::mt19937 random{20261229};

    // Appending keeps the queue sorted only because the delay stays as constructed and the clock
    // never goes back. A delay that varied per item would need a sorted insert, as Run looks at
    // the front alone.
    void Later(Scheduled item) {
        item.due = Clock::now() + impairment.delay;
        queue.push_back(std::move(item));
    }
    // Draws lie from 0 up to but not including 1, so a loss of 0 drops nothing, 1 drops
    // everything, and 0.25 drops about one in four.
    bool Lost() { return std::uniform_real_distribution<double>(0, 1)(random) < impairment.loss; }
};

ImpairedLink::ImpairedLink(const std::string& listenHost, std::string targetHost,
                           const std::vector<std::uint16_t>& tcpPorts, const std::vector<std::uint16_t>& udpPorts,
                           Impairment impairment) {
    auto state = std::make_unique<State>();
    state->targetHost = std::move(targetHost);
    state->impairment = impairment;
    for (const std::uint16_t port : tcpPorts)
        state->tcpListeners.emplace_back(Bound(SOCK_STREAM, Address(listenHost, port)), port);
    for (const std::uint16_t port : udpPorts) {
        State::UdpPort udp;
        udp.listener = Bound(SOCK_DGRAM, Address(listenHost, port));
        udp.target = Address(state->targetHost, port);
        state->udp.push_back(std::move(udp));
    }
    // The thread reads state_, so it must be set before the thread starts.
    state_ = state.release();
    thread_ = std::thread([this] { Run(*state_); });
}

ImpairedLink::~ImpairedLink() {
    stop_ = true;
    // The join must come before any close: the thread could otherwise still poll or write a
    // descriptor whose number has been handed out again.
    thread_.join();
    for (const auto& [fd, port] : state_->tcpListeners) close(fd);
    for (const auto& [fd, partner] : state_->partnerOf) close(fd);
    for (const auto& udp : state_->udp) {
        close(udp.listener);
        for (const auto& [fd, client] : udp.clientOf) close(fd);
    }
    delete state_;
}

void ImpairedLink::Run(State& state) {
    std::vector<std::uint8_t> buffer(65536);
    while (!stop_) {
        std::vector<pollfd> watched;
        watched.reserve(state.tcpListeners.size());
        for (const auto& [fd, port] : state.tcpListeners) watched.push_back({fd, POLLIN, 0});
        // A closing end stays readable at its end of stream, so watching it would make poll return
        // at once until the close runs.
        for (const auto& [fd, partner] : state.partnerOf)
            if (!state.closing[fd]) watched.push_back({fd, POLLIN, 0});
        for (const auto& udp : state.udp) {
            watched.push_back({udp.listener, POLLIN, 0});
            for (const auto& [fd, client] : udp.clientOf) watched.push_back({fd, POLLIN, 0});
        }
        int wait = 20;
        if (!state.queue.empty()) {
            // Rounded up, as 0.4 ms cut to 0 would spin until the item is due: 7.2 ms becomes 8.
            // The clamp turns an overdue item into 0 and caps the wait at 20 ms, so that a stop
            // request is noticed soon even when nothing arrives.
            const auto until = std::chrono::ceil<std::chrono::milliseconds>(state.queue.front().due - Clock::now());
            wait = std::clamp(static_cast<int>(until.count()), 0, 20);
        }
        poll(watched.data(), watched.size(), wait);

        // The result of poll is not needed: revents starts at 0, so a timeout skips every entry.
        // No watched descriptor is closed inside this loop, so none of the numbers goes stale
        // here.
        for (const pollfd& entry : watched) {
            if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const int fd = entry.fd;
            if (const auto listener = std::find_if(state.tcpListeners.begin(), state.tcpListeners.end(),
                                                   [fd](const auto& item) { return item.first == fd; });
                listener != state.tcpListeners.end()) {
                const int client = accept(fd, nullptr, nullptr);
                if (client < 0) continue;
                const int upstream = socket(AF_INET, SOCK_STREAM, 0);
                const sockaddr_in target = Address(state.targetHost, listener->second);
                if (connect(upstream, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
                    close(client);
                    close(upstream);
                    continue;
                }
                state.partnerOf[client] = upstream;
                state.partnerOf[upstream] = client;
                continue;
            }
            if (const auto stream = state.partnerOf.find(fd); stream != state.partnerOf.end()) {
                // The partner may have ended earlier in this same pass, after poll had marked this
                // end ready.
                if (state.closing[fd]) continue;
                const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
                // Zero is an orderly end and a negative result an error; both close the whole
                // pair, after the usual delay so that bytes already queued go out first.
                if (got <= 0) {
                    state.closing[fd] = state.closing[stream->second] = true;
                    state.Later({{}, fd, {}, std::nullopt, true});
                    continue;
                }
                state.Later({{}, stream->second, {buffer.begin(), buffer.begin() + got}, std::nullopt, false});
                continue;
            }
            for (auto& udp : state.udp) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                if (fd == udp.listener) {
                    const ssize_t got =
                        recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
                    // Unlike on a stream, 0 is a valid empty datagram and is carried on.
                    if (got < 0) break;
                    const auto key = std::pair{from.sin_addr.s_addr, from.sin_port};
                    auto upstream = udp.upstreamOf.find(key);
                    if (upstream == udp.upstreamOf.end()) {
                        // Each client gets an upstream socket of its own, so a reply is matched to
                        // its client by the socket that it arrives on.
                        const int out = socket(AF_INET, SOCK_DGRAM, 0);
                        upstream = udp.upstreamOf.emplace(key, out).first;
                        udp.clientOf[out] = from;
                    }
                    if (state.Lost()) {
                        ++dropped_;
                        break;
                    }
                    ++carried_;
                    state.Later({{}, upstream->second, {buffer.begin(), buffer.begin() + got}, udp.target, false});
                    break;
                }
                if (const auto client = udp.clientOf.find(fd); client != udp.clientOf.end()) {
                    const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
                    if (got < 0) break;
                    if (state.Lost()) {
                        ++dropped_;
                        break;
                    }
                    ++carried_;
                    // Replies leave through the listener, so the client sees them come from the
                    // port that it sent to.
                    state.Later({{}, udp.listener, {buffer.begin(), buffer.begin() + got}, client->second, false});
                    break;
                }
            }
        }

        while (!state.queue.empty() && state.queue.front().due <= Clock::now()) {
            State::Scheduled item = std::move(state.queue.front());
            state.queue.pop_front();
            if (item.close) {
                const auto stream = state.partnerOf.find(item.fd);
                if (stream == state.partnerOf.end()) continue;
                const int partner = stream->second;
                close(item.fd);
                close(partner);
                state.partnerOf.erase(item.fd);
                state.partnerOf.erase(partner);
                state.closing.erase(item.fd);
                state.closing.erase(partner);
                continue;
            }
            if (item.to) {
                sendto(item.fd, item.bytes.data(), item.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&*item.to),
                       sizeof *item.to);
                continue;
            }
            if (!state.partnerOf.contains(item.fd)) continue;
            for (std::size_t sent = 0; sent < item.bytes.size();) {
                // A send may take only part of the bytes, so the loop goes on from there.
                // MSG_NOSIGNAL makes a vanished reader an error instead of a SIGPIPE that would by
                // default end the whole test program.
                const ssize_t wrote = send(item.fd, item.bytes.data() + sent, item.bytes.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0) break;
                sent += static_cast<std::size_t>(wrote);
            }
        }
    }
}

} // namespace journey
