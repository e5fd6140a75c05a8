/*
 * Plays short bomb rounds tick by tick and checks who holds the bomb, where it lies and which
 * inputs it gives. SetUp builds the scene; the tests then move characters with Place, set a mind's
 * holding flag and count ticks until the bomb should be carried, planted, defused, exploded or
 * dropped. Entities are kept as refs and looked up anew for the checks, while direct edits to the
 * frame go through Between.
 */
#include "sim/behaviours/bomb.h"
#include "sim/behaviours/bomb_roles.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sim {
namespace {

using effects_testing::Arena;
using effects_testing::HoldingMind;

/// One round's cast: an attacker and a defender, a bomb lying between them and a site to the east. The mode is
/// the bomb-defusal asset, looked up but not run.
class BombRound : public Arena {
public:
    std::shared_ptr<BombDefusal> mode = Add(std::make_shared<BombDefusal>("mode"));
    std::shared_ptr<Bomb> bomb = Add(std::make_shared<Bomb>("bomb"));
    std::shared_ptr<CarryingBomb> carrying = Add(std::make_shared<CarryingBomb>("carrying"));
    std::shared_ptr<BombAttacker> attacker = Add(std::make_shared<BombAttacker>("attacker"));
    std::shared_ptr<BombDefender> defender = Add(std::make_shared<BombDefender>("defender"));
    std::shared_ptr<BombSite> site = Add(std::make_shared<BombSite>("site"));
    std::shared_ptr<PlantBomb> plant = Add(std::make_shared<PlantBomb>("plant"));
    std::shared_ptr<DefuseBomb> defuse = Add(std::make_shared<DefuseBomb>("defuse"));
    std::shared_ptr<HoldingMind> attackerMind = Add(std::make_shared<HoldingMind>("attacker mind"));
    std::shared_ptr<HoldingMind> defenderMind = Add(std::make_shared<HoldingMind>("defender mind"));
    EntityRefCharacter attackerRef, defenderRef;
    EntityRefActiveObject bombRef;
    kit::FP dt;

    void SetUp() override {
        mode->teams = {{BombDefusal::Team::Side::Attacking, {}, {}}, {BombDefusal::Team::Side::Defending, {}, {}}};
        // References by name: each string here and below must match the one given to Add above, or
        // the lookup finds no asset.
        bomb->bombCarryingEffect = {"carrying"};
        // Two frames are short enough for the effect to run out within the three ticks that the
        // first test waits after planting.
        carrying->duration = {kit::FP(2), Duration_Units::Frames};
        constants->bombPlantInput = {"plant"};
        constants->bombDefuseInput = {"defuse"};
        AddCollider("site", "site", {kit::FP(10), kit::FP(0)});
        Start();
        dt = frame->DeltaTime();
        // Set only after Start, since the length of a tick is read from the frame. Whole multiples
        // of dt make planting and defusing take three held ticks and the fuse ten.
        bomb->plantTimeInSeconds = dt * kit::FP(3);
        bomb->defuseTimeInSeconds = dt * kit::FP(3);
        bomb->fuseTimeInSeconds = dt * kit::FP(10);
        Between([&] {
            frame->Global()->GameRules.Template.SetAsset(mode.get());
            frame->SystemDisable<GameRulesSystem>();
            Character* a = AddCharacter({kit::FP(0), kit::FP::Half}, Alignment::BombDefusal(0), attackerMind.get());
            Attach(&a->_entity, attacker.get());
            Character* d = AddCharacter({kit::FP(-20), kit::FP(0)}, Alignment::BombDefusal(1), defenderMind.get());
            Attach(&d->_entity, defender.get());
            ActiveObject* b = AddObject({kit::FP(0), kit::FP(0)});
            // A trigger notices overlaps without pushing bodies apart, so the bomb can share its
            // carrier's position.
            b->DynamicBody.SetTrigger(true);
            Attach(&b->_entity, bomb.get());
            attackerRef = a->GetRef();
            defenderRef = d->GetRef();
            bombRef = b->GetRef();
        });
    }
    // Resolves the bomb's ref on every call, so the pointer is fresh after each tick. The object
    // must still exist, also after an explosion.
    Behavior_Bomb* State() { return Bomb::Find(&Get<ActiveObject>(bombRef)->_entity); }
    Character* Attacker() { return Get<Character>(attackerRef); }
    Character* Defender() { return Get<Character>(defenderRef); }
    template <class InputClass>
    int Inputs(Character* c) {
        int count = 0;
        // Counts only slots in use: active is tested first, so the template of an idle slot is not
        // looked up. The cast also accepts classes derived from InputClass.
        for (const Character_Input& input : c->Fields.inputs)
            count += input.active && dynamic_cast<InputClass*>(input._template.Asset()) != nullptr ? 1 : 0;
        return count;
    }
};

TEST_P(BombRound, IsCarriedPlantedAndDefused) {
    Tick();
    ASSERT_TRUE(Bomb::IsCarried(State()));
    EXPECT_EQ(State()->Fields.state.carried.character, attackerRef);
    Behavior_CarryingBomb* effect = BombAttacker::GetCarryingBombEffect(Attacker());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Fields.bomb, bombRef);

