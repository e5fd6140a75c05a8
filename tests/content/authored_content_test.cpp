/*
 * Checks the game's real baked content for gaps that would otherwise show up only in play: unused
 * traits, missing files, broken links, empty name lists and maps that lack what their modes need.
 * The suite loads the content once through the client's asset database, and its tests only read
 * from it, so they can run in any order. Client-side checks go through the containers of
 * `AssetDB`, simulation-side ones through `AssetDB::Content()`, and both look at the same load.
 * One test stands outside the fixture, as it parses small view lists of its own.
 */
#include "client/assets/asset_db.h"
#include "client/assets/bot_names.h"
#include "client/assets/character_trait.h"
#include "client/assets/client_asset.h"
#include "client/assets/name_generators.h"
#include "sim/behaviours/bomb.h"
#include "sim/behaviours/bomb_roles.h"
#include "sim/behaviours/boosts.h"
#include "sim/behaviours/brushes.h"
#include "sim/behaviours/carrying.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/casts.h"
#include "sim/behaviours/contact_filters.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/destruction.h"
#include "sim/behaviours/entity_collision_filter.h"
#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/behaviours/framework/do_nothing.h"
#include "sim/behaviours/health.h"
#include "sim/behaviours/homing.h"
#include "sim/behaviours/hook.h"
#include "sim/behaviours/input_lock.h"
#include "sim/behaviours/line_of_sight.h"
#include "sim/behaviours/movement.h"
#include "sim/behaviours/powerup_stack.h"
#include "sim/behaviours/reflection.h"
#include "sim/behaviours/resources.h"
#include "sim/behaviours/spawners.h"
#include "sim/behaviours/team_filters.h"
#include "sim/behaviours/tracking.h"
#include "sim/content/authored_data.h"
#include "sim/content/entity_view.h"
#include "sim/content/entity_views_list.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/singleplayer.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

/// The game's own baked content, loaded as the client loads it.
class AuthoredContent : public ::testing::Test {
protected:
    // Runs once for the whole suite, not per test. Whatever a test changed in the database would
    // therefore be seen by those after it.
    static void SetUpTestSuite() {
        client::AssetDB::SetContentFolder(SKIRLANE_BAKED_CONTENT);
        // Forces a fresh load, so content loaded earlier in the process from another folder is not
        // kept.
        client::AssetDB::Init(true);
    }
    static void TearDownTestSuite() { client::AssetDB::Dispose(); }
};

TEST_F(AuthoredContent, EveryHeroShowsTraitsWithBadges) {
    const auto heroes = client::AssetDB::AllOf<client::CharacterDataAsset>();
    ASSERT_EQ(heroes.size(), 8u);
    // Trait names met on any hero, each once, for the comparison with the full list at the end.
    std::set<std::string> used;
    for (const auto* hero : heroes) {
        const auto traits = client::TraitsOf(*hero);
        // Resolved traits are counted against the names the hero lists, so a misspelt name shows
        // up as a shorter result.
        EXPECT_EQ(traits.size(), hero->uiProperties.traits.size()) << hero->Name() << " names a trait that is none";
        EXPECT_GE(traits.size(), 2u) << hero->Name();
        for (const auto* trait : traits) {
            EXPECT_FALSE(trait->GetTraitName().empty());
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::path(SKIRLANE_BAKED_CONTENT) / trait->GetTraitSprite()))
                << trait->GetTraitSprite();
            used.insert(trait->GetTraitName());
        }
        EXPECT_FALSE(hero->uiProperties.prettyName.empty()) << hero->Name();
    }
    // Every name in the set came from a trait, so equal sizes mean each trait is worn by some
    // hero. Two traits with the same name would collapse into one entry and fail here as well.
    EXPECT_EQ(used.size(), client::AssetDB::AllOf<client::CharacterTrait>().size()) << "a trait no hero has";
}

