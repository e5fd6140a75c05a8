/*
 * Covers the behaviours that remove their object or its behaviours: after a lifetime, with the
 * caster, on contact, or at once on being attached. Entities are placed inside Between, references
 * are kept instead of pointers, and Alive tells after a tick whether the object is gone. Removal
 * by DestroyBehaviors is the exception and shows without a tick.
 */
#include "sim/behaviours/caster.h"
#include "sim/behaviours/destruction.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;

class Destruction : public Arena {
public:
    std::shared_ptr<DestroyAfter> lifetime = Add(std::make_shared<DestroyAfter>("lifetime"));
    std::shared_ptr<Caster> caster = Add(std::make_shared<Caster>("caster"));
    std::shared_ptr<DestroyIfCasterDies> withCaster = Add(std::make_shared<DestroyIfCasterDies>("with caster"));
};

TEST_P(Destruction, ALifetimeEndsInTheUpdateThatUsesItUp) {
    Start();
    // Three time steps long, so two ticks leave one step, and the third uses up the rest and
    // destroys in that same update.
    lifetime->lifetimeInSeconds = frame->DeltaTime() * kit::FP(3);
    EntityRef object, hero;
    Between([&] {
        ActiveObject* o = AddObject({kit::FP(0), kit::FP(0)});
        Attach(&o->_entity, lifetime.get());
        object = o->_entity._ref;
        Character* c = AddCharacter({kit::FP(9), kit::FP(9)});
        Attach(&c->_entity, lifetime.get());
        hero = c->_entity._ref;
    });
    Ticks(2);
    EXPECT_TRUE(Alive(object));
    Tick();
    EXPECT_FALSE(Alive(object));
    EXPECT_FALSE(Alive(hero)) << "a character is destroyed too";
}

TEST_P(Destruction, ALifetimeWithoutItsCountdownEndsItsObjectAtOnce) {
    lifetime->lifetimeInSeconds = kit::FP(100);
    Start();
    EntityRef object;
    Between([&] {
        // Fills the pool of lifetime states up to MAX_COUNT, so the Attach below gets no state for
        // its countdown.
        for (int i = 0; i < Behavior_DestroyAfter::MAX_COUNT; ++i) frame->CreateBehavior_DestroyAfter();
        ActiveObject* o = AddObject({kit::FP(0), kit::FP(0)});
        Attach(&o->_entity, lifetime.get());
        object = o->_entity._ref;
    });
    EXPECT_EQ(warnings, std::vector<std::string>{"CreateDestroyAfter returned null"});
    // A lifetime of 100 seconds would outlast one tick; the object goes because a missing
    // countdown counts as finished.
    Tick();
    EXPECT_FALSE(Alive(object));
}

TEST_P(Destruction, AnObjectGoesWithItsCastersLifeOrBody) {
    Start();
    EntityRef dies, vanishes, bodiless;
    EntityRefCharacter mortal, erased;
    Between([&] {
        Character* a = AddCharacter({kit::FP(0), kit::FP(0)});
        Character* b = AddCharacter({kit::FP(5), kit::FP(0)});
        ActiveObject* rock = AddObject({kit::FP(10), kit::FP(0)});
        mortal = a->GetRef();
        erased = b->GetRef();
        const auto spawn = [&](EntityRef body, kit::FP x) {
            ActiveObject* o = AddObject({x, kit::FP(9)});
            // The record holds just the body; mind and alignment stay empty, so the fate of the
            // object depends on that reference alone.
            Attach(&o->_entity, caster.get())
                ->InitializeCaster(Object::Dynamic(o->_entity._ref), {body, {}, {}}, kit::FP::Zero);
            Attach(&o->_entity, withCaster.get());
            return o->_entity._ref;
        };
        dies = spawn(a->_entity._ref, kit::FP(0));
        vanishes = spawn(b->_entity._ref, kit::FP(3));
        bodiless = spawn(rock->_entity._ref, kit::FP(6));
    });
    Tick();
    EXPECT_TRUE(Alive(dies) && Alive(vanishes) && Alive(bodiless));
    Between([&] {
        // Health is set to zero directly and the other body is destroyed outright, so the
        // behaviour must recognise both from the caster's state, not from a hit.
        Entity::FindState<Behavior_Health>(&Get<Character>(mortal)->_entity)->Fields.remaining = kit::FP::Zero;
        frame->DestroyEntity(static_cast<EntityRef>(erased));
    });
    Tick();
    EXPECT_FALSE(Alive(dies)) << "a caster at 0 health counts as dead";
    EXPECT_FALSE(Alive(vanishes));
    EXPECT_TRUE(Alive(bodiless)) << "a caster without health cannot die";
}

