/*
 * Drives a simulation through ticks in local play, replay or multiplayer. Every update enters
 * through Run, which turns exceptions into the end of the session. Local play and replay advance
 * verified_ directly by the elapsed time. Multiplayer advances it only with confirmed ticks from
 * the channel and runs predicted_ ahead of it on guessed inputs; when a confirmed tick does not
 * bear out its prediction, Rollback rebuilds predicted_ from verified_. previous_ holds the frame
 * before the newest one, and interpolation_ says how far the clock stands into the current tick.
 */
#include "platform/kit/session/session.h"

#include "platform/kit/log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace kit {

namespace {

/// Most ticks that one update runs; time beyond them is dropped, so that a stalled machine does not spiral.
constexpr std::int64_t MaxTicksPerUpdate = 30;
/// A gap between the local and the wanted input clock beyond which the clock jumps instead of drifting.
constexpr std::int64_t ClockSnapMicroseconds = 100'000;
/// The share of elapsed time by which the input clock may drift toward where it should be.
constexpr std::int64_t ClockDriftDivisor = 8;

// A replay takes its settings from the recording and ignores start.Config, so that player count
// and checksum interval match the recorded match. Without a source it falls back to start.Config,
// and the constructor then refuses the start.
SessionConfig CheckedConfig(const SessionStart& start) {
    const SessionConfig config =
        start.Mode == SessionMode::Replay && start.Source ? start.Source->Header.Config : start.Config;
    if (config.PlayerCount < 1 || config.PlayerCount > MaxPlayers) {
        throw std::invalid_argument(
            Format("session: player count {0} is outside 1 to {1}", config.PlayerCount, MaxPlayers));
    }
    if (config.InputDelayTicks < 0 || config.RollbackWindow < 1 || config.ChecksumInterval < 1)
        throw std::invalid_argument("session: input delay, rollback window or checksum interval out of range");
    return config;
}

} // namespace

SessionStart SessionStart::ForReplay(std::shared_ptr<const Replay> replay) {
    if (!replay) throw std::invalid_argument("session: no replay given");
    SessionStart start;
    start.Mode = SessionMode::Replay;
    start.Config = replay->Header.Config;
    start.MatchConfig = replay->Header.MatchConfig;
    start.InitialTick = replay->Header.InitialTick;
    start.Snapshot = replay->Header.Snapshot;
    // Moved last, because the lines above still read through the pointer.
    start.Source = std::move(replay);
    return start;
}

Session::Session(Simulation& simulation, SessionStart start)
    : simulation_(simulation), mode_(start.Mode), config_(CheckedConfig(start)),
      matchConfig_(std::move(start.MatchConfig)), rollbackEveryTick_(start.RollbackEveryTick),
      poll_(std::move(start.PollInput)), channel_(start.Channel), source_(std::move(start.Source)) {
    if (mode_ == SessionMode::Multiplayer && !channel_)
        throw std::invalid_argument("session: multiplayer needs a channel");
    if (mode_ == SessionMode::Replay && !source_) throw std::invalid_argument("session: replay needs a recording");
    if (mode_ == SessionMode::Multiplayer) {
        // The channel decides the slot, and start.LocalPlayers is ignored. A replay leaves the
        // list empty, so SetPlayerData refuses every player there.
        localPlayers_ = {channel_->LocalPlayer()};
    } else if (mode_ == SessionMode::Local) {
        localPlayers_ = start.LocalPlayers;
        // An empty list stands for all slots.
        if (localPlayers_.empty())
            for (std::int32_t p = 0; p < config_.PlayerCount; ++p) localPlayers_.push_back(p);
    }
    for (auto p : localPlayers_)
        if (p < 0 || p >= config_.PlayerCount) throw std::invalid_argument(Format("session: local player {0}", p));

    verified_ = simulation_.CreateFrame();
    verified_->Number = start.InitialTick;
    verified_->IsVerified = true;
    if (start.Snapshot.empty()) {
        simulation_.InitializeFrame(*verified_);
    } else {
        verified_->Deserialize(start.Snapshot);
    }
    // Set again because filling the frame may have overwritten what was set before it.
    verified_->Number = start.InitialTick;
    verified_->IsVerified = true;
    // The starting frame goes through AfterTick like any other, and its events are settled at once
    // because nothing can roll it back.
    simulation_.AfterTick(*verified_, events_);
    events_.ForgetThrough(verified_->Number);

    predicted_ = simulation_.CreateFrame();
    previous_ = simulation_.CreateFrame();
    scratch_ = simulation_.CreateFrame();
    // In multiplayer the verified frame stands in for the prediction until AdvancePrediction
    // copies it. The other modes fill previous_ now, so that it holds a usable frame before the
    // first tick.
    if (mode_ == SessionMode::Multiplayer) {
        predictionIsVerified_ = true;
    } else {
        previous_->CopyFrom(*verified_);
    }
    // The configuration comes from the members, since start's match configuration was moved away
    // above. The snapshot can be moved only now, after Deserialize has read it.
    if (start.Record)
        recording_.emplace(ReplayHeader{config_, start.InitialTick, matchConfig_, std::move(start.Snapshot)});
}

