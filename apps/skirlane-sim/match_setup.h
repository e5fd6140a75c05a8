#pragma once

#include "sim/content/baked_content.h"
#include "sim/state/runtime_config.h"
#include "sim/state/simulation_config.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skirlane_sim {

/// The GUID of the constants asset that every match is started with.
inline constexpr const char* ConstantsGuid = "2982815b-03a2-41a2-a3a8-042ef11fb9e7";
/// The most heroes in one match: one mind slot is always left free.
inline constexpr int MostHeroes = 15;

/// What the command line asks to play.
struct MatchChoice {
    std::string mode; ///< The mode's class name, such as "BombDefusal".
    std::string map;  ///< The map asset's name.
    std::int32_t seed = 0;
    /// Heroes in the match; every one of them is steered by the bots' mind.
    int heroes = 6;
    /// Players with a slot of their own in the session: 1 for a bot match, one per peer otherwise.
    int players = 1;
};

/// A match ready to start: its configuration, the bytes every peer receives, and the join data of the player
/// whose hero the bots steer in a scenario.
struct MatchSetup {
    std::shared_ptr<sim::RuntimeConfig> config;
    std::vector<std::uint8_t> configBytes;
    const sim::SimulationConfig* simulationConfig = nullptr;
    /// Join data for each player slot that must send some (every slot but the absent player of a bot match).
    std::vector<std::optional<std::vector<std::uint8_t>>> playerData;
};

/// Registers a stand-in asset for every view that the content names (a view name is the GUID of the view's
/// asset, which only the client has), so that entities without a client find their views as they would in the
/// game. The stand-ins follow the content's assets in name order, so every run gives them the same ids.
void AddViewStandIns(const sim::BakedContent& content, const std::filesystem::path& dir);

/// Every `MODE MAP` pair that content can play, in the order of the mode classes and then of the maps.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> PlayablePairs(const sim::BakedContent& content);

/// The extra data that adds `bots` heroes to the players of a mode class such as "BombDefusal"; null for a mode
/// that adds none (a scenario brings its own).
[[nodiscard]] std::shared_ptr<sim::GameRulesExtraData> BotsFor(const std::string& mode, std::int32_t bots);

/// Builds the match for the choice. Throws std::invalid_argument with one plain line for an unknown mode or
/// map, a pair the map cannot play, free play (which never ends), or a hero count outside what the mode allows.
[[nodiscard]] MatchSetup SetUpMatch(const sim::BakedContent& content, const MatchChoice& choice);

/// The match configuration of a recording, with the content's simulation settings; throws std::invalid_argument
/// when the recording names assets that the content lacks.
[[nodiscard]] MatchSetup SetUpRecordedMatch(const sim::BakedContent& content, const std::vector<std::uint8_t>& bytes);

} // namespace skirlane_sim
