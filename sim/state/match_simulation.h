#pragma once

#include "platform/kit/events/event_dispatcher.h"
#include "platform/kit/session/frame_base.h"
#include "sim/state/frame.h"
#include "sim/state/runtime_config.h"
#include "sim/state/signals.h"
#include "sim/state/simulation_config.h"

#include <memory>

namespace sim {

/// The game's side of a session: builds every frame from one match configuration and one system list, runs the
/// tick in its fixed order, and hands each simulated frame's events to the view.
///
/// Every system call of a tick is guarded: an error is logged and the next system runs, and the end-of-tick
/// destroys always follow.
class MatchSimulation : public kit::Simulation {
public:
    /// A session over the game's system list.
    MatchSimulation(const kit::SessionConfig& sessionConfig, const std::shared_ptr<const RuntimeConfig>& runtimeConfig,
                    const SimulationConfig* simulationConfig, kit::Game* game = nullptr);
    /// A session over a given system list, whose runtime indices are set to their positions.
    MatchSimulation(const kit::SessionConfig& sessionConfig, std::shared_ptr<const RuntimeConfig> runtimeConfig,
                    const SimulationConfig* simulationConfig, SystemList systems, kit::Game* game = nullptr);

    [[nodiscard]] std::unique_ptr<kit::FrameBase> CreateFrame() override;
    /// `OnInit` of every system, then `OnEnabled` of those that start enabled; the session walks the events
    /// raised meanwhile with `AfterTick`.
    void InitializeFrame(kit::FrameBase& frame) override;
    void SimulateTick(kit::FrameBase& frame) override;
    /// Points `Frame::Current` at the frame and hands the events of its tick that `events` lets through to their
    /// classes' handlers.
    void AfterTick(kit::FrameBase& frame, kit::EventFilter& events) override;

    [[nodiscard]] const SystemList& Systems() const { return *systems_; }
    /// The length of one tick: one second over the simulation rate.
    [[nodiscard]] static kit::FP TickLength();

private:
    kit::SessionConfig sessionConfig_;
    std::shared_ptr<const RuntimeConfig> runtimeConfig_;
    const SimulationConfig* simulationConfig_;
    kit::Game* game_;
    std::shared_ptr<SystemList> systems_;
};

} // namespace sim
