/*
 * Exercises the behaviours that start casts or add other behaviours: on invocation, on a timer and
 * on contact, along with the lookup that decides on whose behalf they act. Tests register and
 * configure templates, call Start, then attach them to entities inside Between and step the arena
 * where time or contact is needed. A RecordingEffect keeps the position and caster record of each
 * cast, so a test can count casts and see which entity they were made for. Projectile supplies
 * objects whose Caster slot leads back to a character.
 */
#include "sim/behaviours/casts.h"
#include "sim/game/abilities/caster_effects.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;
using effects_testing::RecordingEffect;

class Casting : public Arena {
public:
    std::shared_ptr<Caster> caster = Add(std::make_shared<Caster>("caster"));
    std::shared_ptr<RecordingEffect> effect = Add(std::make_shared<RecordingEffect>("effect"));

    /// An object carrying a Caster behaviour that holds the body's own record.
    ActiveObject* Projectile(kit::FPVector2 at, Character* body) {
        ActiveObject* o = AddObject(at);
        Behavior* slot = Attach(&o->_entity, caster.get());
        // The record is taken from the body at this moment and stored in the object's slot, so
        // parts of it can still be read after the body is destroyed.
        slot->InitializeCaster(Object::Dynamic(o->_entity._ref),
                               Caster::FromObject(Object::Dynamic(body->_entity._ref)), kit::FP::Zero);
        return o;
    }
};

TEST_P(Casting, FromObjectTracesAnObjectBackToItsCaster) {
    Start();
    Between([&] {
        Character* hero = AddCharacter({kit::FP(0), kit::FP(0)}, Alignment::Team(1));
        // This Caster slot is left without a record. The hero's mind must come from the character
        // itself, or the later check on h would not match.
        Attach(&hero->_entity, caster.get());
        ActiveObject* shot = Projectile({kit::FP(5), kit::FP(0)}, hero);
        ActiveObject* plain = AddObject({kit::FP(9), kit::FP(0)});
        const EntityRef h = hero->_entity._ref, s = shot->_entity._ref, p = plain->_entity._ref;
        const EntityRefMind mind = hero->Fields.Mind;

        // Here names the object itself as the caster but takes mind and alignment from the stored
        // record; LookupCaster follows the record to the hero.
        const auto here = Caster::FromObject(Object::Dynamic(s), Caster::Where::Here);
        EXPECT_EQ(here.character, s);
        EXPECT_EQ(here.mind, mind);
        EXPECT_EQ(here.alignment.state.team.teamIdx, 1);
        const auto lookup = Caster::FromObject(Object::Dynamic(s), Caster::Where::LookupCaster);
        EXPECT_EQ(lookup.character, h);
        EXPECT_EQ(lookup.mind, mind);
        EXPECT_EQ(Caster::FromObject(Object::Dynamic(h)).mind, mind) << "a character's own Caster is not read";
        EXPECT_EQ(Caster::FromObject(Object::Dynamic(p)).character, p);
        EXPECT_EQ(Caster::FromObject(Object::Dynamic(p), Caster::Where::LookupCaster).mind, EntityRefMind::None);
        // A static object has no entity: the default lookup answers with None, while asking for
        // its caster throws, as does a Where value of 5.
        EXPECT_EQ(Caster::FromObject(Object::Static(0)).character, EntityRef::None);
        EXPECT_THROW((void)Caster::FromObject(Object::Static(0), Caster::Where::LookupCaster), std::logic_error);
        EXPECT_THROW((void)Caster::FromObject(Object::Dynamic(s), static_cast<Caster::Where>(5)), std::logic_error);
        frame->DestroyEntity(h);
    });
    auto it = frame->GetAllActiveObjects();
    // The shot was added before the plain object and has to be the first one found, since the
    // checks below rely on its stored record.
    ASSERT_TRUE(it.Next());
    const auto gone = Caster::FromObject(Object::Dynamic(it.Current->_entity._ref), Caster::Where::LookupCaster);
    // The stored reference still says Character although the body is gone. The mind is not taken
    // from the record then, while the alignment still is.
    EXPECT_EQ(gone.character.Type(), EntityTypes::Character);
    EXPECT_EQ(gone.mind, EntityRefMind::None) << "a body that is gone has no mind";
    EXPECT_TRUE(Caster::FromObject(Object::Dynamic(it.Current->_entity._ref)).alignment.hasValue);
}

/// An effect that invokes the first Callback on the casting body again.
class Reinvoke : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    int casts = 0;
    void Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) override {
        ++casts;
        // The Callback is looked up on the casting body, so this reaches the slot that is running
        // its list now. The null check covers a body that has no such slot.
        Entity* body = Frame::Current->GetEntity(caster.character);
        Behavior* slot = Entity::GetComponent<Callback>(body);
        if (slot != nullptr)
            static_cast<Callback*>(slot->Template())->Invoke(slot, nullptr, Object::Dynamic(caster.character));
    }
};

