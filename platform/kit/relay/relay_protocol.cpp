/*
 * Turns relay packets into datagrams and back with one Serialize function per packet kind, which
 * writes or reads depending on the stream's mode, so that both directions keep the same field
 * order. Encoding puts a type byte in front and runs the function on a copy; decoding uses that
 * byte to pick an empty packet and lets the function fill it. Limits and ranges are checked along
 * the way by exceptions, so a caller of the decoder gets a whole packet or none.
 */
#include "platform/kit/relay/relay_protocol.h"

#include "platform/kit/byte_stream.h"
#include "platform/kit/session/input_delta_codec.h"

#include <stdexcept>

namespace kit {

namespace {

constexpr std::uint8_t ReadyBit = 1;
constexpr std::uint8_t ConfigCompleteBit = 2;
constexpr std::uint8_t InputsBit = 4;
constexpr std::uint8_t ChecksumsBit = 8;
constexpr std::uint8_t PlayerDataBit = 16;
constexpr std::uint8_t LeavingBit = 32;
// Counts travel in one byte, so none of these three limits may exceed 255.
constexpr std::size_t MaxInputsPerPacket = 32;
constexpr std::size_t MaxChecksumsPerPacket = 32;
constexpr std::size_t MaxTicksPerPacket = 255;
constexpr std::size_t MaxReasonBytes = 200;

void SerializeEcho(ByteStream& s, RelayEcho& echo) {
    s.Serialize(echo.SendTime);
    s.Serialize(echo.EchoTime);
    s.Serialize(echo.EchoHold);
}

/// A u16 length, then the bytes.
void SerializeChunk(ByteStream& s, std::vector<std::uint8_t>& chunk) {
    auto length = static_cast<std::uint16_t>(chunk.size());
    if (s.Writing() && chunk.size() > UINT16_MAX) throw std::length_error("relay: chunk too long");
    s.Serialize(length);
    if (s.Reading()) {
        // Checked before the resize, so a length of 500 with 40 bytes left throws instead of
        // allocating.
        if (length > s.Remaining()) throw std::out_of_range("relay: chunk beyond the datagram");
        chunk.resize(length);
    }
    if (!chunk.empty()) s.SerializeRaw(chunk);
}

void Serialize(ByteStream& s, RelayClientPacket& p) {
    // Computed from the packet for writing; in a reading the stream overwrites it, and the flags
    // below are taken from the result.
    std::uint8_t bits = static_cast<std::uint8_t>(
        (p.Ready ? ReadyBit : 0) | (p.ConfigComplete ? ConfigCompleteBit : 0) | (p.Inputs.empty() ? 0 : InputsBit) |
        (p.Checksums.empty() ? 0 : ChecksumsBit) | (p.PlayerData ? PlayerDataBit : 0) | (p.Leaving ? LeavingBit : 0));
    // The version comes before the fields whose layout depends on it, so a datagram of another
    // version is refused before they are read.
    auto version = RelayProtocolVersion;
    s.Serialize(version);
    if (version != RelayProtocolVersion) throw std::invalid_argument("relay: protocol version");
    s.Serialize(bits);
    SerializeEcho(s, p.Echo);
    s.Serialize(p.ConfigHave);
    s.Serialize(p.TicksHeld);
    s.Serialize(p.TicksAhead);
    p.Ready = bits & ReadyBit;
    p.ConfigComplete = bits & ConfigCompleteBit;
    p.Leaving = bits & LeavingBit;
    if (bits & InputsBit) {
        s.Serialize(p.FirstInputTick);
        auto count = static_cast<std::uint8_t>(p.Inputs.size());
        if (s.Writing() && p.Inputs.size() > MaxInputsPerPacket) throw std::length_error("relay: too many inputs");
        s.Serialize(count);
        // A set bit promises at least one input, so 0 is malformed, as is 33.
        if (s.Reading() && (count == 0 || count > MaxInputsPerPacket))
            throw std::invalid_argument("relay: input count");
        // A fresh codec for each packet lets the inputs be decoded without any earlier datagram.
        // Both sides must pass through them in order, as one codec codes them all. It sees a
        // single player, at index 0, and decodes with tick 0, since the real tick follows from
        // FirstInputTick.
        InputDeltaCodec codec(1);
        if (s.Reading()) p.Inputs.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::vector<std::uint8_t> chunk;
            TickInputs tick;
            if (s.Writing()) {
                tick.Inputs[0] = p.Inputs[i];
                chunk = codec.Encode(tick);
            }
            SerializeChunk(s, chunk);
            if (s.Reading()) p.Inputs[i] = codec.Decode(chunk, 0).Inputs[0];
        }
    }
    if (bits & ChecksumsBit) {
        auto count = static_cast<std::uint8_t>(p.Checksums.size());
        if (s.Writing() && p.Checksums.size() > MaxChecksumsPerPacket) throw std::length_error("relay: checksums");
        s.Serialize(count);
        if (s.Reading() && (count == 0 || count > MaxChecksumsPerPacket))
            throw std::invalid_argument("relay: checksums");
        if (s.Reading()) p.Checksums.resize(count);
        for (auto& [tick, checksum] : p.Checksums) {
            s.Serialize(tick);
            s.Serialize(checksum);
        }
    }
    if (bits & PlayerDataBit) {
        s.Serialize(p.PlayerDataSequence);
        // Written only when present (see the bits above); a reading makes it.
        std::vector<std::uint8_t>& data = p.PlayerData ? *p.PlayerData : p.PlayerData.emplace();
        SerializeChunk(s, data);
        if (data.size() > MaxPlayerDataBytes) throw std::invalid_argument("relay: join data too long");
    }
}

void Serialize(ByteStream& s, RelayConfigPacket& p) {
    s.Serialize(p.Slot);
    s.Serialize(p.PlayerCount);
    s.Serialize(p.InitialTick);
    s.Serialize(p.Total);
    s.Serialize(p.Offset);
    SerializeChunk(s, p.Bytes);
    if (p.PlayerCount < 1 || p.PlayerCount > MaxPlayers || p.Slot >= p.PlayerCount)
        throw std::invalid_argument("relay: slot or player count");
    // Offset is compared first so that the unsigned subtraction cannot wrap: with Total 2,500 and
    // Offset 2,048 a piece may hold at most 452 bytes.
    if (p.Offset > p.Total || p.Bytes.size() > p.Total - p.Offset) throw std::invalid_argument("relay: config piece");
}

void Serialize(ByteStream& s, RelayTicksPacket& p) {
    SerializeEcho(s, p.Echo);
    s.Serialize(p.InputsHeld);
    s.Serialize(p.LateInputs);
    s.Serialize(p.PlayerDataAcknowledged);
    // Leaves out 12 bytes while nothing has diverged; a reading then keeps the zeros of the fresh
    // packet.
    std::uint8_t diverged = p.DivergedTick != 0 ? 1 : 0;
    s.Serialize(diverged);
    if (diverged != 0) {
        s.Serialize(p.DivergedTick);
        s.Serialize(p.DivergedExpected);
    }
    s.Serialize(p.FirstTick);
    auto count = static_cast<std::uint8_t>(p.Ticks.size());
    if (s.Writing() && p.Ticks.size() > MaxTicksPerPacket) throw std::length_error("relay: too many ticks");
    s.Serialize(count);
    if (s.Reading()) p.Ticks.resize(count);
    for (auto& chunk : p.Ticks) SerializeChunk(s, chunk);
}

void Serialize(ByteStream& s, RelayClosePacket& p) {
    s.Serialize(p.Reason, MaxReasonBytes);
}

} // namespace

