#pragma once

#include "platform/kit/relay/datagram_link.h"
#include "platform/kit/relay/relay_protocol.h"
#include "platform/kit/session/input_delta_codec.h"
#include "platform/kit/session/tick_inputs.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct RelaySettings {
    std::int32_t PlayerCount = 1;
    /// The match configuration that every peer receives before its first tick.
    std::vector<std::uint8_t> MatchConfig;
    /// The number of the starting frame; the first confirmed tick is the next one.
    std::int32_t InitialTick = 0;
    /// How long the relay waits for every slot's peer to be loaded before the match starts without them.
    std::int64_t LoadTimeoutMicroseconds = 10'000'000;
    /// Time between the start and the first tick, so that every peer can set its clock.
    std::int64_t StartDelayMicroseconds = 200'000;
    /// A peer not heard from for this long counts as gone for now: its player is marked not present, so that
    /// the bots' mind steers its hero, until the peer speaks again.
    std::int64_t PeerTimeoutMicroseconds = 3'000'000;
    /// A silent peer keeps its slot this long, as a phone does while its player takes a call; then it is dropped.
    std::int64_t PeerGraceMicroseconds = 60'000'000;
    /// Most datagrams a second that a peer may send on average; beyond the burst it is dropped as flooding.
    std::int32_t MaxDatagramsPerSecond = 250;
    std::int32_t MaxDatagramBurst = 120;
    /// Each datagram of ticks repeats the newest unacknowledged ticks up to this size (always at least two
    /// ticks), so that a lost datagram rarely needs a retransmission.
    std::size_t RedundancyBytes = 360;
    /// Most join data bytes that land in one tick; more waits for the next.
    std::size_t PlayerDataBytesPerTick = 1100;
};

/// A verified checksum of one peer that differs from the majority of the others for the same tick.
struct RelayDivergence {
    std::int32_t Tick = 0;
    std::int32_t Player = 0;
    std::uint64_t Expected = 0;
    std::uint64_t Actual = 0;
};

/// The relay of one match, for a server to host: it confirms each tick on its own clock with whatever inputs
/// arrived in time, so that one slow or silent peer never holds up the others.
///
/// A player whose input is late gets its last input, when that was repeatable, marked replaced by the server; a
/// player without a loaded peer, whose peer is silent or whose peer was dropped, is marked not present. A silent
/// peer that speaks again within the grace gets the confirmed ticks that it missed and plays on. The host admits peers
/// to slots; a datagram from anyone else is ignored, and a peer only ever speaks for its own slot. A peer that sends a
/// malformed datagram or floods is dropped. A dropped peer is told why in a close datagram, and told again when it
/// still speaks, since the first may have been lost.
class RelayServer {
public:
    struct Statistics {
        std::int64_t IgnoredDatagrams = 0;
        /// Inputs of present players that the relay confirmed, and those of them that came too late.
        std::int64_t ConfirmedInputs = 0;
        std::int64_t ReplacedInputs = 0;
        std::int64_t Retransmissions = 0;
    };

    /// Throws std::invalid_argument for a player count outside 1 to 12 or a configuration over
    /// `RelayMaxConfigBytes`.
    RelayServer(DatagramLink& link, RelaySettings settings);

    /// Lets `peer` speak for `slot`; a peer already there is replaced.
    void Admit(PeerId peer, std::int32_t slot);
    /// Takes in every datagram, confirms the ticks that are due at `nowMicroseconds` and sends them out.
    void Update(std::int64_t nowMicroseconds);

    [[nodiscard]] bool Started() const { return started_; }
    /// The newest confirmed tick; the initial tick before the first.
    [[nodiscard]] std::int32_t ConfirmedTick() const { return confirmed_; }
    [[nodiscard]] const std::vector<RelayDivergence>& Divergences() const { return divergences_; }
    [[nodiscard]] const Statistics& Stats() const { return stats_; }
    /// Whether `slot` has a loaded peer that is neither away nor dropped.
    [[nodiscard]] bool IsPresent(std::int32_t slot) const;

    std::function<void(const RelayDivergence&)> OnDivergence;
    std::function<void(std::int32_t slot, const std::string& reason)> OnPeerDropped;

private:
    struct Peer {
        PeerId id = 0;
        std::int32_t slot = 0;
        bool heard = false;
        bool ready = false;
        bool dropped = false;
        /// Fell silent for longer than the peer time-out: its player is not present until its inputs come in
        /// time again.
        bool away = false;
        /// Away, but speaking again: it is catching up.
        bool back = false;
        std::string closeReason;
        std::int64_t closeSentAt = 0;
        std::int64_t lastHeard = 0;
        /// The smoothed time between its datagrams.
        std::int64_t speakingGap = 0;
        std::int64_t tokens = 0;
        std::int64_t refilledAt = 0;
        std::uint32_t echoTime = 0;
        std::int64_t echoReceivedAt = 0;
        std::int64_t srtt = -1;
        std::int64_t rttVariation = 0;
        std::int32_t ticksHeld = 0;
        std::uint32_t ticksAhead = 0;
        std::int32_t newestSent = 0;
        std::uint16_t late = 0;
        std::uint8_t playerDataSequence = 0;
        std::int32_t divergedTick = 0;
        std::uint64_t divergedExpected = 0;
        std::map<std::int32_t, PlayerInput> inputs;
        std::vector<std::int64_t> sentAt;
        std::vector<bool> replaced;
    };
    struct Slot {
        std::optional<std::size_t> peer;
        PlayerInput last;
        std::optional<std::vector<std::uint8_t>> pendingPlayerData;
    };

    void Receive(Peer& peer, const Datagram& datagram);
    void Handle(Peer& peer, const RelayClientPacket& packet);
    bool Admits(Peer& peer);
    void Start();
    void ConfirmTick(std::int32_t tick);
    void CompareChecksums();
    void SendTicks(Peer& peer);
    [[nodiscard]] bool NeedsResend(const Peer& peer, std::int32_t tick, std::int64_t timeout) const;
    void SendRange(Peer& peer, std::int32_t first, std::int32_t last);
    void SendConfig(Peer& peer, std::uint32_t offset);
    void Drop(Peer& peer, const std::string& reason);
    void RemindClosed(PeerId id);
    [[nodiscard]] std::int32_t InputsHeld(const Peer& peer) const;
    [[nodiscard]] bool Active(std::int32_t slot) const;
    [[nodiscard]] const std::vector<std::uint8_t>& Chunk(std::int32_t tick) const;

    DatagramLink& link_;
    RelaySettings settings_;
    std::vector<Peer> peers_;
    std::array<Slot, MaxPlayers> slots_{};
    InputDeltaCodec codec_;
    std::vector<std::vector<std::uint8_t>> chunks_;
    std::map<std::int32_t, std::array<std::optional<std::uint64_t>, MaxPlayers>> checksums_;
    std::int64_t now_ = 0;
    std::optional<std::int64_t> firstUpdate_;
    bool started_ = false;
    std::int64_t startTime_ = 0;
    std::int32_t confirmed_;
    std::int32_t comparedThrough_;
    std::vector<RelayDivergence> divergences_;
    Statistics stats_;
};

} // namespace kit
