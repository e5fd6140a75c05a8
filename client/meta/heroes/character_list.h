#pragma once

#include "client/backend/inventory.h"
#include "client/meta/heroes/hero_info.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client {

/// One of the game's hero lists, named as screens author it: "AllHeroes" holds every hero (the progression's
/// hero list, with what unlocks each, and the roster of playable heroes), the others are the bots' kits of the
/// room catalogue.
struct CharacterList {
    std::string name = "AllHeroes";

    /// The list of every hero.
    static CharacterList AllHeroes() { return {}; }
    /// The guids of the list's heroes, in list order; none for a list the game does not have.
    [[nodiscard]] std::vector<std::string> HeroGuids() const;
    /// The unlock records of the list's heroes, in list order; a hero the progression does not know is left out.
    [[nodiscard]] std::vector<HeroUnlock> Unlocks() const;
    /// What the hero screens show of the list's heroes, in list order.
    [[nodiscard]] std::vector<HeroInfo> Heroes() const;
    [[nodiscard]] bool IsAllHeroes() const;
};
BOOST_DESCRIBE_STRUCT(CharacterList, (), (name))

} // namespace client
