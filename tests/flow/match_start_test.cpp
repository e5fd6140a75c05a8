/*
 * Checks what an online match is made from: the mode's remote overrides, the server's default
 * matchmaking lists, the shared maps and the scenery chosen from a relay's configuration. The
 * tests work on the real baked content, loaded afresh in each. One starts the simulation runner
 * over a channel that never answers; the others look names and ids up in the arena or in the
 * catalogue built from it.
 */
#include "client/assets/asset_db.h"
#include "client/flow/match_start/match_starter.h"
#include "client/match/sim_runner.h"
#include "client/modes/arena/practice_arena.h"
#include "platform/engine/world.h"
#include "server/backend/api.h"
#include "sim/game/rules/team_deathmatch.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Throws when the content is missing, which fails the calling test, so callers use the arena
// without checking. The arena is moved out of its holder rather than copied.
client::PracticeArena LoadBaked() {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    return std::move(*arena);
}

/// The names in a remote value that holds a JSON list as text.
std::vector<std::string> NamesIn(const boost::json::object& config, const char* key) {
    std::vector<std::string> names;
    // The value is parsed a second time because the outer parse yields only a string: the text
    // ["quarry"] becomes a list with the one name quarry. A missing key or a value of another type
    // throws.
    const boost::json::value list = boost::json::parse(config.at(key).as_string());
    for (const auto& name : list.as_array()) names.emplace_back(name.as_string());
    return names;
}

/// A way to peers that never answers: enough for a multiplayer session to start.
class SilentChannel final : public kit::InputChannel {
public:
    void Advance(std::int64_t) override {}
    void Flush() override {}
    [[nodiscard]] std::int32_t LocalPlayer() const override { return 0; }
    // No tick is ever confirmed, so a session on this channel can start but gets no confirmed
    // input from it.
    [[nodiscard]] std::optional<kit::TickInputs> TakeConfirmedTick() override { return std::nullopt; }
    [[nodiscard]] std::optional<std::int64_t> InputClock() const override { return std::nullopt; }
    void SendInput(std::int32_t, const kit::PlayerInput&) override {}
    void SendPlayerData(std::vector<std::uint8_t>) override {}
    void SendChecksum(std::int32_t, std::uint64_t) override {}
};

// An override can name the mode by its type, as in the first start, or by its asset id, as in the
// second. The second start must replace the 5 left by the first with 7.
TEST(OnlineMatchStart, EveryStartPlaysTheRemoteOverridesOfTheModeAsTheyStandThen) {
    client::PracticeArena arena = LoadBaked();
    const auto* teamDeathmatch = arena.registry->FindByGuid<sim::TeamDeathmatch>("mode/team-deathmatch");
    ASSERT_NE(teamDeathmatch, nullptr);
    const auto map = arena.FindMap("quarry");
    ASSERT_NE(map, nullptr);
    std::map<std::string, std::string> overrides;
    // The source reads the map by reference at each call, so changing it between starts is enough.
    client::AssetDB::SetOverrideSource([&overrides] { return overrides; });
    SilentChannel channel;
    const auto start = [&](kit::SessionMode mode) {
        // Each start has its own world, destroyed when the lambda returns.
        engine::World world;
        client::SimStartParameters parameters;
        parameters.config = std::make_shared<sim::RuntimeConfig>();
        parameters.config->Map = sim::Link<kit::Map>{map->Guid()};
        parameters.config->GameRules = sim::Link<sim::GameRulesData>{teamDeathmatch->Guid()};
        parameters.config->constants = arena.constants;
        parameters.mode = mode;
        // The channel goes only to multiplayer starts and outlives them all, as it is declared
        // outside the lambda.
        parameters.channel = mode == kit::SessionMode::Multiplayer ? &channel : nullptr;
        client::SimRunner::Start(world, "peer", 2, std::move(parameters), arena.registry);
        // Read from the shared asset while the runner is up: a start writes the override into the
        // registry's own object, not into a copy.
        const std::int32_t score = teamDeathmatch->playToScore;
        client::SimRunner::ShutdownAll();
        return score;
    };
    overrides = {{"TeamDeathmatch.Settings.playToScore", "5"}};
    EXPECT_EQ(start(kit::SessionMode::Multiplayer), 5);
    overrides = {{"mode/team-deathmatch.Settings.playToScore", "7"}};
    EXPECT_EQ(start(kit::SessionMode::Multiplayer), 7);
    // The overrides have not changed since the start before, so the local match shows 7 as well.
    EXPECT_EQ(start(kit::SessionMode::Local), 7);
    // The source refers to a local map, so it is removed before the map is destroyed.
    client::AssetDB::SetOverrideSource(nullptr);
}

TEST(OnlineMatchStart, TheServersDefaultMatchmakingPlaysMapsAndModesOfTheGame) {
    const client::PracticeArena arena = LoadBaked();
    const client::RoomCatalogue catalogue = client::CatalogueOf(arena);
    const auto config = boost::json::parse(server::DefaultRemoteConfig()).as_object();
    const auto maps = NamesIn(config, "matchmakingMaps");
    const auto modes = NamesIn(config, "matchmakingModeNames");
    // An empty list would let the loops below pass without checking a name.
    ASSERT_FALSE(maps.empty());
    ASSERT_FALSE(modes.empty());
    // Maps are looked up by scene name and modes by their own name, the two forms in which the
    // server's lists hold them.
    for (const auto& map : maps) EXPECT_NE(catalogue.MapByScene(map), nullptr) << map;
    for (const auto& mode : modes) EXPECT_NE(catalogue.ModeByName(mode), nullptr) << mode;
}

// The three arenas carry the arena flag. The other two scenes are in the catalogue as well but
// without it, so being listed does not make a map shared.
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
    // Stops here when either is missing, because both are dereferenced below.
    if (!harbour || !lastManStanding) FAIL() << "the baked content has the harbour and last man standing";
    sim::RuntimeConfig config;
    config.Map = sim::Link<kit::Map>{harbour->Guid()};
    config.GameRules = *lastManStanding;
    const auto scenery = client::OnlineScenery(arena, config);
    if (!scenery) FAIL() << "a known map and mode make a scene";
    EXPECT_EQ(scenery->map, harbour->Guid());
    EXPECT_EQ(scenery->mode, "last-man-standing");
    EXPECT_EQ(scenery->bots, 0) << "the configuration brings the bots";

    // Each copy breaks one link and keeps the other valid, so each empty result has a single
    // cause.
    sim::RuntimeConfig unknownMap = config;
    unknownMap.Map = sim::Link<kit::Map>{"map/nowhere"};
    EXPECT_FALSE(client::OnlineScenery(arena, unknownMap));
    sim::RuntimeConfig unknownMode = config;
    unknownMode.GameRules = sim::Link<sim::GameRulesData>{"mode/nothing"};
    EXPECT_FALSE(client::OnlineScenery(arena, unknownMode));
}

} // namespace
