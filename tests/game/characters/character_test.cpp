/*
 * Drives characters through whole ticks and checks movement, turning, input slots, death and the
 * search for targets. Press sets a player's buttons, movement vector and aim angle, and Tick
 * applies them to the character's body and ability slots. Changes to the hero template have to
 * come before Play, because that is when heroes spawn and take their effects and material. Changes
 * to a live character's health are made between PreSimulatePrepare and PostSimulateCleanup, and
 * the death reaches the mode without a further tick. Many comparisons are exact, which fixed-point
 * arithmetic allows.
 */
#include "platform/kit/fp_math.h"
#include "sim/game/abilities/transitions.h"
#include "sim/game/characters/character.h"
#include "sim/game/world/physics_material_data.h"
#include "sim/state/entity_behaviors.h"
#include "tests/game/fixtures/world_fixture.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using testing::WorldMatch;

kit::FP Speed(const sim::Character* c) {
    return kit::FPMath::Magnitude(c->DynamicBody.Velocity);
}

TEST(Characters, MoveByInputUpToTheirSpeedAndCoastToAStopUnderDrag) {
    WorldMatch m;
    auto material = m.Make<PhysicsMaterialData>("mud");
    material->material.LinearDrag = kit::FP(2);
    m.hero->material = WorldMatch::LinkTo(material);
    m.Play(1);
    sim::Character* hero = m.Hero(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->DynamicBody.LinearDrag, kit::FP(2));

    // The input's length must not matter: it is reduced to a unit vector, then scaled by the move
    // speed of 4. Starting from rest, drag has nothing to take off in the first tick.
    m.Press(0, {}, {kit::FP(1000000), 0});
    m.Tick();
    EXPECT_EQ(hero->DynamicBody.Velocity, (kit::FPVector2{4, 0})) << "at rest: exactly speed along the unit input";
    const kit::FP x0 = hero->Transform2D.Position.X;
    m.Ticks(10);
    EXPECT_EQ(Speed(hero), kit::FP(4)) << "drag takes some speed each step, movement tops it up to the speed only";
    EXPECT_GT(hero->Transform2D.Position.X, x0 + kit::FP::Half);

    m.Press(0, {});
    kit::FP last = Speed(hero);
    for (int i = 0; i < 20; ++i) {
        m.Tick();
        // The comparison is strict, so the hero must still be moving before each of the 20 ticks.
        // Drag slows it gradually and does not stop it at once.
        EXPECT_LT(Speed(hero), last) << "tick " << i;
        last = Speed(hero);
    }
    EXPECT_EQ(hero->DynamicBody.Velocity.Y, kit::FP::Zero);
}

TEST(Characters, HugeMovementVectorsNormaliseWithoutOverflow) {
    WorldMatch m;
    m.Play(1);
    // Squaring these components would overflow the fixed-point range, so the vector has to be
    // scaled down before its length is taken. Each component should come out near 4/√2, about
    // 2.83.
    m.Press(0, {}, {kit::FP::MaxValue, kit::FP::MaxValue});
    m.Tick();
    const kit::FPVector2 v = m.Hero(0)->DynamicBody.Velocity;
    EXPECT_GT(v.X, kit::FP(2));
    EXPECT_EQ(v.X, v.Y);
    // Rounding may push the speed slightly over 4. The allowance of 16 raw units is about 0.00024.
    EXPECT_LE(Speed(m.Hero(0)), kit::FP(4) + kit::FP::FromRaw(16));
}

TEST(Characters, SpeedModifiersMultiplyMoveSpeedAndTurnRate) {
    WorldMatch m;
    auto slow = m.Make<testing::TestSpeedModifier>("slow");
    slow->speed = kit::FP::Half;
    slow->turn = kit::FP::Half;
    // The same effect is added twice on purpose. Both copies count and multiply, so half of a half
    // turns speed 4 into 1 and a turn rate of 180 degrees a second into 45.
    m.hero->addOnSpawn.push_back(WorldMatch::LinkTo<BehaviorTemplate>(slow));
    m.hero->addOnSpawn.push_back(WorldMatch::LinkTo<BehaviorTemplate>(slow));
    m.Play(1);
    m.Press(0, {}, {0, 1}, kit::FP(1));
    m.Tick();
    EXPECT_EQ(m.Hero(0)->DynamicBody.Velocity, (kit::FPVector2{0, 1})) << "a quarter of the move speed";
    // 1143/65536 is about π/180, the factor from degrees to radians. Every fixed-point product
    // rounds, so the exact comparison relies on this order of multiplication.
    const kit::FP step = kit::FP::FromRaw(1143) * kit::FP(45) * m.F().DeltaTime();
    EXPECT_EQ(m.Hero(0)->Transform2D.Rotation, step) << "a quarter of the turn rate";
}

