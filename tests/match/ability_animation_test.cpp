/*
 * Tests the table that links animator states to ability entries, then the views that show a hero's
 * abilities in a running match. The table tests need no content. The others are built only with
 * SKIRLANE_BAKED_CONTENT: they start a local match, wait until the hero stands, press and release
 * keys with frames stepped in between, and compare what the views show with the simulation or with
 * expected states. Views follow as frames run, so a check comes after the frames that its effect
 * needs.
 */
#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/views/ability_animation_data.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/entity_bound_views.h"
#include "client/match/views/entity_view_root.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/resource_views.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/data/field_table.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "sim/behaviours/resources.h"
#include "sim/game/world/visibility.h"
#include "sim/state/entity_behaviors.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using client::AbilityAnimationData;

// Sends the table through JSON and back. The hooks must enclose the conversion: OnBeforeSerialize
// runs before writing, and OnAfterDeserialize rebuilds the lookups from the key and value lists
// after reading. The parameter is a copy, so the caller's table is not touched by the hook.
AbilityAnimationData WrittenAndRead(AbilityAnimationData data) {
    data.OnBeforeSerialize();
    const boost::json::object json = engine::WriteRecord(data);
    auto read = engine::ReadRecord<AbilityAnimationData>(json);
    read.OnAfterDeserialize();
    return read;
}

TEST(AbilityAnimationData, KeepsEveryPairThroughWritingAndReading) {
    AbilityAnimationData data;
    data.AddAnimationData("state/a", {0.1f, AbilityAnimationData::ExitTimeInfo{0.4f, 0.2f, 7}, 0.5f, 0.06f, 11, "a"});
    data.AddAnimationData("state/b", {0, std::nullopt, 0.45f, 0.06f, 12, "b"});
    // Three situations are set up: hash 11 leads to a baked entry, 13 leads to a name that has no
    // entry, and 12 sits in an entry but is never mapped.
    data.MapAnimatorStateToAbilityState(11, "state/a");
    data.MapAnimatorStateToAbilityState(13, "state/unbaked");
    const AbilityAnimationData read = WrittenAndRead(data);

    ASSERT_TRUE(read.Get("state/a").has_value());
    const AbilityAnimationData::Entry a = read.Get("state/a").value_or(AbilityAnimationData::Entry{});
    EXPECT_TRUE(a.hasExitTime);
    EXPECT_FLOAT_EQ(a.exitTimeInfo.exitTimeInSeconds, 0.4f);
    EXPECT_EQ(a.exitTimeInfo.targetState, 7U);
    EXPECT_EQ(a.stateHash, 11U);
    ASSERT_TRUE(read.Get("state/b").has_value());
    const AbilityAnimationData::Entry b = read.Get("state/b").value_or(AbilityAnimationData::Entry{});
    EXPECT_FALSE(b.hasExitTime);
    // An entry added without exit time reads back with a zeroed target state, not one left over
    // from its neighbour.
    EXPECT_EQ(b.exitTimeInfo.targetState, 0U);
    EXPECT_FALSE(read.Get("state/none").has_value());

    // This lookup takes two steps, from hash to state name and from name to entry, and comes back
    // empty when either step finds nothing.
    engine::StateInfo info;
    info.shortNameHash = 11;
    EXPECT_EQ(read.Get(info).value_or(AbilityAnimationData::Entry{}).stateHash, 11U);
    info.shortNameHash = 13;
    EXPECT_FALSE(read.Get(info).has_value()) << "a mapped state without an entry";
    info.shortNameHash = 99;
    EXPECT_FALSE(read.Get(info).has_value()) << "an unmapped state";
}

TEST(AbilityAnimationData, ARepeatedKeyKeepsTheLastValue) {
    AbilityAnimationData data;
    // Key 5 appears twice, and only the name "last" has an entry. If the first value won, the
    // lookup would reach "first", find no entry and come back empty.
    data.bakedData.stateHashDictionary.serializedKeys = {5, 5};
    data.bakedData.stateHashDictionary.serializedValues = {"first", "last"};
    data.bakedData.stateDictionary.serializedKeys = {"last"};
    data.bakedData.stateDictionary.serializedValues = {{0, std::nullopt, 1, 0, 5, "t"}};
    data.OnAfterDeserialize();
    engine::StateInfo info;
    info.shortNameHash = 5;
    ASSERT_TRUE(data.Get(info).has_value());
}

