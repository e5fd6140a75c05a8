#pragma once

#include "client/flow/rooms/room_catalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// Finds heroes by id (the GUID of the hero's simulation asset) and knows the player's selected hero. Heroes are
/// looked up through `lists`, the names of the game's hero lists ("AllHeroes" is the roster, any other name a
/// bot kit of the room catalogue), in order. `defaultCharacter` is the GUID of the hero given for an empty or
/// unknown id; empty, it is the first starter of the roster.
class CharacterListManager {
public:
    static inline std::vector<std::string> lists{"AllHeroes"};
    static inline std::string defaultCharacter;

    /// The first hero of `lists` with `id` (exact match); with `defaultOnFailure` the default hero for an empty or
    /// unknown id, else none.
    static std::optional<RoomCatalogue::Hero> GetHeroById(std::string_view id, bool defaultOnFailure);
    /// The hero of the player data's `selectedHeroId`, by `GetHeroById`.
    static std::optional<RoomCatalogue::Hero> GetSelectedHero(bool defaultOnFailure);
    /// `defaultCharacter` when the roster has it, else the roster's first starter, else its first hero.
    static std::optional<RoomCatalogue::Hero> DefaultHero();
    /// Every hero of every list, lists in order and heroes in list order, duplicates kept; a list or an entry the
    /// catalogue does not have is skipped.
    static std::vector<RoomCatalogue::Hero> Characters();
};

} // namespace client
