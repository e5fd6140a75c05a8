/*
 * Checks behaviours that steer or place an object: seeking an enemy, following a caster and
 * holding a saved position. Scenes are built and changed in Between blocks and advanced with Tick,
 * and the results are read back through entity refs. Spawn gives an object the caster record of a
 * body, which ties the two together, so tests can move, kill or destroy the body and look at what
 * the object does next.
 */
#include "platform/kit/fp_math.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/homing.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;
using kit::FP;
using kit::FPVector2;

// Tolerance for computed results, given in raw fixed-point units. Values that must be kept or
// copied unchanged are compared exactly instead.
constexpr FP Near = FP::FromRaw(256);

// Compares each axis on its own, so the accepted region is a square around the point.
bool Close(FPVector2 a, FPVector2 b) {
    return kit::FPMath::Abs(a.X - b.X) < Near && kit::FPMath::Abs(a.Y - b.Y) < Near;
}

/// Sides are friends when both hold the same team.
class TeamRules : public GameRulesData {
public:
    using GameRulesData::GameRulesData;
    // A side without an alignment is nobody's friend. Both hasValue checks come first, so the team
    // is read only where one is set.
    bool IsFriendly(const Alignment& a, const Alignment& b) const override {
        return a.hasValue && b.hasValue && a.state.team.teamIdx == b.state.team.teamIdx;
    }
};

class Homing : public Arena {
public:
    std::shared_ptr<Caster> caster = Add(std::make_shared<Caster>("caster"));
    // The initializer also writes the rules' name into the config, so the rules are selected for
    // every test before its body starts the arena.
    std::shared_ptr<TeamRules> rules = [this] {
        config->GameRules.Guid = "rules";
        return Add(std::make_shared<TeamRules>("rules"));
    }();

    /// An object of the body's at `at`, moving with `velocity`, carrying `behaviour` handed the body's record.
    EntityRef Spawn(Character* body, FPVector2 at, FPVector2 velocity, BehaviorTemplate* behaviour,
                    FP rotation = FP::Zero) {
        ActiveObject* o = AddObject(at);
        o->DynamicBody.Velocity = velocity;
        o->Transform2D.Rotation = rotation;
        // The object itself is `self`, while the record comes from the body. Caster is attached
        // before the tested behaviour, and both are handed the same record and a charge time of
        // zero.
        const Object self = Object::Dynamic(o->_entity._ref);
        const Behavior_CasterFields record = Caster::FromObject(Object::Dynamic(body->_entity._ref));
        Attach(&o->_entity, caster.get())->InitializeCaster(self, record, FP::Zero);
        Attach(&o->_entity, behaviour)->InitializeCaster(self, record, FP::Zero);
        return o->_entity._ref;
    }
    // Dereferences the lookup, so the ref must name a living entity that has a transform. The
    // result belongs to the current frame and is fetched anew for each check.
    kit::Transform2D& TransformOf(EntityRef ref) { return *Entity::GetTransform2D(frame->GetEntity(ref)); }
    FPVector2 VelocityOf(EntityRef ref) { return Entity::GetDynamicBody(frame->GetEntity(ref))->Velocity; }
};

