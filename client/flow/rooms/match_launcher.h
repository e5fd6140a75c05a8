#pragma once

#include "sim/state/game_rules_extra_data.h"
#include "sim/state/runtime_config.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// Everything a match start needs: the simulation's configuration, the local player's join data and, online,
/// the room's relay. The room's master hands the relay its configuration; the relay gives every peer that one
/// configuration, so all of them start the same match however the room looked to each of them.
struct MatchStartRequest {
    std::optional<std::string> clientId;
    std::string mapGuid;
    std::string rulesGuid;
    std::int32_t playerCount = 1;
    std::shared_ptr<sim::RuntimePlayer> player;
    std::string extraConstantsGuid;
    std::int32_t seed = 0;
    std::shared_ptr<sim::GameRulesExtraData> extraData;
    std::vector<std::string> botLoadouts; ///< GUIDs of the bots' heroes, in kit order.
    bool offline = true;
    bool loadSceneFirst = true;

    struct Relay {
        std::string host;
        std::uint16_t port = 0;
        std::string ticket;
        std::int32_t slot = 0;
        bool master = false; ///< This client hands the relay the match set-up.
    };
    std::optional<Relay> relay; ///< Online only.
};

/// The seam through which the flow starts a match: the match client installs its runner's start here. Main thread.
class MatchLauncher {
public:
    using Start = std::function<void(const MatchStartRequest&)>;

    static void Install(Start start);
    static bool Installed();
    /// Hands `request` to the installed start; throws std::logic_error without one.
    static void Launch(const MatchStartRequest& request);

    /// What the running match offers the menus: leaving it early (the mode's own way), and the local mind's
    /// placement in the modes that rank players (0 elsewhere, or without a local mind).
    struct Running {
        std::function<void()> leaveEarly;
        std::function<std::int32_t()> placement;
    };
    static void InstallRunning(Running running);
    static const Running& CurrentRunning();
};

} // namespace client
