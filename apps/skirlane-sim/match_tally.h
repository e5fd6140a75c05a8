#pragma once

#include "sim/content/baked_content.h"
#include "sim/state/match_simulation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace skirlane_sim {

/// What happened in the verified ticks of a match.
struct Tally {
    bool ended = false;
    std::int64_t kills = 0;
    /// Deaths without a killer: the death circle, embers and the like.
    std::int64_t unclaimedDeaths = 0;
    /// Heroes that fell outside the death circle.
    std::int64_t circleDeaths = 0;
    std::int64_t revives = 0;
    std::int64_t plants = 0;
    std::int64_t defuses = 0;
    /// The winning hero's name (free-for-all modes), team GUIDs (team modes) or "won"/"lost" (scenarios).
    std::string winner;
    /// Uses of each ability slot, by hero name.
    std::map<std::string, std::array<std::int64_t, 4>> abilityUses;
};

/// The game's simulation, which also keeps a tally of every verified tick it simulates.
class TallyingSimulation final : public sim::MatchSimulation {
public:
    TallyingSimulation(const kit::SessionConfig& sessionConfig, const std::shared_ptr<const sim::RuntimeConfig>& config,
                       const sim::SimulationConfig* simulationConfig, const sim::BakedContent& content);

    void AfterTick(kit::FrameBase& frame, kit::EventFilter& events) override;
    [[nodiscard]] const Tally& Result() const { return tally_; }

    /// Called after every tick, predicted or verified, once the tally has counted it.
    std::function<void(kit::FrameBase& frame)> OnTick;

private:
    void Count(sim::Frame& frame);
    void CountBombs(sim::Frame& frame);
    [[nodiscard]] std::string HeroOfMind(sim::Frame& frame, sim::EntityRefMind mind) const;

    const sim::BakedContent& content_;
    Tally tally_;
    /// The last state seen of each bomb slot, to count each plant and defuse once.
    std::array<std::int32_t, 2> bombStates_{-1, -1};
    /// Ability asset id to its hero's name and slot.
    std::map<std::int32_t, std::pair<std::string, int>> abilitySlots_;
    std::map<std::int32_t, std::int32_t> entryStates_;
};

} // namespace skirlane_sim
