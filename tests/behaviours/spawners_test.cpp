/*
 * Checks four ways of spawning: a mine that arms itself on landing, a timer on a map collider, and
 * an object kept alive and aimed by a behaviour on its hero. Templates are registered before
 * Start, entities are built inside Between, and Tick or Ticks then moves the match on. The
 * recording effect stands at the end of the mine and timer chains, and its list of casts tells
 * when, where and for whom something was spawned.
 */
#include "sim/behaviours/caster.h"
#include "sim/behaviours/spawners.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;
using effects_testing::HoldingMind;
using effects_testing::RecordingEffect;

class Spawners : public Arena {
public:
    std::shared_ptr<RecordingEffect> effect = Add(std::make_shared<RecordingEffect>("effect"));
    std::shared_ptr<Caster> caster = Add(std::make_shared<Caster>("caster"));
};

TEST_P(Spawners, AMineFliesLandsAndFiresOnACharacter) {
    auto trap = Add(std::make_shared<SpawnObjectOnCollision>("trap"));
    trap->spawnObject = {"effect"};
    trap->onlyIfCollidedWithACharacter = true;
    // The mine's own body is made a trigger below, so trigger contacts have to count here.
    trap->ignoreTriggers = false;
    auto mine = Add(std::make_shared<Mine>("mine"));
    // The empty first entry is skipped with a warning, and the trap after it must still be added.
    mine->addOnLanding = {{}, {"trap"}};
    Start();
    // Three ticks of flight, set after the start because the tick length is read from the frame.
    // The mine still moves after two ticks and has landed after the third.
    mine->timeInFlight = frame->DeltaTime() * kit::FP(3);
    EntityRefActiveObject mineRef;
    EntityRefCharacter owner;
    Between([&] {
        // Far from the mine, so that the owner does not touch the trap until the test moves it
        // there.
        Character* hero = AddCharacter({kit::FP(-30), kit::FP(0)}, Alignment::Team(2));
        owner = hero->GetRef();
        ActiveObject* o = AddObject({kit::FP(0), kit::FP(0)});
        o->DynamicBody.SetTrigger(true);
        o->DynamicBody.Velocity = {kit::FP(6), kit::FP(0)};
        // The caster is filled in before the mine is attached; through it the later cast can be
        // credited to the hero's mind.
        Attach(&o->_entity, caster.get())
            ->InitializeCaster(Object::Dynamic(o->_entity._ref), CasterOf(hero), kit::FP::Zero);
        Attach(&o->_entity, mine.get());
        // A plain object close to the flight path, there to show that the trap passes over things
        // that are not characters.
        AddObject({kit::FP(2), kit::FP(3)});
        mineRef = o->GetRef();
    });
    Ticks(2);
    EXPECT_NE(Get<ActiveObject>(mineRef)->DynamicBody.Velocity, kit::FPVector2::Zero) << "still flying";
    Tick();
    EXPECT_EQ(Get<ActiveObject>(mineRef)->DynamicBody.Velocity, kit::FPVector2::Zero) << "landed";
    EXPECT_TRUE(Entity::HasComponent<SpawnObjectOnCollision>(&Get<ActiveObject>(mineRef)->_entity));
    EXPECT_EQ(warnings, std::vector<std::string>{"Mine: Invalid component in list of components to add. Skipping..."});
    // Remembered both to show that the mine stays put for five more ticks and as the spot to which
    // the owner is moved.
    const kit::FPVector2 landedAt = Get<ActiveObject>(mineRef)->Transform2D.Position;
    Ticks(5);
    EXPECT_EQ(Get<ActiveObject>(mineRef)->Transform2D.Position, landedAt) << "lands once";
    EXPECT_TRUE(effect->casts.empty()) << "objects do not set it off";

    Place(owner, landedAt);
    Tick();
    ASSERT_EQ(effect->casts.size(), 1u);
    EXPECT_EQ(effect->casts[0].caster.character, static_cast<EntityRef>(mineRef)) << "the mine is the body";
    EXPECT_EQ(effect->casts[0].caster.mind, Get<Character>(owner)->Fields.Mind) << "credited to its caster";
    EXPECT_FALSE(Entity::HasComponent<SpawnObjectOnCollision>(&Get<ActiveObject>(mineRef)->_entity)) << "once";
}