TEST(Characters, TurnTheShortWayByAtMostOneStep) {
    struct Case {
        double from, to;
        bool positive;
    };
    // From 3 to -3 the plain difference is -6, but the short way is 2π - 6, about +0.28, so the
    // turn is positive. The last case starts far outside one full circle and must still turn
    // towards the target. Every distance here is longer than one step, so each case turns by
    // exactly one step.
    for (const Case c :
         {Case{3.0, -3.0, true}, Case{-3.0, 3.0, false}, Case{0.0, 1.0, true}, Case{1e9, 1e9 + 1, true}}) {
        WorldMatch m;
        m.Play(1);
        sim::Character* hero = m.Hero(0);
        const kit::FP from = kit::FP::FromRaw(static_cast<std::int64_t>(c.from * 65536));
        hero->Transform2D.Rotation = from;
        m.Press(0, {}, {}, kit::FP::FromRaw(static_cast<std::int64_t>(c.to * 65536)));
        m.Tick();
        const kit::FP step = kit::FP::FromRaw(1143) * kit::FP(180) * m.F().DeltaTime();
        const kit::FP turned = hero->Transform2D.Rotation - from;
        EXPECT_EQ(kit::FPMath::Abs(turned), step) << c.from << " -> " << c.to;
        EXPECT_EQ(turned > kit::FP::Zero, c.positive) << c.from << " -> " << c.to;
    }
}

TEST(Characters, ClampRadiansIsClosedFormForAnyAngle) {
    // 205887 is π in raw units, and -205888 lies just past -π. The last value is three full turns
    // plus 5 raw units. Taking off one turn at a time from 2^60 would need about 2.8 trillion
    // rounds, hence the closed form.
    for (const std::int64_t raw : {std::int64_t{0}, std::int64_t{205887}, std::int64_t{-205888}, std::int64_t{1} << 60,
                                   -(std::int64_t{1} << 60), std::int64_t{411774 * 3 + 5}}) {
        const kit::FP wrapped = CharacterOps::ClampRadians(kit::FP::FromRaw(raw));
        EXPECT_LE(kit::FPMath::Abs(wrapped), kit::FP::Pi) << raw;
    }
}

TEST(Characters, WithInputSwitchedOffTurnButNeitherMoveNorPress) {
    WorldMatch m;
    auto done = m.Make<DoneWithCooldown>("done");
    auto node = m.Make<AbilityActiveState>("node");
    node->next = {{WorldMatch::LinkTo<AbilityGraphTransition>(m.Make<ReleaseTransition>("release")),
                   {},
                   WorldMatch::LinkTo<AbilityGraphState>(done)}};
    auto ability = m.Make<AbilityData>("ability");
    ability->behavior = WorldMatch::LinkTo<AbilityGraphState>(node);
    m.Play(1, {WorldMatch::LinkTo(ability)});
    // The switch is part of the frame's global state, so it is set after Play. It blocks movement
    // and buttons but leaves aiming alone.
    m.F().Global()->EnableInput = false;
    m.Press(0, {0}, {1, 0}, kit::FP::One);
    m.Tick();
    sim::Character* hero = m.Hero(0);
    EXPECT_GT(hero->Transform2D.Rotation, kit::FP::Zero);
    EXPECT_EQ(hero->DynamicBody.Velocity, kit::FPVector2{});
    EXPECT_FALSE(hero->Fields.Abilities[0].ChargeTimeInSeconds.HasValue());
}

/// An ability whose run starts on a press and stays until release.
AbilityDataLink HoldAbility(WorldMatch& m, const std::string& name) {
    // The name prefixes all GUIDs, so several such abilities can exist in one match. Only a link
    // is returned, and it can be followed later because the match keeps the assets made here.
    auto done = m.Make<DoneWithCooldown>(name + "-done");
    auto node = m.Make<AbilityActiveState>(name + "-node");
    node->next = {{WorldMatch::LinkTo<AbilityGraphTransition>(m.Make<ReleaseTransition>(name + "-release")),
                   {},
                   WorldMatch::LinkTo<AbilityGraphState>(done)}};
    auto ability = m.Make<AbilityData>(name);
    ability->behavior = WorldMatch::LinkTo<AbilityGraphState>(node);
    return WorldMatch::LinkTo(ability);
}

TEST(Characters, OnlyTheFirstActivePressedSlotReceivesThePress) {
    WorldMatch m;
    // Empty links keep their place in the list, so "a3" lands in slot 3 and not in the next free
    // one.
    m.Play(1, {AbilityDataLink{}, HoldAbility(m, "a1"), AbilityDataLink{}, HoldAbility(m, "a3")});
    sim::Character* hero = m.Hero(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->Fields.inputs[0].active) << "a bad or empty ability link leaves the slot empty";
    EXPECT_TRUE(hero->Fields.inputs[1].active);
    EXPECT_EQ(hero->Fields.inputs[3].state.ability.abilityIdx, 3);
    // Three buttons are held at once. Slot 0 is inactive and is passed over, slot 1 takes the
    // press, and slot 3 gets nothing even though it is active.
    m.Press(0, {0, 1, 3});
    m.Tick();
    EXPECT_TRUE(hero->Fields.Abilities[1].ChargeTimeInSeconds.HasValue()) << "an inactive slot 0 takes nothing";
    EXPECT_FALSE(hero->Fields.Abilities[3].ChargeTimeInSeconds.HasValue());
}