#ifdef SKIRLANE_BAKED_CONTENT

/// The local hero's view in a baked match of Tarvick, stepped until he stands.
class BakedHeroAnimation : public match_test::StandingHeroTest {
protected:
    // Null when the hero has no view yet or the view holds no animator, so callers assert on the
    // result before using it.
    engine::Animator* HeroAnimator() const {
        engine::Object* view = client::EntityViewUpdater::Instance()->GetViewObject(match->Hero()->_entity._ref);
        return view != nullptr ? view->GetComponentInChildren<engine::Animator>(true) : nullptr;
    }
};

TEST_F(BakedHeroAnimation, EveryHeroTableNamesStatesOfTheHeroRig) {
    const std::filesystem::path folder =
        std::filesystem::path(SKIRLANE_BAKED_CONTENT) / "models" / "ability_animations";
    int tables = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const AbilityAnimationData data = AbilityAnimationData::Read(file.path());
        SCOPED_TRACE(file.path().filename().string());
        // Slots 0 to 3 stand for the states "Ability0" to "Ability3". Hashing the name gives the
        // number an animator would report, so a table baked against other state names fails here.
        for (int slot = 0; slot < 4; ++slot) {
            engine::StateInfo info;
            info.shortNameHash = engine::Animator::StringToHash("Ability" + std::to_string(slot));
            ASSERT_TRUE(data.Get(info).has_value()) << slot;
            const AbilityAnimationData::Entry entry = data.Get(info).value_or(AbilityAnimationData::Entry{});
            EXPECT_EQ(entry.stateHash, info.shortNameHash);
            EXPECT_GT(entry.animationDurationInSeconds, 0);
        }
        ++tables;
    }
    // Without this count an empty folder would pass, as the loop would have nothing to check.
    // Adding or removing a table means changing the number.
    EXPECT_EQ(tables, 8);
}

TEST_F(BakedHeroAnimation, AnAbilityPlaysItsStateWhileItRunsAndIsLetGoAfter) {
    engine::Animator* animator = HeroAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState().name, "Idle");
    EXPECT_NE(client::AbilityAnimationData::ForHeroView("heroes/tarvick"), nullptr);
    match->Key(engine::Key::E, true); // the cross cut, which is aimed while held and swings once let go
    // The key has to stay down for some frames so that the match sees it held, and the release
    // needs frames of its own before the swing shows.
    match->Frames(4);
    match->Key(engine::Key::E, false);
    match->Frames(3);
    EXPECT_EQ(animator->CurrentState().name, "Ability2");
    EXPECT_GT(animator->GetFloat("normalized time"), 0);
    match->Frames(120);
    // Checks only that the swing has ended, not which state follows it.
    EXPECT_NE(animator->CurrentState().name, "Ability2") << "the swing is over once the ability has ended";
}

TEST_F(BakedHeroAnimation, TheEndOfAMatchHoldsACheerASlumpOrABobWhileItsFlagIsSet) {
    engine::Animator* animator = HeroAnimator();
    engine::Object* view = client::EntityViewUpdater::Instance()->GetViewObject(match->Hero()->_entity._ref);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(view, nullptr);
    auto* manager = view->GetComponent<client::CharacterManager>();
    ASSERT_NE(manager, nullptr);
    match->Frames(2);
    EXPECT_GT(animator->GetFloat("Health"), 0) << "the animator knows the hero's health";
    // Member function pointers let one loop drive all three flags through the same steps.
    const struct {
        void (client::CharacterManager::*set)(bool);
        const char* state;
    } flags[] = {{&client::CharacterManager::SetJumping, "Cheer"},
                 {&client::CharacterManager::SetLoserAnim, "Slump"},
                 {&client::CharacterManager::SetIdleBob, "IdleBob"}};
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.state);
        (manager->*flag.set)(true);
        match->Frames(30);
        EXPECT_EQ(animator->CurrentState().name, flag.state);
        // The second look, 30 frames later, tells a held state from one that plays once and drops
        // back to Idle.
        match->Frames(30);
        EXPECT_EQ(animator->CurrentState().name, flag.state) << "held while the flag is set";
        (manager->*flag.set)(false);
        // The flag is already cleared, so the next one starts from Idle and cannot pass on the
        // state of the one before.
        match->Frames(30);
        EXPECT_EQ(animator->CurrentState().name, "Idle") << "and let go when it is cleared";
    }
}

