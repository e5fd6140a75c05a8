/*
 * Writes and reads the match set-up as bytes; the reader rejects a broken form before it copies
 * the configuration.
 */
#include "platform/online/match_setup.h"

#include "platform/kit/log.h"
#include "platform/kit/relay/relay_protocol.h"
#include "platform/kit/session/frame_base.h"

#include <stdexcept>

namespace online {

namespace {

constexpr std::uint8_t MatchSetupKind = 1;

} // namespace

std::vector<std::uint8_t> EncodeMatchSetup(const MatchSetup& setup) {
    std::vector<std::uint8_t> bytes{MatchSetupKind, static_cast<std::uint8_t>(setup.playerCount)};
    bytes.insert(bytes.end(), setup.configuration.begin(), setup.configuration.end());
    return bytes;
}

MatchSetup DecodeMatchSetup(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so that reading bytes[0] and bytes[1] stays in bounds. Two bytes
    // alone are a valid set-up with an empty configuration.
    if (bytes.size() < 2 || bytes[0] != MatchSetupKind) throw std::invalid_argument("match set-up: not a set-up");
    MatchSetup setup;
    setup.playerCount = bytes[1];
    if (setup.playerCount < 1 || setup.playerCount > kit::MaxPlayers)
        throw std::invalid_argument(kit::Format("match set-up: {0} players", setup.playerCount));
    // The subtraction cannot wrap, as at least two bytes are known to be there.
    if (bytes.size() - 2 > kit::RelayMaxConfigBytes)
        throw std::invalid_argument(kit::Format("match set-up: a configuration of {0} bytes", bytes.size() - 2));
    setup.configuration.assign(bytes.begin() + 2, bytes.end());
    return setup;
}

} // namespace online
