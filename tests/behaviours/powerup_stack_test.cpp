/*
 * Grows a hero's stack twice in the start callback, runs one tick and checks health and a boosted
 * value in the verified frame. The suite runs with rollback off and with rollback every tick, and
 * the same numbers must come out both ways.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/powerup_stack.h"

namespace sim {
namespace {

using kit::FP;
using testing::ArenaTest;

struct PowerupStackTest : ArenaTest {
    std::shared_ptr<Health> health = arena.Add(std::make_shared<Health>("health"));
    std::shared_ptr<PowerupStack> stack = arena.Add(std::make_shared<PowerupStack>("stack"));
};

TEST_P(PowerupStackTest, AStackGrowsWithinItsLimitRaisingHealthAndDamage) {
    health->max = FP(100);
    stack->maxStackSize = 5;
    stack->healthBoostPerUnit = FP(10);
    stack->damageBoostRatioPerUnit = FP::Half;
    EntityRef hero;
    FP boosted;
    arena.Start([&](Frame& f) {
        Mind* mind = testing::MakeMind(f, 0);
        // A non-zero count shows whether growing the stack writes into the mind: it would no
        // longer be 7.
        mind->Fields.GameRulesState.Deathmatch.kills = 7;
        Character* c = testing::MakeCharacter(f, mind, {});
        Entity::AddComponent(&c->_entity, health.get());
        Behavior* slot = Entity::AddComponent(&c->_entity, stack.get());
        const Object parent = Object::Dynamic(c->_entity.EntityRef());
        stack->IncreaseStackSize(slot->state, parent, 4);
        stack->IncreaseStackSize(slot->state, parent, 3);
        // Five units at half each add 2.5 to a factor of 1, so 10 becomes 10 * 3.5 = 35.
        boosted = stack->Modify(slot, FP(10));
        hero = c->_entity.EntityRef();
    });
    arena.Step(1);
    Frame& f = arena.Verified();
    const Behavior_Health* left = testing::HealthOf(f, hero);
    // 100 + 5 * 10 = 150, and the remaining health rises along with the maximum.
    EXPECT_EQ(left->Fields.max, FP(150)) << "grown by 4 and then by the 1 that fits";
    EXPECT_EQ(left->Fields.remaining, FP(150));
    EXPECT_EQ(boosted, FP(35));
    Mind* mind = CastTo<Character>(f.GetEntity(hero))->Fields.Mind.Ptr();
    EXPECT_EQ(mind->Fields.GameRulesState.Deathmatch.kills, 7) << "outside last man standing the stack is the slot's";
}

INSTANTIATE_TEST_SUITE_P(Arena, PowerupStackTest,
                         ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