std::int32_t Session::PredictedTick() const {
    return mode_ == SessionMode::Multiplayer && !predictionIsVerified_ ? predicted_->Number : verified_->Number;
}

bool Session::IsLocal(std::int32_t player) const {
    return std::find(localPlayers_.begin(), localPlayers_.end(), player) != localPlayers_.end();
}

// Rounds to the nearest microsecond: 1/60 s becomes 16,667.
void Session::Update(double elapsedSeconds) {
    UpdateMicroseconds(static_cast<std::int64_t>(std::llround(elapsedSeconds * 1e6)));
}

// Negative time counts as zero.
void Session::UpdateMicroseconds(std::int64_t elapsedMicroseconds) {
    Run(std::max<std::int64_t>(0, elapsedMicroseconds), false);
}

void Session::Step() {
    // The difference of two tick starts keeps rounding from piling up: the times passed by n steps
    // add up to the span of exactly n ticks. Local modes need no time, because the flag alone runs
    // one tick.
    Run(mode_ == SessionMode::Multiplayer ? TickMicroseconds(ticksRun_ + 1) - TickMicroseconds(ticksRun_) : 0, true);
}

// Outside multiplayer the data waits for the next tick, and a second call before then replaces the
// first. In multiplayer it comes back inside a confirmed tick and takes effect there.
void Session::SetPlayerData(std::int32_t player, std::vector<std::uint8_t> data) {
    if (!IsLocal(player)) throw std::invalid_argument(Format("session: player {0} is not local", player));
    if (data.size() > MaxPlayerDataBytes) {
        throw std::invalid_argument(
            Format("session: join data of {0} bytes, at most {1}", data.size(), MaxPlayerDataBytes));
    }
    if (mode_ == SessionMode::Multiplayer) {
        channel_->SendPlayerData(std::move(data));
    } else {
        pendingPlayerData_[static_cast<std::size_t>(player)] = std::move(data);
    }
}

// An exception from the channel, the simulation or a callback ends the session with its text as
// the failure. Every later call then returns at once.
void Session::Run(std::int64_t elapsedMicroseconds, bool oneTick) {
    if (ended_) return;
    try {
        if (mode_ == SessionMode::Multiplayer) {
            if (oneTick) ++ticksRun_;
            RunMultiplayer(elapsedMicroseconds);
        } else {
            RunLocalTicks(elapsedMicroseconds, oneTick);
        }
    } catch (const std::exception& e) {
        End(e.what());
    }
}

void Session::End(std::string failure) {
    ended_ = true;
    failure_ = std::move(failure);
    Log::Error(Format("Session ended at tick {0}: {1}", verified_->Number, failure_));
}

void Session::RunLocalTicks(std::int64_t elapsedMicroseconds, bool oneTick) {
    if (oneTick) {
        RunLocalTick();
        ++ticksRun_;
        clock_ = TickMicroseconds(ticksRun_);
    } else {
        clock_ += elapsedMicroseconds;
        const std::int64_t due = TickAt(clock_);
        // If 50 ticks are due and 10 have run, this runs 30 and stops at 40. The clock is then set
        // back to the start of tick 40, so the other 10 are dropped rather than owed to the next
        // update.
        for (std::int64_t ran = 0; ticksRun_ < due && ran < MaxTicksPerUpdate && !ended_; ++ran) {
            RunLocalTick();
            ++ticksRun_;
        }
        if (ticksRun_ < due) clock_ = TickMicroseconds(ticksRun_);
    }
    // The fraction of the current tick that has passed; 0 after a step or after dropped time.
    interpolation_ = static_cast<double>(clock_ - TickMicroseconds(ticksRun_)) /
                     static_cast<double>(TickMicroseconds(ticksRun_ + 1) - TickMicroseconds(ticksRun_));
}