TEST_P(Homing, TheShotTurnsTowardTheNearestLivingEnemyAtItsTurnRate) {
    auto seek = Add(std::make_shared<HeatSeek>("seek"));
    struct Enemy {
        FPVector2 at;
        int team;
        bool dead;
    };
    struct Case {
        const char* name;
        std::vector<Enemy> others;
        int turn; // -1 clockwise, +1 counter-clockwise, 0 none
    };
    // The shot starts at the origin flying along +y. An enemy at (10, 5) lies to its right, so it
    // turns clockwise; for one straight behind, where both ways are equally long, the expected
    // turn is counter-clockwise. In the third case the friend and the dead enemy are nearer and to
    // the right, so a turn to the left shows that both were skipped.
    const Case cases[] = {
        {"enemy on the right", {{{FP(10), FP(5)}, 1, false}}, -1},
        {"enemy straight behind", {{{FP(0), FP(-10)}, 1, false}}, +1},
        {"friend and dead enemy ignored",
         {{{FP(3), FP(3)}, 0, false}, {{FP(2), FP(2)}, 1, true}, {{FP(-20), FP(0)}, 1, false}},
         +1},
        {"nobody to seek", {{{FP(3), FP(3)}, 0, false}}, 0},
    };
    Start();
    const FP speed = FP(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityRef shot;
        std::vector<EntityRef> made;
        Between([&] {
            // The owner shares team 0 with the friends and stands 200 away, well apart from the
            // shot and its targets.
            Character* owner = AddCharacter({FP(0), FP(-200)}, Alignment::Team(0));
            made.push_back(owner->_entity._ref);
            for (const Enemy& e : c.others) {
                Character* other = AddCharacter(e.at, Alignment::Team(e.team));
                // Only the health is set to 0; the character itself is still there when the
                // seeking starts, so it has to be passed over for its health.
                if (e.dead) Entity::FindState<Behavior_Health>(&other->_entity)->Fields.remaining = FP::Zero;
                made.push_back(other->_entity._ref);
            }
            shot = Spawn(owner, {FP(0), FP(0)}, {FP(0), speed}, seek.get());
            made.push_back(shot);
        });
        Tick();
        const FPVector2 v = VelocityOf(shot);
        // The turn rate of 180 degrees per second, in radians, times the length of one tick.
        const FP maxTurn = FP(180) * FP::Deg2Rad * frame->DeltaTime();
        // Turning (0, speed) counter-clockwise by an angle gives x = -sin(angle) * speed, hence
        // the minus sign: turn +1 expects a negative x, turn -1 a positive one, and turn 0 expects
        // x to stay 0.
        const FP expectedX = -FP(c.turn) * kit::FPMath::Sin(maxTurn) * speed;
        EXPECT_LT(kit::FPMath::Abs(v.X - expectedX), Near) << v.X.ToString();
        EXPECT_LT(kit::FPMath::Abs(kit::FPMath::Magnitude(v) - speed), Near) << "the speed is kept";
        // Everything made for this case is removed and a tick is run, so that its characters
        // cannot become targets in the next case.
        Between([&] {
            for (EntityRef ref : made) frame->DestroyEntity(ref);
        });
        Tick();
    }
}

TEST_P(Homing, AShotReachesADirectionWithinOneTicksTurnAndARestingShotStaysAtRest) {
    auto seek = Add(std::make_shared<HeatSeek>("seek"));
    Start();
    EntityRef aimed, resting;
    Between([&] {
        Character* owner = AddCharacter({FP(0), FP(-200)}, Alignment::Team(0));
        // The enemy is only about 0.01 radians off the shot's course, far less than a tick's turn,
        // so the shot must stop at the right direction and not swing past it.
        AddCharacter({FP(1), FP(100)}, Alignment::Team(1));
        aimed = Spawn(owner, {FP(0), FP(0)}, {FP(0), FP(10)}, seek.get());
        // A velocity of zero has no direction to turn, and the seeking must not give it one.
        resting = Spawn(owner, {FP(5), FP(0)}, {}, seek.get());
    });
    Tick();
    const FPVector2 v = VelocityOf(aimed);
    // Aimed exactly, the velocity is about (0.1, 10), and 0.1 * 100 - 10 = 0. A shot that had not
    // turned would give 0 - 10 and fail.
    EXPECT_LT(kit::FPMath::Abs(v.X * FP(100) - v.Y), FP(1)) << "points at the enemy";
    EXPECT_EQ(VelocityOf(resting), FPVector2::Zero);
}

TEST_P(Homing, AChildFollowsItsCasterAndEndsWithIt) {
    auto child = Add(std::make_shared<MakeChild>("child"));
    // The displacement is in the caster's own frame: turned by a quarter, (1, 0) becomes (0, 1),
    // which added to the hero at (5, 5) gives (5, 6). The object is spawned far off at (30, 30),
    // so it can only get there by being placed.
    child->displacement = {FP(1), FP(0)};
    Start();
    EntityRefCharacter hero;
    EntityRef object;
    Between([&] {
        Character* h = AddCharacter({FP(5), FP(5)});
        h->Transform2D.Rotation = FP::PiOver2;
        hero = h->GetRef();
        object = Spawn(h, {FP(30), FP(30)}, {}, child.get());
    });
    Tick();
    EXPECT_TRUE(Close(TransformOf(object).Position, {FP(5), FP(6)})) << "(1, 0) in a frame turned a quarter is +y";
    EXPECT_EQ(TransformOf(object).Rotation, FP::PiOver2);
    Between([&] { Entity::FindState<Behavior_Health>(frame->GetEntity(hero))->Fields.remaining = FP::Zero; });
    Tick();
    EXPECT_FALSE(Alive(object)) << "a dead caster takes its child";
}