TEST_F(AuthoredContent, BotsAndRoomsDrawReadableNames) {
    engine::Random random;
    const auto bots = client::AssetDB::AllOf<client::TrainingAIMindAsset>();
    ASSERT_FALSE(bots.empty());
    for (const auto* bot : bots) {
        // The two lists run in parallel, one word list per piece of the name. This is an `ASSERT`
        // because the checks below make little sense once the lists are out of step.
        ASSERT_EQ(bot->pieceWords.size(), bot->namePieces.size());
        for (const auto& words : bot->pieceWords) EXPECT_FALSE(words.empty()) << bot->AssetObject().Name();
        // Clears names remembered from the previous bot, so that each bot draws its own.
        client::ResetBotNameCaches();
        const std::string name = bot->Name({7, 1234, "Tarvick", false}, random);
        // A space shows that the name has at least two words, and a missing brace that no
        // placeholder was left unfilled.
        EXPECT_NE(name.find(' '), std::string::npos) << name;
        EXPECT_EQ(name.find('{'), std::string::npos) << name;
    }
    // These bots draw from a single word list instead of pieces, so a non-empty result is all that
    // is asked of them.
    for (const auto* turret : client::AssetDB::AllOf<client::StandAndShootBotAsset>()) {
        EXPECT_FALSE(turret->pickWords.empty()) << turret->AssetObject().Name();
        EXPECT_FALSE(turret->Name({3, 9, "", true}, random).empty());
    }
    const auto rooms = client::RoomNameGenerator::Authored();
    if (!rooms) FAIL() << "no authored room names";
    // Only the joining word is fixed; the rest of a room name is drawn at random and cannot be
    // compared.
    EXPECT_NE(rooms->GetRoomName(random).find(" of "), std::string::npos);
}

TEST_F(AuthoredContent, TheViewListGivesEveryViewOfTheContentItsTemplate) {
    const auto list = sim::EntityViewsListAsset::Load(SKIRLANE_BAKED_CONTENT);
    if (!list) FAIL() << "no view list";
    const auto views = client::AssetDB::Content()->AllOf<sim::EntityView>();
    // Equal sizes, together with the lookup of every view below, leave no room for stale entries
    // whose view has gone.
    ASSERT_EQ(list->entries.size(), views.size());
    for (const auto* view : views) {
        const auto* item = list->Find(view->Guid());
        ASSERT_NE(item, nullptr) << view->Guid();
        // A root is optional, and an entry without one passes. One that is given is relative to
        // the content folder and must name a regular file there.
        if (item->root)
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(SKIRLANE_BAKED_CONTENT) / *item->root))
                << *item->root;
    }
    // The placeholder has an entry like the others but no root, and the database reports that as
    // `nullopt` instead of an empty path.
    EXPECT_FALSE(list->Find("EmptyView")->root) << "the placeholder is no view";
    EXPECT_EQ(client::AssetDB::EntityViewRoot("heroes/tarvick"), "models/heroes/tarvick.json");
    EXPECT_EQ(client::AssetDB::EntityViewRoot("EmptyView"), std::nullopt);
}

TEST_F(AuthoredContent, AnAbilityButtonShowsTheIconOfTheAbilityInItsSlot) {
    const auto inputs = client::AssetDB::AllOf<client::AbilityInputAsset>();
    const auto abilities = client::AssetDB::AllOf<client::AbilityDataAsset>();
    ASSERT_FALSE(inputs.empty());
    ASSERT_FALSE(abilities.empty());
    for (const auto* ability : abilities) EXPECT_FALSE(ability->sprite.empty()) << ability->Name();
    // Only slot 2 gets an ability. The braces zero the other slots, so they refer to none.
    sim::CharacterFields character{};
    character.Abilities[2]._template._id = abilities.front()->AssetObject().Id();
    sim::Character_Input_State state;
    // Slot 2 must show the icon, while slot 1, left without an ability, and slot 7, far beyond the
    // one filled, must both give an empty string.
    for (const auto& [slot, icon] : {std::pair{2, abilities.front()->sprite}, {1, std::string()}, {7, std::string()}}) {
        state.ability.abilityIdx = slot;
        EXPECT_EQ(inputs.front()->SkillIcon(character, state), icon) << slot;
    }
}

TEST_F(AuthoredContent, EveryAbilityShowsTheCooldownOfTheStateThatEndsIt) {
    for (const auto* ability : client::AssetDB::AllOf<client::AbilityDataAsset>()) {
        // A null here means that no state with a cooldown was found for the ability, so the button
        // would have nothing to show.
        const client::DoneWithCooldownAsset* done = ability->DisplayedCooldown();
        ASSERT_NE(done, nullptr) << ability->Name();
        EXPECT_GT(done->CooldownInSeconds(), 0.0f) << ability->Name();
    }
}

TEST_F(AuthoredContent, UsesEveryBehaviour) {
    const sim::BakedContent& content = *client::AssetDB::Content();
// `SIM_BEHAVIOR_KINDS` calls this once per behaviour kind. The trailing `...` swallows the further
// arguments of each entry, which are not needed here, and `#Behaviour` puts the kind's name into
// the failure message.
#define CONTENT_TEST_USED(Behaviour, ...)                                                                              \
    EXPECT_FALSE(content.AllOf<sim::Behaviour>().empty()) << #Behaviour " is in no content";
    // A kind newly added to that list fails this test until some baked asset uses it.
    SIM_BEHAVIOR_KINDS(CONTENT_TEST_USED)
#undef CONTENT_TEST_USED
}

