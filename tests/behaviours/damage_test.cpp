/*
 * Follows a shot from its contact to its results: health lost, the mind credited, resource pools
 * drained and effects cast, with the order of those effects. Duel places shooter, target and shot,
 * DamageTest owns the templates, and Run starts the arena, lets a test add more behaviours and
 * steps it. Templates are configured before the arena starts, and results are read from the
 * verified frame. The suites run with rollback off and with a rollback every tick, and the
 * expected values are the same for both.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/resources.h"

namespace sim {
namespace {

using kit::FP;
using kit::FPVector2;
using testing::Arena;
using testing::ArenaTest;

/// A shooter on team 0 and a target on team 1 with health, and a shot of the shooter's flying at the target.
struct Duel {
    EntityRef shooter, target, shot;

    // By default the shot starts 3 units left of the target and moves right at 20, with the
    // shooter well off its line at y = 10. Build adds health to the target alone.
    void Build(Frame& f, BehaviorTemplate* health, BehaviorTemplate* caster, BehaviorTemplate* damage,
               FPVector2 shotVelocity = {FP(20), FP(0)}, FPVector2 shotPosition = {FP(-3), FP(0)}) {
        Character* a = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(-10), FP(10)});
        Character* b = testing::MakeCharacter(f, testing::MakeMind(f, 1), {FP(0), FP(0)});
        Entity::AddComponent(&b->_entity, health);
        ActiveObject* o = testing::MakeObject(f, shotPosition, shotVelocity);
        // Both slots carry the shooter's record, which is how a hit can be credited to its mind.
        testing::Attach(&o->_entity, caster, testing::RecordOf(a));
        testing::Attach(&o->_entity, damage, testing::RecordOf(a));
        shooter = a->_entity.EntityRef();
        target = b->_entity.EntityRef();
        shot = o->_entity.EntityRef();
    }
};

struct DamageTest : ArenaTest {
    std::shared_ptr<Health> health = arena.Add(std::make_shared<Health>("health"));
    std::shared_ptr<Caster> caster = arena.Add(std::make_shared<Caster>("caster"));
    std::shared_ptr<DamageOnCollision> damage = arena.Add(std::make_shared<DamageOnCollision>("damage"));
    std::vector<std::string> casts;
    Duel duel;

    void SetUp() override {
        health->max = FP(100);
        damage->damage = FP(30);
    }
    // The extra callback runs after Build, because it needs the entity references that Build fills
    // in.
    void Run(int ticks, const std::function<void(Frame&)>& more = {}) {
        arena.Start([this, more](Frame& f) {
            duel.Build(f, health.get(), caster.get(), damage.get());
            if (more) more(f);
        });
        arena.Step(ticks);
    }
    // Dereferences the health state without a check, so it fits tests whose target survives.
    FP TargetHealth() { return testing::HealthOf(arena.Verified(), duel.target)->Fields.remaining; }
};

TEST_P(DamageTest, AShotDamagesItsTargetOnceAndCreditsTheShootersMind) {
    Run(30);
    ASSERT_NE(testing::HealthOf(arena.Verified(), duel.target), nullptr);
    EXPECT_EQ(TargetHealth(), FP(70)) << "the shot flies through its target and hits it once";
    Frame& f = arena.Verified();
    EXPECT_EQ(testing::HealthOf(f, duel.target)->Fields.LastDamagedBy,
              CastTo<Character>(f.GetEntity(duel.shooter))->Fields.Mind);
    EXPECT_EQ(arena.hits.size(), 1u);
    EXPECT_TRUE(arena.errors.empty()) << arena.errors.front();
}

TEST_P(DamageTest, ModifiersAtCastTimeAndOnTheTargetScaleTheHit) {
    auto dealt = arena.Add(std::make_shared<ThisCharacterDamageDealtModifier>("dealt"));
    dealt->ratio = FP(2);
    dealt->duration = {FP(100), Duration_Units::Seconds};
    auto taken = arena.Add(std::make_shared<DamageTakenModifier>("taken"));
    taken->damageMultiplier = FP::Half;
    taken->duration = {FP(100), Duration_Units::Seconds};
    // The target's modifier applies to hits from the listed templates, here the shot's own damage
    // by its guid.
    taken->damageSources = {BehaviorTemplateLink{"damage"}};
    arena.Start([&](Frame& f) {
        // The shooter's modifier must be there before the shot is cast.
        Character* a = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(-10), FP(10)});
        Entity::AddComponent(&a->_entity, dealt.get());
        // The same modifier is added twice and the copies multiply: 30 x 2 x 2 = 120 leaves the
        // shooter, the target halves it to 60, and 100 - 60 leaves 40.
        Entity::AddComponent(&a->_entity, dealt.get());
        Character* b = testing::MakeCharacter(f, testing::MakeMind(f, 1), {FP(0), FP(0)});
        Entity::AddComponent(&b->_entity, health.get());
        Entity::AddComponent(&b->_entity, taken.get());
        ActiveObject* o = testing::MakeObject(f, {FP(-3), FP(0)}, {FP(20), FP(0)});
        testing::Attach(&o->_entity, caster.get(), testing::RecordOf(a));
        testing::Attach(&o->_entity, damage.get(), testing::RecordOf(a));
        duel.target = b->_entity.EntityRef();
    });
    arena.Step(30);
    EXPECT_EQ(TargetHealth(), FP(40)) << "30 x 2 x 2 frozen into the shot, halved by the target";
}

TEST_P(DamageTest, AKillingHitCastsOnHitThenOnKillAndTheTargetsOnDeath) {
    // More than the target's 100 health, so one hit kills. Replacing the value from SetUp works
    // because Run starts the arena later.
    damage->damage = FP(150);
    // The three effects write to one shared list, so their order across shot and target can be
    // compared.
    auto hitFx = arena.Add(std::make_shared<testing::RecordingEffect>("hit", casts));
    auto killFx = arena.Add(std::make_shared<testing::RecordingEffect>("kill", casts));
    auto deathFx = arena.Add(std::make_shared<testing::RecordingEffect>("death", casts));
    damage->onHit = {AbilityEffectDataLink{"hit"}};
    damage->onKill = {AbilityEffectDataLink{"kill"}};
    auto onDeath = arena.Add(std::make_shared<OnDeath>("ondeath"));
    onDeath->cast = {{Caster::Where::Here, AbilityEffectDataLink{"death"}}};
    Run(30, [&](Frame& f) { Entity::AddComponent(f.GetEntity(duel.target), onDeath.get()); });

    ASSERT_EQ(arena.deaths.size(), 1u);
    EXPECT_EQ(arena.deaths[0], duel.target.ToString());
    EXPECT_EQ(arena.Verified().GetEntity(duel.target), nullptr) << "the dead target is removed";
    // Contact damage waits for the verified frame, so a rolled-back prediction casts nothing. The death is handled
    // inside the hit, before the shot's own casts.
    const std::string shot = duel.shot.ToString();
    // The death entry names the target because OnDeath casts from Here, on the entity that carries
    // it; the other two name the shot.
    EXPECT_EQ(casts,
              (std::vector<std::string>{"death by " + duel.target.ToString(), "hit by " + shot, "kill by " + shot}));
}

TEST_P(DamageTest, AHitDrainsThePoolsThatTakeDamageAndNoOthers) {
    auto shield = arena.Add(std::make_shared<FPResource>("shield"));
    shield->max = FP(50);
    auto energy = arena.Add(std::make_shared<FPResource>("energy"));
    energy->max = FP(50);
    auto drain = arena.Add(std::make_shared<FPResourceTakesDamage>("drain"));
    drain->multiplier = FP::Half;
    drain->resource = {"shield"};
    drain->duration = {FP(100), Duration_Units::Seconds};
    Run(30, [&](Frame& f) {
        Entity* target = f.GetEntity(duel.target);
        for (BehaviorTemplate* behaviour : std::initializer_list<BehaviorTemplate*>{shield.get(), energy.get()})
            Entity::AddComponent(target, behaviour);
        Entity::AddComponent(target, drain.get());
        // Two copies add their multipliers: 0.5 + 0.5 gives 30 taken from 50, leaving 20. If they
        // multiplied, 7.5 would be taken and 42.5 left.
        Entity::AddComponent(target, drain.get());
    });
    Entity* target = arena.Verified().GetEntity(duel.target);
    EXPECT_EQ(TargetHealth(), FP(70)) << "the pools do not shield the health";
    EXPECT_EQ(FPResource::Find(target, {"shield"})->Fields.remaining, FP(20)) << "30 x (0.5 + 0.5)";
    EXPECT_EQ(FPResource::Find(target, {"energy"})->Fields.remaining, FP(50));
}

struct WhenCase {
    DamageOnCollision::When when;
    FP expected;
};

// GoogleTest picks this up when it prints a parameter; AsInt is enough as the expected values are
// whole numbers.
void PrintTo(const WhenCase& c, std::ostream* out) {
    *out << "damage mode " << static_cast<int>(c.when) << ", " << c.expected.AsInt() << " health left";
}

class DamageWhenTest : public ::testing::TestWithParam<std::tuple<testing::Rollback, WhenCase>> {};

TEST_P(DamageWhenTest, AShotRestingOnItsTargetDamagesAsItsModeSays) {
    const auto [rollback, c] = GetParam();
    // The arena is built here from the tuple's rollback part, so this test uses the values set by
    // AddShot and not those of DamageTest.
    Arena arena(rollback);
    const auto [health, caster, damage] = testing::AddShot(arena);
    damage->when = c.when;
    Duel duel;
    arena.Start([&](Frame& f) { duel.Build(f, health.get(), caster.get(), damage.get(), {}, {FP(-1), FP(0)}); });
    // The resting shot overlaps its target from the second tick on (the world is built after the first contacts).
    arena.Step(5);
    // One hit costs 10 health. The shot rests on its target, so both first-frame modes stop at 90;
    // hitting on ticks 2 to 5 makes four hits, 100 - 40 = 60.
    EXPECT_EQ(testing::HealthOf(arena.Verified(), duel.target)->Fields.remaining, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DamageWhenTest,
    ::testing::Combine(
        ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
        ::testing::Values(WhenCase{DamageOnCollision::When::FirstCollisionFrameWithoutReEntering, FP(90)},
                          WhenCase{DamageOnCollision::When::FirstCollisionFrameButAllowReEntering, FP(90)},
                          WhenCase{DamageOnCollision::When::EveryCollisionFrame, FP(60)})));

INSTANTIATE_TEST_SUITE_P(Arena, DamageTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
