#pragma once

#include "client/foundation/seam_slot.h"
#include "client/foundation/singleton.h"
#include "platform/engine/scene/component.h"
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/events/handler_list.h"
#include "platform/kit/session/session.h"
#include "sim/state/frame.h"
#include "sim/state/match_simulation.h"
#include "sim/state/runtime_config.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace client {

class SimRunner;

/// What a runner's game starts from.
struct SimStartParameters {
    std::shared_ptr<sim::RuntimeConfig> config;
    kit::SessionConfig session;
    /// Local plays every slot on this machine; multiplayer needs a room (see `RoomSeam`).
    kit::SessionMode mode = kit::SessionMode::Local;
    std::int32_t initialFrame = 0;
    /// A snapshot to start from instead of a fresh frame; empty for none.
    std::vector<std::uint8_t> frameData;
    /// The way to the other peers of a multiplayer game; it must outlive the runner.
    kit::InputChannel* channel = nullptr;
};

/// The local player's input for one tick: the 64 bytes and the session's flags. The runner polls the installed
/// hook; without one the input is zero.
class SimInputHook : public SeamSlot<SimInputHook> {
public:
    virtual ~SimInputHook() = default;
    /// Called once per tick for each local player slot.
    virtual kit::PlayerInput PollInput(std::int32_t player) = 0;
};

/// The game callbacks of the runner, raised for every runner of the process. Components that want them
/// derive from `SimCallbackBehaviour`.
struct SimCallbacks {
    kit::HandlerList<SimRunner&> gameStarted;
    kit::HandlerList<SimRunner&> gameDestroyed;
    /// Once per rendered frame, after the frames are published and the current frame is the predicted one. Heard
    /// only by the view passes that subscribe to it (`EntityViewUpdater::AddCallback`), not by every
    /// `SimCallbackBehaviour`.
    kit::HandlerList<SimRunner&> updateView;
    /// After each rendered frame's ticks.
    kit::HandlerList<SimRunner&> simulateFinished;
    kit::HandlerList<SimRunner&> sceneLoadBegin;
    kit::HandlerList<SimRunner&> sceneLoadDone;
};

/// The client runner of the simulation kit: it owns the session of one match on a scene object, steps it with
/// the frame time, polls the input hook, publishes the verified, predicted and predicted-previous frames, points
/// `sim::Frame::Current` at the predicted one and raises the view callbacks. After `Shutdown` the current frame
/// is none while the scene lives on.
class SimRunner : public engine::Component {
public:
    ~SimRunner() override;

    /// The runner of the running game (the one on the `SimRunnerSingleton`'s object, from its start until its
    /// shutdown), or null.
    static SimRunner* Default();
    /// Shuts every runner down.
    static void ShutdownAll();
    static SimCallbacks& Callbacks();
    /// Where replays go, and how many to keep; an empty folder records none.
    static void SetReplayFolder(std::filesystem::path folder, int keep = 5);

    /// Starts a game on a new object "SimRunner" that survives scene loads; the registry must hold every asset
    /// the configuration names and stays with the runner. A multiplayer start without a channel throws
    /// std::invalid_argument and starts nothing; so does a start while another runner's object lives
    /// (std::logic_error).
    static SimRunner& Start(engine::World& world, std::string clientId, std::int32_t playerCount,
                            SimStartParameters parameters, std::shared_ptr<kit::AssetRegistry> registry);

    [[nodiscard]] bool GameStarted() const { return session_ != nullptr; }
    /// Null once shut down.
    [[nodiscard]] sim::Frame* Verified() const;
    [[nodiscard]] sim::Frame* Predicted() const;
    [[nodiscard]] sim::Frame* PredictedPrevious() const;
    [[nodiscard]] double InterpolationFactor() const;
    [[nodiscard]] const std::vector<std::int32_t>& LocalPlayers() const { return localPlayers_; }
    [[nodiscard]] const sim::RuntimeConfig& Config() const { return *config_; }
    [[nodiscard]] kit::AssetRegistry& Registry() const { return *registry_; }
    [[nodiscard]] const std::string& ClientId() const { return clientId_; }
    [[nodiscard]] kit::Session* GameSession() const { return session_.get(); }
    /// Hands a local player's join data to the game.
    void SetPlayerData(std::int32_t player, sim::RuntimePlayer data);
    /// Ends the game: writes its replay, raises game destroyed and destroys the runner's object. A second call
    /// does nothing.
    void Shutdown();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Publish();
    void SaveReplay();

    std::string clientId_;
    std::shared_ptr<kit::AssetRegistry> registry_;
    std::shared_ptr<sim::RuntimeConfig> config_;
    std::unique_ptr<sim::MatchSimulation> simulation_;
    std::unique_ptr<kit::Session> session_;
    std::vector<std::int32_t> localPlayers_;
};

/// Marks the object that holds the runner, so that a second such object destroys itself.
class SimRunnerSingleton : public Singleton<SimRunnerSingleton> {};

/// A component that hears the runner's game callbacks (all but `updateView`) while it is active and enabled.
class SimCallbackBehaviour : public engine::Component {
protected:
    void OnCreate() override;
    virtual void OnGameStarted(SimRunner& runner) { static_cast<void>(runner); }
    virtual void OnGameDestroyed(SimRunner& runner) { static_cast<void>(runner); }
    virtual void OnSimulateFinished(SimRunner& runner) { static_cast<void>(runner); }
    virtual void OnSceneLoadBegin(SimRunner& runner) { static_cast<void>(runner); }
    virtual void OnSceneLoadDone(SimRunner& runner) { static_cast<void>(runner); }
};

} // namespace client