TEST_P(Spawners, ATimerOnAColliderSpawnsFromItEveryPeriod) {
    auto timer = Add(std::make_shared<SpawnObjectOnTimer>("timer"));
    timer->spawnObject = {"effect"};
    timer->onlySpawnOnce = false;
    // The collider is part of the map, so it is added and turned before the match starts.
    const int pad = AddCollider("spawner", "timer", {kit::FP(5), kit::FP(5)});
    map->StaticColliders[static_cast<std::size_t>(pad)].Collider.Rotation = kit::FP::PiOver2;
    // The period is two ticks, so five ticks hold two full periods and a half-finished third. The
    // frame's tick length is not used because the match has not started yet.
    timer->timerInSeconds = MatchSimulation::TickLength() * kit::FP(2);
    Start();
    Ticks(5);
    ASSERT_EQ(effect->casts.size(), 2u) << "on the second and fourth updates, the overshoot dropped";
    // A map collider is no entity, so the cast names no character; position and direction come
    // from the collider itself.
    EXPECT_EQ(effect->casts[0].caster.character, EntityRef::None);
    EXPECT_EQ(effect->casts[0].position, (kit::FPVector2{kit::FP(5), kit::FP(5)}));
    EXPECT_EQ(effect->casts[0].direction, kit::FPMath::Forward(kit::FP::PiOver2));
}

TEST_P(Spawners, AKeptObjectLivesAsLongAsItsBehaviour) {
    auto spawn = Add(std::make_shared<SpawnObject>("spawn"));
    spawn->collider = kit::Shape2D::Circle(kit::FP::Half);
    spawn->inheritParentSpeed = false;
    auto keep = Add(std::make_shared<KeepObjectSpawned>("keep"));
    keep->spawn = {"spawn"};
    auto wrong = Add(std::make_shared<KeepObjectSpawned>("wrong"));
    // This guid belongs to an effect of another type, so the behaviour must refuse it with a
    // warning and go inactive as soon as it gets its caster.
    wrong->spawn = {"effect"};
    auto aimer = Add(std::make_shared<HoldingMind>("aimer"));
    Start();
    EntityRefCharacter hero;
    Behavior* kept = nullptr;
    Between([&] {
        Character* c = AddCharacter({kit::FP(0), kit::FP(0)}, Alignment::None, aimer.get());
        hero = c->GetRef();
        kept = Attach(&c->_entity, keep.get());
        kept->InitializeCaster(Object::Dynamic(c->_entity._ref), CasterOf(c), kit::FP::Zero);
        Behavior* refused = Attach(&c->_entity, wrong.get());
        refused->InitializeCaster(Object::Dynamic(c->_entity._ref), CasterOf(c), kit::FP::Zero);
        EXPECT_FALSE(refused->active);
    });
    EXPECT_EQ(warnings, std::vector<std::string>{"KeepObjectSpawned.spawn does not point to a SpawnObject"});
    // The object is spawned during InitializeCaster, so its reference can be read from the
    // behaviour's state before a tick has run.
    const EntityRefActiveObject object =
        frame->Get<Behavior_KeepObjectSpawned>(EntityRefBehavior_KeepObjectSpawned(kept->state))->Fields.spawned;
    Tick();
    EXPECT_NE(Get<ActiveObject>(object), nullptr);
    Between([&] { Entity::GetComponent<KeepObjectSpawned>(&Get<Character>(hero)->_entity)->Destroy(false); });
    EXPECT_EQ(Get<ActiveObject>(object), nullptr) << "destroyed with its behaviour at the end of that tick";
}

TEST_P(Spawners, AKeptObjectIsAimedByItsHeroWithinTheDragDistance) {
    auto spawn = Add(std::make_shared<SpawnObject>("spawn"));
    spawn->collider = kit::Shape2D::Circle(kit::FP::Half);
    spawn->isTrigger = true;
    spawn->inheritParentSpeed = false;
    spawn->maxDragDistanceUnits = kit::FP(2);
    auto keep = Add(std::make_shared<KeepObjectSpawned>("keep"));
    keep->spawn = {"spawn"};
    auto aimer = Add(std::make_shared<HoldingMind>("aimer"));
    // Neither the aim's length of 3 nor the magnitude of 50 may stretch the drag. With the aim cut
    // to (1, 0) and the magnitude to 1, the object lands at x = 1 + 1 * 2 = 3.
    aimer->aim = {kit::FP(3), kit::FP(0)};
    aimer->magnitude = kit::FP(50);
    Start();
    EntityRefActiveObject object;
    Between([&] {
        Character* c = AddCharacter({kit::FP(1), kit::FP(1)}, Alignment::None, aimer.get());
        Behavior* kept = Attach(&c->_entity, keep.get());
        kept->InitializeCaster(Object::Dynamic(c->_entity._ref), CasterOf(c), kit::FP::Zero);
        object =
            frame->Get<Behavior_KeepObjectSpawned>(EntityRefBehavior_KeepObjectSpawned(kept->state))->Fields.spawned;
    });
    ASSERT_NE(Get<ActiveObject>(object), nullptr);
    EXPECT_EQ(Get<ActiveObject>(object)->Transform2D.Position.X, kit::FP(3))
        << "aimed to the right, and a peer's magnitude of 50 drags no further than magnitude 1";
}

SIM_ARENA_SUITE(Spawners);

} // namespace
} // namespace sim
