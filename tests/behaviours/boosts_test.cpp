/*
 * Checks that boosts change the velocity of the entity they are attached to, push for the right
 * time and end when they should. The rule BoostVelocity is tested on its own first; the other
 * tests run in an Arena, where assets are added before Start and objects are placed inside
 * Between. A boost reaches an entity either directly through Attach or by a hit, when an
 * AddBehaviorOnCollision on a shot or wall gives it to the character touched. Shot can also tie an
 * object to a hero, from whom the caster boosts take their direction.
 */
#include "platform/kit/fp_math.h"
#include "sim/behaviours/boosts.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/casts.h"
#include "tests/behaviours/fixtures/effects_arena.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sim {
namespace {

using effects_testing::Arena;
using kit::FP;
using kit::FPVector2;

TEST(BoostRule, RaisesOnlyTheComponentAlongTheDirection) {
    const FPVector2 up = FPVector2::Up;
    struct Case {
        FPVector2 velocity, direction;
        FP speed;
        FPVector2 expected;
    };
    // The zero direction of the last row has no component to raise, so the velocity comes back as
    // it was.
    const Case cases[] = {
        {{FP(3), FP(5)}, up, FP(10), {FP(3), FP(10)}},  // half speed along: brought to speed, sideways kept
        {{FP(0), FP(20)}, up, FP(10), {FP(0), FP(20)}}, // faster already: never slowed
        {{FP(0), FP(-4)}, up, FP(10), {FP(0), FP(10)}}, // running against it: turned round
        {{FP(2), FP(2)}, FPVector2::Zero, FP(10), {FP(2), FP(2)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoostVelocity(c.velocity, c.direction, c.speed), c.expected) << c.velocity.X.ToString();
}

class Boosts : public Arena {
public:
    std::shared_ptr<Caster> caster = Add(std::make_shared<Caster>("caster"));

    /// An object of the body's, as a spawn would make it, moving with `velocity`.
    ActiveObject* Shot(FPVector2 at, FPVector2 velocity, Character* body, FP rotation = FP::Zero) {
        ActiveObject* o = AddObject(at);
        o->DynamicBody.Velocity = velocity;
        o->Transform2D.Rotation = rotation;
        // With a null body the object gets no Caster component at all, which the test of a hit
        // without a caster relies on. Otherwise the caster is taken from the body, with a charge
        // time of zero.
        if (body != nullptr)
            Attach(&o->_entity, caster.get())
                ->InitializeCaster(Object::Dynamic(o->_entity._ref),
                                   Caster::FromObject(Object::Dynamic(body->_entity._ref)), FP::Zero);
        return o;
    }
    FPVector2 VelocityOf(EntityRef ref) { return Entity::GetDynamicBody(frame->GetEntity(ref))->Velocity; }
    template <class T>
    bool Has(EntityRef ref) {
        // False both for an entity without the component and for one already destroyed.
        Entity* e = frame->GetEntity(ref);
        return e != nullptr && Entity::HasComponent<T>(e);
    }
};

TEST_P(Boosts, BoostSelfPushesAlongOrAgainstTheFacingForItsFrames) {
    for (const auto direction : {BoostSelf::Direction::Forward, BoostSelf::Direction::Backward}) {
        auto boost = std::make_shared<BoostSelf>(direction == BoostSelf::Direction::Forward ? "fwd" : "back");
        boost->speed = FP(10);
        boost->duration = {FP(3), Duration_Units::Frames};
        boost->direction = direction;
        Add(boost);
    }
    Start();
    EntityRef forward, backward;
    Between([&] {
        // Rotation pi/2 turns the facing from +y to -x.
        ActiveObject* a = Shot({FP(0), FP(0)}, {FP(0), FP(1)}, nullptr, FP::PiOver2);
        ActiveObject* b = Shot({FP(0), FP(10)}, {FP(0), FP(1)}, nullptr, FP::PiOver2);
        Attach(&a->_entity, static_cast<BehaviorTemplate*>(registry.ByGuid("fwd")));
        Attach(&b->_entity, static_cast<BehaviorTemplate*>(registry.ByGuid("back")));
        forward = a->_entity._ref;
        backward = b->_entity._ref;
    });
    Tick();
    // The forward push aims at -x, so X should be close to -10, while the backward one gives +10.
    // A margin of 64 raw units is allowed because a quarter turn cannot be held exactly in fixed
    // point.
    EXPECT_LT(kit::FPMath::Abs(VelocityOf(forward).X + FP(10)), FP::FromRaw(64));
    EXPECT_LT(kit::FPMath::Abs(VelocityOf(forward).Y - FP(1)), FP::FromRaw(64)) << "motion across the push stays";
    EXPECT_LT(kit::FPMath::Abs(VelocityOf(backward).X - FP(10)), FP::FromRaw(64));
    // Starts at one for the tick above. The limit of ten keeps a boost that fails to end from
    // looping forever.
    int ticks = 1;
    while (Has<BoostSelf>(forward) && ticks < 10) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 4) << "three frames of pushing, gone in the fourth update";
    EXPECT_FALSE(Has<BoostSelf>(backward));
}

TEST_P(Boosts, BoostSelfIsCancelledByALongerChargeThanItsThreshold) {
    struct Case {
        FP threshold, charge;
        bool kept;
    };
    // A threshold of zero switches the check off, so even a charge of 50 keeps the boost. With a
    // threshold of 1, a charge of exactly 1 is still allowed and 1.5 cancels.
    const Case cases[] = {{FP(0), FP(50), true}, {FP(1), FP(1), true}, {FP(1), FP(1) + FP::Half, false}};
    std::vector<std::shared_ptr<BoostSelf>> boosts;
    for (const Case& c : cases) {
        auto boost = Add(std::make_shared<BoostSelf>("boost" + std::to_string(boosts.size())));
        boost->speed = FP(10);
        boost->duration = {FP(5), Duration_Units::Frames};
        boost->onlyIfBelowThisChargeTime = c.threshold;
        boosts.push_back(boost);
    }
    Start();
    std::vector<EntityRef> objects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        BoostSelf* cancelling = boosts[i].get();
        Between([&] {
            // The list's size serves as the index, so the objects stand at x = 0, 5 and 10, in the
            // order of the cases.
            ActiveObject* o = Shot({FP(static_cast<int>(objects.size()) * 5), FP(0)}, {}, nullptr);
            Attach(&o->_entity, cancelling)->InitializeCaster(Object::Dynamic(o->_entity._ref), {}, c.charge);
            objects.push_back(o->_entity._ref);
        });
    }
    Tick();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(Has<BoostSelf>(objects[i]), cases[i].kept) << i;
        // An unrotated object faces +y and these start at rest, so a push shows as a positive Y.
        EXPECT_EQ(VelocityOf(objects[i]).Y > FP::Zero, cases[i].kept) << "a cancelled boost never pushes: " << i;
    }
}

