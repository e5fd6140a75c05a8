/*
 * Runs one simulation session at a time and publishes its frames to the rest of the client.
 * `Start` checks its arguments, creates an object that survives scene changes, builds the
 * simulation and then the session on top of it, and announces the game. Each update advances the
 * session and publishes the predicted frame through `sim::Frame::Current` and the shared
 * callbacks. `Shutdown` saves the replay, tells the listeners and takes everything down; a runner
 * without a session counts as stopped.
 */
#include "client/match/sim_runner.h"

#include "client/assets/asset_db.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"
#include "sim/state/simulation_config.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace client {
namespace {

struct ReplayShelf {
    // Empty means no replays: `Start` then doesn't record and `SaveReplay` returns early.
    std::filesystem::path folder;
    int keep = 5;
};

ReplayShelf& Shelf() {
    static ReplayShelf shelf;
    return shelf;
}

/// Deletes the oldest replays of the folder until `keep` are left.
void Prune(const std::filesystem::path& folder, int keep) {
    std::vector<std::filesystem::path> replays;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".replay") replays.push_back(entry.path());
    // File names are millisecond timestamps with the same number of digits, so sorting them as
    // text puts the oldest first.
    std::sort(replays.begin(), replays.end());
    // Signed on purpose: 3 files with `keep` 5 give -2 and the loop below doesn't run, while 7
    // files give 2 and the first two go. A negative `keep` counts as 0.
    const auto excess = static_cast<std::ptrdiff_t>(replays.size()) - std::max(keep, 0);
    for (std::ptrdiff_t i = 0; i < excess; ++i) std::filesystem::remove(replays[static_cast<std::size_t>(i)], error);
}

/// The first simulation-configuration asset of the registry, or null.
const sim::SimulationConfig* FirstSimulationConfig(const kit::AssetRegistry& registry) {
    // Ids start at 1, so the loop includes `Count()` itself; the lowest matching id wins.
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(registry.Count()); ++id)
        if (const auto* settings = dynamic_cast<const sim::SimulationConfig*>(registry.ById(id))) return settings;
    return nullptr;
}

} // namespace

SimRunner::~SimRunner() = default;

SimRunner* SimRunner::Default() {
    SimRunnerSingleton* holder = SimRunnerSingleton::Instance();
    SimRunner* runner = holder != nullptr ? holder->GetComponent<SimRunner>() : nullptr;
    // After `Shutdown` the object can still exist for a while, so a runner counts only while it
    // has a session.
    return runner != nullptr && runner->session_ ? runner : nullptr;
}

void SimRunner::ShutdownAll() {
    if (SimRunner* runner = Default()) runner->Shutdown();
}

SimCallbacks& SimRunner::Callbacks() {
    // Shared by all runners, so listeners can subscribe before a match exists and stay subscribed
    // from one to the next.
    static SimCallbacks callbacks;
    return callbacks;
}

void SimRunner::SetReplayFolder(std::filesystem::path folder, int keep) {
    Shelf() = {std::move(folder), keep};
}

SimRunner& SimRunner::Start(engine::World& world, std::string clientId, std::int32_t playerCount,
                            SimStartParameters parameters, std::shared_ptr<kit::AssetRegistry> registry) {
    if (parameters.mode == kit::SessionMode::Multiplayer && parameters.channel == nullptr)
        throw std::invalid_argument("A multiplayer game needs a room to play in");
    if (!registry || !parameters.config) throw std::invalid_argument("A game needs its assets and configuration");
    // The last of the checks; all of them come before any change, so a refused start leaves the
    // world and the registry alone.
    if (SimRunnerSingleton::InstanceExists()) throw std::logic_error("A game is already running");
    // Every match is played with the asset overrides of the remote configuration as it stands now; each peer of an
    // online match applies the same ones before its first tick.
    if (AssetDB::Loaded()) AssetDB::Init(false);
    registry->Activate();
    parameters.config->PlayerCount = playerCount;
    // The session gets at least one player, while the configuration keeps the number as passed: 0
    // stays 0 there and becomes 1 here.
    parameters.session.PlayerCount = std::max(playerCount, 1);

    engine::Object& object = world.CreateObject("SimRunner");
    object.AddComponent<SimRunnerSingleton>();
    world.KeepAcrossScenes(object);
    auto& runner = object.AddComponent<SimRunner>();
    runner.clientId_ = std::move(clientId);
    runner.registry_ = std::move(registry);
    runner.config_ = parameters.config;
    const sim::SimulationConfig* settings = FirstSimulationConfig(*runner.registry_);
    // Fills the link only if the caller left it unset; a configuration chosen by the caller is
    // kept.
    if (!runner.config_->SimulationConfig.Guid && settings != nullptr)
        runner.config_->SimulationConfig = sim::Link<sim::SimulationConfig>{settings->Guid()};
    // Must exist before the session, which is constructed with a reference to it.
    runner.simulation_ = std::make_unique<sim::MatchSimulation>(parameters.session, runner.config_, settings);

    kit::SessionStart start;
    start.Mode = parameters.mode;
    start.Config = parameters.session;
    // Serialised only now, after the player count and configuration link have been written; later
    // changes to `config_` wouldn't be in these bytes.
    start.MatchConfig = sim::RuntimeConfig::ToByteArray(*runner.config_);
    start.InitialTick = parameters.initialFrame;
    start.Snapshot = std::move(parameters.frameData);
    start.Channel = parameters.channel;
    start.Record = !Shelf().folder.empty();
    start.PollInput = [](std::int32_t player, std::int32_t, kit::PlayerInput& input) {
        // With no hook installed, the input stays as the session passed it in.
        if (SimInputHook* hook = SimInputHook::Get()) input = hook->PollInput(player);
    };
    if (parameters.mode == kit::SessionMode::Multiplayer) start.LocalPlayers = {0};
    runner.session_ = std::make_unique<kit::Session>(*runner.simulation_, std::move(start));
    runner.localPlayers_ = runner.session_->LocalPlayers();
    // If the session names no local players, every slot is treated as local: a player count of 3
    // gives 0, 1 and 2.
    if (runner.localPlayers_.empty())
        for (std::int32_t p = 0; p < parameters.session.PlayerCount; ++p) runner.localPlayers_.push_back(p);
    // Publishes before `gameStarted`, so its listeners find a current frame; `simulateFinished`
    // and `updateView` are therefore raised once ahead of it.
    runner.Publish();
    Callbacks().gameStarted.Raise(runner);
    return runner;
}

