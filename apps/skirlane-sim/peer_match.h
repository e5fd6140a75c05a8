#pragma once

#include "apps/skirlane-sim/match_setup.h"
#include "platform/kit/session/replay.h"
#include "platform/kit/session/session.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skirlane_sim {

struct PeerMatchOptions {
    /// The round trip that each peer's connection adds, in milliseconds.
    std::int32_t latencyMilliseconds = 0;
    /// The chance in percent that a datagram is lost on a peer's connection, each way.
    std::int32_t lossPercent = 0;
    std::int32_t tickLimit = 0;
    bool echoLog = false;
    /// Records the first peer's session, so that the same match can be played again offline.
    bool recordFirstPeer = false;
    /// Keeps what each peer received and sent in each pass of the loop, so that each peer can be played again alone
    /// (`PeerMatch::PlayPeerAlone`); `PlayPeerMatch` then times each peer that way.
    bool keepTraffic = false;
    /// What each peer's player presses in each tick; empty for a fixed pattern of moves and presses.
    kit::InputPoller input;
    /// For looking inside the peers: called after every tick that a peer simulates, predicted or verified, with its
    /// slot and frame, and after every update of a peer's session.
    std::function<void(std::int32_t slot, kit::FrameBase& frame)> onTick;
    std::function<void(std::int32_t slot, const kit::Session& session)> onUpdate;
};

/// How a match between peers went.
struct PeerMatchReport {
    bool ended = false;
    std::int32_t ticks = 0;
    /// Verified ticks whose checksums differ between peers, and the divergences that the relay found; with
    /// `keepTraffic`, also each peer that played alone differently from the match.
    std::int64_t desyncs = 0;
    /// Payload bytes that each peer received, and sent, per second of match, on average.
    double bytesPerSecond = 0;
    double sentBytesPerSecond = 0;
    /// Inputs of present players that the relay confirmed, and those of them that reached it too late and were
    /// replaced.
    std::int64_t confirmedInputs = 0;
    std::int64_t lateInputs = 0;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    /// Processor time of a peer per tick that it verified, each peer played again alone (`PeerMatch::PlayPeerAlone`),
    /// the mean over the peers; 0 without `keepTraffic`.
    double processorMicrosecondsPerTickPerPeer = 0;
    /// Ticks that the peers simulated per tick that they verified: 1 + the mean number simulated again.
    double simulatedPerTick = 0;
};

/// One peer of a match played again on its own.
struct PeerAlone {
    /// The processor time of this thread from the pass after which it had verified tick `from` - 1, to the pass
    /// after which it had verified `through` or the match's last pass, and what its session simulated and verified
    /// in that time.
    double processorSeconds = 0;
    std::int64_t simulatedTicks = 0;
    std::int64_t verifiedTicks = 0;
    /// It sent what the peer sent in the match, in the same passes, and verified the same checksums.
    bool agrees = false;
};

/// A match with one peer per player slot through the relay logic over the simulated network, every peer running
/// its own multiplayer session and steering its hero by the options' input (a fixed pattern of moves and presses
/// unless it is given). One thread.
class PeerMatch {
public:
    PeerMatch(const sim::BakedContent& content, const MatchSetup& setup, const PeerMatchOptions& options);
    ~PeerMatch();
    PeerMatch(const PeerMatch&) = delete;
    PeerMatch& operator=(const PeerMatch&) = delete;

    /// Moves every clock on by one pass of the loop: the network, the relay, then each peer in slot order.
    void Step();
    /// Every peer has ended the match or verified the tick limit, or the match ran far past its time.
    [[nodiscard]] bool Done() const;
    /// The lowest verified tick among the peers; 0 while some peer has not joined.
    [[nodiscard]] std::int32_t SlowestVerifiedTick() const;
    /// The processor time that the peers spent in their own part of `Step`, summed over the peers, in seconds: what
    /// the devices of the players would pay, without the relay and the network.
    [[nodiscard]] double PeerProcessorSeconds() const;
    /// Plays the peer of `slot` again from the start on its own: a new peer with its own session, given in each pass
    /// what that peer received in the same pass and nothing else run between its passes, as on a player's device
    /// where one peer keeps its frames in the processor's caches; in the match the peers take turns on one thread.
    /// It records its session, as the game's client does when it keeps matches for replays.
    /// Needs `keepTraffic` and the match played as far as it is to be timed.
    [[nodiscard]] PeerAlone PlayPeerAlone(std::int32_t slot, std::int32_t from, std::int32_t through) const;
    /// The sessions' statistics summed over the peers.
    [[nodiscard]] std::int64_t SimulatedTicks() const;
    [[nodiscard]] std::int64_t VerifiedTicks() const;
    [[nodiscard]] std::int32_t Players() const;
    /// The first peer's recording so far (every tick it verified), when `recordFirstPeer` is set and it has joined.
    [[nodiscard]] std::optional<kit::Replay> FirstPeerRecording() const;
    /// What happened so far; the processor time is left to the caller, which knows what it measured.
    [[nodiscard]] PeerMatchReport Report() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Plays the match to its end or tick limit; with `keepTraffic`, then each peer again alone for its processor time.
[[nodiscard]] PeerMatchReport PlayPeerMatch(const sim::BakedContent& content, const MatchSetup& setup,
                                            const PeerMatchOptions& options);

[[nodiscard]] std::string ReportLine(const PeerMatchReport& report);

} // namespace skirlane_sim
