#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/assets/map.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/state/asset_ref.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <string>
#include <vector>

/// Data assets that only the client reads: the lists the menus offer, word lists for generated names, hero traits
/// and the authoring data of tiled maps. They travel with the rest of the content so that the bake checks the
/// assets they name, and so that every peer gives every asset the same id; the simulation never reads them.
namespace sim {

/// An authored list of words from which names are drawn.
class WordList final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::vector<std::string> words;
};
BOOST_DESCRIBE_STRUCT(WordList, (), (words))

/// Names a new custom room: `format` with {i} filled by a word of `lists[i]`.
class RoomNameGenerator final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::string format = "{0}";
    std::vector<Link<WordList>> lists;
};
BOOST_DESCRIBE_STRUCT(RoomNameGenerator, (), (format, lists))

/// A trait of a hero, shown on the hero's page; its name and picture are client data.
class CharacterTrait final : public kit::Asset {
public:
    using kit::Asset::Asset;
};
BOOST_DESCRIBE_STRUCT(CharacterTrait, (), ())

/// The modes a custom room offers, in the order of its choice.
class ModeList final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::vector<Link<GameRulesData>> modes;
};
BOOST_DESCRIBE_STRUCT(ModeList, (), (modes))

/// The maps a custom room offers, in the order of its choice.
class MapList final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::vector<Link<kit::Map>> maps;
};
BOOST_DESCRIBE_STRUCT(MapList, (), (maps))

/// One match played alone against bots: a map, its rules, the player's hero and the bots' heroes.
class SingleplayerScenario final : public kit::Asset {
public:
    using kit::Asset::Asset;
    Link<kit::Map> map;
    Link<GameRulesData> rules;
    Link<CharacterData> character;
    std::int32_t botCount = 0;
    std::vector<Link<CharacterData>> botLoadouts;
};
BOOST_DESCRIBE_STRUCT(SingleplayerScenario, (), (map, rules, character, botCount, botLoadouts))

/// The scenarios of the singleplayer page, in the order it lists them.
class SingleplayerScenarios final : public kit::Asset {
public:
    using kit::Asset::Asset;
    struct Scenario {
        std::string name;
        Link<kit::Map> map;
        Link<Singleplayer> rules;
        Link<CharacterData> character;
    };
    std::vector<Scenario> scenarios;
};
BOOST_DESCRIBE_STRUCT(SingleplayerScenarios::Scenario, (), (name, map, rules, character))
BOOST_DESCRIBE_STRUCT(SingleplayerScenarios, (), (scenarios))

/// The layout of a tiled map: one character per tile, one line per row.
class MapAscii final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::string tiledMapData;
};
BOOST_DESCRIBE_STRUCT(MapAscii, (), (tiledMapData))

/// Which tile view each character of a layout stands for.
class MapTileAssetList final : public kit::Asset {
public:
    using kit::Asset::Asset;
    struct MapTileAsset {
        std::string asciiChar; ///< One character.
        std::string view;      ///< The tile's view template.
    };
    std::string defaultTile; ///< The view of a character that the table lacks.
    std::vector<MapTileAsset> mapTileAssets;

    /// The view of the first entry for `asciiChar`; for a character the table lacks, `defaultTile` after the
    /// warning "Tile Not in Set: {0}" through the kit's log.
    [[nodiscard]] const std::string& GetViewFromChar(char asciiChar) const;
};
BOOST_DESCRIBE_STRUCT(MapTileAssetList::MapTileAsset, (), (asciiChar, view))
BOOST_DESCRIBE_STRUCT(MapTileAssetList, (), (defaultTile, mapTileAssets))

} // namespace sim
