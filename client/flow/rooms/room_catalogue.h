#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class AssetRegistry;
}
namespace sim {
class GameRulesData;
}

namespace client {

/// The kinds of mode rules that a room start tells apart when it builds the per-mode extra data.
enum class ModeKind : std::int32_t {
    Deathmatch,
    TeamDeathmatch,
    LastManStanding,
    LastTeamStanding,
    BombDefusal,
    Singleplayer,
    Other
};

/// How a last-team-standing mode fills its teams.
enum class BotSettings : std::int32_t { NoBots = 0, PlayersVsBots = 1, BotsVsBots = 2 };

/// What the rooms and the match starts may name: maps by scene name, modes by rules-asset name or GUID, hero kits
/// by resource name, heroes by GUID. Names that come from a room are looked up here as keys, never used as paths.
/// The client's asset database fills it once it is loaded; tests install their own.
struct RoomCatalogue {
    struct Map {
        std::string name;      ///< The map asset's name.
        std::string sceneName; ///< What "MAP" holds.
        std::string guid;
        bool arena = true; ///< Offered to custom rooms: a map of the shared modes, not one only a scenario plays.
    };
    struct Mode {
        std::string name;        ///< The rules asset's name.
        std::string guid;        ///< What "MODE" holds.
        std::string displayName; ///< The client container's friendly name.
        ModeKind kind = ModeKind::Other;
        BotSettings botSettings = BotSettings::NoBots;
        std::int32_t minBots = 0; ///< The least bots the mode needs in a custom room.
    };
    struct Hero {
        std::string name; ///< The hero asset's name.
        std::string guid; ///< The hero's simulation asset.
        std::string displayName;
        bool starter = false; ///< Owned by every player from the start.
    };
    struct Kit {
        std::string name; ///< What "CHARACTERLIST" holds.
        std::vector<std::string> heroGuids;
    };
    struct Scenario {
        std::string name;
        std::string mapGuid;
        std::string rulesGuid;
        std::string heroGuid;
        std::int32_t botCount = 0;
        std::vector<std::string> botLoadouts;
    };

    std::vector<Map> maps;              ///< Every map the rooms and starts may name, in asset-database order.
    std::vector<Mode> modes;            ///< Every mode the rooms and starts may name, in asset-database order.
    std::vector<std::string> roomMaps;  ///< The scenes a custom room offers, in the authored map list's order.
    std::vector<std::string> roomModes; ///< The mode names a custom room offers, in the authored mode list's order.
    std::vector<Hero> heroes;           ///< Every hero, in roster order.
    std::vector<Kit> kits;              ///< The hero kits that bots may play.
    std::vector<Scenario> scenarios;    ///< The singleplayer scenarios, in list order.
    std::string extraConstantsGuid;     ///< The simulation's extra constants.

    [[nodiscard]] const Map* MapByScene(std::string_view sceneName) const;
    [[nodiscard]] const Map* MapByGuid(std::string_view guid) const;
    [[nodiscard]] const Mode* ModeByName(std::string_view name) const;
    [[nodiscard]] const Mode* ModeByGuid(std::string_view guid) const;
    [[nodiscard]] const Hero* HeroByGuid(std::string_view guid) const;
    /// The first hero whose asset or display name is `name`, compared without case; rewards name heroes so.
    [[nodiscard]] const Hero* HeroByName(std::string_view name) const;
    [[nodiscard]] const Kit* KitByName(std::string_view name) const;

    /// The kind of a rules asset, by its class.
    [[nodiscard]] static ModeKind KindOf(const sim::GameRulesData& rules);
    /// Fills the custom rooms' choices and the scenarios from the authored lists of `registry` (its first mode
    /// list, map list and scenario list), which name maps and modes by GUID: entries that name no map or mode of
    /// the catalogue are left out with a warning, and only the listed maps count as arenas. Without a list the
    /// rooms offer nothing of its kind.
    void AddAuthoredLists(const kit::AssetRegistry& registry);

    /// The installed catalogue; empty until one is installed. Main thread.
    static const RoomCatalogue& Current();
    static void Install(RoomCatalogue catalogue);
    /// What loads the catalogue with the client's asset database; `EnsureLoaded` calls it once.
    static void SetLoader(std::function<RoomCatalogue()> loader);
    /// Loads the catalogue unless one was loaded or installed; without a loader it keeps what it has.
    static void EnsureLoaded();
};

} // namespace client