TEST_F(BakedHeroAnimation, AHeroShowsAGaugeForEachPoolItCarries) {
    engine::Object* view = client::EntityViewUpdater::Instance()->GetViewObject(match->Hero()->_entity._ref);
    ASSERT_NE(view, nullptr);
    match->Frames(2);
    // Find may return null, so it is tested before the component is asked for. A missing gauge
    // then fails the assertion below and does not crash the run.
    auto* guard = view->Find("Gauges/Guard gauge") != nullptr
                      ? view->Find("Gauges/Guard gauge")->GetComponent<client::FPResourceView>()
                      : nullptr;
    auto* dusk = view->Find("Gauges/Dusk gauge") != nullptr
                     ? view->Find("Gauges/Dusk gauge")->GetComponent<client::InvisibilityResourceView>()
                     : nullptr;
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(dusk, nullptr);
    const bool pool = sim::Entity::HasComponent<sim::FPResource>(&match->Hero()->_entity);
    EXPECT_TRUE(pool) << "Tarvick pays his guard from a pool";
    // The gauge is compared with what the simulation says the hero carries, so view and state have
    // to agree.
    EXPECT_EQ(guard->Shown(), pool);
    ASSERT_NE(guard->slider.Get(), nullptr);
    EXPECT_GT(guard->slider.Get()->maxValue, 0);
    EXPECT_FALSE(dusk->Shown()) << "he has no dusk to hide in";
}

TEST(BakedHeroLook, AnAbilityThatShowsNoEntityPlaysItsLookOnTheHeroWithoutAnError) {
    client::LocalMatchOptions options;
    options.hero = "sivrel";
    options.bots = 0;
    match_test::LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    std::vector<std::string> errors;
    // Subscribed once the hero stands, so messages logged while the match starts are not counted.
    // The list is declared first because the callback holds a reference to it, and locals are
    // destroyed in reverse order.
    auto subscription = engine::Logger::MessageLogged().Subscribe([&](const engine::LogMessage& message) {
        if (message.level >= kit::LogLevel::Warning) errors.push_back(message.text);
    });
    match.Key(engine::Key::R, true); // the hiding coat
    match.Frames(3);
    match.Key(engine::Key::R, false);
    match.Frames(6);
    EXPECT_NE(match.world->Find("duskcoat"), nullptr) << "the coat's look stands on the hero";
    // Comparing with an empty list, not just its size, prints the offending messages when the test
    // fails.
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST(BakedHeroLook, AHidingCloudIsTintedInItsCastersColourAndSeeThroughOnlyWhenRevealed) {
    client::LocalMatchOptions options;
    options.hero = "maudrin";
    options.bots = 0;
    match_test::LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Key(engine::Key::R, true); // the clean vapour
    match.Frames(3);
    match.Key(engine::Key::R, false);
    match.Frames(30);
    std::vector<client::HideCharactersView*> clouds = match.world->FindAll<client::HideCharactersView>();
    // The arena's brushes carry the same kind of view. Those whose own object has no
    // EntityViewRoot are dropped, which should leave just the cloud.
    std::erase_if(clouds, [](client::HideCharactersView* view) {
        return view->GetObject().GetComponent<client::EntityViewRoot>() == nullptr;
    });
    ASSERT_EQ(clouds.size(), 1U) << "the cloud's view knows it hides heroes";
    EXPECT_NE(clouds.front()->SimStateRef(), sim::EntityRef{});
    auto* tint = clouds.front()->GetObject().GetComponent<client::AoeParticleColor>();
    ASSERT_NE(tint, nullptr);
    EXPECT_TRUE(tint->Tinted());
    // The expected value is asked of the simulation for the local player, so the test holds
    // whether or not the cloud is revealed to him.
    const bool revealed = sim::Visibility::Instance().IsRevealed(
        sim::EntityRefBehavior_HideCharacters(clouds.front()->SimStateRef()), client::LocalPlayerQueries::LocalMind());
    EXPECT_EQ(clouds.front()->Transparent(), revealed);
}

TEST(BakedHeroLook, ABurstShowsOnTheGroundTheCircleItsBodyCovers) {
    client::LocalMatchOptions options;
    options.hero = "maudrin";
    options.bots = 0;
    match_test::LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Key(engine::Key::W, true); // the lobbed flask, which splashes where it lands
    match.Frames(3);
    match.Key(engine::Key::W, false);
    client::SizeToCircleCollider* area = nullptr;
    // The flask lands some frames after the throw, so the search repeats each frame and gives up
    // after 120. Views that have no entity are passed over, because the body is read from the
    // entity later.
    for (int i = 0; i < 120 && area == nullptr; ++i) {
        match.Frame();
        for (client::SizeToCircleCollider* found : match.world->FindAll<client::SizeToCircleCollider>())
            if (client::ViewedEntity(*found) != nullptr) area = found;
    }
    ASSERT_NE(area, nullptr) << "the splash's view sizes its ground circle";
    match.Frame();
    // Asked again because the frame just stepped may have ended the splash, and the body lookup
    // below needs its entity.
    ASSERT_NE(client::ViewedEntity(*area), nullptr);
    const kit::PhysicsBody2D* body = sim::Entity::GetDynamicBody(client::ViewedEntity(*area));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->Shape, kit::ShapeType::Circle);
    // The scale equals the radius: a body of radius 1.5 needs 1.5 on both x and z, the two ground
    // axes. The small tolerance allows for the conversion from fixed point to float.
    EXPECT_NEAR(area->GetObject().local.scale.x, body->Radius.AsFloat(), 1e-4);
    EXPECT_NEAR(area->GetObject().local.scale.z, body->Radius.AsFloat(), 1e-4);
}