std::vector<std::uint8_t> EncodeRelayPacket(const RelayPacket& packet) {
    auto s = ByteStream::ForWriting();
    // The variant's order must match RelayPacketType: index 2, a ticks packet, gives type 3.
    auto type = static_cast<std::uint8_t>(packet.index() + 1);
    s.Serialize(type);
    std::visit(
        [&s](const auto& p) {
            // Serialize takes a reference it may write to, because a reading uses the same
            // function.
            auto copy = p;
            Serialize(s, copy);
        },
        packet);
    return s.Bytes();
}

RelayPacket DecodeRelayPacket(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > RelayMaxDatagramBytes) throw std::invalid_argument("relay: datagram too long");
    auto s = ByteStream::ForReading(bytes);
    std::uint8_t type = 0;
    s.Serialize(type);
    RelayPacket packet;
    switch (static_cast<RelayPacketType>(type)) {
    case RelayPacketType::Client:
        packet = RelayClientPacket{};
        break;
    case RelayPacketType::Config:
        packet = RelayConfigPacket{};
        break;
    case RelayPacketType::Ticks:
        packet = RelayTicksPacket{};
        break;
    case RelayPacketType::Close:
        packet = RelayClosePacket{};
        break;
    default:
        throw std::invalid_argument("relay: unknown datagram type");
    }
    std::visit([&s](auto& p) { Serialize(s, p); }, packet);
    // Trailing bytes are malformed too, so a packet has just the fields its kind and bits
    // announce.
    if (!s.AtEnd()) throw std::invalid_argument("relay: bytes after the datagram");
    return packet;
}

} // namespace kit
