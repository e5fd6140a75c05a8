#pragma once

#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/match_tally.h"
#include "platform/kit/session/event_filter.h"
#include "platform/kit/session/frame_base.h"
#include "sim/state/frame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace skirlane_sim {

/// A bot match of a mode on its first playable map, ticked by hand on one verified frame: each tick is the
/// simulation's own work (systems, physics, bots and the event walk), without a session's copies and checksums.
/// The benchmarks time these ticks and the allocation checks count what they allocate.
class TickedMatch {
public:
    /// Throws std::invalid_argument when no map plays the mode, or the set-up's own errors.
    TickedMatch(const sim::BakedContent& content, const std::string& mode, std::int32_t seed, int heroes);

    /// Simulates the next tick with every player steered by the bots, then walks its events.
    void Tick();
    /// The frame after the last tick.
    [[nodiscard]] sim::Frame& Frame() const;
    /// The mode has started (after its start time-out, since a bot match has no player to wait for) and run ten
    /// seconds since: the pools and lists of the match have reached their working size.
    [[nodiscard]] bool Warm() const;
    /// The mode has ended the match, or fifteen minutes of match time have passed.
    [[nodiscard]] bool Over() const;
    [[nodiscard]] const Tally& Result() const { return simulation_->Result(); }

private:
    MatchSetup setup_;
    std::unique_ptr<TallyingSimulation> simulation_;
    std::unique_ptr<kit::FrameBase> frame_;
    kit::EventFilter events_;
    std::optional<std::int32_t> startedAt_;
};

} // namespace skirlane_sim
