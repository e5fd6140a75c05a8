/*
 * Checks how a hero's resource pools react to changes, regeneration, damage and a drain over time.
 * Tests register their templates, call StartWithPools, attach behaviours inside Between and read
 * the pool back through Remaining. The reactions are observed in two ways: the full one by the
 * casts an effect records, the empty one by the copies of a behaviour found on the hero.
 */
#include "sim/behaviours/caster.h"
#include "sim/behaviours/resources.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;
using effects_testing::RecordingEffect;

class Resources : public Arena {
public:
    std::shared_ptr<FPResource> shield = Add(std::make_shared<FPResource>("shield"));
    std::shared_ptr<FPResource> energy = Add(std::make_shared<FPResource>("energy"));
    std::shared_ptr<RecordingEffect> full = Add(std::make_shared<RecordingEffect>("full"));
    std::shared_ptr<Caster> broken = Add(std::make_shared<Caster>("broken"));
    EntityRefCharacter hero;

    void SetUp() override {
        shield->max = kit::FP(100);
        shield->whenResourceFull = {{"full"}};
        // The reaction names a behaviour rather than a recording effect, so a firing shows up as
        // one more component on the hero, which Copies counts.
        shield->whenResourceEmpty = {{"broken"}};
        energy->max = kit::FP(10);
    }
    // Attaches the shield alone. A test that needs the energy pool attaches it itself.
    void StartWithPools() {
        Start();
        Between([&] {
            Character* c = AddCharacter({kit::FP(0), kit::FP(0)});
            Attach(&c->_entity, shield.get());
            hero = c->GetRef();
        });
    }
    Entity* Hero() { return &Get<Character>(hero)->_entity; }
    // The pool must already be on the hero, because the result of Find is used without a check.
    kit::FP Remaining(const char* pool) { return FPResource::Find(Hero(), {pool})->Fields.remaining; }
    int Copies(const char* guid) {
        int n = 0;
        // The component list may hold empty slots, which do not count.
        for (Behavior* slot : Components(Hero(), guid)) n += slot != nullptr ? 1 : 0;
        return n;
    }
};

// The two counters in a step are running totals, so a row that repeats the previous numbers means
// that no reaction fired.
TEST_P(Resources, ReactionsFireOnlyOnAChangeOntoABound) {
    struct Step {
        int amount;
        int remaining;
        std::size_t fullCasts;
        int emptyCopies;
    };
    // Results are held between 0 and 100: 95 + 10 stops at 100, and 3 - 5 stops at 0. A change
    // that leaves the pool at the bound it was already on fires nothing.
    const Step steps[] = {
        {5, 100, 0, 0},  // already full
        {-5, 95, 0, 0},  //
        {10, 100, 1, 0}, // fills up
        {-97, 3, 1, 0},  //
        {-5, 0, 1, 1},   // runs empty
        {-1, 0, 1, 1},   // already empty
        {20, 20, 1, 1},  //
        {-20, 0, 1, 2},  // empty again
    };
    std::vector<std::shared_ptr<ResourceChangeInstant>> changes;
    for (const Step& step : steps) {
        // The amount belongs to the template, so each step gets its own. The guid uses the list's
        // size before the append, giving "change 0" to "change 7".
        changes.push_back(Add(std::make_shared<ResourceChangeInstant>("change " + std::to_string(changes.size()))));
        changes.back()->resource = {"shield"};
        changes.back()->amount = kit::FP(step.amount);
    }
    StartWithPools();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        Between([&] { EXPECT_FALSE(Attach(Hero(), changes[i].get())->active) << "gone once applied"; });
        EXPECT_EQ(Remaining("shield"), kit::FP(steps[i].remaining)) << "step " << i;
        EXPECT_EQ(full->casts.size(), steps[i].fullCasts) << "step " << i;
        EXPECT_EQ(Copies("broken"), steps[i].emptyCopies) << "step " << i;
    }
}

