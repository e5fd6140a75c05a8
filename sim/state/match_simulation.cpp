/*
 * Drives a session's game logic: it readies a frame, calls the systems in list order and closes
 * the frame again, then passes on the tick's events. New frames receive the same system list and
 * match configuration, so the systems are shared between frames while a tick works on the frame
 * passed in. Input bytes are decoded before any system updates.
 */
#include "sim/state/match_simulation.h"

#include "platform/kit/log.h"
#include "sim/state/events.h"
#include "sim/state/systems.h"

#include <exception>

namespace sim {
namespace {

// Stops only exceptions derived from std::exception; anything else thrown passes through. Changes
// the system made before it threw stay in place, as nothing is undone here.
template <class Call>
void Guarded(SystemBase& system, const char* operation, Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        kit::Log::Error(kit::Format("{0}.{1} failed: {2}", system.Name(), operation, error.what()));
    }
}

} // namespace

MatchSimulation::MatchSimulation(const kit::SessionConfig& sessionConfig,
                                 const std::shared_ptr<const RuntimeConfig>& runtimeConfig,
                                 const SimulationConfig* simulationConfig, kit::Game* game)
    : MatchSimulation(sessionConfig, runtimeConfig, simulationConfig,
                      SystemSetup::CreateSystems(runtimeConfig.get(), simulationConfig), game) {}

MatchSimulation::MatchSimulation(const kit::SessionConfig& sessionConfig,
                                 std::shared_ptr<const RuntimeConfig> runtimeConfig,
                                 const SimulationConfig* simulationConfig, SystemList systems, kit::Game* game)
    : sessionConfig_(sessionConfig), runtimeConfig_(std::move(runtimeConfig)), simulationConfig_(simulationConfig),
      game_(game), systems_(std::make_shared<SystemList>(std::move(systems))) {
    for (std::size_t i = 0; i < systems_->size(); ++i) (*systems_)[i]->SetRuntimeIndex(static_cast<int>(i));
    FrameEvents::ReservePools();
}

kit::FP MatchSimulation::TickLength() {
    return kit::FP::One / kit::FP(kit::SimulationRate);
}

std::unique_ptr<kit::FrameBase> MatchSimulation::CreateFrame() {
    return std::make_unique<Frame>(systems_, sessionConfig_, runtimeConfig_, simulationConfig_, TickLength(),
                                   kit::SimulationRate);
}

void MatchSimulation::InitializeFrame(kit::FrameBase& frame) {
    auto& f = dynamic_cast<Frame&>(frame);
    f.PreSimulatePrepare();
    // A pass of its own, so that every OnInit has been tried before the first OnEnabled runs.
    for (const auto& system : *systems_) Guarded(*system, "OnInit", [&] { system->OnInit(); });
    for (const auto& system : *systems_)
        if (system->StartEnabled()) Guarded(*system, "OnEnabled", [&] { system->OnEnabled(); });
    f.PostSimulateCleanup();
}

void MatchSimulation::SimulateTick(kit::FrameBase& frame) {
    auto& f = dynamic_cast<Frame&>(frame);
    f.Reset();
    // The clamp keeps the index into Inputs below kit::MaxPlayers.
    const int players = std::min(f.PlayerCount(), kit::MaxPlayers);
    for (int p = 0; p < players; ++p) {
        try {
            f.SetPlayerInput(p, Input::FromBytes(f.Inputs[static_cast<std::size_t>(p)].Bytes));
        } catch (const std::exception&) {
            kit::Log::Error(kit::Format("Received invalid input data from player {0}, could not deserialize.", p));
            // A default Input stands in for bytes that do not decode, so one player's bad data
            // costs neither the other players' input nor the tick.
            f.SetPlayerInput(p, Input{});
        }
    }
    f.PreSimulatePrepare();
    // Covers what Guarded does not: an exception from UpdatePlayerData skips every system of the
    // tick, yet PostSimulateCleanup still runs.
    try {
        f.UpdatePlayerData();
        for (std::size_t i = 0; i < systems_->size(); ++i) {
            SystemBase& system = *(*systems_)[i];
            if (f.SystemIsEnabled(&system)) Guarded(system, "Update", [&] { system.Update(); });
        }
    } catch (const std::exception& error) {
        kit::Log::Error(kit::Format("Tick {0} failed: {1}", f.Number, error.what()));
    }
    f.PostSimulateCleanup();
}

void MatchSimulation::AfterTick(kit::FrameBase& frame, kit::EventFilter& events) {
    auto& f = dynamic_cast<Frame&>(frame);
    // Set before the walk, so that handlers looking entities up through Frame::Current find them
    // in this frame.
    Frame::Current = &f;
    kit::EventDispatcher::Walk(f.EventHead(), f, events, game_);
}

} // namespace sim
