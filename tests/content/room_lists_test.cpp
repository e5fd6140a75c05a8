/*
 * Checks how a room catalogue takes up the authored lists of maps, modes and scenarios held in an
 * asset registry. Each test builds a fresh fixture, whose lists start empty but are already
 * registered; the first test fills them and then lets the catalogue read the registry. Entries are
 * matched against what the catalogue already knows, so a name it can't resolve drops out without
 * disturbing its neighbours. The last test needs no catalogue and checks only how a mode object is
 * sorted into a kind.
 */
#include "client/flow/rooms/room_catalogue.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/content/authored_data.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/singleplayer.h"

#include <gtest/gtest.h>

namespace {

/// A catalogue of two maps and two modes, and a registry with the authored lists that choose from them.
struct Lists {
    client::RoomCatalogue catalogue;
    kit::AssetRegistry registry;
    // The registry and these members share the same objects, so a test can fill a list after
    // construction, as long as it does so before AddAuthoredLists reads them.
    std::shared_ptr<sim::ModeList> modes = std::make_shared<sim::ModeList>("lists/modes", "Modes");
    std::shared_ptr<sim::MapList> maps = std::make_shared<sim::MapList>("lists/maps", "Maps");
    std::shared_ptr<sim::SingleplayerScenarios> scenarios =
        std::make_shared<sim::SingleplayerScenarios>("lists/scenarios", "Scenarios");

    Lists() {
        catalogue.maps = {{"Quarry", "quarry", "map/quarry", true}, {"Yard", "yard", "map/yard", true}};
        catalogue.modes = {
            {"deathmatch", "mode/dm", "Deathmatch", client::ModeKind::Deathmatch, client::BotSettings::NoBots, 0},
            {"yard", "scenario/yard", "Yard", client::ModeKind::Singleplayer, client::BotSettings::NoBots, 0}};
        catalogue.heroes = {{"Tarvick", "hero/tarvick", "Tarvick", true}};
        // The casts give the braced list a single element type; three different shared_ptr types
        // could not be deduced as one.
        for (const std::shared_ptr<kit::Asset>& asset :
             {std::shared_ptr<kit::Asset>(modes), std::shared_ptr<kit::Asset>(maps),
              std::shared_ptr<kit::Asset>(scenarios)})
            registry.Add(asset);
    }
};

TEST(RoomLists, TheRoomsOfferWhatTheAuthoredListsNameInTheirOrder) {
    Lists lists;
    lists.maps->maps = {{"map/quarry"}, {"map/nowhere"}};
    lists.modes->modes = {{"mode/dm"}, {"mode/missing"}};
    // Both entries name a known map and hero; only the mode differs, so the missing
    // "scenario/none" alone must drop the second.
    lists.scenarios->scenarios = {{"Clear the yard", {"map/yard"}, {"scenario/yard"}, {"hero/tarvick"}},
                                  {"Lost", {"map/yard"}, {"scenario/none"}, {"hero/tarvick"}}};
    lists.catalogue.AddAuthoredLists(lists.registry);
    EXPECT_EQ(lists.catalogue.roomMaps, std::vector<std::string>{"quarry"}) << "an unknown map is left out";
    EXPECT_EQ(lists.catalogue.roomModes, std::vector<std::string>{"deathmatch"});
    EXPECT_TRUE(lists.catalogue.MapByScene("quarry")->arena);
    EXPECT_FALSE(lists.catalogue.MapByScene("yard")->arena) << "only listed maps are arenas";
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_EQ(lists.catalogue.scenarios.size(), 1u);
    const auto& scenario = lists.catalogue.scenarios.front();
    EXPECT_EQ(scenario.name, "Clear the yard");
    EXPECT_EQ(scenario.botCount, 0) << "a scenario is played alone";
    EXPECT_TRUE(scenario.botLoadouts.empty());
}

TEST(RoomLists, WithoutListsTheRoomsOfferNothing) {
    Lists lists;
    kit::AssetRegistry empty;
    lists.catalogue.AddAuthoredLists(empty);
    EXPECT_TRUE(lists.catalogue.roomMaps.empty());
    EXPECT_TRUE(lists.catalogue.roomModes.empty());
    EXPECT_TRUE(lists.catalogue.scenarios.empty());
}

TEST(RoomLists, AModeIsKnownByItsClass) {
    EXPECT_EQ(client::RoomCatalogue::KindOf(sim::Deathmatch("a", "anything")), client::ModeKind::Deathmatch);
    // The second argument spells another mode's name, so a lookup by text would answer wrongly.
    EXPECT_EQ(client::RoomCatalogue::KindOf(sim::Singleplayer("b", "deathmatch")), client::ModeKind::Singleplayer);
}

} // namespace