TEST_P(Boosts, HealthLostScalesTheDuration) {
    auto boost = Add(std::make_shared<BoostSelf>("boost"));
    boost->speed = FP(1);
    boost->duration = {FP(8), Duration_Units::Frames};
    // The middle value multiplies the share of health lost. With 50 left of 100 the share is 0.5,
    // so 8 frames shrink to 4 and one tick leaves 3; with 100 left the duration is 0 and the
    // effect goes in the first tick.
    boost->scaleWithHealthLost = {FP::Zero, FP::One, FP::Zero};
    Start();
    std::vector<EntityRefCharacter> heroes;
    for (const FP remaining : {FP(100), FP(50)}) {
        Between([&] {
            Character* c = AddCharacter({FP(static_cast<int>(heroes.size()) * 10), FP(0)});
            Entity::FindState<Behavior_Health>(&c->_entity)->Fields.remaining = remaining;
            Attach(&c->_entity, boost.get());
            heroes.push_back(c->GetRef());
        });
    }
    Tick();
    EXPECT_FALSE(Has<BoostSelf>(heroes[0])) << "no health lost: a zero duration";
    const auto* state = Entity::FindState<Behavior_BoostSelf>(frame->GetEntity(heroes[1]));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Duration.durationRemaining, FP(3)) << "half the health lost, half of eight frames, one spent";
}

