/*
 * Fires a shot through an enemy character for each filter template and tells from the target's
 * health whether the filter let them touch. Each entry in Cases builds its filter through Make;
 * the test registers it, attaches it to the shot beside the caster and damage behaviours, and
 * steps long enough for a full pass. One parameterised test runs the whole table.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/contact_filters.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/team_filters.h"

namespace sim {
namespace {

using kit::FP;
using testing::Arena;
using testing::Rollback;

/// A filter on a shot that flies through an enemy character, and whether the two touch.
struct FilterCase {
    const char* name;
    // A factory rather than a template, so each test run gets a filter of its own to register.
    std::function<std::shared_ptr<BehaviorTemplate>()> filter;
    bool touches;
    bool teamMode = false;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

// T cannot be deduced from the argument and is named by the caller, which also lets the generic
// lambdas convert to the function type.
template <class T>
std::shared_ptr<BehaviorTemplate> Make(const std::function<void(T&)>& configure = {}) {
    auto filter = std::make_shared<T>("filter");
    if (configure) configure(*filter);
    return filter;
}

// Several filters appear twice, once matching the target and once not, to show they neither miss
// nor overreach.
const FilterCase Cases[] = {
    {"IgnoreEverything", [] { return Make<IgnoreCollisions>(); }, false},
    {"PassEnemiesOfTheCaster",
     [] { return Make<CasterCollisionOverrides>([](auto& f) { f.collideWithCasterEnemies = false; }); }, false},
    {"PassFriendsOfTheCaster",
     [] { return Make<CasterCollisionOverrides>([](auto& f) { f.collideWithCasterFriendlies = false; }); }, true},
    {"IgnoreCharacters",
     [] {
         return Make<EntityFilterCollisionOverrides>(
             [](auto& f) { f.ignoreCollisionsFor.anyOf = {EntityCollisionFilter::Clause::Characters}; });
     },
     false},
    {"IgnoreUnfriendlyMortals",
     [] {
         return Make<EntityFilterCollisionOverrides>(
             [](auto& f) { f.ignoreCollisionsFor.anyOf = {EntityCollisionFilter::Clause::UnfriendlyMortals}; });
     },
     false},
    {"IgnoreActiveObjects",
     [] {
         // The target is a character, not an active object, so the clause does not match and the
         // hit goes through.
         return Make<EntityFilterCollisionOverrides>(
             [](auto& f) { f.ignoreCollisionsFor.anyOf = {EntityCollisionFilter::Clause::ActiveObjects}; });
     },
     true},
    {"IgnoreCarriersOfHealth",
     [] { return Make<HasComponentCollisionOverrides>([](auto& f) { f.ignoreCollisionsFor = {{"health"}}; }); }, false},
    {"IgnoreCarriersOfSomethingElse",
     [] { return Make<HasComponentCollisionOverrides>([](auto& f) { f.ignoreCollisionsFor = {{"other"}}; }); }, true},
    {"IgnoreTheTargetsLayer", [] { return Make<IgnoreCollisionWithLayer>(); }, false},
    {"IgnoreAnotherLayer",
     [] { return Make<IgnoreCollisionWithLayer>([](auto& f) { f.ignoreLayer.m_LayerIndex = 3; }); }, true},
    {"OnlyFromOneSideAndTheTargetRests",
     [] {
         return Make<DirectionCollisionOverrides>(
             [](auto& f) { f.onlyCollideWithThingsFromThisRelativeDirection = {FP(1), FP(0)}; });
     },
     false},
    {"PassEnemyObjectsButTheTargetHasNoCaster",
     [] {
         // The setting refers to objects with casters; a character target has none here, so the
         // filter has nothing to refuse.
         return Make<ObjectCasterTeamCollisionOverrides>([](auto& f) {
             f.chooseAtRuntime = true;
             f.runtimeSettings.collideWithEnemyObjects = false;
         });
     },
     true},
    {"IgnoreTheTargetsTeam",
     [] { return Make<CharacterTeamCollisionOverrides>([](auto& f) { f.ignoreTeams = {{"blue"}}; }); }, false, true},
    {"IgnoreTheShootersTeam",
     [] { return Make<CharacterTeamCollisionOverrides>([](auto& f) { f.ignoreTeams = {{"red"}}; }); }, true, true},
    {"TeamsOutsideTeamModes",
     [] { return Make<CharacterTeamCollisionOverrides>([](auto& f) { f.ignoreTeams = {{"blue"}}; }); }, true},
};

class FilterTest : public ::testing::TestWithParam<std::tuple<Rollback, FilterCase>> {};

TEST_P(FilterTest, AFilteredShotTouchesItsTargetOrPassesThrough) {
    const auto& [rollback, c] = GetParam();
    Arena arena(rollback);
    if (c.teamMode) {
        // Team numbers index this list: the shooter's 0 is red and the target's 1 is blue, so
        // ignoring blue lets the shot pass through and ignoring red does not.
        auto mode = std::make_shared<LastTeamStanding>("rules");
        mode->teams = {{"red"}, {"blue"}};
        arena.rules = mode;
        arena.Add(std::make_shared<TeamData>("red"));
        arena.Add(std::make_shared<TeamData>("blue"));
    }
    const auto [health, caster, damage] = testing::AddShot(arena);
    auto filter = arena.Add(c.filter());
    EntityRef target;
    arena.Start([&](Frame& f) {
        Character* a = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(-10), FP(10)});
        Character* b = testing::MakeCharacter(f, testing::MakeMind(f, 1), {FP(0), FP(0)});
        Entity::AddComponent(&b->_entity, health.get());
        ActiveObject* o = testing::MakeObject(f, {FP(-3), FP(0)}, {FP(20), FP(0)});
        testing::Attach(&o->_entity, caster.get(), testing::RecordOf(a));
        testing::Attach(&o->_entity, damage.get(), testing::RecordOf(a));
        testing::Attach(&o->_entity, filter.get(), testing::RecordOf(a));
        target = b->_entity.EntityRef();
    });
    arena.Step(30);
    // The shot set up by AddShot takes 10 once, so 90 means a touch and an untouched 100 means it
    // passed through.
    EXPECT_EQ(testing::HealthOf(arena.Verified(), target)->Fields.remaining, c.touches ? FP(90) : FP(100));
    // GoogleTest evaluates the streamed message just on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(arena.errors.empty()) << arena.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterTest, testing::EachCaseBothWays(Cases), testing::CaseName<FilterCase>);

} // namespace
} // namespace sim
