#pragma once

#include "platform/kit/session/tick_inputs.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kit {

/// The relay's datagrams, little-endian, each starting with its type byte.
///
/// A client sends one kind: `RelayClientPacket`. The relay answers with the match configuration in pieces
/// (`RelayConfigPacket`) until the client has all of it, then with the confirmed ticks (`RelayTicksPacket`), and
/// with `RelayClosePacket` when it drops the client. Times are the sender's clock in microseconds, cut to 32
/// bits; the far side only echoes them, so that the sender can measure the round trip.
enum class RelayPacketType : std::uint8_t { Client = 1, Config = 2, Ticks = 3, Close = 4 };

/// Newest protocol; a client of another version is dropped.
inline constexpr std::uint8_t RelayProtocolVersion = 1;
/// Largest match configuration that the relay hands out.
inline constexpr std::uint32_t RelayMaxConfigBytes = 1u << 20;
/// Largest datagram either side sends or accepts. Common ones are a few hundred bytes; only a tick that carries
/// join data with the inputs of twelve players in full motion comes near this, and the transport splits such a
/// datagram for the path as it must.
inline constexpr std::size_t RelayMaxDatagramBytes = 4096;

struct RelayEcho {
    std::uint32_t SendTime = 0; ///< The sender's clock when sending.
    std::uint32_t EchoTime = 0; ///< The last `SendTime` received from the far side.
    std::uint32_t EchoHold = 0; ///< How long the sender held that before this datagram.
};

struct RelayClientPacket {
    RelayEcho Echo;
    bool Ready = false;              ///< The client has loaded the match and runs its session.
    bool ConfigComplete = false;     ///< The client holds the whole match configuration.
    bool Leaving = false;            ///< The client leaves the match for good.
    std::uint32_t ConfigHave = 0;    ///< Bytes of the configuration held.
    std::int32_t TicksHeld = 0;      ///< Every confirmed tick up to this one has arrived.
    std::uint32_t TicksAhead = 0;    ///< Bit i: tick `TicksHeld + 2 + i` has arrived too.
    std::int32_t FirstInputTick = 0; ///< The tick of `Inputs[0]`; the others follow.
    std::vector<PlayerInput> Inputs;
    std::vector<std::pair<std::int32_t, std::uint64_t>> Checksums;
    std::uint8_t PlayerDataSequence = 0; ///< Counts join data sent; 0 before any.
    std::optional<std::vector<std::uint8_t>> PlayerData;
};

struct RelayConfigPacket {
    std::uint8_t Slot = 0;
    std::uint8_t PlayerCount = 0;
    std::int32_t InitialTick = 0;
    std::uint32_t Total = 0;
    std::uint32_t Offset = 0;
    std::vector<std::uint8_t> Bytes;
};

struct RelayTicksPacket {
    RelayEcho Echo;
    std::int32_t InputsHeld = 0;  ///< The relay holds or has used the client's inputs up to this tick.
    std::uint16_t LateInputs = 0; ///< Inputs of the client that came after their tick was confirmed.
    std::uint8_t PlayerDataAcknowledged = 0;
    /// The first tick at which the client's checksum differed from the majority, 0 while none did, and the
    /// majority's checksum.
    std::int32_t DivergedTick = 0;
    std::uint64_t DivergedExpected = 0;
    std::int32_t FirstTick = 0;
    /// Consecutive ticks from `FirstTick`, each as `InputDeltaCodec` writes it.
    std::vector<std::vector<std::uint8_t>> Ticks;
};

struct RelayClosePacket {
    std::string Reason;
};

using RelayPacket = std::variant<RelayClientPacket, RelayConfigPacket, RelayTicksPacket, RelayClosePacket>;

[[nodiscard]] std::vector<std::uint8_t> EncodeRelayPacket(const RelayPacket& packet);
/// Throws std::out_of_range or std::invalid_argument for anything malformed.
[[nodiscard]] RelayPacket DecodeRelayPacket(std::span<const std::uint8_t> bytes);

} // namespace kit
