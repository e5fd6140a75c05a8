#pragma once

#include "client/modes/arena/practice_arena.h"

#include <optional>
#include <string>

namespace engine {
class World;
}

namespace client {

/// What a local match is started with.
struct LocalMatchOptions {
    std::string mode = "deathmatch";
    std::string map;  ///< Empty for the arena's own map.
    std::string hero; ///< Empty for the first hero.
    int bots = 5;
    bool phone = false; ///< Touch controls, the mouse acting as a finger.
    int seed = 1;
};

/// Fills `world` with a match scene: the camera rig (game and sweep cameras), the view updater, the game
/// manager, the input modules, the mode HUD, the arena's scenery and a local debug runner that starts the match in
/// its first frame. The arena is baked content loaded into the asset database (std::logic_error otherwise).
/// Throws std::invalid_argument naming an unknown mode, hero or map.
void BuildLocalMatchScene(engine::World& world, const PracticeArena& arena, const LocalMatchOptions& options);

} // namespace client
