#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kit {

/// Names one far end of a link: a client of the relay, or the relay as its clients see it.
using PeerId = std::uint32_t;

struct Datagram {
    PeerId Peer = 0;
    std::vector<std::uint8_t> Bytes;
};

/// What the relay logic needs of a network: unreliable, unordered datagrams to and from peers. A socket, a
/// transport library or a simulated network sits behind it; the kit itself opens nothing.
class DatagramLink {
public:
    virtual ~DatagramLink() = default;

    /// Sends `bytes` to `peer`, or drops them; never blocks.
    virtual void Send(PeerId peer, std::span<const std::uint8_t> bytes) = 0;
    /// The next datagram that has arrived, if any; never blocks.
    [[nodiscard]] virtual std::optional<Datagram> Receive() = 0;
};

} // namespace kit