TEST(Characters, WithoutAbilitiesAllInputSlotsStayInactive) {
    WorldMatch m;
    m.Play(1);
    for (const Character_Input& input : m.Hero(0)->Fields.inputs) EXPECT_FALSE(input.active);
    // A character has eight input slots. Eight additions fill them, and the ninth returns null
    // with a warning and does not throw.
    for (int i = 0; i < 8; ++i) EXPECT_NE(CharacterOps::AddInput(m.Hero(0), {m.abilityInput->Guid()}), nullptr);
    EXPECT_EQ(CharacterOps::AddInput(m.Hero(0), {m.abilityInput->Guid()}), nullptr);
    ASSERT_FALSE(m.warnings.empty());
    EXPECT_EQ(m.warnings.back(), "Ran out of spaces for character inputs");
    // Reading by index is stricter than adding: 32 for effects, 4 for abilities and -1 for inputs
    // throw.
    EXPECT_THROW((void)CharacterOps::Effects(m.Hero(0), 32), std::out_of_range);
    EXPECT_THROW((void)CharacterOps::Abilities(m.Hero(0), 4), std::out_of_range);
    EXPECT_THROW((void)CharacterOps::Inputs(m.Hero(0), -1), std::out_of_range);
}

TEST(Characters, ADeadCharacterKeepsItsEffectsButTakesNoInput) {
    WorldMatch m;
    m.Play(1);
    sim::Character* hero = m.Hero(0);
    m.F().PreSimulatePrepare();
    testing::SetHealth(&hero->_entity, kit::FP::Zero);
    m.F().PostSimulateCleanup();
    EXPECT_EQ(m.F().Global()->Players[0].State, Player_state::Dead);
    // A dead hero does not even turn, unlike one whose input is switched off through EnableInput.
    m.Press(0, {}, {1, 0}, kit::FP::One);
    m.Ticks(3);
    EXPECT_EQ(hero->DynamicBody.Velocity, kit::FPVector2{});
    EXPECT_EQ(hero->Transform2D.Rotation, kit::FP::Zero);
    Frame::Current = &m.F();
    EXPECT_NE(CharacterOps::GetComponent_Health(hero), nullptr) << "the mode keeps the dead hero; its effects stay";
}

TEST(Characters, AFailingOnDeathCastIsLoggedAndTheDeathStillReachesTheMode) {
    WorldMatch m;
    // With this set the mode removes a dead hero, so an empty hero list proves that the death got
    // as far as the mode.
    m.mode->destroyDead = true;
    auto failing = m.Make<testing::TestFailingDeath>("failing");
    m.hero->addOnSpawn.push_back(WorldMatch::LinkTo<BehaviorTemplate>(failing));
    m.Play(1);
    m.F().PreSimulatePrepare();
    testing::SetHealth(&m.Hero(0)->_entity, kit::FP::Zero);
    m.F().PostSimulateCleanup();
    // The count shows that the failing effect really ran. Its error is logged and must not cut
    // short the rest of the death handling.
    EXPECT_EQ(failing->deaths, 1);
    EXPECT_TRUE(m.Heroes().empty()) << "the mode removed the dead hero";
    EXPECT_EQ(m.F().Global()->Players[0].State, Player_state::Dead);
    ASSERT_FALSE(m.errors.empty());
    EXPECT_NE(m.errors.back().find("CreateActiveObject returned null"), std::string::npos);
}

TEST(Characters, NearestEnemyIsStrictlyWithinTheLimitAndSkipsFriends) {
    WorldMatch m;
    m.mode->spawns = {{0, 0}, {5, 0}, {0, 3}};
    m.Play(3);
    Frame::Current = &m.F();
    sim::Character* me = m.Hero(0);
    // Heroes 0 and 2 are on one side and hero 1 on the other. The limit excludes a distance equal
    // to it, so the enemy at 5 is left out, and the friend at 3 never counts.
    EXPECT_EQ(CharacterOps::NearestEnemy(me, kit::FP(5)), nullptr) << "the enemy at exactly 5 and a friend at 3";
    EXPECT_EQ(CharacterOps::NearestEnemy(me, std::nullopt), m.Hero(1));
    // The optional filter has the last word: when it rejects every candidate the result is null,
    // even without a limit.
    EXPECT_EQ(CharacterOps::NearestEnemy(me, std::nullopt, [](sim::Character*) { return false; }), nullptr);
    EXPECT_EQ(CharacterOps::NearestTargetable(me, kit::FP(5)), Object::none);
    EXPECT_EQ(CharacterOps::NearestTargetable(me, std::nullopt), Object::Dynamic(m.Hero(1)->_entity._ref));
}

} // namespace
} // namespace sim
