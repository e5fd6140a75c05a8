/*
 * Checks behaviours that change a body's speed, radius, facing or movement factor. Most tests set
 * up a template and pass it to Run, which attaches it to a moving object, steps the arena and
 * returns the verified body for an exact comparison. The last test builds its own scene, because
 * it needs a character with more slows than the state table can hold.
 */
#include "fixtures/arena.h"
#include "platform/kit/fp_math.h"
#include "sim/behaviours/movement.h"

namespace sim {
namespace {

using kit::FP;
using kit::FPVector2;
using testing::ArenaTest;

struct MovementTest : ArenaTest {
    EntityRef body;

    /// An object moving with `velocity`, carrying the template; runs `ticks` ticks after the first.
    kit::PhysicsBody2D& Run(BehaviorTemplate* template_, FPVector2 velocity, int ticks, FP chargeTime = FP::Zero) {
        arena.Start([this, template_, velocity, chargeTime](Frame& f) {
            ActiveObject* o = testing::MakeObject(f, {FP(50), FP(50)}, velocity);
            Behavior* slot = Entity::AddComponent(&o->_entity, template_);
            // The object is named as the owner and the caster record is left empty, since these
            // behaviours work on the object itself. The charge time matters only to the test that
            // sets the speed from it.
            slot->InitializeCaster(Object::Dynamic(o->_entity.EntityRef()), {}, chargeTime);
            body = o->_entity.EntityRef();
        });
        // The first tick only creates the object and attaches the behaviour at its end, hence the
        // extra one.
        arena.Step(1 + ticks);
        return *Entity::GetDynamicBody(arena.Verified().GetEntity(body));
    }
};

TEST_P(MovementTest, MaxSpeedAcceleratesPerTickUpToItsCap) {
    auto max = arena.Add(std::make_shared<MaxSpeed>("max"));
    max->maxSpeed = FP(3);
    // Half is added to the speed per tick: 2 + 0.5 = 2.5, still below the cap of 3, along the
    // direction the body already had.
    max->acceleration = FP::Half;
    // The object's own update ran once in the first tick, before the behaviour was there; then two more.
    EXPECT_EQ(Run(max.get(), {FP(0), FP(2)}, 1).Velocity, (FPVector2{FP(0), FP(2) + FP::Half}));
}

TEST_P(MovementTest, MaxSpeedCutsAFastBodyToTheCap) {
    auto max = arena.Add(std::make_shared<MaxSpeed>("max"));
    max->maxSpeed = FP(3);
    // The speed falls from 10 to 3 and the sign stays, so the cap shortens the velocity without
    // turning it.
    EXPECT_EQ(Run(max.get(), {FP(-10), FP(0)}, 2).Velocity, (FPVector2{FP(-3), FP(0)}));
}

TEST_P(MovementTest, ChargeTimeSetsTheSpeedOnceWithinItsCap) {
    auto charged = arena.Add(std::make_shared<SetSpeedFromChargeTime>("charged"));
    charged->minSpeed = FP(10);
    charged->speedIncreaseOverChargeTime = FP(5);
    charged->maxSpeed = FP(20);
    // The charge gives 10 + 5 * 3 = 25, which the cap cuts to 20. The body's former speed of 1 has
    // no part in it, only its direction.
    EXPECT_EQ(Run(charged.get(), {FP(1), FP(0)}, 2, FP(3)).Velocity, (FPVector2{FP(20), FP(0)}));
}

TEST_P(MovementTest, ChangeRadiusShrinksToItsMinimumExactly) {
    auto shrink = arena.Add(std::make_shared<ChangeRadius>("shrink"));
    shrink->speed = FP(-20);
    shrink->minimum = FP::Half / FP(2);
    // Exact equality holds only if the radius is set to the minimum once a step would pass it; a
    // plain subtraction would overshoot.
    EXPECT_EQ(Run(shrink.get(), {}, 3).Radius, FP::Half / FP(2));
}

TEST_P(MovementTest, FacingFollowsTheVelocity) {
    auto face = arena.Add(std::make_shared<FaceMovementDirection>("face"));
    Run(face.get(), {FP(3), FP(0)}, 1);
    const FP rotation = Entity::GetTransform2D(arena.Verified().GetEntity(body))->Rotation;
    // A rotation of 0 faces +y, so facing +x is a quarter turn clockwise. The sum with pi/2 is
    // compared with a small tolerance because the angle is computed.
    EXPECT_LT(kit::FPMath::Abs(rotation + FP::PiOver2), FP::FromRaw(64)) << "moving along +x faces -pi/2";
}

TEST_P(MovementTest, ASlowWithoutRoomInItsTableIsNotKeptForEver) {
    auto slow = arena.Add(std::make_shared<ThisCharacterHasMoveSpeedModifier>("slow"));
    slow->speedMultiplier = FP::Half;
    // A minute is far longer than the two ticks run, so no slow can have ended by itself when they
    // are counted.
    slow->duration = {FP(60), Duration_Units::Seconds};
    EntityRef hero;
    arena.Start([&](Frame& f) {
        Character* c = testing::MakeCharacter(f, nullptr, {});
        // The <= is deliberate: it attaches one slow more than the table has room for.
        for (int i = 0; i <= Behavior_ThisCharacterHasMoveSpeedModifier::MAX_COUNT; ++i)
            Entity::AddComponent(&c->_entity, slow.get());
        hero = c->_entity.EntityRef();
    });
    arena.Step(2);
    int slows = 0;
    for (Behavior* slot : Components<ThisCharacterHasMoveSpeedModifier>(arena.Verified().GetEntity(hero))) {
        // A slow without a state entity would have no timer to end it and would last for good, so
        // such a slot must not remain.
        EXPECT_NE(slot->state, EntityRef::None) << "every slow still held has its timer";
        ++slows;
    }
    // Only the one slow too many was dropped; those that found room are all still held.
    EXPECT_EQ(slows, Behavior_ThisCharacterHasMoveSpeedModifier::MAX_COUNT);
}

INSTANTIATE_TEST_SUITE_P(Arena, MovementTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