TEST(BakedHeroLook, ALandedLanternGlowsInItsThrowersColour) {
    client::LocalMatchOptions options;
    options.hero = "yssolin";
    options.bots = 0;
    match_test::LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Key(engine::Key::W, true); // the lantern toss
    match.Frames(3);
    match.Key(engine::Key::W, false);
    client::PlayerColorParticles* glow = nullptr;
    for (int i = 0; i < 180 && glow == nullptr; ++i) {
        match.Frame();
        const auto found = match.world->FindAll<client::PlayerColorParticles>();
        if (!found.empty()) glow = found.front();
    }
    ASSERT_NE(glow, nullptr) << "the lantern's glow has a view";
    // One more frame lets the newly found view take its colour before it is checked.
    match.Frame();
    EXPECT_TRUE(glow->Tinted()) << "its lantern has a caster";
    const glm::vec4 colour = client::ModePresentations::Running().PlayerColor(match.Hero()->Fields.Mind);
    // Only red, green and blue are compared, so an emitter may have an alpha of its own.
    for (const engine::ParticleEmitter* emitter : glow->GetObject().GetComponentsInChildren<engine::ParticleEmitter>())
        EXPECT_EQ(glm::vec3(emitter->settings.colourStart), glm::vec3(colour));
}

TEST(BakedHeroLook, EachBrushOfTheArenaIsDrawnOnItsOwnAndFollowsItsOwnHidingArea) {
    client::LocalMatchOptions options;
    options.bots = 0;
    match_test::LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    std::vector<client::HideCharactersView*> brushes = match.world->FindAll<client::HideCharactersView>();
    // With a single brush the check for distinct areas would prove nothing.
    ASSERT_GE(brushes.size(), 2U) << "every brush has a view of its own";
    // A set drops repeats, so two brushes tied to the same area would leave it smaller than the
    // list of brushes.
    std::set<std::string> areas;
    for (client::HideCharactersView* brush : brushes) {
        const sim::EntityRef area = brush->SimStateRef();
        ASSERT_NE(area, sim::EntityRef{}) << "a brush finds its hiding area through its collider";
        areas.insert(area.ToString());
        EXPECT_NE(brush->GetObject().GetComponentInChildren<engine::MeshRenderer>(), nullptr) << "and draws itself";
    }
    EXPECT_EQ(areas.size(), brushes.size());
    // Each brush follows what the viewer's side sees of its own area.
    match.Frames(5);
    // Visibility depends on who is looking, so the answer is asked for the same mind whose screen
    // the views draw.
    sim::Mind* viewer = client::LocalPlayerQueries::LocalMind();
    for (client::HideCharactersView* brush : brushes)
        EXPECT_EQ(brush->Transparent(), sim::Visibility::Instance().IsRevealed(
                                            sim::EntityRefBehavior_HideCharacters(brush->SimStateRef()), viewer));
}

#endif

} // namespace
