/*
 * Runs a match tick by tick on a single verified frame, without a session or relay, doing by hand
 * the steps around a tick.
 */
#include "apps/skirlane-sim/ticked_match.h"

#include "apps/skirlane-sim/bot_match.h"

#include <stdexcept>

namespace skirlane_sim {

TickedMatch::TickedMatch(const sim::BakedContent& content, const std::string& mode, std::int32_t seed, int heroes) {
    std::optional<std::string> map;
    // The first listed map that plays the mode is taken; a mode without one throws before anything
    // is set up.
    for (const auto& [m, name] : PlayablePairs(content))
        if (m == mode && !map) map = name;
    if (!map) throw std::invalid_argument("no map plays " + mode);
    setup_ = SetUpMatch(content, {mode, *map, seed, heroes, 1});
    kit::SessionConfig config;
    config.PlayerCount = 1;
    simulation_ = std::make_unique<TallyingSimulation>(config, setup_.config, setup_.simulationConfig, content);
    frame_ = simulation_->CreateFrame();
    // The tally counts verified frames only, so without this it would stay empty.
    frame_->IsVerified = true;
    simulation_->InitializeFrame(*frame_);
}

void TickedMatch::Tick() {
    frame_->Number += 1;
    for (std::size_t p = 0; p < setup_.playerData.size(); ++p) {
        frame_->Inputs[p] = {};
        frame_->Inputs[p].Flags = kit::InputPlayerNotPresent;
        // Player data goes in on tick 1 alone; the number was raised above, so the first call sees
        // 1.
        frame_->DeliveredPlayerData[p] = frame_->Number == 1 ? setup_.playerData[p] : std::nullopt;
    }
    simulation_->SimulateTick(*frame_);
    simulation_->AfterTick(*frame_, events_);
    events_.ForgetThrough(frame_->Number);
    if (!startedAt_ && Frame().Global()->GameRules.Initialized) startedAt_ = frame_->Number;
}

sim::Frame& TickedMatch::Frame() const {
    // A frame of another type would throw std::bad_cast.
    return dynamic_cast<sim::Frame&>(*frame_);
}

bool TickedMatch::Warm() const {
    // False until the rules are initialized. If that happens at tick 5 with a rate of 60, it turns
    // true at tick 605.
    return startedAt_ && frame_->Number >= *startedAt_ + 10 * kit::SimulationRate;
}

bool TickedMatch::Over() const {
    return simulation_->Result().ended || frame_->Number >= MatchTickLimit;
}

} // namespace skirlane_sim