void Session::RunLocalTick() {
    if (ended_) return;
    TickInputs tick;
    if (mode_ == SessionMode::Replay) {
        // The end of a recording ends the session without a failure text, unlike End.
        if (replayNext_ >= source_->Ticks.size()) {
            ended_ = true;
            return;
        }
        tick = source_->Ticks[replayNext_++];
    } else {
        tick.Tick = verified_->Number + 1;
        for (std::int32_t p = 0; p < config_.PlayerCount; ++p) {
            auto& input = tick.Inputs[static_cast<std::size_t>(p)];
            if (!IsLocal(p)) {
                input.Flags = InputPlayerNotPresent;
            } else if (poll_) {
                poll_(p, tick.Tick, input);
            }
        }
        // The exchange empties the queue, so join data reaches exactly one tick.
        tick.PlayerData = std::exchange(pendingPlayerData_, {});
    }
    // Runs the tick first as an unverified one on a copy, so that a local session exercises the
    // predicted path too. The verified frame is not touched.
    if (rollbackEveryTick_) {
        scratch_->CopyFrom(*verified_);
        Simulate(*scratch_, tick, false);
        ++stats_.Rollbacks;
    }
    // Has to come first, since AdvanceVerified changes the verified frame in place.
    previous_->CopyFrom(*verified_);
    AdvanceVerified(tick);
}

void Session::RunMultiplayer(std::int64_t elapsedMicroseconds) {
    channel_->Advance(elapsedMicroseconds);
    bool advanced = false;
    while (auto tick = channel_->TakeConfirmedTick()) {
        // Ticks at or before the verified frame, such as those that a starting snapshot already
        // covers, are skipped. A gap cannot be bridged and ends the session.
        if (tick->Tick <= verified_->Number) continue;
        if (tick->Tick != verified_->Number + 1)
            throw std::logic_error(Format("session: confirmed tick {0} after {1}", tick->Tick, verified_->Number));
        AdvanceVerified(*tick);
        advanced = true;
    }
    // The last condition holds when confirmed ticks have overtaken the prediction.
    const bool rollback = needRollback_ || (advanced && rollbackEveryTick_) || PredictedTick() < verified_->Number;

    const auto target = channel_->InputClock();
    if (target) {
        // The first known target is taken as it is, and polling starts from the verified frame.
        if (!clockSynced_) {
            clock_ = *target;
            clockSynced_ = true;
            polledThrough_ = verified_->Number;
        } else {
            clock_ += elapsedMicroseconds;
            // With 16,000 microseconds elapsed the clock may shift by 2,000 at most, so a gap of
            // 5,000 shrinks to 3,000. Drift is always smaller than the elapsed time, so only a
            // snap can turn the clock back.
            const std::int64_t gap = *target - clock_;
            const std::int64_t drift = elapsedMicroseconds / ClockDriftDivisor;
            clock_ = std::abs(gap) > ClockSnapMicroseconds ? *target : clock_ + std::clamp(gap, -drift, drift);
        }
    }
    // Known before the rollback, so that the frame before the last prediction is copied once in this update.
    const std::int64_t due =
        target ? PredictionsDue(rollback ? std::max(PredictedTick(), verified_->Number) : PredictedTick()) : 0;
    // With no prediction to follow, the rollback itself has to store previous_; otherwise
    // AdvancePrediction does.
    if (rollback) Rollback(due == 0);
    // Reported once in a session. An own checksum that is no longer kept is given as 0.
    if (const auto divergence = channel_->Divergence(); divergence && !divergenceReported_) {
        divergenceReported_ = true;
        const auto own = recentChecksums_.find(divergence->first);
        Report({divergence->first, channel_->LocalPlayer(), divergence->second,
                own != recentChecksums_.end() ? own->second : 0});
    }

    // Until the channel knows its clock, nothing is polled or predicted, though confirmed ticks
    // still advance the verified frame. Polling goes first because PredictInputs reads what it
    // stores.
    if (target) {
        PollLocalInputs();
        for (std::int64_t ran = 0; ran < due; ++ran) AdvancePrediction(ran + 1 == due);
        const std::int64_t start = TickMicroseconds(TickAt(clock_));
        interpolation_ =
            static_cast<double>(clock_ - start) / static_cast<double>(TickMicroseconds(TickAt(clock_) + 1) - start);
    }
    // Last, so that the inputs and checksums queued in this update leave with it.
    channel_->Flush();
}

