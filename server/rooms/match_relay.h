#pragma once

#include "platform/kit/relay/relay_server.h"
#include "server/rooms/relay_host.h"

#include <map>
#include <memory>
#include <string>

namespace server {

/// The input relay of every room: one kit relay per room, on the server's clock.
///
/// The first match set-up of the room's master is adopted for the whole room and handed to every peer, however
/// many players each of them saw in the room. Peers that come before it wait; a peer whose slot lies outside the
/// match is turned away. The relay then waits a bounded time for peers that are loading, confirms each tick in
/// time whoever is late or gone, and marks a leaver absent from the next tick on. A peer that the relay drops
/// (malformed, flooding, timed out) loses its link; it can only ever speak for its own slot.
class MatchRelay final : public RelayHost {
public:
    /// `settings` holds the timings and limits of every room's relay; the player count and configuration come
    /// from each room's set-up.
    explicit MatchRelay(kit::RelaySettings settings = {});
    ~MatchRelay() override;
    MatchRelay(const MatchRelay&) = delete;
    MatchRelay& operator=(const MatchRelay&) = delete;

    void PeerJoined(const std::string& room, int slot, RelayOutput& output) override;
    void PeerPacket(const std::string& room, int slot, std::span<const std::uint8_t> bytes,
                    RelayOutput& output) override;
    void MatchSetUp(const std::string& room, int slot, online::MatchSetup setup, RelayOutput& output) override;
    void PeerLeft(const std::string& room, int slot, RelayOutput& output) override;
    void RoomClosed(const std::string& room) override;
    void Update(std::int64_t nowMicroseconds, RelayOutput& output) override;

private:
    struct Room;

    Room& Open(const std::string& name, RelayOutput& output);

    kit::RelaySettings settings_;
    std::map<std::string, std::unique_ptr<Room>> rooms_;
    std::int64_t now_ = 0;
};

} // namespace server
