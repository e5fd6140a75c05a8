/*
 * Builds small ability graphs out of linked assets, plays them in a match and checks which node
 * runs, which effects fire and in what order. A graph node holds enter and exit effects plus a
 * list of transitions, and each transition pairs a guard with its own effects and a target node.
 * Recorded effects append their name and the charge time to the match's log, so one string
 * comparison checks both order and timing. Buttons given to Press stay held over later ticks until
 * the next Press. The last two tests skip ticking: one asks guards directly, the other runs the
 * load-time asset check.
 */
#include "sim/game/abilities/ability_state.h"
#include "sim/game/abilities/caster_effects.h"
#include "sim/game/abilities/choice_effects.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/abilities/transitions.h"
#include "sim/game/characters/character.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/world_fixture.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using testing::WorldMatch;

// Makes a guard asset of the concrete type and returns it as a link to the base type, the form a
// node's transition list takes. Each call in a match needs its own GUID, since links find assets
// by it.
template <class T>
Link<AbilityGraphTransition> Guard(WorldMatch& m, const std::string& guid) {
    return WorldMatch::LinkTo<AbilityGraphTransition>(m.Make<T>(guid));
}

/// Charge while held, fire a projectile on release, then a cooldown of `cooldown` seconds.
struct ChargeAndFire : WorldMatch {
    // The WorldMatch base is built before these members, so Make already works in their
    // initialisers. The constructor body then links assets that all exist.
    std::shared_ptr<testing::TestHit> hit = Make<testing::TestHit>("hit");
    std::shared_ptr<SpawnObject> shot = Make<SpawnObject>("shot");
    std::shared_ptr<AbilityActiveState> charge = Make<AbilityActiveState>("charge");
    std::shared_ptr<AbilityActiveState> fire = Make<AbilityActiveState>("fire");
    std::shared_ptr<DoneWithCooldown> done = Make<DoneWithCooldown>("done");
    std::shared_ptr<AbilityData> ability = Make<AbilityData>("ability");

    ChargeAndFire() {
        shot->speed = kit::FP(20);
        // Raw values count in 1/65536, so 16384 is a radius of 0.25.
        shot->collider = kit::Shape2D::Circle(kit::FP::FromRaw(16384));
        shot->isTrigger = true;
        shot->spawnTransform.distanceForward = kit::FP(1);
        shot->components = {LinkTo<BehaviorTemplate>(hit)};
        charge->isCharging = true;
        charge->onEnter = {Record("enter-charge")};
        charge->onExit = {Record("exit-charge")};
        charge->next = {
            {Guard<ReleaseTransition>(*this, "release"), {Record("released")}, LinkTo<AbilityGraphState>(fire)}};
        fire->onEnter = {LinkTo<AbilityEffectData>(shot), Record("enter-fire")};
        // The guard's time is left unset and acts as zero seconds, so the fire node is left on the
        // tick after it was entered.
        fire->next = {{Guard<TimeTransition>(*this, "now"), {}, LinkTo<AbilityGraphState>(done)}};
        done->cooldownInSeconds = kit::FP(1);
        ability->behavior = LinkTo<AbilityGraphState>(charge);
    }
};