    Place(attackerRef, {kit::FP(10), kit::FP(0)});
    Tick();
    EXPECT_EQ(Get<ActiveObject>(bombRef)->Transform2D.Position, Attacker()->Transform2D.Position)
        << "the bomb follows its carrier";
    EXPECT_EQ(Inputs<PlantBomb>(Attacker()), 1) << "at a site with the bomb";
    attackerMind->holding = true;
    Ticks(2);
    EXPECT_TRUE(Bomb::IsCarried(State()));
    Tick();
    ASSERT_TRUE(Bomb::IsPlanted(State())) << "after three held ticks";
    attackerMind->holding = false;
    Ticks(3);
    EXPECT_EQ(Inputs<PlantBomb>(Attacker()), 0) << "the carrying effect ran out after the planting";

    Place(defenderRef, Get<ActiveObject>(bombRef)->Transform2D.Position);
    Place(attackerRef, {kit::FP(30), kit::FP(30)});
    Tick();
    EXPECT_EQ(Inputs<DefuseBomb>(Defender()), 1);
    defenderMind->holding = true;
    Ticks(3);
    ASSERT_TRUE(Bomb::IsDefused(State()));
    // Traced in ticks: 1 for the planting, 3 while the carrying effect runs out, 1 for the
    // defender's arrival and 2 of the 3 held defusing ticks, which makes 7.
    const kit::FP defusedAt = State()->Fields.state.planted.timeSincePlanted;
    EXPECT_EQ(defusedAt, dt * kit::FP(7)) << "the planting tick counts towards the fuse, the defusing tick does not";
    Tick();
    EXPECT_EQ(Inputs<DefuseBomb>(Defender()), 0) << "a defused bomb gives no defuse input";
    EXPECT_EQ(State()->Fields.state.planted.timeSincePlanted, defusedAt);
}

/// Takes a slot and does nothing.
class SlotFiller final : public BehaviorTemplate {
public:
    using BehaviorTemplate::BehaviorTemplate;
    void Initialize(Behavior* slot, Object parent) override { (void)slot, (void)parent; }
};

TEST_P(BombRound, ACarrierWithEveryEffectSlotTakenIsWarnedAndGetsNoCarryingEffect) {
    auto filler = Add(std::make_shared<SlotFiller>("filler"));
    Between([&] {
        // Attach returns null when no slot is left, which ends the loop; the condition does all
        // the work.
        while (Attach(&Attacker()->_entity, filler.get()) != nullptr) {
        }
    });
    // Drops whatever filling the slots may have reported, so that the search below sees only
    // warnings from the tick.
    warnings.clear();
    Tick();
    EXPECT_EQ(BombAttacker::GetCarryingBombEffect(Attacker()), nullptr);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Could not find space to add CarryingBomb"), warnings.end());
}

