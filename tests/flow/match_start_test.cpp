#include "client/flow/match_start/match_starter.h"
#include "client/match/arena/practice_arena.h"
#include "server/backend/api.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

client::PracticeArena LoadBaked() {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    return std::move(*arena);
}

/// The names in a remote value that holds a JSON list as text.
std::vector<std::string> NamesIn(const boost::json::object& config, const char* key) {
    std::vector<std::string> names;
    const boost::json::value list = boost::json::parse(config.at(key).as_string());
    for (const auto& name : list.as_array()) names.emplace_back(name.as_string());
    return names;
}

TEST(OnlineMatchStart, TheServersDefaultMatchmakingPlaysMapsAndModesOfTheGame) {
    const client::PracticeArena arena = LoadBaked();
    const client::RoomCatalogue catalogue = client::CatalogueOf(arena);
    const auto config = boost::json::parse(server::DefaultRemoteConfig()).as_object();
    const auto maps = NamesIn(config, "matchmakingMaps");
    const auto modes = NamesIn(config, "matchmakingModeNames");
    ASSERT_FALSE(maps.empty());
    ASSERT_FALSE(modes.empty());
    for (const auto& map : maps) EXPECT_NE(catalogue.MapByScene(map), nullptr) << map;
    for (const auto& mode : modes) EXPECT_NE(catalogue.ModeByName(mode), nullptr) << mode;
}

TEST(OnlineMatchStart, OnlyTheArenasAreSharedMaps) {
    const client::RoomCatalogue catalogue = client::CatalogueOf(LoadBaked());
    for (const char* scene : {"quarry", "harbour", "orchard"}) {
        ASSERT_NE(catalogue.MapByScene(scene), nullptr) << scene;
        EXPECT_TRUE(catalogue.MapByScene(scene)->arena) << scene;
    }
    for (const char* scene : {"walkthrough", "clear-the-yard"}) {
        ASSERT_NE(catalogue.MapByScene(scene), nullptr) << scene;
        EXPECT_FALSE(catalogue.MapByScene(scene)->arena) << scene;
    }
}

TEST(OnlineMatchStart, TheSceneShowsTheMapAndModeTheRelayConfigured) {
    const client::PracticeArena arena = LoadBaked();
    const auto harbour = arena.FindMap("harbour");
    const auto lastManStanding = arena.FindMode("last-man-standing");
    ASSERT_TRUE(harbour && lastManStanding);
    sim::RuntimeConfig config;
    config.Map = sim::Link<kit::Map>{harbour->Guid()};
    config.GameRules = *lastManStanding;
    const auto scenery = client::OnlineScenery(arena, config);
    ASSERT_TRUE(scenery);
    EXPECT_EQ(scenery->map, harbour->Guid());
    EXPECT_EQ(scenery->mode, "last-man-standing");
    EXPECT_EQ(scenery->bots, 0) << "the configuration brings the bots";

    sim::RuntimeConfig unknownMap = config;
    unknownMap.Map = sim::Link<kit::Map>{"map/nowhere"};
    EXPECT_FALSE(client::OnlineScenery(arena, unknownMap));
    sim::RuntimeConfig unknownMode = config;
    unknownMode.GameRules = sim::Link<sim::GameRulesData>{"mode/nothing"};
    EXPECT_FALSE(client::OnlineScenery(arena, unknownMode));
}

} // namespace
