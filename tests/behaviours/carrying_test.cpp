/*
 * Checks that a carrier resource on a character limits how many marked objects it tracks, and what
 * happens to an object that finds no room or no carrier at all. The fixture gives a hero two
 * resources, and Spawn makes objects that hold the hero's caster record, which links them to the
 * resource named by the shared Carried template. Counts and places are read back through Carrier
 * between ticks.
 */
#include "sim/behaviours/carrying.h"
#include "sim/behaviours/caster.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using effects_testing::Arena;

class Carrying : public Arena {
public:
    std::shared_ptr<CarrierResource> turrets = Add(std::make_shared<CarrierResource>("turrets"));
    std::shared_ptr<CarrierResource> traps = Add(std::make_shared<CarrierResource>("traps"));
    std::shared_ptr<Carried> turret = Add(std::make_shared<Carried>("turret"));
    std::shared_ptr<Caster> caster = Add(std::make_shared<Caster>("caster"));
    EntityRefCharacter hero;

    void SetUp() override {
        turret->carrierResource = {"turrets"};
        Start();
        Between([&] {
            Character* c = AddCharacter({kit::FP(0), kit::FP(0)});
            // Traps goes on before turrets, so a lookup that ignored the guid could find the wrong
            // resource.
            Attach(&c->_entity, traps.get());
            Attach(&c->_entity, turrets.get());
            hero = c->GetRef();
        });
    }
    /// An object of the hero's with a Caster and the Carried mark, handed its caster as a spawn would.
    EntityRef Spawn(int x) {
        ActiveObject* o = AddObject({kit::FP(x * 3), kit::FP(10)});
        Attach(&o->_entity, caster.get());
        Attach(&o->_entity, turret.get());
        const Behavior_CasterFields record = CasterOf(Get<Character>(hero));
        for (Behavior& slot : o->Fields.Components)
            if (slot.active) slot.InitializeCaster(Object::Dynamic(o->_entity._ref), record, kit::FP::Zero);
        return o->_entity._ref;
    }
    Behavior_CarrierResource* Carrier(const char* guid) {
        return CarrierResource::Find(&Get<Character>(hero)->_entity, {guid});
    }
};

TEST_P(Carrying, FourPlacesAndTheFifthObjectGoes) {
    std::vector<EntityRef> objects;
    Between([&] {
        // Spawns 0 to 3 take places 0 to 3; spawn 4 finds none, warns twice and is destroyed.
        for (int i = 0; i < 5; ++i) objects.push_back(Spawn(i));
    });
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"No more space to track a carried object",
                                        "Failed to add Carried to " + static_cast<EntityRef>(hero).ToString()}));
    EXPECT_FALSE(Alive(objects[4]));
    EXPECT_EQ(CarrierResource::CarriedCount(Carrier("turrets")), 4);
    EXPECT_EQ(CarrierResource::CarriedCount(Carrier("traps")), 0) << "a separate limit";
    EXPECT_THROW((void)CarrierResource::carried(Carrier("turrets"), 4), std::out_of_range);

    Between([&] { frame->DestroyEntity(objects[1]); });
    EXPECT_EQ(CarrierResource::CarriedCount(Carrier("turrets")), 3);
    EntityRef next;
    Between([&] { next = Spawn(7); });
    // Destroying objects[1] empties place 1 while later objects keep theirs, so the new object
    // lands at 1, not at 3.
    EXPECT_EQ(static_cast<EntityRef>(CarrierResource::carried(Carrier("turrets"), 1)), next) << "the first free place";
}

TEST_P(Carrying, AnObjectWithoutACarrierStays) {
    // The guid matches neither resource on the hero; unlike a full carrier, a missing one leaves
    // the object alive.
    turret->carrierResource = {"nobody carries this"};
    EntityRef object;
    Between([&] { object = Spawn(0); });
    Tick();
    EXPECT_TRUE(Alive(object));
}

SIM_ARENA_SUITE(Carrying);

} // namespace
} // namespace sim