TEST_P(Resources, RegenerationIsScaledByTheModifiersOfItsPool) {
    shield->regenRate = kit::FP(10);
    const auto modifier = [&](const char* guid, const char* pool, kit::FP multiplier) {
        auto m = Add(std::make_shared<FPResourceRegenModifier>(guid));
        m->resource = {pool};
        m->multiplier = multiplier;
        m->duration = {kit::FP(100), Duration_Units::Frames};
        return m;
    };
    // For the shield 0.5 * 2 = 1 leaves the rate at 10 a second, while the zero for the energy
    // pool would stop the regeneration if it were counted.
    auto half = modifier("half", "shield", kit::FP::Half);
    auto twice = modifier("twice", "shield", kit::FP(2));
    auto other = modifier("other", "energy", kit::FP::Zero);
    StartWithPools();
    Between([&] {
        // The pool starts full, so it is lowered to 50 to leave room for the regeneration.
        FPResource::Change(FPResource::Find(Hero(), {"shield"}), Object::Dynamic(Hero()->_ref), kit::FP(-50));
        for (auto* m : {half.get(), twice.get(), other.get()}) Attach(Hero(), m);
    });
    Tick();
    EXPECT_EQ(Remaining("shield"), kit::FP(50) + kit::FP(10) * frame->DeltaTime());
}

TEST_P(Resources, DamageDrainsEachPoolByItsMatchingDrains) {
    auto onHit = Add(std::make_shared<RecordingEffect>("on hit"));
    const auto drain = [&](const char* guid, const char* pool, kit::FP multiplier) {
        auto d = Add(std::make_shared<FPResourceTakesDamage>(guid));
        d->resource = {pool};
        d->multiplier = multiplier;
        d->castOnHit = {{"on hit"}};
        d->duration = {kit::FP(100), Duration_Units::Frames};
        return d;
    };
    auto light = drain("light", "shield", kit::FP::Half);
    auto heavy = drain("heavy", "shield", kit::FP::One);
    StartWithPools();
    Between([&] {
        Attach(Hero(), energy.get());
        Attach(Hero(), light.get());
        Attach(Hero(), heavy.get());
        FPResource::TakeDamage(Object::Dynamic(Hero()->_ref), kit::FP(20));
    });
    // The drains add up: 20 * 0.5 + 20 * 1 = 30, taken from 100. Each of them also casts its own
    // hit effect, hence two casts.
    EXPECT_EQ(Remaining("shield"), kit::FP(70));
    EXPECT_EQ(Remaining("energy"), kit::FP(10)) << "no drain names it";
    EXPECT_EQ(onHit->casts.size(), 2u);
}

TEST_P(Resources, ADrainOverTimeEndsWithItsPool) {
    auto burn = Add(std::make_shared<LoseFPResourceOverTime>("burn"));
    burn->resource = {"shield"};
    burn->duration = {kit::FP(100), Duration_Units::Frames};
    StartWithPools();
    // Set after the start because it needs the frame's tick length. It makes the burn take 40 a
    // tick: 100, 60, 20, then 0 in the third tick, long before the duration of 100 frames runs
    // out.
    burn->resourceBurnRate = kit::FP(40) / frame->DeltaTime();
    Behavior* late = nullptr;
    Between([&] {
        Behavior* slot = Attach(Hero(), burn.get());
        slot->InitializeCaster(Object::Dynamic(Hero()->_ref), Caster::FromObject(Object::Dynamic(Hero()->_ref)),
                               kit::FP::Zero);
    });
    Ticks(2);
    EXPECT_TRUE(Entity::HasComponent<LoseFPResourceOverTime>(Hero()));
    Tick();
    EXPECT_EQ(Remaining("shield"), kit::FP::Zero);
    EXPECT_FALSE(Entity::HasComponent<LoseFPResourceOverTime>(Hero())) << "removed in the tick that emptied it";
    EXPECT_EQ(Copies("broken"), 1) << "after the empty reaction";
    Between([&] {
        late = Attach(Hero(), burn.get());
        late->InitializeCaster(Object::Dynamic(Hero()->_ref), Caster::FromObject(Object::Dynamic(Hero()->_ref)),
                               kit::FP::Zero);
        // Checked before another tick runs: the refusal happens while the caster is being handed
        // over.
        EXPECT_FALSE(late->active) << "handed a caster whose pool is empty";
    });
}

SIM_ARENA_SUITE(Resources);

} // namespace
} // namespace sim