// With the clock in tick 120, a delay of 2, the prediction at 112, the verified frame at 108 and a
// window of 8, 6 ticks are wanted but the window has room for 4, so 4 run. Predictions thus stop
// at the verified tick plus the window.
std::int64_t Session::PredictionsDue(std::int32_t from) const {
    const std::int64_t wanted = TickAt(clock_) - config_.InputDelayTicks;
    const std::int64_t room = config_.RollbackWindow - (from - verified_->Number);
    return std::max<std::int64_t>(0, std::min({wanted - from, room, MaxTicksPerUpdate}));
}

// The frame must hold the state of the tick before. The skipped-effect flag is cleared first so
// that it speaks for this tick alone, and a predicted frame gets no join data even when the tick
// carries some.
void Session::Simulate(FrameBase& frame, const TickInputs& tick, bool verified) {
    frame.Number = tick.Tick;
    frame.IsVerified = verified;
    frame.SkippedVerifiedEffect = false;
    frame.Inputs = tick.Inputs;
    if (verified) {
        frame.DeliveredPlayerData = tick.PlayerData;
    } else {
        frame.DeliveredPlayerData = {};
    }
    ++stats_.SimulatedTicks;
    simulation_.SimulateTick(frame);
    simulation_.AfterTick(frame, events_);
}

void Session::AdvanceVerified(const TickInputs& tick) {
    Simulate(*verified_, tick, true);
    events_.ForgetThrough(tick.Tick);
    ++stats_.VerifiedTicks;
    // Recorded after the simulation, so a tick that throws stays out of the recording.
    if (recording_) recording_->AddTick(tick);

    if (mode_ == SessionMode::Multiplayer) {
        // The prediction of this tick started from the state of the verified frame before it (it was kept, or
        // simulated again from it), so with the confirmed inputs it is this frame, unless the tick did something
        // that predicted frames leave out: an effect of verified frames alone, or join data, which arrives with
        // verified ticks only. Once a rollback is due, nothing predicted after it can be kept.
        if (!needRollback_) {
            const auto prediction = predictions_.find(tick.Tick);
            needRollback_ = prediction == predictions_.end() || prediction->second.inputs != tick.Inputs ||
                            prediction->second.skippedVerifiedEffect ||
                            std::any_of(tick.PlayerData.begin(), tick.PlayerData.end(),
                                        [](const auto& data) { return data.has_value(); });
        }
        // Predictions past this tick stay, because they remain valid while no rollback is due.
        predictions_.erase(predictions_.begin(), predictions_.upper_bound(tick.Tick));
        // Keeps this tick's own input: PredictInputs falls back on it for later ticks that have
        // not been polled.
        localInputs_.erase(localInputs_.begin(), localInputs_.lower_bound(tick.Tick));
    }
    if (tick.Tick % config_.ChecksumInterval != 0) return;
    // A checksum is taken only for someone who compares or keeps it.
    const bool replayed = mode_ == SessionMode::Replay && source_->Checksums.contains(tick.Tick);
    if (!OnVerifiedChecksum && !recording_ && !channel_ && !replayed) return;
    const std::uint64_t checksum = verified_->CalculateChecksum();
    if (OnVerifiedChecksum) OnVerifiedChecksum(tick.Tick, checksum);
    if (recording_) recording_->AddChecksum(tick.Tick, checksum);
    if (channel_) {
        channel_->SendChecksum(tick.Tick, checksum);
        recentChecksums_[tick.Tick] = checksum;
        constexpr std::int32_t kept = 600;
        // At tick 1200 the checksums from tick 600 on remain for a divergence report.
        recentChecksums_.erase(recentChecksums_.begin(), recentChecksums_.lower_bound(tick.Tick - kept));
    }
    if (replayed) {
        const std::uint64_t recorded = source_->Checksums.at(tick.Tick);
        // Player -1 marks a difference from the recording rather than from peers.
        if (recorded != checksum) Report({tick.Tick, -1, recorded, checksum});
    }
}

