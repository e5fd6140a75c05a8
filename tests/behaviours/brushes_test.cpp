/*
 * Checks three groups of effects: brushes that record who touches them, a gauge that is refilled
 * and drained, and effects with a marker or a limited life. The fixtures hold their assets as
 * members, so a test can still tune them before Start. Characters are created and given effects
 * inside Between, then the tests tick and read the state back.
 */
#include "sim/behaviours/brushes.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;

class Brushes : public Arena {
public:
    std::shared_ptr<HideCharacters> brush = Add(std::make_shared<HideCharacters>("brush"));

    // A static collider keeps a general ref to its state, which is turned into the brush's typed
    // ref here. The index is the one AddCollider returned, and that collider must carry the brush
    // effect.
    Behavior_HideCharacters* BrushState(int collider) {
        return frame->Get<Behavior_HideCharacters>(
            EntityRefBehavior_HideCharacters(frame->Global()->statics[collider].state));
    }
};

TEST_P(Brushes, RecordTheCharactersTouchingThemThisTick) {
    const int left = AddCollider("left", "brush", {kit::FP(0), kit::FP(0)});
    const int right = AddCollider("right", "brush", {kit::FP(1), kit::FP(0)});
    Start();
    Character* inBoth = nullptr;
    Character* outside = nullptr;
    Between([&] {
        // At x = 0.5 the character is between the brushes at 0 and 1 and touches both. The object
        // added below lies half a unit from the left one and must not be counted.
        inBoth = AddCharacter({kit::FP::Half, kit::FP(0)});
        outside = AddCharacter({kit::FP(20), kit::FP(0)});
        AddObject({kit::FP(0), kit::FP::Half});
    });
    Tick();
    inBoth = Get<Character>(inBoth->GetRef());
    EXPECT_TRUE(inBoth->Fields.inBrush);
    EXPECT_FALSE(Get<Character>(outside->GetRef())->Fields.inBrush);
    for (int collider : {left, right}) {
        ASSERT_EQ(BrushState(collider)->Fields.collidingCharactersCount, 1) << "objects are not recorded";
        EXPECT_EQ(BrushState(collider)->Fields.collidingCharacters[0], inBoth->GetRef());
    }

    // One tick after leaving, the flag must be cleared and the list empty, so neither may carry
    // over from the tick before.
    Between([&] { Get<Character>(inBoth->GetRef())->Transform2D.Position = {kit::FP(30), kit::FP(0)}; });
    Tick();
    EXPECT_FALSE(Get<Character>(inBoth->GetRef())->Fields.inBrush) << "out of the brush in the next tick";
    EXPECT_EQ(BrushState(left)->Fields.collidingCharactersCount, 0);
}

class Gauges : public Arena {
public:
    std::shared_ptr<InvisibilityResource> gauge = Add(std::make_shared<InvisibilityResource>("gauge"));
    std::shared_ptr<ChangeInvisibilityOverTime> drain = Add(std::make_shared<ChangeInvisibilityOverTime>("drain"));
};

// Both gauges start at the maximum of 10. Gauge first: +dt is cut back to 10, then the drain
// leaves 10 - 2dt. Drain first: 10 - 2dt, then +dt fits under the bound and leaves 10 - dt.
TEST_P(Gauges, EachChangeIsClampedOnItsOwnInSlotOrder) {
    gauge->max = kit::FP(10);
    gauge->regenRate = kit::FP(1);
    drain->rate = kit::FP(-2);
    Start();
    EntityRefCharacter gaugeFirst, drainFirst;
    Between([&] {
        Character* a = AddCharacter({kit::FP(0), kit::FP(0)});
        Attach(&a->_entity, gauge.get());
        Attach(&a->_entity, drain.get());
        Character* b = AddCharacter({kit::FP(10), kit::FP(0)});
        Attach(&b->_entity, drain.get());
        Attach(&b->_entity, gauge.get());
        gaugeFirst = a->GetRef();
        drainFirst = b->GetRef();
    });
    Tick();
    const kit::FP dt = frame->DeltaTime();
    auto remaining = [&](EntityRefCharacter c) {
        return InvisibilityResource::Find(&Get<Character>(c)->_entity)->Fields.remaining;
    };
    EXPECT_EQ(remaining(gaugeFirst), kit::FP(10) - dt * kit::FP(2)) << "the regeneration at the bound is lost";
    EXPECT_EQ(remaining(drainFirst), kit::FP(10) - dt * kit::FP(2) + dt);
}

TEST_P(Gauges, ANegativeRegenerationEmptiesAndStaysAtZero) {
    gauge->max = kit::FP(1);
    // Three ticks take away 90 times the delta time, which covers the maximum of 1 if a tick lasts
    // at least 1/90 second; the fall must then stop at zero.
    gauge->regenRate = kit::FP(-30);
    Start();
    EntityRefCharacter who;
    Between([&] {
        Character* c = AddCharacter({kit::FP(0), kit::FP(0)});
        Attach(&c->_entity, gauge.get());
        who = c->GetRef();
    });
    Ticks(3);
    EXPECT_EQ(InvisibilityResource::Find(&Get<Character>(who)->_entity)->Fields.remaining, kit::FP::Zero);
}

class Revealing : public Arena {
public:
    std::shared_ptr<ThisCharacterCantHide> reveal = Add(std::make_shared<ThisCharacterCantHide>("reveal"));
    std::shared_ptr<Hide> hide = Add(std::make_shared<Hide>("hide"));
};

TEST_P(Revealing, LastsItsDurationAndRefusesOtherParents) {
    reveal->duration = {kit::FP(2), Duration_Units::Frames};
    Start();
    EntityRefCharacter who;
    Between([&] {
        Character* c = AddCharacter({kit::FP(0), kit::FP(0)});
        Attach(&c->_entity, reveal.get());
        Attach(&AddObject({kit::FP(9), kit::FP(9)})->_entity, reveal.get());
        who = c->GetRef();
    });
    // The refusal comes during Attach, before any tick, and comparing the whole list shows that
    // attaching to the character reported nothing.
    EXPECT_EQ(errors, std::vector<std::string>{"ThisCharacterCantHide behavior must be attached to a character"});
    Ticks(2);
    EXPECT_TRUE(Entity::HasComponent<ThisCharacterCantHide>(&Get<Character>(who)->_entity));
    Tick();
    EXPECT_FALSE(Entity::HasComponent<ThisCharacterCantHide>(&Get<Character>(who)->_entity));
}

TEST_P(Revealing, TimedAndMarkerEffectsWithoutStateFreeTheirSlot) {
    Start();
    Between([&] {
        Character* c = AddCharacter({kit::FP(0), kit::FP(0)});
        // Uses up both state pools, so that creating a state inside Attach returns null.
        for (int i = 0; i < Behavior_Hide::MAX_COUNT; ++i) frame->CreateBehavior_Hide();
        for (int i = 0; i < Behavior_ThisCharacterCantHide::MAX_COUNT; ++i)
            frame->CreateBehavior_ThisCharacterCantHide();
        // Attach still hands back the slot, so a non-null result does not mean that the effect
        // runs; active tells.
        Behavior* marker = Attach(&c->_entity, hide.get());
        Behavior* timed = Attach(&c->_entity, reveal.get());
        EXPECT_FALSE(marker->active);
        EXPECT_FALSE(timed->active);
    });
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"CreateHide returned null", "CreateThisCharacterCantHide returned null"}));
}

SIM_ARENA_SUITE(Brushes);
SIM_ARENA_SUITE(Gauges);
SIM_ARENA_SUITE(Revealing);

} // namespace
} // namespace sim