TEST(AbilityGraph, ChargesWhileHeldFiresOnReleaseAndCoolsDown) {
    ChargeAndFire m;
    m.mode->spawns = {{0, 0}, {0, 8}};
    m.Play(2, {WorldMatch::LinkTo(m.ability)});
    sim::Character* hero = m.Hero(0);
    sim::Character* enemy = m.Hero(1);
    AbilityState& slot = hero->Fields.Abilities[0];

    m.Press(0, {0});
    // The first of the 31 ticks enters the charge node with a charge of 0, and the other 30 add
    // one DeltaTime each. The release tick below still adds its own step before the guard is
    // asked, which is why the log shows 31 steps.
    m.Ticks(31);
    EXPECT_TRUE(slot.ChargeTimeInSeconds.HasValue());
    EXPECT_EQ(slot.ChargeTimeInSeconds._value, m.F().DeltaTime() * kit::FP(30)) << "no charge in the start tick";
    m.Press(0, {});
    m.Tick();
    const std::string charged = (m.F().DeltaTime() * kit::FP(31)).ToString();
    EXPECT_EQ(*m.log, (std::vector<std::string>{"enter-charge@0", "released@" + charged, "exit-charge@" + charged,
                                                "enter-fire@" + charged}))
        << "the transition's effects, then the old node's exit, then the new node's enter";
    ASSERT_EQ(m.F().GetAllActiveObjects().Next(), true);
    m.Tick();
    EXPECT_FALSE(slot.ChargeTimeInSeconds.HasValue()) << "a zero-second guard fires in the first tick it is asked";
    // The tick that enters the done state sets the cooldown and takes nothing off it yet, so it
    // reads exactly 1.
    EXPECT_EQ(slot.CooldownRemainingInSeconds, kit::FP(1));
    EXPECT_EQ(m.Count(EventAbilityEnteredState::EventId), 2) << "entered charge and fire, never the done state";

    Frame::Current = &m.F();
    // Health is read while the shot is still in flight. The enemy stands 8 ahead and the shot
    // starts 1 ahead at speed 20, so the hit comes well after this line.
    const kit::FP before = CharacterOps::GetComponent_Health(enemy)->Fields.remaining;
    ASSERT_TRUE(m.TickUntil([&] { return !m.F().GetAllActiveObjects().Next(); }, 60)) << "the shot hits and goes";
    Frame::Current = &m.F();
    EXPECT_EQ(CharacterOps::GetComponent_Health(enemy)->Fields.remaining, before - m.hit->damage);

    m.Press(0, {0});
    m.Tick();
    EXPECT_FALSE(slot.ChargeTimeInSeconds.HasValue()) << "a press during the cooldown does nothing";
    // Button 0 has been held since the Press above and is not pressed again. The next run
    // therefore starts by itself once the cooldown has run down to zero.
    ASSERT_TRUE(m.TickUntil([&] { return slot.ChargeTimeInSeconds.HasValue(); }, 60));
    EXPECT_EQ(slot.CooldownRemainingInSeconds, kit::FP::Zero);
}

TEST(AbilityGraph, OnlyTheFirstFiringTransitionIsTaken) {
    WorldMatch m;
    auto a = m.Make<AbilityActiveState>("a");
    auto b = m.Make<AbilityActiveState>("b");
    auto c = m.Make<AbilityActiveState>("c");
    // Both guards would fire on the same tick: the button is held and the time guard waits zero
    // seconds. List order decides, so only the effects of the first entry are logged. Node b has
    // no transitions of its own, so the slot stays there.
    a->next = {{Guard<PressTransition>(m, "press"), {m.Record("to-b")}, WorldMatch::LinkTo<AbilityGraphState>(b)},
               {Guard<TimeTransition>(m, "time"), {m.Record("to-c")}, WorldMatch::LinkTo<AbilityGraphState>(c)}};
    auto ability = m.Make<AbilityData>("ability");
    ability->behavior = WorldMatch::LinkTo<AbilityGraphState>(a);
    m.Play(1, {WorldMatch::LinkTo(ability)});
    m.Press(0, {0});
    m.Ticks(2);
    EXPECT_EQ(*m.log, std::vector<std::string>{"to-b@0"});
    EXPECT_EQ(m.Hero(0)->Fields.Abilities[0]._graphState._id, b->Id());
}

TEST(AbilityGraph, WhileInStateBehavioursLastAsLongAsTheNode) {
    WorldMatch m;
    auto kept = m.Make<testing::TestSpeedModifier>("kept");
    kept->speed = kit::FP::Half;
    auto carried = m.Make<testing::TestSpeedModifier>("carried");
    m.hero->addOnSpawn.push_back(WorldMatch::LinkTo<BehaviorTemplate>(carried));
    auto node = m.Make<AbilityActiveState>("node");
    // The hero already has "carried" from its spawn effects when the node is entered, while "kept"
    // is added by the node itself. Leaving the node may remove only what the node added, or it
    // would strip effects that belong to another source.
    node->whileInState = {WorldMatch::LinkTo<BehaviorTemplate>(kept), WorldMatch::LinkTo<BehaviorTemplate>(carried)};
    auto done = m.Make<DoneWithCooldown>("done");
    node->next = {{Guard<ReleaseTransition>(m, "release"), {}, WorldMatch::LinkTo<AbilityGraphState>(done)}};
    auto ability = m.Make<AbilityData>("ability");
    ability->behavior = WorldMatch::LinkTo<AbilityGraphState>(node);
    m.Play(1, {WorldMatch::LinkTo(ability)});
    sim::Character* hero = m.Hero(0);
    m.Press(0, {0});
    m.Ticks(3);
    Frame::Current = &m.F();
    EXPECT_TRUE(Entity::HasComponent(&hero->_entity, "kept"));
    m.Press(0, {});
    m.Tick();
    Frame::Current = &m.F();
    EXPECT_FALSE(Entity::HasComponent(&hero->_entity, "kept")) << "recorded, so removed when the node is left";
    EXPECT_TRUE(Entity::HasComponent(&hero->_entity, "carried")) << "carried from elsewhere: reset, not recorded";
}

