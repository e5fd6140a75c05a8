#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace online {

/// The relay's ENet channels: the ticket and the master's match set-up travel reliably on the first, the input
/// relay's datagrams on the second (unreliably, but for the relay's last word to a peer that it drops).
inline constexpr std::uint8_t RelayControlChannel = 0;
inline constexpr std::uint8_t RelayDatagramChannel = 1;
inline constexpr std::uint8_t RelayChannelCount = 2;

/// What the room's master hands the relay once: how many input slots the match has and the bytes of its match
/// configuration. The relay adopts the first for the whole room and gives it to every peer, so that all of them
/// start the same match whenever each of them looked at the room.
///
/// Form: the kind byte 1, the player count (one byte), then the configuration.
struct MatchSetup {
    std::int32_t playerCount = 0;
    std::vector<std::uint8_t> configuration;
};

[[nodiscard]] std::vector<std::uint8_t> EncodeMatchSetup(const MatchSetup& setup);
/// Throws std::invalid_argument for another kind, a player count outside 1 to 12 or a configuration larger than
/// the relay hands out.
[[nodiscard]] MatchSetup DecodeMatchSetup(std::span<const std::uint8_t> bytes);

} // namespace online