TEST_P(Casting, ACallbackCastsItsListOnceAndEnds) {
    auto callback = Add(std::make_shared<Callback>("callback"));
    // The recording effect stands first, so a nested run that was let through would record it a
    // second time.
    callback->cast = {{Caster::Where::Here, {"effect"}}, {Caster::Where::Here, {"again"}}};
    auto again = Add(std::make_shared<Reinvoke>("again"));
    Start();
    Between([&] {
        ActiveObject* o = AddObject({kit::FP(3), kit::FP(0)});
        Behavior* slot = Attach(&o->_entity, callback.get());
        callback->Invoke(slot, nullptr, Object::Dynamic(o->_entity._ref));
        EXPECT_FALSE(slot->active);
    });
    ASSERT_EQ(effect->casts.size(), 1u);
    EXPECT_EQ(effect->casts[0].position, (kit::FPVector2{kit::FP(3), kit::FP(0)}));
    EXPECT_EQ(again->casts, 1) << "the inner invocation is refused";
    EXPECT_EQ(errors, std::vector<std::string>{"Callback callback invoked itself; the inner invocation is refused"});
}

TEST_P(Casting, ACallbackThatWouldFireItselfIsRefusedAtLoad) {
    auto invoke = Add(std::make_shared<InvokeCallback>("invoke"));
    auto looping = Add(std::make_shared<Callback>("looping"));
    looping->cast = {{Caster::Where::Here, {"effect"}}, {Caster::Where::Here, {"invoke"}}};
    auto plain = Add(std::make_shared<Callback>("plain"));
    plain->cast = {{Caster::Where::Here, {"effect"}}};
    Start();
    // The invoke entry would fire a callback on the very object that is casting the list, so
    // Validate rejects the template by throwing; a list with just a recording effect passes.
    EXPECT_THROW(looping->Validate(), std::invalid_argument);
    EXPECT_NO_THROW(plain->Validate());
}

TEST_P(Casting, CastAfterKeepsItsPeriod) {
    struct Case {
        const char* name;
        CastAfter::Mode mode;
        int intervalFrames;
        int ticks;
        std::size_t casts;
        bool stays;
    };
    // Seven ticks hold two full intervals of three, hence 2 casts, and the immediate mode adds one
    // for 3. With interval 0 each of 4 ticks casts once. OnceAfter is checked after twice its
    // interval, when it still has 1 cast and the timer is gone.
    const Case cases[] = {
        {"once after", CastAfter::Mode::OnceAfter, 3, 6, 1, false},
        {"regularly", CastAfter::Mode::Regularly, 3, 7, 2, true},
        {"regularly and immediately", CastAfter::Mode::RegularlyAndImmediately, 3, 7, 3, true},
        {"every frame", CastAfter::Mode::Regularly, 0, 4, 4, true},
    };
    std::vector<std::shared_ptr<CastAfter>> timers;
    std::vector<std::shared_ptr<RecordingEffect>> effects;
    for (const Case& c : cases) {
        effects.push_back(Add(std::make_shared<RecordingEffect>(std::string("effect ") + c.name)));
        timers.push_back(Add(std::make_shared<CastAfter>(c.name)));
        timers.back()->mode = c.mode;
        timers.back()->cast = {{Caster::Where::Here, {effects.back()->Guid()}}};
    }
    Start();
    std::vector<EntityRef> owners;
    Between([&] {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // The interval is a multiple of the frame's time step, so 3 frames means three
            // updates. It is set before Attach, so the slot starts from the finished template.
            timers[i]->intervalInSeconds = frame->DeltaTime() * kit::FP(cases[i].intervalFrames);
            ActiveObject* o = AddObject({kit::FP(static_cast<int>(i) * 10), kit::FP(0)});
            Attach(&o->_entity, timers[i].get());
            owners.push_back(o->_entity._ref);
        }
    });
    for (int tick = 1; tick <= 7; ++tick) {
        Tick();
        for (std::size_t i = 0; i < std::size(cases); ++i)
            if (tick == cases[i].ticks) {
                EXPECT_EQ(effects[i]->casts.size(), cases[i].casts) << cases[i].name;
                EXPECT_EQ(Entity::HasComponent<CastAfter>(frame->GetEntity(owners[i])), cases[i].stays)
                    << cases[i].name;
            }
    }
}