TEST_P(Destruction, DestroyBehaviorsRemovesEveryCopyAndItself) {
    auto doomed = Add(std::make_shared<Caster>("doomed"));
    auto remover = Add(std::make_shared<DestroyBehaviors>("remover"));
    remover->behaviors = {{"doomed"}, {"absent"}};
    Start();
    Between([&] {
        ActiveObject* o = AddObject({kit::FP(0), kit::FP(0)});
        Attach(&o->_entity, doomed.get());
        Attach(&o->_entity, caster.get());
        // Another behaviour sits between the two doomed copies, so removal has to go through the
        // whole list and spare what is not named. The absent guid matches nothing and is passed
        // over.
        Attach(&o->_entity, doomed.get());
        Behavior* self = Attach(&o->_entity, remover.get());
        EXPECT_FALSE(self->active);
        EXPECT_FALSE(Entity::HasComponent(&o->_entity, "doomed"));
        EXPECT_TRUE(Entity::HasComponent(&o->_entity, "caster"));
    });
}

TEST_P(Destruction, ContactDestroysByItsFlags) {
    struct Case {
        const char* name;
        bool onlyCharacters;
        bool triggers;
        bool wall;
        bool trap;
        bool object;
        bool hero;
    };
    // Which contact destroys: a solid wall, a trigger area, another object, a character.
    const Case cases[] = {
        {"defaults", false, false, true, false, true, true},
        {"with triggers", false, true, true, true, true, true},
        {"characters only", true, true, false, false, false, true},
    };
    std::vector<std::shared_ptr<DestroyOnCollision>> templates;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The cases lie 100 units apart, so the contacts of one do not reach another.
        const kit::FP x = kit::FP(static_cast<int>(i) * 100);
        AddCollider("wall", "", {x, kit::FP(0)}, kit::FP::One, false);
        AddCollider("trap", "", {x + kit::FP(10), kit::FP(0)}, kit::FP::One, true);
        auto touch = Add(std::make_shared<DestroyOnCollision>("touch " + std::to_string(i)));
        touch->onlyIfCollidedWithACharacter = cases[i].onlyCharacters;
        touch->includeTriggers = cases[i].triggers;
        templates.push_back(touch);
    }
    Start();
    std::vector<std::array<EntityRef, 4>> placed;
    Between([&] {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const kit::FP x = kit::FP(static_cast<int>(i) * 100);
            const auto place = [&](kit::FP at) {
                ActiveObject* o = AddObject({x + at, kit::FP(1)});
                Attach(&o->_entity, templates[i].get());
                return o->_entity._ref;
            };
            // The index in each array is the contact: 0 wall, 1 trap, 2 object, 3 character, at
            // offsets 0, 10, 20 and 30. The checks after the tick read them by these numbers.
            placed.push_back({place(kit::FP(0)), place(kit::FP(10)), place(kit::FP(20)), place(kit::FP(30))});
            // The partners carry no template, so they are there to be touched and do not destroy
            // themselves.
            AddObject({x + kit::FP(20), kit::FP(1) + kit::FP::Half});
            AddCharacter({x + kit::FP(30), kit::FP(1) + kit::FP::Half});
        }
    });
    Tick();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(!Alive(placed[i][0]), c.wall) << c.name;
        EXPECT_EQ(!Alive(placed[i][1]), c.trap) << c.name;
        EXPECT_EQ(!Alive(placed[i][2]), c.object) << c.name;
        EXPECT_EQ(!Alive(placed[i][3]), c.hero) << c.name;
    }
}

SIM_ARENA_SUITE(Destruction);

} // namespace
} // namespace sim