TEST(AbilityGraph, GuardsAnswerFromTheCastersState) {
    WorldMatch m;
    m.Play(1);
    Frame::Current = &m.F();
    sim::Character* hero = m.Hero(0);
    AbilityState* state = &hero->Fields.Abilities[0];

    // These guards are called directly, with no ability running. The last argument tells the guard
    // whether the button is pressed.
    ResourceTransition dead("dead");
    dead.ifAllOfThese = {
        {ResourceTransition::Variable::CasterHealth, {}, ResourceTransition::Operator::LessOrEqual, kit::FP::Zero}};
    EXPECT_FALSE(dead.Activated(hero, nullptr, state, false));
    // Health is written straight to the field and no tick follows, so no death is processed and
    // the same hero and slot pointers serve the remaining guards.
    CharacterOps::GetComponent_Health(hero)->Fields.remaining = kit::FP::Zero;
    EXPECT_TRUE(dead.Activated(hero, nullptr, state, false)) << "LessOrEqual 0 at exactly 0";
    ResourceTransition pool("pool");
    // A pool read as 0 would satisfy "at least 0". The false answer shows that an absent pool
    // fails the clause and is not treated as empty.
    pool.ifAllOfThese = {{ResourceTransition::Variable::CasterResource,
                          {"missing"},
                          ResourceTransition::Operator::GreaterOrEqual,
                          kit::FP::Zero}};
    EXPECT_FALSE(pool.Activated(hero, nullptr, state, false)) << "a pool the caster does not carry answers false";
    // With no clauses there is nothing to fail, so the guard holds.
    EXPECT_TRUE(ResourceTransition("empty").Activated(hero, nullptr, state, false));

    CarryingCapacity none("none");
    EXPECT_FALSE(none.Activated(hero, nullptr, state, false)) << "no carrier resource";
    TrackerTransition tracker("tracker");
    EXPECT_FALSE(tracker.Activated(hero, nullptr, state, false)) << "no tracker";
    WithinDistanceToTracker near("near");
    EXPECT_FALSE(near.Activated(hero, nullptr, state, false));
    ObjectDestroyed gone("gone");
    gone.obj = {"keeper"};
    EXPECT_TRUE(gone.Activated(hero, nullptr, state, false)) << "no kept object counts as destroyed";

    // The two inner guards go through Make because they are reached by link. The outer one is
    // called directly and can live on the stack. With the button pressed, press answers true,
    // inner false and outer true.
    auto press = m.Make<PressTransition>("press");
    auto inner = m.Make<Not>("inner");
    inner->not_ = WorldMatch::LinkTo<AbilityGraphTransition>(press);
    Not outer("outer");
    outer.not_ = WorldMatch::LinkTo<AbilityGraphTransition>(inner);
    EXPECT_TRUE(outer.Activated(hero, nullptr, state, true)) << "Not of Not answers the inner guard";
    EXPECT_FALSE(outer.Activated(hero, nullptr, state, false));
}

TEST(AbilityGraph, AssetsThatWouldLoopAreRefusedWhenLoaded) {
    WorldMatch m;
    auto a = m.Make<Not>("loop-a");
    auto b = m.Make<Not>("loop-b");
    // Each guard names the other by GUID, so evaluating either one would never end. The check has
    // to follow links across assets to notice it.
    a->not_ = {"loop-b"};
    b->not_ = {"loop-a"};
    EXPECT_THROW(ValidateAbilityAssets(), std::invalid_argument);
    // Clearing one link ends the chain at loop-b. The pair must pass before the next asset is
    // added, so that the later error can only come from "cast-loop".
    b->not_ = {};
    EXPECT_NO_THROW(ValidateAbilityAssets());
    auto cast = m.Make<CastRandom>("cast-loop");
    cast->choices = {{kit::FP::One, {{"cast-loop"}}}};
    try {
        ValidateAbilityAssets();
        ADD_FAILURE() << "an effect that casts itself loads";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("cast-loop"), std::string::npos) << "names the asset";
    }
}

} // namespace
} // namespace sim