TEST_F(AuthoredContent, TheGlobalConstantsAreFoundByTheirFixedGuid) {
    const auto* constants = client::ExtraConstantsAsset::Instance();
    ASSERT_NE(constants, nullptr);
    // Asking again must give the same container, not a second copy.
    EXPECT_EQ(constants, client::ExtraConstantsAsset::Instance());
    EXPECT_EQ(constants->AssetObject().Guid(), client::ExtraConstantsAsset::Guid);
}

TEST_F(AuthoredContent, HeroesAndMapsFindTheirContainersFromTheirAssetsLinksAndReferences) {
    const sim::BakedContent& content = *client::AssetDB::Content();
    for (const auto* hero : content.AllOf<sim::CharacterData>()) {
        // The container can be reached from a plain pointer, from a link holding a GUID and from
        // an asset reference. All three must arrive at the same object, and that object must lead
        // back to the hero.
        client::CharacterDataAsset* container = client::ClientAsset(hero);
        ASSERT_NE(container, nullptr) << hero->Guid();
        EXPECT_EQ(&container->AssetObject(), hero);
        EXPECT_EQ(client::ClientAsset(sim::CharacterDataLink{hero->Guid()}), container);
        EXPECT_EQ(client::ClientAsset(sim::AssetRef<sim::CharacterData>(hero)), container);
    }
    for (const auto* map : content.AllOf<kit::Map>()) {
        const client::MapAsset* container = client::ClientAsset(map);
        ASSERT_NE(container, nullptr) << map->Guid();
        EXPECT_FALSE(container->displayName.empty()) << map->Guid();
        // The key is built from the map's GUID, so renaming a map's GUID means changing this field
        // with it.
        EXPECT_EQ(container->ascii, map->Guid() + "/ascii");
        ASSERT_NE(container->ExtraData(), nullptr) << map->Guid();
        // `UserAssetGuid` on the simulation's map is the only tie to its extra data, and the
        // client's container must follow the same one.
        EXPECT_EQ(container->ExtraData()->Guid(), map->UserAssetGuid);
    }
    // Null and unset inputs are allowed in all three forms and give null, so callers may pass an
    // optional asset straight through.
    EXPECT_EQ(client::ClientAsset(static_cast<const sim::CharacterData*>(nullptr)), nullptr);
    EXPECT_EQ(client::ClientAsset(sim::CharacterDataLink{}), nullptr);
    EXPECT_EQ(client::ClientAsset(sim::AssetRef<sim::CharacterData>()), nullptr);
}

TEST(EntityViewsList, RefusesRootsOutsideTheContent) {
    // A path that starts by climbing, an absolute one, and one that climbs out midway: in
    // `models/../../x.json` the first `..` cancels `models` and the second leaves the folder.
    // Looking only at the start of a path would miss the last.
    for (const char* root : {"../secret.json", "/etc/passwd", "models/../../x.json"})
        EXPECT_THROW((void)sim::EntityViewsListAsset::FromJson(std::string(R"({"views":[{"path":"v","root":")") + root +
                                                               R"("}]})"),
                     std::invalid_argument)
            << root;
    // `views` has to be an array; an object is refused and not taken for an empty list.
    EXPECT_THROW((void)sim::EntityViewsListAsset::FromJson(R"({"views":{}})"), std::invalid_argument);
    const auto list = sim::EntityViewsListAsset::FromJson(R"({"views":[{"path":"v","root":"models/v.json"}]})");
    EXPECT_EQ(list.Find("v")->root, "models/v.json");
    // Written out and parsed again, the list keeps its one entry, so `ToJson` and `FromJson` agree
    // on the format.
    EXPECT_EQ(sim::EntityViewsListAsset::FromJson(boost::json::serialize(list.ToJson())).entries.size(), 1u);
}

