#pragma once

#include "platform/kit/relay/datagram_link.h"

#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <vector>

namespace kit {

/// How one node's connection treats the datagrams that it sends and receives.
struct LinkProfile {
    /// Round trip that this node adds: each datagram to or from it waits half of it.
    std::int64_t LatencyMicroseconds = 0;
    /// Each datagram to or from this node waits up to half of this longer, at random.
    std::int64_t JitterMicroseconds = 0;
    /// Chance in percent that a datagram to or from this node is lost, each way on its own.
    std::int32_t LossPercent = 0;
    /// Chance in percent that a datagram from this node arrives twice.
    std::int32_t DuplicatePercent = 0;
    /// Chance in percent that a datagram from this node is held back behind later ones.
    std::int32_t ReorderPercent = 0;
};

/// A network for tests and benchmarks: nodes send each other datagrams that arrive late, jittered, lost,
/// doubled or out of order, on a clock that the caller moves. Everything random comes from the seed, so a run
/// repeats exactly.
class SimulatedNetwork {
public:
    explicit SimulatedNetwork(std::uint64_t seed);
    ~SimulatedNetwork();
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    /// The link of node `id`, made on first use and owned by the network.
    [[nodiscard]] DatagramLink& Endpoint(PeerId id);
    void SetProfile(PeerId id, const LinkProfile& profile);
    /// From now on every datagram to or from `id` is lost, as when a peer's connection dies.
    void Vanish(PeerId id);
    /// Moves the clock; datagrams due by then can be received.
    void AdvanceTo(std::int64_t nowMicroseconds);
    [[nodiscard]] std::int64_t Now() const { return now_; }

    /// Payload bytes and datagrams that reached node `id` so far.
    [[nodiscard]] std::int64_t BytesReceived(PeerId id) const;
    [[nodiscard]] std::int64_t DatagramsReceived(PeerId id) const;

private:
    class Link;
    struct InFlight {
        std::int64_t due;
        std::uint64_t order;
        PeerId from;
        std::vector<std::uint8_t> bytes;
        bool operator>(const InFlight& other) const { return due != other.due ? due > other.due : order > other.order; }
    };
    struct Node {
        LinkProfile profile;
        bool vanished = false;
        std::priority_queue<InFlight, std::vector<InFlight>, std::greater<>> inbox;
        std::int64_t bytesReceived = 0;
        std::int64_t datagramsReceived = 0;
        std::unique_ptr<Link> link;
    };

    Node& NodeOf(PeerId id);
    void Send(PeerId from, PeerId to, std::span<const std::uint8_t> bytes);
    std::optional<Datagram> Receive(PeerId at);
    [[nodiscard]] std::int64_t Below(std::int64_t limit);
    [[nodiscard]] bool Chance(std::int32_t percent);

    std::mt19937_64 random_;
    std::map<PeerId, Node> nodes_;
    std::int64_t now_ = 0;
    std::uint64_t order_ = 0;
};

} // namespace kit
