#pragma once

#include "platform/online/match_setup.h"

#include <cstdint>
#include <span>
#include <string>

namespace server {

/// How the input relay of the rooms reaches their peers: the ENet transport implements it.
class RelayOutput {
public:
    virtual ~RelayOutput() = default;
    /// Sends `bytes` to the peer in `slot` of `room` on the datagram channel, reliably or not; nothing when no peer
    /// is there.
    virtual void SendTo(const std::string& room, int slot, std::span<const std::uint8_t> bytes, bool reliable) = 0;
    /// Ends the link of the peer in `slot` of `room` once what was sent to it has gone; nothing more of that
    /// peer reaches the relay.
    virtual void Disconnect(const std::string& room, int slot) = 0;
};

/// Where the input relay of the rooms plugs in. The ENet transport admits a peer by its one-time ticket, then
/// calls these on the relay thread; the relay answers through `RelayOutput`.
class RelayHost {
public:
    virtual ~RelayHost() = default;
    /// A peer of `room` holding `slot` (0-based, its place in the room) connected; a peer already in that slot
    /// was replaced.
    virtual void PeerJoined(const std::string& room, int slot, RelayOutput& output) = 0;
    /// A datagram from the peer in `slot`.
    virtual void PeerPacket(const std::string& room, int slot, std::span<const std::uint8_t> bytes,
                            RelayOutput& output) = 0;
    /// The room's master, whose peer is in `slot`, set the match up.
    virtual void MatchSetUp(const std::string& room, int slot, online::MatchSetup setup, RelayOutput& output) = 0;
    /// The peer in `slot` left or timed out.
    virtual void PeerLeft(const std::string& room, int slot, RelayOutput& output) = 0;
    /// Every peer of `room` is gone.
    virtual void RoomClosed(const std::string& room) = 0;
    /// Lets the relay's clock reach `nowMicroseconds` (monotonic); called at least once a millisecond.
    virtual void Update(std::int64_t nowMicroseconds, RelayOutput& output) = 0;
};

} // namespace server
