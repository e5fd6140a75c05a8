#pragma once

#include "platform/engine/scene/scene_fwd.h"
#include "platform/kit/assets/map.h"
#include "sim/game/rules/game_rules_data.h"

#include <boost/json.hpp>
#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// What the played mode shows on the arena besides its tiles: the spawn pads of its spawn points (tinted with
/// their team's colour, or neutral in free-for-all) and whether its bomb sites are marked.
struct ArenaMarkings {
    struct Pad {
        glm::vec2 at{0.0f}; ///< Map position, metres.
        glm::vec4 colour{1.0f};
    };
    std::vector<Pad> pads;
    bool bombSites = false;
    /// The map's teleporters, whose pads show how long ago they last sent someone.
    std::vector<sim::MapExtraData::Teleporter> teleporters;

    /// The markings of `rules` on the map whose data is `data`: free-for-all spawns for the deathmatch modes, each
    /// team's spawns for the team modes, the player's start in single player. None for unknown rules.
    static ArenaMarkings For(const sim::GameRulesData* rules, const sim::MapExtraData& data);
};

/// The letter a bomb site goes by, from its collider's name ("site a" is "A"); empty for a name of another form.
[[nodiscard]] std::string BombSiteLetter(std::string_view colliderName);

/// The theme a map is drawn in ("quarry", "harbour", "orchard") from its baked client data: the `theme` key, else
/// the theme of its first tile view ("quarry/floor"). Empty when neither is there.
[[nodiscard]] std::string ArenaTheme(const boost::json::object& client);

/// Builds the arena of a baked map in its theme's tiled look under one new root "Arena": the baked tiles (floor,
/// walls, pillars) and a border of the land outside, the theme's tall grass over each brush, the furniture on its
/// colliders scaled to their footprint, a plain theme block over any other solid collider so that whatever blocks
/// looks as if it blocks, and the pads of `markings`. Ground, walls and pads are merged into a few draws under
/// "Arena/Static", the grass under "Arena/Brushes"; furniture that moves stays whole under "Arena/Furniture". Templates
/// come from the baked `content` folder; `client` is the map's baked client data, whose `scene` holds the tiles. Throws
/// std::invalid_argument when it holds no tiles, and what instantiating a template throws.
engine::Object& BuildArenaLook(engine::World& world, const std::filesystem::path& content, const kit::Map& map,
                               const boost::json::object& client, const ArenaMarkings& markings);

/// The scenery of a match on `map` played under `rules`: the themed look when the map has baked client data in the
/// loaded asset database, else the plain blocks of the built-in arena.
void BuildMatchScenery(engine::World& world, const kit::Map& map, const sim::GameRulesData* rules);

} // namespace client
