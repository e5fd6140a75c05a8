#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

/// Where the input relay of one room plugs in. The ENet transport admits a peer by its one-time ticket,
/// then calls these on the relay thread; the relay answers through `RelayOutput`. The kit's relay logic will
/// implement this interface; `ForwardingRelay` stands in until then.
class RelayOutput {
public:
    virtual ~RelayOutput() = default;
    /// Sends `bytes` to the peer in `slot` of `room`, reliably or not.
    virtual void SendTo(const std::string& room, int slot, std::span<const std::uint8_t> bytes, bool reliable) = 0;
};

class RelayHost {
public:
    virtual ~RelayHost() = default;
    /// A peer of `room` holding `slot` (0-based, its place in the room) connected.
    virtual void PeerJoined(const std::string& room, int slot, RelayOutput& output) = 0;
    /// A packet from the peer in `slot`.
    virtual void PeerPacket(const std::string& room, int slot, std::span<const std::uint8_t> bytes,
                            RelayOutput& output) = 0;
    /// The peer in `slot` left or timed out; the relay marks it absent.
    virtual void PeerLeft(const std::string& room, int slot, RelayOutput& output) = 0;
    /// Every peer of `room` is gone.
    virtual void RoomClosed(const std::string& room) = 0;
};

/// The stand-in relay: the first byte of every packet names the sender's input slot and must be its own
/// (another's slot is dropped); packets are passed to every other peer of the room.
class ForwardingRelay final : public RelayHost {
public:
    void PeerJoined(const std::string& room, int slot, RelayOutput& output) override;
    void PeerPacket(const std::string& room, int slot, std::span<const std::uint8_t> bytes,
                    RelayOutput& output) override;
    void PeerLeft(const std::string& room, int slot, RelayOutput& output) override;
    void RoomClosed(const std::string& room) override;

private:
    std::unordered_map<std::string, std::vector<int>> peers_;
};

} // namespace server
