/*
 * Loads the baked content into a practice arena and checks it twice over: as data, such as names,
 * links, throw ranges and aim settings, and as a running offline match. Each test calls LoadBaked
 * for itself, so no arena passes from one test to the next. The tests that play hand the arena to
 * match_test::LocalMatch together with their options, wait until the local hero stands, and run
 * some frames before they look at the result. A map that cannot be found is expected to stop the
 * match in its constructor.
 */
#include "client/assets/asset_db.h"
#include "client/match/aim/grenade_ability_indicator.h"
#include "client/match/controls/ability_aim.h"
#include "client/match/local_player_queries.h"
#include "client/match/views/character_manager.h"
#include "client/modes/arena/practice_arena.h"
#include "client/modes/combat/character_top_canvas.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character_data.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Throws rather than asserts, because a fatal gtest assertion can stand only in a function
// returning void; gtest reports the exception as a failure of the calling test.
// SKIRLANE_BAKED_CONTENT must be a string literal, as it is joined to the message.
client::PracticeArena LoadBaked() {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    // Dereferencing the optional gives an lvalue, so without the move the whole arena would be
    // copied.
    return std::move(*arena);
}

TEST(BakedArena, ALobbedThrowReachesWhereItLandsNotWhereItsLifetimeEnds) {
    const client::PracticeArena arena = LoadBaked();
    // The authored landings with no pull: the spawn distance plus the mine's flight at the throw's speed.
    for (const auto& [guid, reach] : {std::pair{"effect/pemmet/burr-pot", 3.4}, {"effect/maudrin/flask", 4.4}}) {
        const auto* lob = arena.registry->FindByGuid<sim::SpawnObject>(guid);
        ASSERT_NE(lob, nullptr) << guid;
        const auto fuse = client::DestroyAfterAdapter::Of(*lob);
        // The indicator is given the throw and its destroy-after data together, so a reach worked
        // out from the lifetime would miss the expected value.
        EXPECT_NEAR(client::GrenadeAbilityIndicator().Range(nullptr, *lob, fuse).AsDouble(), reach, 1e-3) << guid;
    }
}

TEST(BakedArena, HoldsTheBakedMapsHeroesAndModesWithQuarryFirst) {
    const client::PracticeArena arena = LoadBaked();
    ASSERT_TRUE(client::AssetDB::Loaded());
    // This must end the test on failure, since front() of an empty container is undefined.
    ASSERT_FALSE(arena.maps.empty());
    EXPECT_EQ(arena.map, arena.maps.front());
    EXPECT_EQ(arena.map->Name(), "Quarry");
    // The lookup ignores letter case and accepts the full guid as well: "quarry" and "map/quarry"
    // both find the map whose Name() is "Quarry".
    for (const char* name : {"quarry", "Harbour", "ORCHARD", "map/quarry"})
        EXPECT_NE(arena.FindMap(name), nullptr) << name;
    EXPECT_EQ(arena.FindMap("Nowhere"), nullptr);
    EXPECT_EQ(arena.heroes.size(), 8u);
    for (const auto& hero : arena.heroes) {
        // A hero entry holds just a link, which is resolved through the registry; one that leads
        // nowhere ends the test before data is dereferenced.
        const auto* data = arena.registry->FindByGuid<sim::CharacterData>(hero.link.Guid.value_or(""));
        ASSERT_NE(data, nullptr) << hero.name;
        EXPECT_EQ(data->initialAbilities.size(), 4u) << hero.name;
    }
    for (const char* mode :
         {"deathmatch", "team-deathmatch", "last-man-standing", "last-team-standing", "bomb-defusal", "singleplayer"})
        EXPECT_TRUE(arena.FindMode(mode)) << mode;
    // Names as the modes and heroes call themselves find the same ones.
    for (const auto& [typed, name] : {std::pair{"TeamDeathmatch", "team-deathmatch"},
                                      {"Last Man Standing", "last-man-standing"},
                                      {"bomb_defusal", "bomb-defusal"}}) {
        // An unknown mode becomes a default link. If both spellings were unknown, two default
        // links would compare equal, so has_value is asserted before the Guids are compared.
        const auto found = arena.FindMode(typed).value_or(sim::Link<sim::GameRulesData>{});
        ASSERT_TRUE(found.Guid.has_value()) << typed;
        EXPECT_EQ(found.Guid, arena.FindMode(name).value_or(sim::Link<sim::GameRulesData>{}).Guid) << typed;
    }
    // This would also hold if both lookups gave null; the next line rules that out.
    EXPECT_EQ(arena.FindHero("Yssolin"), arena.FindHero("yssolin"));
    EXPECT_NE(arena.FindHero("Yssolin"), nullptr);
    // The beginning of a name is not enough, even though "Team Death" starts like
    // "TeamDeathmatch", which is found above.
    EXPECT_FALSE(arena.FindMode("Team Death"));
    for (const char* scenario : {"clear-the-yard", "hold-the-lamp", "topple-the-captain"}) {
        const auto* found = arena.FindScenario(scenario);
        ASSERT_NE(found, nullptr) << scenario;
        EXPECT_EQ(found->map, arena.FindMap(scenario)) << "a scenario is played on the map named like it";
    }
}

