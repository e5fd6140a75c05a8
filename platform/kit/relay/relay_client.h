#pragma once

#include "platform/kit/relay/datagram_link.h"
#include "platform/kit/relay/relay_protocol.h"
#include "platform/kit/session/input_channel.h"
#include "platform/kit/session/input_delta_codec.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit {

/// A peer's end of the relay: it fetches the match configuration, then carries the local player's inputs to the
/// relay and the confirmed ticks back, and keeps the local input clock ahead of the relay's by the time an input
/// needs to get there.
///
/// Inputs travel with every unacknowledged one before them, and ticks with the newest few, so a lost datagram is
/// covered by the next. Until a session runs, the owner calls `Advance` and `Flush` itself.
class RelayClient final : public InputChannel {
public:
    RelayClient(DatagramLink& link, PeerId relay);

    /// Tells the relay that the match is loaded and the session runs; the relay waits a bounded time for it.
    void SetReady(bool ready) { ready_ = ready; }
    /// Tells the relay, at once, that this peer leaves the match, so that its player is marked absent from the
    /// next tick on; nothing more is sent afterwards.
    void Leave();
    [[nodiscard]] bool HasConfiguration() const { return configComplete_; }
    /// The match configuration; empty until `HasConfiguration`.
    [[nodiscard]] const std::vector<std::uint8_t>& Configuration() const { return config_; }
    [[nodiscard]] std::int32_t PlayerCount() const { return playerCount_; }
    [[nodiscard]] std::int32_t InitialTick() const { return initialTick_; }
    /// The smoothed round trip to the relay in microseconds, or empty before the first measurement.
    [[nodiscard]] std::optional<std::int64_t> RoundTrip() const;
    /// Why the relay closed this peer's connection, once it did.
    [[nodiscard]] const std::optional<std::string>& Closed() const { return closed_; }
    /// Inputs of this peer that the relay got after their tick was confirmed.
    [[nodiscard]] std::uint16_t LateInputs() const { return late_; }
    /// A datagram that tells the relay only that this peer is still there, for a `RelayKeepAlive` to repeat while
    /// the owner is busy. It holds nothing that goes stale while repeated: no inputs, checksums or join data, no
    /// clock to echo (so no round trip is measured from it), and no claim to be ready.
    [[nodiscard]] std::vector<std::uint8_t> KeepAliveDatagram() const;

    void Advance(std::int64_t elapsedMicroseconds) override;
    void Flush() override;
    [[nodiscard]] std::int32_t LocalPlayer() const override { return slot_; }
    [[nodiscard]] std::optional<TickInputs> TakeConfirmedTick() override;
    [[nodiscard]] std::optional<std::int64_t> InputClock() const override;
    void SendInput(std::int32_t tick, const PlayerInput& input) override;
    void SendPlayerData(std::vector<std::uint8_t> data) override;
    void SendChecksum(std::int32_t tick, std::uint64_t checksum) override;
    [[nodiscard]] std::optional<std::pair<std::int32_t, std::uint64_t>> Divergence() const override {
        return divergence_;
    }

private:
    void Handle(const RelayClientPacket&) {}
    void Handle(const RelayConfigPacket& packet);
    void Handle(const RelayTicksPacket& packet);
    void Handle(const RelayClosePacket& packet);
    void Echo(const RelayEcho& echo);
    void DecodeHeld();

    DatagramLink& link_;
    PeerId relay_;
    std::int64_t now_ = 1;
    std::int64_t lastSent_ = -1'000'000'000;
    bool ready_ = false;
    bool configComplete_ = false;
    std::vector<std::uint8_t> config_;
    std::int32_t slot_ = 0;
    std::int32_t playerCount_ = 0;
    std::int32_t initialTick_ = 0;
    std::optional<InputDeltaCodec> codec_;
    std::int32_t held_ = 0;
    std::map<std::int32_t, std::vector<std::uint8_t>> waiting_;
    std::deque<TickInputs> confirmed_;
    std::int32_t newestSeen_ = 0;
    std::deque<std::int64_t> offsets_;
    std::int64_t srtt_ = -1;
    std::int64_t rttVariation_ = 0;
    std::deque<std::int64_t> rtts_;
    std::uint32_t echoTime_ = 0;
    std::int64_t echoReceivedAt_ = 0;
    std::map<std::int32_t, PlayerInput> inputs_;
    std::int32_t inputsHeld_ = 0;
    bool newInput_ = false;
    struct PendingChecksum {
        std::int32_t tick;
        std::uint64_t checksum;
        int repeats;
    };
    std::deque<PendingChecksum> checksums_;
    std::optional<std::vector<std::uint8_t>> playerData_;
    std::uint8_t playerDataSequence_ = 0;
    std::uint8_t playerDataAcknowledged_ = 0;
    std::uint16_t late_ = 0;
    std::int64_t latePenalty_ = 0;
    std::int64_t penaltySince_ = 0;
    std::optional<std::string> closed_;
    std::optional<std::pair<std::int32_t, std::uint64_t>> divergence_;
};

} // namespace kit
