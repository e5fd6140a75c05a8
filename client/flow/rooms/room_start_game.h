#pragma once

#include "client/flow/rooms/match_launcher.h"
#include "client/flow/rooms/room_catalogue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// Starts the shared match of a realtime room from its properties: every member builds the same start from the
/// same room, contributing only its own join data.
class RoomStartGame {
public:
    /// The fixed extra constants of a room match.
    static constexpr const char* ExtraConstantsGuid = "2982815b-03a2-41a2-a3a8-042ef11fb9e7";

    /// One attempt, polled by the pre-game screen; true once the match started. Missing set-up answers false; so
    /// does a map, mode, kit or hero that the catalogue lacks, which is logged, before anything was started.
    static bool TryStartGame();
    /// The local player's join data; none without "CHARACTER".
    static std::shared_ptr<sim::RuntimePlayer> GetPlayerData();
    /// The per-mode extra data; `roomBotCount` is what a bots-only team mode takes instead of `botCount`.
    static std::shared_ptr<sim::GameRulesExtraData> ExtraData(const RoomCatalogue::Mode* rules, std::int32_t botCount,
                                                              std::optional<std::int32_t> roomBotCount);
};

/// Starts a match on this device alone: the scenarios, the tutorial and the "try hero" yard.
class OfflineStartGame {
public:
    /// Starts at once; false (logged) when the catalogue lacks the map, rules or hero.
    static bool Start(const std::string& mapGuid, const std::string& rulesGuid, const std::string& heroGuid,
                      std::int32_t botCount, const std::optional<std::vector<std::string>>& botLoadouts);
};

/// A random version-4 GUID in lower-case text: the client id of a room start request.
std::string NewGuid();

/// The seed of a room start: the local date-time's ticks (100 ns) folded to 32 bits.
std::int32_t SeedFromTicks(std::int64_t ticks);

} // namespace client
