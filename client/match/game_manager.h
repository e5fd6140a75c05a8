#pragma once

#include "client/foundation/singleton.h"
#include "client/match/sim_runner.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/runtime_config.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {
class ExtraConstants;
class GameRulesData;
} // namespace sim

namespace client {

class ModePresentation;

/// The client's one way into a match and out of it. Every start (room, scenario, local debug) calls
/// `StartGame`; every end (the mode's end sequence, leaving early) calls `TeardownGame`. Between the two it
/// initialises the mode's presentation once the rules are live, reports rounds, and closes the room when the
/// game ends. Each match scene has a fresh one.
class GameManager : public Singleton<GameManager> {
public:
    /// Whether the match last started is online.
    static bool onlineGame;
    /// The assets a match is played with (the asset database's registry); held for every later start.
    static void UseAssets(std::shared_ptr<kit::AssetRegistry> registry);
    static std::shared_ptr<kit::AssetRegistry> Assets();

    /// Builds the match configuration, gives the local hero its initial abilities (padded with empty links to
    /// four), arranges for the join data to go out once the game starts, and starts the runner. A start that
    /// throws leaves nothing behind for the next one.
    static void StartGame(engine::World& world, const std::string& clientId, sim::Link<kit::Map> map,
                          sim::Link<sim::GameRulesData> rules, std::int32_t playerCount, sim::RuntimePlayer localPlayer,
                          sim::Link<sim::ExtraConstants> constants, std::int32_t seed,
                          std::shared_ptr<sim::GameRulesExtraData> extraData,
                          std::vector<sim::Link<sim::CharacterData>> botLoadouts, bool offline);
    /// Runs once, at the next teardown, with its `gameCompleted`.
    static void AfterGame(std::function<void(bool gameCompleted)> callback);
    /// Ends the running match; a second teardown of the same match is ignored.
    void TeardownGame(bool gameCompleted, bool winner);

    [[nodiscard]] bool Initialized() const { return initialized_; }
    [[nodiscard]] ModePresentation* GameRules() const { return gameRules_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnGameEnded();

    bool initialized_ = false;
    bool tornDown_ = false;
    ModePresentation* gameRules_ = nullptr;
    kit::Subscription gameEnded_;
    std::vector<kit::Subscription> rounds_;
};

/// Hands the local player's join data to the game once it has started, then removes itself.
class InitializeRuntimePlayer : public SimCallbackBehaviour {
public:
    sim::RuntimePlayer player;

    /// A new object "InitializeRuntimePlayer" that survives scene loads.
    static InitializeRuntimePlayer& Create(engine::World& world, sim::RuntimePlayer player);

protected:
    void OnGameStarted(SimRunner& runner) override;
};

/// The scene object that carries the map's data; destroyed at teardown.
class MapData : public engine::Component {
public:
    std::string map; ///< The map asset's GUID.
};

/// A scene component that gives the match's mode its set-up (bots to add); the local debug start passes what the
/// one on its object gives to the match.
class ExtraData : public engine::Component {
public:
    [[nodiscard]] virtual std::shared_ptr<sim::GameRulesExtraData> Get() const = 0;
};

/// Extra data that adds `bots` bots in whatever the mode is: the mode classes are tested in a fixed order.
class BotsExtraData final : public ExtraData {
public:
    std::int32_t bots = 0;
    sim::Link<sim::GameRulesData> rules;

    [[nodiscard]] std::shared_ptr<sim::GameRulesExtraData> Get() const override;
    /// The extra data for `bots` bots in the mode; none for a mode that takes none.
    static std::shared_ptr<sim::GameRulesExtraData> For(const sim::GameRulesData* mode, std::int32_t bots);
};

/// Starts an offline match straight from a map scene, for development: it must share its object with the
/// scene's map data (or find it in the scene).
class LocalDebugRunner : public SimCallbackBehaviour {
public:
    sim::Link<sim::GameRulesData> rules;
    sim::Link<sim::ExtraConstants> constants;
    sim::Link<sim::CharacterData> body;
    std::vector<sim::Link<sim::CharacterData>> botLoadouts;
    std::int32_t randomSeed = 0;

protected:
    void Start() override;
};

} // namespace client