TEST_P(Casting, ContactCastsByTheirFrames) {
    auto first = Add(std::make_shared<CastOnCollision>("first"));
    first->cast = {{CastOnCollision::Where::LookupCaster, {"effect"}}};
    auto once = Add(std::make_shared<CastOnCollision>("once"));
    once->when = CastOnCollision::When::Once;
    auto onceEffect = Add(std::make_shared<RecordingEffect>("once effect"));
    once->cast = {{CastOnCollision::Where::Collided, {"once effect"}}};
    Start();
    EntityRef lingering, spent;
    EntityRefCharacter hero;
    Between([&] {
        Character* h = AddCharacter({kit::FP(-20), kit::FP(0)});
        hero = h->GetRef();
        ActiveObject* a = Projectile({kit::FP(0), kit::FP(0)}, h);
        Attach(&a->_entity, first.get());
        AddObject({kit::FP::Half, kit::FP(0)});
        lingering = a->_entity._ref;
        ActiveObject* b = AddObject({kit::FP(20), kit::FP(0)});
        Attach(&b->_entity, once.get());
        AddObject({kit::FP(20) + kit::FP::Half, kit::FP(0)});
        // The object sits between two neighbours, so it can meet two contacts in one update, yet
        // Once must allow a single cast in total.
        AddObject({kit::FP(20) - kit::FP::Half, kit::FP(0)});
        spent = b->_entity._ref;
    });
    Ticks(5);
    ASSERT_EQ(effect->casts.size(), 1u) << "one cast for a contact that lasts";
    EXPECT_EQ(effect->casts[0].caster.character, static_cast<EntityRef>(hero));
    ASSERT_EQ(onceEffect->casts.size(), 1u);
    // Either neighbour may be the one hit, so the check just rules out the object itself.
    EXPECT_NE(onceEffect->casts[0].caster.character, spent) << "cast for the collided object";
    EXPECT_FALSE(Entity::HasComponent<CastOnCollision>(frame->GetEntity(spent)));
    EXPECT_TRUE(Entity::HasComponent<CastOnCollision>(frame->GetEntity(lingering)));
}

TEST_P(Casting, HitsAddBehavioursAndCreditTheCaster) {
    auto mark = Add(std::make_shared<Caster>("mark"));
    auto slow = Add(std::make_shared<AddBehaviorOnCollision>("slow"));
    slow->behaviors = {{"mark"}};
    AddCollider("wall", "", {kit::FP(40), kit::FP(0)}, kit::FP::One, false);
    Start();
    EntityRefCharacter shooter, target;
    EntityRef wallShot;
    Between([&] {
        Character* s = AddCharacter({kit::FP(0), kit::FP(0)});
        Character* t = AddCharacter({kit::FP(20), kit::FP(0)});
        shooter = s->GetRef();
        target = t->GetRef();
        // Three shots of the same shooter: one on the target, one on the shooter itself and one on
        // the wall, each overlapping from the start so that a single tick is enough.
        Attach(&Projectile({kit::FP(20) + kit::FP::Half, kit::FP::Half}, s)->_entity, slow.get());
        Attach(&Projectile({kit::FP::Half, kit::FP::Half}, s)->_entity, slow.get());
        ActiveObject* w = Projectile({kit::FP(40), kit::FP(1)}, s);
        Attach(&w->_entity, slow.get());
        wallShot = w->_entity._ref;
    });
    Tick();
    Character* t = Get<Character>(target);
    Character* s = Get<Character>(shooter);
    EXPECT_TRUE(Entity::HasComponent(&t->_entity, "mark"));
    // No damage behaviour is attached, so the credit comes from the slow hit alone. A hit on the
    // shooter's own body adds the mark but leaves LastDamagedBy at None.
    EXPECT_EQ(Entity::FindState<Behavior_Health>(&t->_entity)->Fields.LastDamagedBy, s->Fields.Mind);
    EXPECT_TRUE(Entity::HasComponent(&s->_entity, "mark")) << "its own object still marks the hero";
    EXPECT_EQ(Entity::FindState<Behavior_Health>(&s->_entity)->Fields.LastDamagedBy, EntityRefMind::None)
        << "but does not credit its own mind";
    EXPECT_FALSE(Entity::HasComponent(frame->GetEntity(wallShot), "mark")) << "a wall receives nothing";
}

TEST_P(Casting, ATimerAddsItsBehavioursAndEnds) {
    auto mark = Add(std::make_shared<Caster>("mark"));
    auto timer = Add(std::make_shared<AddComponentTimer>("timer"));
    // The empty first link is skipped with a warning and the loop goes on, so mark is still added
    // after it.
    timer->behaviorsToAdd = {{}, {"mark"}};
    Start();
    EntityRef owner;
    Between([&] {
        ActiveObject* o = AddObject({kit::FP(0), kit::FP(0)});
        Attach(&o->_entity, timer.get());
        owner = o->_entity._ref;
    });
    Tick();
    EXPECT_TRUE(Entity::HasComponent(frame->GetEntity(owner), "mark"));
    EXPECT_FALSE(Entity::HasComponent<AddComponentTimer>(frame->GetEntity(owner)));
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "AddComponentTimer: Invalid component in list of components to add. Skipping..."});
}

SIM_ARENA_SUITE(Casting);

} // namespace
} // namespace sim
