#pragma once

#include "client/flow/rooms/room_catalogue.h"

#include <optional>
#include <string>
#include <string_view>

namespace client {

/// Finds heroes by id (the GUID of the hero's simulation asset) and knows the player's selected hero. The
/// default hero is the first starter of the roster.
class CharacterListManager {
public:
    /// The hero with `id`; with `defaultOnFailure` the default hero for an empty or unknown id, else none.
    static std::optional<RoomCatalogue::Hero> GetHeroById(std::string_view id, bool defaultOnFailure);
    /// The hero of the player data's `selectedHeroId`, by `GetHeroById`.
    static std::optional<RoomCatalogue::Hero> GetSelectedHero(bool defaultOnFailure);
    static std::optional<RoomCatalogue::Hero> DefaultHero();
};

} // namespace client