TEST_P(Boosts, AHitPushesTheTargetTowardTheShootersHeroOrAwayFromThePointOfImpact) {
    auto toCaster = Add(std::make_shared<BoostToCasterFromCollision>("toCaster"));
    toCaster->speed = FP(6);
    toCaster->duration = {FP(1), Duration_Units::Seconds};
    toCaster->direction = BoostToCasterFromCollision::Direction::TowardsCaster;
    auto fromObject = Add(std::make_shared<BoostToObjectFromCollision>("fromObject"));
    fromObject->speed = FP(6);
    fromObject->duration = {FP(1), Duration_Units::Seconds};
    auto along = Add(std::make_shared<BoostDirectionOfObject>("along"));
    along->speed = FP(6);
    along->duration = {FP(1), Duration_Units::Seconds};
    along->rotationFromForward = -FP::PiOver2;
    for (const char* name : {"toCaster", "fromObject", "along"}) {
        // Each boost gets its own hit effect, named after it so that the loop below can pair a
        // shot with a boost.
        auto hit = Add(std::make_shared<AddBehaviorOnCollision>(std::string("hit-") + name));
        hit->behaviors = {{name}};
    }
    Start();
    std::vector<EntityRefCharacter> targets;
    Between([&] {
        Character* shooter = AddCharacter({FP(0), FP(-30)}, Alignment::Team(0));
        for (const char* name : {"toCaster", "fromObject", "along"}) {
            // Targets stand ten units apart at x = 0, 10 and 20, so that each shot touches only
            // its own. The first is straight above the shooter at (0, -30), which is why its push
            // has no sideways part.
            const FP x = FP(static_cast<int>(targets.size()) * 10);
            Character* t = AddCharacter({x, FP(0)}, Alignment::Team(1));
            // The shot touches the target from its left, facing +y.
            ActiveObject* shot = Shot({x - FP::Half, FP(0)}, {}, shooter);
            Attach(&shot->_entity, static_cast<BehaviorTemplate*>(registry.ByGuid(std::string("hit-") + name)));
            targets.push_back(t->GetRef());
        }
    });
    Tick();
    const FPVector2 down = VelocityOf(targets[0]);
    EXPECT_LT(kit::FPMath::Abs(down.Y + FP(6)), FP::FromRaw(256)) << "toward the shooter below";
    EXPECT_LT(kit::FPMath::Abs(down.X), FP::FromRaw(256));
    EXPECT_GT(VelocityOf(targets[1]).X, FP(5)) << "away from the shot on its left";
    const FPVector2 turned = VelocityOf(targets[2]);
    EXPECT_GT(turned.X, FP(5)) << "the shot's facing +y turned clockwise a quarter: +x";
    EXPECT_LT(kit::FPMath::Abs(turned.Y), FP::FromRaw(256));
    // The streamed operand is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(Boosts, AHitWithoutACasterEndsTheCasterBoostWithAnError) {
    // The direction is left unset: the messages expected below show that it defaults to
    // AwayFromCaster, and without a caster there is no point to push away from.
    auto toCaster = Add(std::make_shared<BoostToCasterFromCollision>("toCaster"));
    toCaster->speed = FP(6);
    toCaster->duration = {FP(1), Duration_Units::Seconds};
    auto hit = Add(std::make_shared<AddBehaviorOnCollision>("hit"));
    hit->behaviors = {{"toCaster"}};
    // A second source of the same hit effect, this time a static collider, which cannot have a
    // caster.
    AddCollider("wall", "hit", {FP(20), FP(0)}, FP::One, false);
    Start();
    EntityRefCharacter target, walled;
    EntityRef shot;
    Between([&] {
        Character* t = AddCharacter({FP(0), FP(0)});
        ActiveObject* s = Shot({FP::Half, FP(0)}, {}, nullptr);
        Attach(&s->_entity, hit.get());
        target = t->GetRef();
        shot = s->_entity._ref;
        walled = AddCharacter({FP(21) + FP::Half, FP(0)})->GetRef();
    });
    Tick();
    EXPECT_FALSE(Has<BoostToCasterFromCollision>(target));
    EXPECT_FALSE(Has<BoostToCasterFromCollision>(walled));
    const std::vector<std::string> expected = {
        "BoostToCasterFromCollision.direction is AwayFromCaster but " + shot.ToString() + " has no Caster component",
        "BoostToCasterFromCollision.direction is AwayFromCaster but non-dynamic objects have no casters"};
    // Looks for each line anywhere in the list, so neither the order of the two hits nor other
    // errors matter.
    for (const std::string& line : expected)
        EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;
}

TEST_P(Boosts, BoostToCasterPullsUntilTheCasterIsGone) {
    auto pull = Add(std::make_shared<BoostToCaster>("pull"));
    // Only the constant term is set, so the pull is 60 at any distance. One tick adds 60 times the
    // delta time, toward the caster, who lies in the -x direction from the object.
    pull->scaleWithDistance = {FP::Zero, FP::Zero, FP(60)};
    Start();
    EntityRefCharacter hero;
    EntityRef object, onTop;
    Between([&] {
        Character* h = AddCharacter({FP(0), FP(0)});
        ActiveObject* o = Shot({FP(10), FP(0)}, {}, h);
        Attach(&o->_entity, pull.get());
        // A trigger, so that it does not shove its caster away.
        ActiveObject* near = Shot({FP(0), FP(0)}, {}, h);
        near->DynamicBody.SetTrigger(true);
        Attach(&near->_entity, pull.get());
        hero = h->GetRef();
        object = o->_entity._ref;
        onTop = near->_entity._ref;
    });
    Tick();
    EXPECT_EQ(VelocityOf(object), (FPVector2{-FP(60) * frame->DeltaTime(), FP::Zero})) << "60 per second squared";
    EXPECT_EQ(VelocityOf(onTop), FPVector2::Zero) << "on the caster nothing is added";
    // Destroys the hero but neither object, so the checks below see the effect ending and not its
    // entity vanishing.
    Between([&] { frame->DestroyEntity(static_cast<EntityRef>(hero)); });
    Tick();
    EXPECT_FALSE(Has<BoostToCaster>(object));
    EXPECT_FALSE(Has<BoostToCaster>(onTop));
}

SIM_ARENA_SUITE(Boosts);

} // namespace
} // namespace sim
