#pragma once

#include "platform/kit/session/event_filter.h"
#include "platform/kit/session/frame_base.h"
#include "platform/kit/session/input_channel.h"
#include "platform/kit/session/replay.h"
#include "platform/kit/session/tick_inputs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

/// How a session gets the inputs of its ticks.
enum class SessionMode : std::uint8_t {
    Multiplayer = 0, ///< Confirmed by the relay; the local player's ticks are predicted ahead.
    Local = 1,       ///< Every player is on this machine; every tick is verified at once.
    Replay = 2,      ///< From a recording, checked against its checksums.
};

/// A verified checksum that differs from what the other peers or the recording computed for the same tick.
struct Divergence {
    std::int32_t Tick = 0;
    /// The peer that differs (in a multiplayer session, this one), or -1 when a replay differs from its recording.
    std::int32_t Player = -1;
    std::uint64_t Expected = 0;
    std::uint64_t Actual = 0;
};

/// Most ticks that a multiplayer session's local inputs run ahead of its verified frame: the whole way of an input
/// to the relay and of its confirmation back, for a round trip of up to a second with its jitter, and the wait for
/// confirmations that a lossy link delivers late, with room to spare.
inline constexpr std::int32_t MaxInputLeadTicks = 150;

/// Fills `input` (zero when called) with the 64 bytes and flags of one local player for one tick.
using InputPoller = std::function<void(std::int32_t player, std::int32_t tick, PlayerInput& input)>;

/// Everything a session is started with.
struct SessionStart {
    SessionMode Mode = SessionMode::Local;
    SessionConfig Config;
    /// The match configuration as the peers share it; kept in the recording.
    std::vector<std::uint8_t> MatchConfig;
    /// The number of the starting frame; the first tick simulated is the next one.
    std::int32_t InitialTick = 0;
    /// When set, the starting frame is read from this snapshot instead of being initialised.
    std::vector<std::uint8_t> Snapshot;
    /// The slots polled on this machine: every slot when empty in a local session; a multiplayer session
    /// always polls the channel's slot.
    std::vector<std::int32_t> LocalPlayers;
    /// Whether to record inputs and checksums to a replay (see `Session::Recording`).
    bool Record = false;
    /// A debugging aid: re-simulates from the verified frame on every tick, even when every prediction was right,
    /// so that state kept outside the frame shows up as diverging checksums.
    bool RollbackEveryTick = false;
    InputPoller PollInput;
    /// The way to the other peers of a multiplayer session; it must outlive the session.
    InputChannel* Channel = nullptr;
    /// The recording that a replay session plays.
    std::shared_ptr<const Replay> Source;

    /// A replay session of `replay`, with the configuration and starting frame that it recorded.
    [[nodiscard]] static SessionStart ForReplay(std::shared_ptr<const Replay> replay);
};

/// Runs one match of a `Simulation` at 60 ticks a second and publishes its frames.
///
/// The verified frame holds the state that every peer agrees on; each verified tick is simulated anew from the
/// previous verified frame, since some effects happen only on verified frames. The predicted frame runs ahead on
/// guessed inputs (the local player's own, everybody else's last confirmed ones when they may be repeated) and is
/// simulated again from the verified frame when a guess or the state turns out wrong. The view draws between the
/// previous predicted frame and the predicted frame by the interpolation factor.
///
/// Time is given, never read: `Update` with the elapsed time, or `Step` for one tick. A session holds no global
/// state, so several can run in one process (on one thread each).
class Session {
public:
    struct Statistics {
        std::int64_t SimulatedTicks = 0; ///< Every call of `SimulateTick`.
        std::int64_t VerifiedTicks = 0;
        std::int64_t Rollbacks = 0;
    };

    /// Builds the frames and the starting frame; throws std::invalid_argument for an inconsistent start and
    /// whatever `Deserialize` throws for a bad snapshot.
    Session(Simulation& simulation, SessionStart start);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Lets `elapsedSeconds` of game time pass and runs the ticks that fall due.
    void Update(double elapsedSeconds);
    void UpdateMicroseconds(std::int64_t elapsedMicroseconds);
    /// Runs exactly one tick in a local or replay session; lets one tick's time pass in a multiplayer one.
    void Step();

    /// Hands over a local player's join data. Locally it lands in the next tick; in a multiplayer session the
    /// relay chooses the tick, the same for every peer. Throws std::invalid_argument for a slot that is not local
    /// or data over `MaxPlayerDataBytes`.
    void SetPlayerData(std::int32_t player, std::vector<std::uint8_t> data);