TEST_P(Homing, AnObjectKeepsItsPlaceRelativeToItsCasterByMode) {
    using Mode = SetTransformFromCaster::Mode;
    struct Case {
        Mode mode;
        FPVector2 position;
        FP rotation;
    };
    // A quarter of a radian, chosen to differ from both zero and the caster's turn, so a rotation
    // that was reset or replaced would show.
    const FP own = FP::Half / FP(2);
    // The caster goes from (0, 0) to (10, 0) and turns a quarter, with the object starting at
    // offset (2, 0). Keeping the offset gives (12, 0); revolving it gives (0, 2) and so (10, 2);
    // only the last mode adds the caster's turn to the object's own rotation.
    const Case cases[] = {
        {Mode::MoveWithCaster, {FP(12), FP(0)}, own},
        {Mode::MoveAndRevolveAroundCaster, {FP(10), FP(2)}, own},
        {Mode::MoveAndRotateWithCaster, {FP(10), FP(2)}, own + FP::PiOver2},
    };
    std::vector<std::shared_ptr<SetTransformFromCaster>> templates;
    for (const Case& c : cases) {
        // The current size is appended to the name before the push, giving each template a name of
        // its own: keep0, keep1, keep2.
        templates.push_back(Add(std::make_shared<SetTransformFromCaster>("keep" + std::to_string(templates.size()))));
        templates.back()->mode = c.mode;
    }
    Start();
    std::vector<EntityRefCharacter> heroes;
    std::vector<EntityRef> objects;
    Between([&] {
        for (std::size_t i = 0; i < templates.size(); ++i) {
            // Each pair gets its own row, 20 apart, and the expected positions below add the same
            // amount back.
            const FP y = FP(static_cast<int>(i) * 20);
            Character* h = AddCharacter({FP(0), y});
            heroes.push_back(h->GetRef());
            objects.push_back(Spawn(h, {FP(2), y}, {}, templates[i].get(), own));
        }
    });
    // The casters move only after every object has been attached, so the offset to keep is the one
    // from the attachment, not the one to the moved caster.
    Between([&] {
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            Character* h = Get<Character>(heroes[i]);
            h->Transform2D.Position = {FP(10), FP(static_cast<int>(i) * 20)};
            h->Transform2D.Rotation = FP::PiOver2;
        }
    });
    Tick();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const FPVector2 expected = cases[i].position + FPVector2{FP(0), FP(static_cast<int>(i) * 20)};
        EXPECT_TRUE(Close(TransformOf(objects[i]).Position, expected)) << i;
        EXPECT_EQ(TransformOf(objects[i]).Rotation, cases[i].rotation) << i;
    }
    // Destroys the caster of the first object only. With nothing to follow, the object must
    // neither jump to the origin nor drift, so its position is compared exactly.
    Between([&] { frame->DestroyEntity(static_cast<EntityRef>(heroes[0])); });
    const FPVector2 before = TransformOf(objects[0]).Position;
    Tick();
    EXPECT_EQ(TransformOf(objects[0]).Position, before) << "without a caster the object stays put";
}

TEST_P(Homing, ASavedPositionHoldsAMovingObjectWithoutClearingItsVelocity) {
    auto hold = Add(std::make_shared<SavePosition>("hold"));
    Start();
    EntityRef object;
    // At a velocity of (5, 0) the object would leave (3, 3) within the three ticks if its position
    // were not put back. The velocity must survive, so the hold cannot work by stopping the body.
    Between([&] { object = Spawn(AddCharacter({FP(0), FP(0)}), {FP(3), FP(3)}, {FP(5), FP(0)}, hold.get()); });
    Ticks(3);
    EXPECT_EQ(TransformOf(object).Position, (FPVector2{FP(3), FP(3)}));
    EXPECT_EQ(VelocityOf(object), (FPVector2{FP(5), FP(0)}));
}

SIM_ARENA_SUITE(Homing);

} // namespace
} // namespace sim