TickInputs Session::PredictInputs(std::int32_t tick) const {
    TickInputs result;
    result.Tick = tick;
    const std::int32_t local = localPlayers_.front();
    for (std::int32_t p = 0; p < config_.PlayerCount; ++p) {
        auto& input = result.Inputs[static_cast<std::size_t>(p)];
        if (p == local) {
            // Finds the newest polled input at or before the tick: with inputs for 5, 6 and 7,
            // tick 9 gets that of 7. With none, the input keeps its defaults.
            auto own = localInputs_.upper_bound(tick);
            if (own != localInputs_.begin()) input = std::prev(own)->second;
            continue;
        }
        // Other players are assumed to keep their last confirmed flags. Their bytes are repeated
        // only when that input was marked repeatable, and otherwise stay at their defaults.
        const PlayerInput& last = verified_->Inputs[static_cast<std::size_t>(p)];
        input.Flags = last.Flags;
        if (last.Flags & InputRepeatable) input.Bytes = last.Bytes;
    }
    return result;
}

void Session::PollLocalInputs() {
    // The local player's inputs follow the clock, also while prediction waits at the end of its window, so that
    // a late confirmation here does not make this player's inputs late at the relay too.
    const auto now = static_cast<std::int32_t>(TickAt(clock_));
    const std::int32_t most = verified_->Number + MaxInputLeadTicks + config_.InputDelayTicks;
    // After a jump of the clock from tick 400 to 500, polling resumes at 471, and the ticks
    // between are never polled. The mark only rises here, so a clock that snaps back does not poll
    // a tick twice.
    polledThrough_ = std::max(polledThrough_, now - static_cast<std::int32_t>(MaxTicksPerUpdate));
    // Beyond the lead the inputs wait for the verified frame, and reach the relay too late.
    inputLeadShort_ = now > most;
    while (polledThrough_ < now && polledThrough_ < most) {
        const std::int32_t tick = ++polledThrough_;
        PlayerInput input;
        if (poll_) poll_(localPlayers_.front(), tick, input);
        // Prediction uses the very input that is sent, so the player's own input causes a rollback
        // only when the confirmed one differs from it.
        localInputs_[tick] = input;
        channel_->SendInput(tick, input);
    }
}

void Session::AdvancePrediction(bool last) {
    const std::int32_t tick = PredictedTick() + 1;
    // The copy waits until a prediction is really needed, so updates that predict nothing do not
    // pay for it.
    if (predictionIsVerified_) {
        predicted_->CopyFrom(*verified_);
        predictionIsVerified_ = false;
    }
    // Only the frame before the last prediction is wanted, which makes one copy do for a whole run
    // of predictions.
    if (last) previous_->CopyFrom(*predicted_);
    Predict(tick);
}

// Expects predicted_ to stand at the tick before. The inputs and the flag stored here are what
// AdvanceVerified holds against the confirmed tick.
void Session::Predict(std::int32_t tick) {
    const TickInputs inputs = PredictInputs(tick);
    Simulate(*predicted_, inputs, false);
    Prediction& prediction = predictions_[tick];
    prediction.inputs = inputs.Inputs;
    prediction.skippedVerifiedEffect = predicted_->SkippedVerifiedEffect;
}

// With the verified frame at 100 and the prediction at 105, ticks 101 to 105 are simulated again
// with fresh guesses. If the prediction stood at 98, nothing is simulated and the verified frame
// stands in for it.
void Session::Rollback(bool keepPrevious) {
    needRollback_ = false;
    ++stats_.Rollbacks;
    const std::int32_t last = std::max(PredictedTick(), verified_->Number);
    predictions_.clear();
    predictionIsVerified_ = last == verified_->Number;
    if (predictionIsVerified_) return;
    // Restoring the verified frame is one copy; the frame before the last prediction is copied on the way, unless
    // prediction runs on in the same update and keeps a later one.
    predicted_->CopyFrom(*verified_);
    for (std::int32_t tick = verified_->Number + 1; tick <= last; ++tick) {
        if (tick == last && keepPrevious) previous_->CopyFrom(*predicted_);
        Predict(tick);
    }
}

// Does not end the session: the divergence is logged and kept before the callback hears of it, and
// ticks go on.
void Session::Report(Divergence divergence) {
    Log::Error(Format("Checksum divergence at tick {0}, player {1}: expected {2}, got {3}", divergence.Tick,
                      divergence.Player, divergence.Expected, divergence.Actual));
    divergences_.push_back(divergence);
    if (OnDivergence) OnDivergence(divergence);
}

} // namespace kit