    [[nodiscard]] FrameBase& Verified() { return *verified_; }
    /// The frame to draw; the verified frame itself when every tick is verified.
    [[nodiscard]] FrameBase& Predicted() {
        return mode_ == SessionMode::Multiplayer && !predictionIsVerified_ ? *predicted_ : *verified_;
    }
    /// The predicted frame of the tick before, to interpolate from.
    [[nodiscard]] FrameBase& PredictedPrevious() { return predictionIsVerified_ ? *verified_ : *previous_; }
    /// How far time has gone from the predicted frame toward the next one, 0 to 1.
    [[nodiscard]] double InterpolationFactor() const { return interpolation_; }
    [[nodiscard]] std::int32_t VerifiedTick() const { return verified_->Number; }
    [[nodiscard]] std::int32_t PredictedTick() const;
    [[nodiscard]] SessionMode Mode() const { return mode_; }
    [[nodiscard]] const SessionConfig& Config() const { return config_; }
    [[nodiscard]] const std::vector<std::uint8_t>& MatchConfig() const { return matchConfig_; }
    [[nodiscard]] const std::vector<std::int32_t>& LocalPlayers() const { return localPlayers_; }
    /// Whether, at the last update, the input clock stood further ahead of the verified frame than
    /// `MaxInputLeadTicks`: the round trip is more than the session can cover, and the local inputs reach the
    /// relay too late to count.
    [[nodiscard]] bool InputLeadShort() const { return inputLeadShort_; }

    /// True once the session stopped: a replay ran out, or the simulation threw (see `Failure`), in which case
    /// the frames stay as the failing tick left them.
    [[nodiscard]] bool Ended() const { return ended_; }
    [[nodiscard]] const std::string& Failure() const { return failure_; }
    [[nodiscard]] const std::vector<Divergence>& Divergences() const { return divergences_; }
    [[nodiscard]] const Statistics& Stats() const { return stats_; }
    /// The recording so far, when the session was started with `Record`.
    [[nodiscard]] ReplayWriter* Recording() { return recording_ ? &*recording_ : nullptr; }

    /// Called with every divergence, after it is logged.
    std::function<void(const Divergence&)> OnDivergence;
    /// Called with every checksummed verified frame.
    std::function<void(std::int32_t tick, std::uint64_t checksum)> OnVerifiedChecksum;

private:
    struct Prediction {
        std::array<PlayerInput, MaxPlayers> inputs;
        /// The prediction left out an effect that only verified frames apply (`FrameBase::SkippedVerifiedEffect`).
        bool skippedVerifiedEffect = false;
    };

    void Run(std::int64_t elapsedMicroseconds, bool oneTick);
    void RunLocalTicks(std::int64_t elapsedMicroseconds, bool oneTick);
    void RunLocalTick();
    void RunMultiplayer(std::int64_t elapsedMicroseconds);
    void AdvanceVerified(const TickInputs& tick);
    /// Simulates the predicted frame one tick on; `last` when it is the last prediction of this update, the one
    /// whose frame before it is kept for the view.
    void AdvancePrediction(bool last);
    /// The ticks that prediction runs on in this update from the predicted tick `from`: up to the input clock less the
    /// input delay, within the rollback window and the most ticks of one update.
    [[nodiscard]] std::int64_t PredictionsDue(std::int32_t from) const;
    void PollLocalInputs();
    /// Simulates the predicted ticks again from the verified frame; `keepPrevious` copies the frame before the last
    /// one for the view, which a prediction later in the same update does instead.
    void Rollback(bool keepPrevious);
    void Simulate(FrameBase& frame, const TickInputs& tick, bool verified);
    /// Simulates the predicted frame one tick on and keeps what its verified tick will be weighed against.
    void Predict(std::int32_t tick);
    [[nodiscard]] TickInputs PredictInputs(std::int32_t tick) const;
    [[nodiscard]] bool IsLocal(std::int32_t player) const;
    void Report(Divergence divergence);
    void End(std::string failure);

    Simulation& simulation_;
    SessionMode mode_;
    SessionConfig config_;
    std::vector<std::uint8_t> matchConfig_;
    std::vector<std::int32_t> localPlayers_;
    bool rollbackEveryTick_;
    InputPoller poll_;
    InputChannel* channel_;
    std::shared_ptr<const Replay> source_;

    std::unique_ptr<FrameBase> verified_;
    std::unique_ptr<FrameBase> predicted_;
    std::unique_ptr<FrameBase> previous_;
    std::unique_ptr<FrameBase> scratch_;
    /// Nothing is predicted beyond the verified frame: the verified frame stands for the predicted frame and the one
    /// before it, and the two copies are made only once prediction runs ahead again.
    bool predictionIsVerified_ = false;
    EventFilter events_;

    std::int64_t clock_ = 0;
    std::int64_t ticksRun_ = 0;
    std::int32_t polledThrough_ = 0;
    bool clockSynced_ = false;
    bool inputLeadShort_ = false;
    double interpolation_ = 0;
    bool needRollback_ = false;
    std::size_t replayNext_ = 0;
    std::map<std::int32_t, PlayerInput> localInputs_;
    std::map<std::int32_t, Prediction> predictions_;
    std::array<std::optional<std::vector<std::uint8_t>>, MaxPlayers> pendingPlayerData_{};
    std::optional<ReplayWriter> recording_;
    std::map<std::int32_t, std::uint64_t> recentChecksums_;
    bool divergenceReported_ = false;
    std::vector<Divergence> divergences_;
    Statistics stats_;
    bool ended_ = false;
    std::string failure_;
};

} // namespace kit
