#pragma once

#include "client/backend/inventory.h"
#include "client/meta/heroes/hero_info.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client {

/// An ordered list of heroes, authored with the screen that shows it, by the heroes' asset names ("Tarvick").
/// An empty list stands for every hero of the game, in the game's order.
struct CharacterList {
    std::vector<std::string> characters;

    /// Every hero of the game (the progression catalogue's hero list), in its order.
    static CharacterList AllHeroes();
    /// The names the list stands for: its own, or every hero's when it is empty.
    [[nodiscard]] std::vector<std::string> Names() const;
    /// The unlock records of the list's heroes, in list order; names the game does not know are skipped.
    [[nodiscard]] std::vector<HeroUnlock> Unlocks() const;
    /// What the hero screens show of the list's heroes, in list order; names the roster lacks are skipped.
    [[nodiscard]] std::vector<HeroInfo> Heroes() const;
};
BOOST_DESCRIBE_STRUCT(CharacterList, (), (characters))

} // namespace client
