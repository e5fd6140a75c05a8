/*
 * Casts single effects by hand and checks what they leave in the frame: log entries, spawned
 * objects, scheduled spawns, drop points and warnings. Most tests set up assets, start a match
 * with Play and then run the effect through InTick, which opens and closes a tick without
 * simulating one. Results can thus be read just as the effect left them. Expected values come from
 * small case tables or, for random choices, from a copy of the frame's generator.
 */
#include "platform/kit/fp_math.h"
#include "sim/game/abilities/choice_effects.h"
#include "sim/game/abilities/drop_effects.h"
#include "sim/game/abilities/schedule_spawn.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character.h"
#include "tests/game/fixtures/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sim {
namespace {

using testing::WorldMatch;

/// Runs `body` inside a tick bracket of the match's frame.
template <class Body>
void InTick(WorldMatch& m, Body body) {
    // Bodies that create entities or cast effects belong between these two calls. The bodies here
    // use static helpers that take no frame, and none of them sets Frame::Current itself.
    m.F().PreSimulatePrepare();
    body();
    m.F().PostSimulateCleanup();
}

TEST(Effects, CastRandomTakesAtMostTheFirstChoiceTheDrawReaches) {
    WorldMatch m;
    auto pick = m.Make<CastRandom>("pick");
    // 19661/65536 is about 0.3, so the choices cover draws up to 0.3 and from there up to 0.6. A
    // draw of 0.45 casts "second" and one of 0.8 casts nothing.
    pick->choices = {{kit::FP::FromRaw(19661), {m.Record("first")}}, {kit::FP::FromRaw(19661), {m.Record("second")}}};
    m.Play(1);
    std::vector<kit::FP> draws;
    InTick(m, [&] {
        for (int i = 0; i < 60; ++i) {
            // Drawing from a copy leaves the frame's generator where it was, so the cast below
            // draws the same number. This holds only while Cast takes exactly one draw with the
            // same call and range.
            Rand copy = m.F().Global()->Rand;
            draws.push_back(copy.LowFidelityBetween(kit::FP::Zero, kit::FP::One));
            pick->Cast(CharacterOps::Caster(m.Hero(0)), {}, {}, {}, {});
        }
    });
    std::vector<std::string> expected;
    for (kit::FP u : draws) {
        // The bounds are inclusive and cumulative: 39322 is the sum of both probabilities.
        if (u <= kit::FP::FromRaw(19661))
            expected.emplace_back("first@0");
        else if (u <= kit::FP::FromRaw(39322))
            expected.emplace_back("second@0");
    }
    EXPECT_EQ(*m.log, expected);
    EXPECT_LT(m.log->size(), draws.size()) << "draws above both probabilities cast nothing";
}

TEST(Effects, SpawnObjectLaunchesAlongTheCastDirection) {
    struct Case {
        kit::FPVector2 direction;
        kit::FP speed, minSpeed;
        kit::FPVector2 velocity;
    };
    // No direction gives no velocity whatever the speed. A speed of 2 is raised to a minimum of 3,
    // and without a minimum it stays 2.
    for (const Case& c : {Case{{0, 0}, kit::FP(5), {}, {0, 0}}, Case{{0, 1}, kit::FP(2), kit::FP(3), {0, 3}},
                          Case{{1, 0}, kit::FP(2), {}, {2, 0}}}) {
        WorldMatch m;
        auto shot = m.Make<SpawnObject>("shot");
        shot->speed = c.speed;
        shot->minSpeed = c.minSpeed;
        // The caster's own motion is kept out, so the velocity depends only on direction and
        // speeds.
        shot->inheritParentSpeed = false;
        shot->collider = kit::Shape2D::Circle(kit::FP::Half);
        shot->spawnTransform.distanceForward = kit::FP(2);
        m.Play(1);
        ActiveObject* object = nullptr;
        InTick(m, [&] { object = shot->Spawn(CharacterOps::Caster(m.Hero(0)), {}, {1, 1}, c.direction, {}); });
        EXPECT_EQ(object->DynamicBody.Velocity, c.velocity);
        if (c.direction == kit::FPVector2{1, 0}) {
            // The cast point (1, 1) plus 2 forward along (1, 0) is (3, 1). The tolerance of 4 raw
            // units, about 0.00006, absorbs fixed-point rounding.
            EXPECT_LE(kit::FPMath::Distance(object->Transform2D.Position, {3, 1}), kit::FP::FromRaw(4))
                << "forward runs along the aim";
        }
        EXPECT_EQ(object->Fields.Template._id, shot->Id());
    }
}

TEST(Effects, ScheduleSpawnKeepsTheFirstFourEffects) {
    WorldMatch m;
    auto respawn = m.Make<ScheduleSpawn>("respawn");
    respawn->secondsUntilSpawn = kit::FP(2);
    // The asset's list may be longer than the four entries the scheduled spawn can store. The
    // surplus is dropped with a warning, not an exception.
    for (int i = 0; i < 6; ++i) respawn->addOnSpawn.push_back(WorldMatch::LinkTo<BehaviorTemplate>(m.health));
    m.Play(1);
    InTick(m, [&] { respawn->Cast(CharacterOps::Caster(m.Hero(0)), {}, {7, 7}, {}, {}); });
    auto spawns = m.F().GetAllImpendingSpawns();
    ASSERT_TRUE(spawns.Next());
    EXPECT_EQ(spawns.Current->Transform2D.Position, (kit::FPVector2{7, 7}));
    EXPECT_EQ(spawns.Current->Fields.WhoToSpawn, m.Hero(0)->Fields.Mind);
    // The loop visits the whole stored array, so an entry left unfilled would also fail.
    for (const auto& entry : spawns.Current->Fields.addOnSpawn) EXPECT_EQ(entry._id, m.health->Id());
    ASSERT_FALSE(m.warnings.empty());
    EXPECT_EQ(m.warnings.back(), "addOnSpawn has more than the max allowed entries (4)");
}

TEST(Effects, PortionsRoundDownWithinTheirBounds) {
    struct Case {
        DropPowerupStack::Portion portion;
        std::int32_t total, expected;
    };
    // A portion is a fraction, a minimum and a maximum, where a maximum of 0 means no upper limit.
    // Half of 5 rounds down to 2, half of 0 is lifted to the minimum 1, half of 7 gives 3, and all
    // of 7 is cut to 2.
    for (const Case& c : {Case{{kit::FP::Half, 1, 0}, 5, 2}, Case{{kit::FP::Half, 1, 0}, 0, 1},
                          Case{{kit::FP::Half, 0, 0}, 7, 3}, Case{{kit::FP::One, 0, 2}, 7, 2}})
        EXPECT_EQ(c.portion.OfTotal(c.total), c.expected) << c.total;
}

TEST(Effects, DropsScatterThroughTriggersButNotThroughWalls) {
    struct Case {
        bool trigger;
        bool scatters;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        WorldMatch m;
        kit::Map::StaticCollider around;
        around.Name = c.trigger ? "brush" : "pillar";
        // The collider has radius 6 and the drop radius is 3 around the same centre, so every
        // candidate point lies inside it. A solid collider rejects them all, and the function
        // falls back to the start point with a warning.
        around.Collider.Shape = kit::Shape2D::Circle(kit::FP(6));
        around.Collider.Position = {20, 20};
        around.Collider.Layer = 0;
        around.Collider.IsTrigger = c.trigger;
        m.map->StaticColliders = {around};
        m.Play(1);
        std::vector<kit::FPVector2> points;
        InTick(m, [&] {
            for (int i = 0; i < 5; ++i)
                points.push_back(DropPowerupStack::RandomAttainablePoint({20, 20}, kit::FP(3), LayerSelector{0}));
        });
        for (const kit::FPVector2 point : points) {
            const bool moved = point != kit::FPVector2{20, 20};
            EXPECT_EQ(moved, c.scatters) << around.Name;
            EXPECT_LE(kit::FPMath::Distance(point, {20, 20}), kit::FP(3));
        }
        const bool warned = std::ranges::any_of(
            m.warnings, [](const std::string& w) { return w.starts_with("Ran out of guesses for startPoint"); });
        EXPECT_EQ(warned, !c.scatters) << around.Name;
    }
}

TEST(Effects, EffectsOfAVanishedCasterAreSkipped) {
    WorldMatch m;
    auto condition = m.Make<Condition>("condition");
    condition->ifAllOfThese = {{Condition::Variable::CasterHealth, {}, Condition::Operator::Greater, kit::FP::Zero}};
    condition->thenAllOfThese = {m.Record("then")};
    m.Play(1);
    // This reference matches no live entity in a match with one hero, so the health clause cannot
    // hold and the cast ends quietly.
    const Behavior_CasterFields gone{EntityRef{3, 99, EntityTypes::Character}, {}, {}};
    InTick(m, [&] { condition->Cast(gone, {}, {}, {}, {}); });
    EXPECT_TRUE(m.log->empty());
    Condition always("always");
    always.thenAllOfThese = {m.Record("always")};
    // With the same vanished caster the effect does run here. It is the clause that stops the
    // first cast, not the absence of the caster.
    InTick(m, [&] { always.Cast(gone, {}, {}, {}, {}); });
    EXPECT_EQ(*m.log, std::vector<std::string>{"always@0"}) << "an empty clause list holds";
}

} // namespace
} // namespace sim
