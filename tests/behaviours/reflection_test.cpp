/*
 * Fires a damaging shot at a defender's shield and checks which way it comes back, how fast, how
 * strong and in whose name. A test first sets the modes and percentages on the shared templates,
 * then calls Run, which builds the scene and steps the arena; the references Run stores are
 * resolved against the verified frame afterwards. Both tests run with and without rollback.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/reflection.h"

namespace sim {
namespace {

using kit::FP;
using testing::ArenaTest;

struct ReflectionTest : ArenaTest {
    std::shared_ptr<Health> health = arena.Add(std::make_shared<Health>("health"));
    std::shared_ptr<Caster> caster = arena.Add(std::make_shared<Caster>("caster"));
    std::shared_ptr<DamageOnCollision> damage = arena.Add(std::make_shared<DamageOnCollision>("damage"));
    std::shared_ptr<Reflectable> reflectable = arena.Add(std::make_shared<Reflectable>("reflectable"));
    std::shared_ptr<ReflectProjectiles> reflector = arena.Add(std::make_shared<ReflectProjectiles>("reflector"));
    EntityRef shooter, defender, shot;

    /// The shooter fires at a shield of the defender's standing between them.
    void Run(int ticks) {
        health->max = FP(20);
        damage->damage = FP(50);
        arena.Start([this](Frame& f) {
            Character* a = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(-10), FP(0)});
            Entity::AddComponent(&a->_entity, health.get());
            // Placed off the line y = 0 along which the shot flies, so that the shield meets it
            // and not the defender.
            Character* b = testing::MakeCharacter(f, testing::MakeMind(f, 1), {FP(10), FP(10)});
            ActiveObject* shield = testing::MakeObject(f, {FP(0), FP(0)}, {}, FP::One);
            shield->DynamicBody.SetTrigger(false);
            // The shield carries the defender's record and the shot below the shooter's, which is
            // what makes a change of owner visible.
            testing::Attach(&shield->_entity, caster.get(), testing::RecordOf(b));
            testing::Attach(&shield->_entity, reflector.get(), testing::RecordOf(b));
            ActiveObject* o = testing::MakeObject(f, {FP(-7), FP(0)}, {FP(20), FP(0)});
            testing::Attach(&o->_entity, caster.get(), testing::RecordOf(a));
            testing::Attach(&o->_entity, damage.get(), testing::RecordOf(a));
            testing::Attach(&o->_entity, reflectable.get(), testing::RecordOf(a));
            shooter = a->_entity.EntityRef();
            defender = b->_entity.EntityRef();
            shot = o->_entity.EntityRef();
        });
        arena.Step(ticks);
    }
    // Looks the state up anew at each call, so the answer follows the latest verified frame; do
    // not keep the pointer across a step.
    Behavior_Caster* ShotCaster() { return Entity::FindState<Behavior_Caster>(arena.Verified().GetEntity(shot)); }
};

TEST_P(ReflectionTest, AReflectedShotChangesOwnerAndKillsItsShooter) {
    reflector->mode = ReflectProjectiles::Mode::Negate;
    reflector->damagePercent = FP(50);
    Run(25);
    ASSERT_NE(ShotCaster(), nullptr);
    EXPECT_EQ(ShotCaster()->Fields.character, defender) << "the shot now counts as the defender's";
    auto* body = Entity::GetDynamicBody(arena.Verified().GetEntity(shot));
    EXPECT_EQ(body->Velocity, (kit::FPVector2{FP(-20), FP(0)}));
    auto* dealt = Entity::FindState<Behavior_DamageOnCollision>(arena.Verified().GetEntity(shot));
    EXPECT_EQ(dealt->Fields.multiplier, FP::Half);
    // Without this the loop below would pass on an empty list. The number of warnings is left
    // open, just their text is fixed.
    ASSERT_FALSE(arena.warnings.empty());
    for (const std::string& warning : arena.warnings)
        EXPECT_EQ(warning, "Behavior has a shield cost for reflecting projectiles but the caster has no shield");

    // Gives the returning shot time to get from the shield at x = 0 back to the shooter at x =
    // -10. It then deals 50 * 0.5 = 25 against 20 health.
    arena.Step(40);
    const Behavior_Health* left = testing::HealthOf(arena.Verified(), shooter);
    EXPECT_EQ(left, nullptr) << "the dead shooter is removed";
    ASSERT_EQ(arena.deaths.size(), 1u) << "half of 50 kills a shooter of 20";
    EXPECT_EQ(arena.deaths[0], shooter.ToString());
}

TEST_P(ReflectionTest, AShotKeepsItsOwnerWhenItMayNotBeHandedOver) {
    reflector->mode = ReflectProjectiles::Mode::AroundNormal;
    reflector->reflectionVelocityPercent = FP(50);
    reflectable->mode = Reflectable::Mode::DoNotUpdateCaster;
    Run(25);
    EXPECT_EQ(ShotCaster()->Fields.character, shooter);
    auto* body = Entity::GetDynamicBody(arena.Verified().GetEntity(shot));
    // Shot and shield both sit on y = 0, so the normal lies along x: (20, 0) mirrors to (-20, 0),
    // and 50 percent of that is (-10, 0).
    EXPECT_EQ(body->Velocity.Y, FP::Zero);
    EXPECT_EQ(body->Velocity.X, FP(-10)) << "a head-on shot is mirrored straight back at half speed";
}

INSTANTIATE_TEST_SUITE_P(Arena, ReflectionTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