TEST_F(AuthoredContent, CustomRoomsOfferOnlineModesOnMapsThatSuitThemAndScenariosArePlayedAlone) {
    const sim::BakedContent& content = *client::AssetDB::Content();
    const auto modes = content.AllOf<sim::ModeList>();
    const auto maps = content.AllOf<sim::MapList>();
    const auto scenarios = content.AllOf<sim::SingleplayerScenarios>();
    // There must be exactly one list of each kind, as the checks below look at the first alone.
    ASSERT_EQ(modes.size(), 1u);
    ASSERT_EQ(maps.size(), 1u);
    ASSERT_EQ(scenarios.size(), 1u);
    EXPECT_EQ(modes.front()->modes.size(), 5u);
    for (const auto& link : modes.front()->modes) {
        const auto* rules = content.Find<sim::GameRulesData>(link.Guid.value_or(""));
        ASSERT_NE(rules, nullptr);
        // The cast also catches rules derived from `Singleplayer`, so none of these can slip into
        // the list of online modes.
        EXPECT_EQ(dynamic_cast<const sim::Singleplayer*>(rules), nullptr) << rules->Guid() << " is played alone";
    }
    ASSERT_FALSE(maps.front()->maps.empty());
    for (const auto& link : maps.front()->maps) {
        const auto* map = content.Find<kit::Map>(link.Guid.value_or(""));
        ASSERT_NE(map, nullptr);
        // Spawn points and the other per-mode data live in a separate asset, reached through the
        // map's `UserAssetGuid`.
        const auto* data = content.Find<sim::MapExtraData>(map->UserAssetGuid);
        ASSERT_NE(data, nullptr) << map->Guid();
        EXPECT_GE(data->deathmatchData.spawnPoints.size(), 15u) << map->Guid();
        // The three team modes each need exactly two entries, unlike deathmatch above, where 15 is
        // a lower limit.
        for (const auto* team : {&data->lastTeamStandingData, &data->teamDeathmatchData, &data->bombDefusalData})
            EXPECT_EQ(team->spawnPoints.size(), 2u) << map->Guid();
        EXPECT_FALSE(data->lastManStandingData.deathCircleSpawnPoints.empty()) << map->Guid();
    }
    ASSERT_FALSE(scenarios.front()->scenarios.empty());
    for (const auto& scenario : scenarios.front()->scenarios) {
        EXPECT_FALSE(scenario.name.empty());
        const auto* map = content.Find<kit::Map>(scenario.map.Guid.value_or(""));
        ASSERT_NE(map, nullptr) << scenario.name;
        const auto* data = content.Find<sim::MapExtraData>(map->UserAssetGuid);
        ASSERT_NE(data, nullptr) << scenario.name;
        // Foes come from the map's data and not from the rules, so a scenario on a map without
        // them would start empty.
        EXPECT_FALSE(data->singleplayerData.bots.empty()) << scenario.name << ": its map places its foes";
        // The reverse of the check on the online modes: here the rules must be `Singleplayer`.
        EXPECT_NE(content.Find<sim::Singleplayer>(scenario.rules.Guid.value_or("")), nullptr) << scenario.name;
    }
}

/// Bots head for the waypoint nearest to them inside the closing ring, never the first one; with none inside, they
/// are lost. So each point where the ring can close keeps a later waypoint inside its smallest radius.
TEST_F(AuthoredContent, EveryPointWhereTheRingClosesKeepsAWaypointInsideIt) {
    const sim::BakedContent& content = *client::AssetDB::Content();
    // Smallest final radius over all rings of all modes. If a waypoint lies inside that one, it
    // lies inside the larger ones too, so a single pass over the maps is enough. It stays empty
    // when no ring shrinks, and the assertion below then fails instead of testing against a radius
    // of zero.
    std::optional<kit::FP> smallest;
    for (const auto* mode : content.AllOf<sim::LastManStanding>())
        for (const auto& effect : mode->spawnDeathCircle) {
            // Each effect must be a `SpawnObject`. Among its components, those that are not a
            // `ChangeRadius` are simply passed over.
            const auto* ring = content.Find<sim::SpawnObject>(effect.Guid.value_or(""));
            ASSERT_NE(ring, nullptr);
            for (const auto& component : ring->components)
                if (const auto* shrink = content.Find<sim::ChangeRadius>(component.Guid.value_or("")))
                    smallest = smallest ? std::min(*smallest, shrink->minimum) : shrink->minimum;
        }
    ASSERT_TRUE(smallest.has_value()) << "the ring shrinks";
    const kit::FP radius = smallest.value_or(kit::FP{});
    for (const auto* data : content.AllOf<sim::MapExtraData>())
        for (const kit::FPVector2 point : data->lastManStandingData.deathCircleSpawnPoints) {
            bool covered = false;
            // Starts at 1 because the first waypoint does not count. With none or one in the list
            // the loop never runs, and the point is reported as uncovered.
            for (std::size_t i = 1; i < data->waypoints.size() && !covered; ++i) {
                const kit::FPVector2 d = data->waypoints[i].position - point;
                // Compares squares, which needs no root, and strictly, so a waypoint on the rim
                // does not count. With a radius of 3, an offset of (2, 2) gives 8 < 9 and is
                // inside, while (3, 0) gives 9 and is not.
                covered = kit::FPVector2::Dot(d, d) < radius * radius;
            }
            EXPECT_TRUE(covered) << data->Guid() << ": no waypoint inside the ring closing at (" << point.X.AsFloat()
                                 << ", " << point.Y.AsFloat() << ")";
        }
}

} // namespace