TEST_P(BombRound, ExplodesWhenItsFuseRunsOut) {
    Tick();
    Place(attackerRef, {kit::FP(10), kit::FP(0)});
    attackerMind->holding = true;
    Ticks(3);
    ASSERT_TRUE(Bomb::IsPlanted(State()));
    attackerMind->holding = false;
    // The planting tick already spent one of the fuse's ten ticks, so eight more make nine and the
    // bomb is still whole; the next one makes ten and sets it off.
    Ticks(8);
    EXPECT_TRUE(Bomb::IsPlanted(State()));
    Tick();
    EXPECT_TRUE(Bomb::IsExploded(State())) << "in the update in which the fuse time is reached";
}

TEST_P(BombRound, IsDroppedWhereItsCarrierDied) {
    Tick();
    Place(attackerRef, {kit::FP(5), kit::FP(5)});
    // The bomb catches up with its carrier in this tick, before the death, so the expected drop
    // position is (5, 5) and not the pickup point.
    Tick();
    Between([&] { Entity::FindState<Behavior_Health>(&Attacker()->_entity)->Fields.remaining = kit::FP::Zero; });
    Tick();
    EXPECT_TRUE(Bomb::IsDropped(State()));
    EXPECT_EQ(Get<ActiveObject>(bombRef)->Transform2D.Position, (kit::FPVector2{kit::FP(5), kit::FP(5)}));
}

TEST_P(BombRound, ChangesHandsWhileTheFallenCarrierStillHoldsTheCarryingEffect) {
    // Fifty frames outlast the few ticks of this test, so the fallen carrier still has the effect
    // when the second attacker picks the bomb up.
    carrying->duration = {kit::FP(50), Duration_Units::Frames};
    EntityRefCharacter second;
    Between([&] {
        Character* c = AddCharacter({kit::FP(40), kit::FP(40)}, Alignment::BombDefusal(0), attackerMind.get());
        Attach(&c->_entity, attacker.get());
        second = c->GetRef();
    });
    Tick();
    Place(attackerRef, {kit::FP(5), kit::FP(5)});
    Tick();
    Between([&] { Entity::FindState<Behavior_Health>(&Attacker()->_entity)->Fields.remaining = kit::FP::Zero; });
    Tick();
    ASSERT_TRUE(Bomb::IsDropped(State()));
    ASSERT_NE(BombAttacker::GetCarryingBombEffect(Attacker()), nullptr) << "the fallen carrier's effect outlives it";
    warnings.clear();
    Place(second, {kit::FP(5), kit::FP(5)});
    Ticks(2);
    ASSERT_TRUE(Bomb::IsCarried(State()));
    EXPECT_EQ(State()->Fields.state.carried.character, second);
    // The pickup must take the effect away from the fallen carrier: fifty frames have not passed,
    // so it cannot simply have run out.
    EXPECT_EQ(BombAttacker::GetCarryingBombEffect(Attacker()), nullptr);
    const Behavior_CarryingBomb* effect = BombAttacker::GetCarryingBombEffect(Get<Character>(second));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Fields.bomb, bombRef);
    EXPECT_EQ(std::find(warnings.begin(), warnings.end(), "CreateCarryingBomb returned null"), warnings.end());
}

TEST_P(BombRound, OnlyAnAttackerPicksItUp) {
    // Moved away before the first tick, so the one character allowed to pick the bomb up never
    // touches it.
    Place(attackerRef, {kit::FP(40), kit::FP(40)});
    EntityRefCharacter sideless;
    Between([&] {
        sideless = AddCharacter({kit::FP::Half, kit::FP(0)})->GetRef();
        AddObject({-kit::FP::Half, kit::FP(0)});
        Get<Character>(defenderRef)->Transform2D.Position = {kit::FP(0), -kit::FP::Half};
    });
    Ticks(2);
    EXPECT_TRUE(Bomb::IsDropped(State())) << "defenders, minds without a side and objects leave it";
    EXPECT_EQ(Inputs<DefuseBomb>(Defender()), 0) << "a dropped bomb gives no defuse input";
}

SIM_ARENA_SUITE(BombRound);

} // namespace
} // namespace sim