// One row of the parameterised test. Neither pointer may be null, because PrintTo and the name
// generator both read through them.
struct MapCase {
    const char* mode;
    const char* map;
};

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of MapCase.
// The Harbour row prints as "deathmatch on Harbour", a row without a map as the mode alone.
void PrintTo(const MapCase& c, std::ostream* out) {
    *out << c.mode << (*c.map ? " on " : "") << c.map;
}

TEST(BakedArena, AimsEachAbilityAsItsContentAuthors) {
    const client::PracticeArena arena = LoadBaked();
    // AbilityAim::Of takes an asset id and no registry, so this arena's registry is made the
    // active one first.
    arena.registry->Activate();
    using Kind = client::CastDirectionType;
    // A negative tap means that the magnitude is not compared; here that leaves 0.6 for the lobbed
    // flask as the one checked value.
    for (auto [guid, kind, tap] : {std::tuple{"ability/maudrin/lobbed-flask", Kind::DirectionAndMagnitude, 0.6f},
                                   {"ability/tarvick/longstep", Kind::DirectionOnly, -1.0f},
                                   {"ability/oolmara/oar-sweep", Kind::DirectionOnly, -1.0f},
                                   {"ability/maudrin/clean-vapour", Kind::ForwardOnly, -1.0f}}) {
        const kit::Asset* ability = arena.registry->ByGuid(guid);
        ASSERT_NE(ability, nullptr) << guid;
        const client::AbilityAim* aim = client::AbilityAim::Of(ability->Id());
        ASSERT_NE(aim, nullptr) << guid;
        EXPECT_EQ(aim->castDirection, kind) << guid;
        if (tap >= 0) EXPECT_FLOAT_EQ(aim->defaultTapMagnitude, tap) << guid;
    }
}

class BakedMatch : public ::testing::TestWithParam<MapCase> {};

TEST_P(BakedMatch, TheLocalHeroStandsOnTheNamedMap) {
    client::LocalMatchOptions options;
    options.mode = GetParam().mode;
    options.map = GetParam().map;
    options.bots = 3;
    match_test::LocalMatch match(LoadBaked(), options);
    ASSERT_TRUE(match.UntilHeroStands());
    // With three bots in play, thirty more frames show that the hero stays alive past the moment
    // it first stands.
    match.Frames(30);
    EXPECT_TRUE(client::LocalPlayerQueries::IsAlive());
}

INSTANTIATE_TEST_SUITE_P(Maps, BakedMatch,
                         ::testing::Values(MapCase{"deathmatch", ""}, MapCase{"deathmatch", "Harbour"},
                                           MapCase{"team-deathmatch", "Orchard"}, MapCase{"bomb-defusal", ""},
                                           MapCase{"last-team-standing", ""}, MapCase{"singleplayer", ""},
                                           MapCase{"clear-the-yard", ""}),
                         [](const auto& info) {
                             // gtest allows letters, digits and underscores in these names and
                             // needs each to be unique. The Orchard row becomes
                             // "team_deathmatch_on_Orchard", and the two deathmatch rows differ by
                             // their map part.
                             std::string name = std::string(info.param.mode) + "_on_" +
                                                (*info.param.map != 0 ? info.param.map : "the_default_map");
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A plain TEST can share this suite name, because the parameterised tests are registered under
// "Maps/BakedMatch". It does not use the fixture class.
TEST(BakedMatch, EachHeroViewBuildsOneWorldCanvasNamedForItsMind) {
    client::LocalMatchOptions options;
    options.mode = "team-deathmatch";
    options.bots = 3;
    match_test::LocalMatch match(LoadBaked(), options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frames(5);
    std::set<std::string> names;
    int heroes = 0;
    for (client::CharacterManager* view : match.world->FindAll<client::CharacterManager>()) {
        ++heroes;
        const auto canvases = view->GetObject().GetComponentsInChildren<client::CharacterTopCanvasUpdater>(true);
        ASSERT_EQ(canvases.size(), 1u) << "the hero view's own, and none from the mode's HUD";
        const client::CharacterTopCanvasUpdater& canvas = *canvases.front();
        EXPECT_EQ(canvas.GetObject().Parent(), &view->GetObject());
        ASSERT_NE(canvas.nameplate.Get(), nullptr);
        // A set drops duplicates, so reaching four names takes four active canvases with four
        // different texts. A hidden canvas still counts as a hero but adds no name.
        if (canvas.GetObject().ActiveSelf()) names.insert(canvas.nameplate.Get()->text);
    }
    // Three bots and the local hero.
    EXPECT_EQ(heroes, 4);
    EXPECT_EQ(names.size(), 4u) << "every living hero in sight carries its own mind's name";
    EXPECT_FALSE(names.contains("")) << "named once shown";
}

TEST(BakedMatch, AnUnknownMapIsRefusedByName) {
    client::LocalMatchOptions options;
    options.map = "Nowhere";
    try {
        match_test::LocalMatch match(LoadBaked(), options);
        // Reached only if the constructor did not throw. An exception of another type, such as the
        // runtime_error from LoadBaked, passes the catch below and is reported by gtest as itself.
        FAIL() << "an unknown map was played";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown map: Nowhere");
    }
}

} // namespace
