/*
 * Checks that line-of-sight behaviours stop a shot from touching what is hidden, and that testing
 * blockers against each other comes to an end. The first suite puts a wall between a caster and a
 * shot that already rests at its target, then tells from the target's health whether the shot was
 * allowed to touch. It runs every wall case under both rollback modes. The second test stands
 * alone and needs only to finish without errors.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/line_of_sight.h"

namespace sim {
namespace {

using kit::FP;
using testing::Arena;
using testing::Rollback;

/// A wall between a caster and its resting shot's target, on the blocking layer or another, and whether the
/// shot's damage lands.
struct SightCase {
    const char* name;
    std::int32_t wallLayer;
    bool wallIsTrigger;
    bool includeTriggers;
    bool lands;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const SightCase& c, std::ostream* out) {
    *out << c.name;
}

// Layer 2 is the blocking one in these tests. A trigger on it blocks only if includeTriggers is
// set; a solid wall there blocks without it.
const SightCase SightCases[] = {
    {"AWallOnTheBlockingLayerBlocks", 2, false, false, false},
    {"AWallOnAnotherLayerDoesNot", 3, false, false, true},
    {"ATriggerBlocksOnlyWhenTriggersCount", 2, true, false, true},
    {"ATriggerThatCountsBlocks", 2, true, true, false},
};

class SightTest : public ::testing::TestWithParam<std::tuple<Rollback, SightCase>> {};

TEST_P(SightTest, AShotTouchesOnlyWhatItsCasterSees) {
    const auto& [rollback, c] = GetParam();
    Arena arena(rollback);
    const auto [health, caster, damage] = testing::AddShot(arena);
    auto sight = arena.Add(std::make_shared<CasterLineOfSightOnly>("sight"));
    sight->theseObjectsBlock.m_LayerIndex = 2;
    sight->includeTriggers = c.includeTriggers;
    // The wall at x = -5 is between the caster at -10 and the shot at -1, but not between the shot
    // and its target at 0. Only the line from the caster can therefore stop the damage.
    const int wall = arena.AddStatic(kit::Shape2D::Box({FP(1), FP(3)}), {FP(-5), FP(0)}, {}, c.wallLayer);
    // The returned index is used to mark the wall as a trigger in the map, which has to happen
    // before the arena starts.
    arena.map->StaticColliders[static_cast<std::size_t>(wall)].Collider.IsTrigger = c.wallIsTrigger;
    EntityRef target;
    arena.Start([&](Frame& f) {
        Character* a = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(-10), FP(0)});
        Character* b = testing::MakeCharacter(f, testing::MakeMind(f, 1), {FP(0), FP(0)});
        Entity::AddComponent(&b->_entity, health.get());
        // The shot has no velocity, so it cannot run into the wall; whether it does damage depends
        // on sight alone.
        ActiveObject* o = testing::MakeObject(f, {FP(-1), FP(0)}, {});
        testing::Attach(&o->_entity, caster.get(), testing::RecordOf(a));
        // The sight behaviour gets the record of the caster, so the line is drawn from that
        // character. All three behaviours share the record.
        testing::Attach(&o->_entity, sight.get(), testing::RecordOf(a));
        testing::Attach(&o->_entity, damage.get(), testing::RecordOf(a));
        target = b->_entity.EntityRef();
    });
    arena.Step(5);
    // A landed shot takes 10 from 100 and does so once, although the shot rests there for all five
    // ticks.
    EXPECT_EQ(testing::HealthOf(arena.Verified(), target)->Fields.remaining, c.lands ? FP(90) : FP(100));
}

INSTANTIATE_TEST_SUITE_P(Sight, SightTest, testing::EachCaseBothWays(SightCases), testing::CaseName<SightCase>);

} // namespace
} // namespace sim

namespace sim {
namespace {

TEST(SightBlockers, BlockersThatTestEachOtherStillEndTheirTest) {
    testing::Arena arena;
    auto sight = arena.Add(std::make_shared<ObjectLineOfSightOnly>("sight"));
    sight->theseObjectsBlock.m_LayerIndex = 2;
    // The filter accepts anything, so the two bodies are themselves subject to the sight test and
    // their judgements can depend on each other.
    sight->onlyFor.anyOf = {EntityCollisionFilter::Clause::Anything};
    arena.Start([&](Frame& f) {
        // Two bodies on the blocking layer over the object's centre: judging one as a blocker judges the line to
        // the other, whose judging would judge the first again.
        for (kit::FP y : {kit::FP::Half, -kit::FP::Half}) {
            Character* c = testing::MakeCharacter(f, nullptr, {kit::FP::Zero, y});
            // Being on layer 2 makes each body a blocker for the other, while both lie half a unit
            // from the object's centre.
            c->DynamicBody.Layer = 2;
        }
        ActiveObject* o = testing::MakeObject(f, {}, {});
        Entity::AddComponent(&o->_entity, sight.get());
    });
    // Coming back from these ticks is the main point: judgements that kept calling each other
    // would not return normally.
    arena.Step(3);
    EXPECT_TRUE(arena.errors.empty()) << arena.errors.front();
}

} // namespace
} // namespace sim
