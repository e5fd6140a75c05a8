/*
 * Checks how health changes are clamped, when a death is decided, and when an effect tied to low
 * health is cast. Each test starts a hero with the shared health template, lets a callback change
 * the state in a chosen tick, and compares what was recorded after stepping. Callbacks may run
 * several times for one tick under rollback, first on predicted frames and then on the verified
 * one, so they either overwrite their results by index or record which kind of frame they saw.
 */
#include "fixtures/arena.h"

#include <algorithm>

namespace sim {
namespace {

using kit::FP;
using testing::ArenaTest;

/// Records in which ticks it was cast, and whether each simulation of that tick was the verified one.
class TickRecorder : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    // Ignores the cast's arguments and reads the frame being simulated from Frame::Current, so the
    // two lists tell a repeated prediction apart from the one verified run.
    void Cast(Behavior_CasterFields, FP, kit::FPVector2, kit::FPVector2, FP) override {
        (Frame::Current->IsVerified ? verified : predicted).push_back(Frame::Current->Number);
    }
    std::vector<std::int32_t> verified;
    std::vector<std::int32_t> predicted;
};

struct HealthTest : ArenaTest {
    std::shared_ptr<Health> health = arena.Add(std::make_shared<Health>("health"));
    EntityRef hero;

    // Runs before each test body, so the maximum is in place before Start attaches the template to
    // a hero.
    void SetUp() override { health->max = FP(100); }
    /// A hero with full health; `more` runs on it in the first tick.
    void Start(const std::function<void(Character*)>& more = {}) {
        // `more` is captured by value, so the callback owns its copy and does not depend on the
        // argument of Start staying alive.
        arena.Start([this, more](Frame& f) {
            Character* c = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(0), FP(0)});
            Entity::AddComponent(&c->_entity, health.get());
            hero = c->_entity.EntityRef();
            if (more) more(c);
        });
    }
};

/// One change through the setter: the health before it, the operation and the health and maximum after it.
struct HealthChange {
    const char* name;
    FP remaining, max;
    // Chooses the setter: true goes through IncreaseMax, false through TakeDamage, where a
    // negative amount heals.
    bool increaseMax;
    FP amount;
    FP expectRemaining, expectMax;
};

TEST_P(HealthTest, ChangesAreClampedToTheirBounds) {
    // Worked through: 20 - 30 = -10 is raised to 0; 80 + 50 = 130 is cut to 100; raising the
    // maximum by 20 gives 50 + 20 = 70 health of 100 + 20 = 120.
    const std::vector<HealthChange> cases = {
        {"a hit larger than the health leaves 0", FP(20), FP(100), false, FP(30), FP(0), FP(100)},
        {"a negative hit heals up to the maximum", FP(80), FP(100), false, FP(-50), FP(100), FP(100)},
        {"a raised maximum raises the health by as much", FP(50), FP(100), true, FP(20), FP(70), FP(120)},
    };
    // Sized up front so that each run of the callback writes to its case's own index; appending
    // would add duplicates when the tick is simulated again.
    std::vector<std::pair<FP, FP>> after(cases.size());
    arena.At(2, [&](Frame& f) {
        // Each case on a hero of its own, so that a death in one does not touch the next.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            Character* c = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(10 * static_cast<int>(i)), FP(9)});
            Entity::AddComponent(&c->_entity, health.get());
            Behavior_Health* state = testing::HealthOf(f, c->_entity.EntityRef());
            // Sets the starting values directly on the state, so only the call below passes
            // through the setter under test.
            state->Fields.remaining = cases[i].remaining;
            state->Fields.max = cases[i].max;
            const Object owner = Object::Dynamic(c->_entity.EntityRef());
            if (cases[i].increaseMax) {
                Health::IncreaseMax(state, owner, cases[i].amount);
            } else {
                Health::TakeDamage(state, owner, cases[i].amount);
            }
            after[i] = {state->Fields.remaining, state->Fields.max};
        }
    });
    Start();
    arena.Step(2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(after[i].first, cases[i].expectRemaining) << cases[i].name;
        EXPECT_EQ(after[i].second, cases[i].expectMax) << cases[i].name;
    }
}

TEST_P(HealthTest, OnlyAVerifiedFrameDecidesADeathAndOnlyOnce) {
    // Each entry pairs whether the frame was verified with the result of the hit, one entry per
    // run of tick 2.
    std::vector<std::pair<bool, Health::DamageResult>> first, second;
    arena.At(2, [&](Frame& f) {
        Behavior_Health* state = testing::HealthOf(f, hero);
        // Set in every run, so a repeated simulation starts from the same 20 health. The first hit
        // of 30 takes it to 0 and the second finds it there already.
        state->Fields.remaining = FP(20);
        first.emplace_back(f.IsVerified, Health::TakeDamage(state, Object::Dynamic(hero), FP(30)));
        second.emplace_back(f.IsVerified, Health::TakeDamage(state, Object::Dynamic(hero), FP(30)));
    });
    Start();
    arena.Step(3);
    for (const auto& [verified, result] : first)
        EXPECT_EQ(result, verified ? Health::DamageResult::Kill : Health::DamageResult::NoKill)
            << (verified ? "the verified frame kills" : "a predicted frame never kills");
    for (const auto& [verified, result] : second)
        EXPECT_EQ(result, Health::DamageResult::NoKill) << "an owner already at 0 does not die again";
    // However often the tick was predicted, exactly one run of it is the verified one.
    EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const auto& run) { return run.first; }), 1);
    if (GetParam() == testing::Rollback::EveryTick) {
        EXPECT_GT(first.size(), 1u) << "the tick was predicted first";
    }
    // Two hits and any number of predicted runs still report one death.
    EXPECT_EQ(arena.deaths.size(), 1u);
}

TEST_P(HealthTest, IfHealthBelowCastsInEveryTickWhileTheHealthIsAtItsThreshold) {
    auto recorder = arena.Add(std::make_shared<TickRecorder>("recorder"));
    auto below = arena.Add(std::make_shared<IfHealthBelow>("below"));
    // A threshold of 0 together with a health of exactly 0 shows that the comparison includes
    // equality.
    below->amount = FP(0);
    below->cast = {{Caster::Where::Here, AbilityEffectDataLink{"recorder"}}};
    // Written past the setter, so that no death removes the hero.
    arena.At(3, [&](Frame& f) { testing::HealthOf(f, hero)->Fields.remaining = FP(0); });
    // Start attaches the health before it calls this, so the hero already has a health for the new
    // behaviour to watch.
    Start([&](Character* c) { Entity::AddComponent(&c->_entity, below.get()); });
    arena.Step(6);
    // The health is written in tick 3 and the first cast comes in tick 4, so the behaviour had
    // already had its turn in tick 3 when the write happened.
    EXPECT_EQ(recorder->verified, (std::vector<std::int32_t>{4, 5, 6})) << "from the tick after the health fell";
    if (GetParam() == testing::Rollback::EveryTick) {
        EXPECT_EQ(recorder->predicted, (std::vector<std::int32_t>{4, 5, 6})) << "predicted frames cast too";
    }
    // The streamed front() is evaluated only when the check fails, which means the list is not
    // empty.
    EXPECT_TRUE(arena.errors.empty()) << arena.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Arena, HealthTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