sim::Frame* SimRunner::Verified() const {
    // Null both without a session and when the session's frame isn't a `sim::Frame`.
    return session_ ? dynamic_cast<sim::Frame*>(&session_->Verified()) : nullptr;
}

sim::Frame* SimRunner::Predicted() const {
    return session_ ? dynamic_cast<sim::Frame*>(&session_->Predicted()) : nullptr;
}

sim::Frame* SimRunner::PredictedPrevious() const {
    return session_ ? dynamic_cast<sim::Frame*>(&session_->PredictedPrevious()) : nullptr;
}

double SimRunner::InterpolationFactor() const {
    return session_ ? session_->InterpolationFactor() : 0.0;
}

void SimRunner::SetPlayerData(std::int32_t player, sim::RuntimePlayer data) {
    if (!session_) return;
    session_->SetPlayerData(player, sim::RuntimePlayer::ToByteArray(data));
}

void SimRunner::Update() {
    if (!session_) return;
    // Done on every update, so asset lookups during the tick use this match's registry even if
    // another was activated in between.
    registry_->Activate();
    session_->Update(static_cast<double>(GetWorld().Clock().deltaTime));
    if (session_->Ended() && !session_->Failure().empty())
        engine::Logger::Error("The match stopped: " + session_->Failure());
    Publish();
}

void SimRunner::Publish() {
    sim::Frame::Current = Predicted();
    Callbacks().simulateFinished.Raise(*this);
    // A listener may have shut the game down, which clears the session; `updateView` must not be
    // raised for a stopped runner.
    if (!session_) return;
    // Set again because a listener can have pointed `Current` at another frame.
    sim::Frame::Current = Predicted();
    Callbacks().updateView.Raise(*this);
    if (session_) sim::Frame::Current = Predicted();
}

void SimRunner::SaveReplay() {
    const ReplayShelf& shelf = Shelf();
    kit::ReplayWriter* recording = session_ ? session_->Recording() : nullptr;
    if (shelf.folder.empty() || recording == nullptr) return;
    try {
        std::filesystem::create_directories(shelf.folder);
        const auto stamp =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        recording->WriteFile((shelf.folder / (std::to_string(stamp) + ".replay")).string());
        Prune(shelf.folder, shelf.keep);
    } catch (const std::exception& error) {
        // A failed save ends in a warning, so `Shutdown` still goes on to release the session.
        engine::Logger::Warn(std::string("The replay was not saved: ") + error.what());
    }
}

// The order matters: the replay is taken from the live session, `gameDestroyed` listeners can
// still read its frames, and the session goes before the simulation it refers to. `Current` is
// cleared so that it doesn't point into freed frames.
void SimRunner::Shutdown() {
    if (!session_) return;
    SaveReplay();
    Callbacks().gameDestroyed.Raise(*this);
    session_.reset();
    simulation_.reset();
    sim::Frame::Current = nullptr;
    GetWorld().Destroy(GetObject());
}

void SimRunner::OnDestroy() {
    // Covers an object destroyed from outside, whose replay is still saved and listeners still
    // told. After an explicit `Shutdown` there is no session left and the call returns at once.
    Shutdown();
}

void SimCallbackBehaviour::OnCreate() {
    SimCallbacks& callbacks = SimRunner::Callbacks();
    // The lambdas capture `this`, so none of these subscriptions may outlive the component.
    Listen(callbacks.gameStarted, [this](SimRunner& runner) { OnGameStarted(runner); });
    Listen(callbacks.gameDestroyed, [this](SimRunner& runner) { OnGameDestroyed(runner); });
    Listen(callbacks.simulateFinished, [this](SimRunner& runner) { OnSimulateFinished(runner); });
    Listen(callbacks.sceneLoadBegin, [this](SimRunner& runner) { OnSceneLoadBegin(runner); });
    Listen(callbacks.sceneLoadDone, [this](SimRunner& runner) { OnSceneLoadDone(runner); });
}

} // namespace client
