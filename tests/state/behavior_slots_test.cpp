/*
 * Checks how an entity keeps behaviours in slots: how they are added, found, reused, ended and
 * told of contacts. A recording template appends the hooks it receives to one log owned by the
 * fixture, and most expectations compare that log, in order, with a written list. The fixture
 * fills and activates the asset registry before it makes a frame, because behaviours and the map
 * are referred to by guid. Some tests drive a bare frame one tick at a time, while others build a
 * whole simulation so that static colliders and the collision handler take part.
 */
#include "sim/state/entity_behaviors.h"
#include "sim/state/match_simulation.h"
#include "sim/state/requirements.h"
#include "sim/state/systems.h"
#include "test_frame.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

/// A behaviour whose state is a `Behavior_DoNothing` with a countdown of `frames`; it may veto contacts and ask
/// for the first-contact flag, and it records the hooks it receives.
class Timed : public BehaviorTemplate, public CollisionOverrides {
public:
    Timed(std::string guid, int frames, std::vector<std::string>& log)
        : BehaviorTemplate(std::move(guid)), frames_(frames), log_(log) {}

    bool vetoes = false;
    bool extraChecks = false;

    bool DoExtraChecksForCollisionEnter() const override { return extraChecks; }
    // The state is created in `Frame::Current`, so a frame has to be current when a behaviour is
    // added. The tests meet this by adding behaviours inside a tick or through `InitializeFrame`.
    void Initialize(Behavior* slot, Object parent) override {
        (void)parent;
        Behavior_DoNothing* state = Frame::Current->CreateBehavior_DoNothing();
        state->BehaviorComponent._template.SetAsset(this);
        state->Duration = {Duration_Units::Frames, kit::FP(frames_)};
        // The slot refers to its state entity by reference value, not by pointer. This link ties
        // the slot's life to the countdown.
        slot->state = state->_entity._ref;
        log_.push_back("init " + Guid());
    }
    void Reset(Behavior*, Object) override { log_.push_back("reset " + Guid()); }
    void Update(Behavior*, Object) override { log_.push_back("update " + Guid()); }
    // The suffix tells the three values of `first` apart: nothing when it is unset, " first" when
    // it is true and " again" when it is false.
    void Collision(Behavior*, Object, Object collided, IsFirstCollisionFrame first, bool) override {
        log_.push_back("contact " + Guid() + " " + collided.ToString() +
                       (first.value ? (*first.value ? " first" : " again") : ""));
    }
    void OnDestroy(Entity*) override { log_.push_back("destroyed " + Guid()); }
    // Leaves no log entry, so a veto shows in what the handler returns.
    bool CollidesWith(Object, Object) override { return !vetoes; }

private:
    int frames_;
    std::vector<std::string>& log_;
};

struct SlotsTest : ::testing::Test {
    testing::TestSession session;
    // Declared ahead of the templates because they bind a reference to it, and members are
    // destroyed in reverse order, so the log outlives the fixture's hold on them.
    std::vector<std::string> log;
    kit::AssetRegistry registry;
    // A countdown of 1 can run out within a test; the 100 of `longLived` is more than the ticks
    // that any test here runs.
    std::shared_ptr<Timed> shortLived = std::make_shared<Timed>("short", 1, log);
    std::shared_ptr<Timed> longLived = std::make_shared<Timed>("long", 100, log);
    std::shared_ptr<kit::Map> map = std::make_shared<kit::Map>("map");
    std::unique_ptr<Frame> frame;

    // The templates and the map are registered before `Activate`, and the map's guid is set before
    // `MakeFrame`, so the frame is built with all of them in place.
    void SetUp() override {
        registry.Add(shortLived);
        registry.Add(longLived);
        kit::Map::StaticCollider wall, plain;
        wall.Name = "wall";
        // This is the guid of `longLived`, which gives the wall a behaviour; `plain` sets no guid
        // and gets none.
        wall.AssetGuid = "long";
        plain.Name = "plain";
        // The order here sets the collider indices: the wall is static 0 and the plain one is
        // static 1.
        map->StaticColliders = {wall, plain};
        registry.Add(map);
        registry.Activate();
        session.config->Map.Guid = "map";
        frame = session.MakeFrame();
    }
    template <class Body>
    void Tick(Body body) {
        testing::InTick(*frame, body);
    }
};

TEST_F(SlotsTest, PoliciesMatchSlotsByGuid) {
    Tick([&] {
        Entity* c = &frame->CreateCharacter()->_entity;
        using Policy = Entity::BehaviorIfAlreadyExists;
        Behavior* first = Entity::AddComponent(c, longLived.get());
        // Slots lie side by side in the owner, so the second copy is found at the next address.
        EXPECT_EQ(Entity::AddComponent(c, longLived.get()), first + 1) << "a new copy by default";
        EXPECT_EQ(Entity::AddComponent(c, longLived.get(), Policy::ReturnExisting), first);
        EXPECT_EQ(Entity::AddComponent(c, longLived.get(), Policy::ResetExisting), first);
        // `ReturnExisting` calls no hook, and `ResetExisting` calls `Reset` on the first copy
        // without initializing it again, so four requests so far leave three entries.
        EXPECT_EQ(log, (std::vector<std::string>{"init long", "init long", "reset long"}));
        EXPECT_EQ(Entity::GetComponent(c, "long"), first);
        EXPECT_TRUE(Entity::HasComponent<BehaviorTemplate>(c));
        first->Destroy(false);
        EXPECT_EQ(Entity::GetComponent(c, "long"), first + 1) << "an ended slot is found by no search";
        EXPECT_EQ(Entity::AddComponent(c, shortLived.get()), first) << "and is the first to be reused";
    });
}

TEST_F(SlotsTest, AFullOwnerLogsItsSlotsAndAddsNothing) {
    Tick([&] {
        Entity* c = &frame->CreateCharacter()->_entity;
        // 32 copies use up all the slots of a character, since each default request takes a new
        // one.
        for (int i = 0; i < 32; ++i) Entity::AddComponent(c, longLived.get());
    });
    Tick([&] {
        // Drops earlier warnings, so that the two failed requests below are entries 0 and 1.
        session.warnings.clear();
        EXPECT_EQ(Entity::AddComponent(&frame->Entities()->Character_[0]._entity, longLived.get()), nullptr);
        // A mind cannot take a behaviour even when it is new, and the request ends in the same
        // null and warning as for a full owner.
        EXPECT_EQ(Entity::AddComponent(&frame->CreateMind()->_entity, longLived.get()), nullptr);
    });
    ASSERT_EQ(session.warnings.size(), 2u);
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // Two heading lines and one line for each of the 32 occupied slots make 34.
    EXPECT_EQ(lines(session.warnings[0]), 34);
    EXPECT_TRUE(session.warnings[0].starts_with(
        "Could not find space to add Timed to Character\nCurrent behaviors are:\nlong (Timed\n"));
    EXPECT_EQ(session.warnings[1], "Could not find space to add Timed to Mind\nCurrent behaviors are:\n");
}

TEST_F(SlotsTest, SlotsEndWhenTheirStatesTimeRunsOutAndOwnersTakeTheirBehavioursAlong) {
    MatchSimulation simulation(session.session, session.config, nullptr, SystemSetup::CreateSystems(nullptr, nullptr));
    auto base = simulation.CreateFrame();
    auto& f = dynamic_cast<Frame&>(*base);
    simulation.InitializeFrame(f);
    EXPECT_TRUE(f.Global()->statics[0].Active()) << "the wall got its behaviour";
    EXPECT_FALSE(f.Global()->statics[1].Active());
    // Removes what initialization logged for the wall, which leaves the tick's own entries.
    log.clear();
    simulation.SimulateTick(f);
    EXPECT_EQ(log, (std::vector<std::string>{"update long"})) << "the wall is driven in the tick";

    Behavior* slot = nullptr;
    // Written out by hand before the character exists: the first character of a frame takes index
    // 0, and its first life has version 2.
    const Object owner = Object::Dynamic({0, 2, EntityTypes::Character});
    testing::InTick(f, [&] { slot = Entity::AddComponent(&f.CreateCharacter()->_entity, shortLived.get()); });
    log.clear();
    // `InTick` runs its body without driving the wall's behaviour, otherwise "update long" would
    // appear in the list compared below.
    testing::InTick(f, [&] { slot->Update(owner); });
    EXPECT_TRUE(slot->Active());
    testing::InTick(f, [&] { slot->Update(owner); });
    EXPECT_FALSE(slot->Active()) << "a one-frame countdown allows one update";
    // Two calls give one update hook: once the countdown is over, the slot ends and the template
    // hears `OnDestroy` in place of another `Update`.
    EXPECT_EQ(log, (std::vector<std::string>{"update short", "destroyed short"}));

    log.clear();
    testing::InTick(f, [&] {
        Entity::AddComponent(&f.Entities()->Character_[0]._entity, longLived.get());
        // The destroy is queued and carried out at the end of the tick, so the log is compared
        // after `InTick` returns.
        f.DestroyCharacter(&f.Entities()->Character_[0]);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"init long", "destroyed long"})) << "behaviours go with their owner";
    // State 0 belongs to the wall, which was initialized first and lives on, so the character's
    // state is looked for at index 1.
    EXPECT_FALSE(f.Entities()->Behavior_DoNothing_[1]._entity._active);
}

TEST_F(SlotsTest, ContactsAreVetoedHandledOnceAndFlaggedWhenAsked) {
    MatchSimulation simulation(session.session, session.config, nullptr, SystemSetup::CreateSystems(nullptr, nullptr));
    auto base = simulation.CreateFrame();
    auto& f = dynamic_cast<Frame&>(*base);
    simulation.InitializeFrame(f);
    auto* handler = f.FindSystem<CollisionHandler>().first;
    // The projectile and the wall share this template, so the flag, and the veto set later, apply
    // to both sides of a contact.
    longLived->extraChecks = true;
    Entity* projectile = nullptr;
    testing::InTick(f, [&] {
        projectile = &f.CreateActiveObject()->_entity;
        Entity::AddComponent(projectile, longLived.get());
    });
    const Object object = Object::Dynamic(projectile->EntityRef());
    // Runs one tick by hand. On a touching tick a reported contact takes the place of the physics
    // step, at the same point in the system order, while the other systems run as usual. The
    // second report swaps the two objects and is refused, so a pair counts once whichever side
    // comes first.
    const auto tick = [&](bool touch) {
        f.PreSimulatePrepare();
        for (const auto& system : f.Systems()) {
            if (dynamic_cast<PhysicsStep*>(system.get()) != nullptr && touch) {
                EXPECT_TRUE(handler->DoCollision(object, Object::Static(0)));
                EXPECT_FALSE(handler->DoCollision(Object::Static(0), object)) << "once per tick";
            } else {
                system->Update();
            }
        }
        f.PostSimulateCleanup();
    };
    log.clear();
    // The first touch is "first" and the next tick's is "again". The third tick has no contact,
    // which breaks the run, so the fourth is "first" once more.
    for (bool touch : {true, true, false, true}) tick(touch);
    // Each contact gives two entries: the projectile's behaviour is told of the wall, then the
    // wall's behaviour is told of the projectile.
    const std::vector<std::string> expected = {
        "contact long Static { colliderIdx = 0 } first",
        "contact long Entity { entityRef = [EntityRef Type:ActiveObject Index:0] } first",
        "contact long Static { colliderIdx = 0 } again",
        "contact long Entity { entityRef = [EntityRef Type:ActiveObject Index:0] } again",
        "contact long Static { colliderIdx = 0 } first",
        "contact long Entity { entityRef = [EntityRef Type:ActiveObject Index:0] } first"};
    std::vector<std::string> contacts;
    // The log also holds the update hooks of these ticks, which are left out of the comparison.
    for (const auto& line : log)
        if (line.starts_with("contact")) contacts.push_back(line);
    EXPECT_EQ(contacts, expected);

    longLived->vetoes = true;
    f.PreSimulatePrepare();
    // No systems are updated in this tick, so the handler's start-of-frame step is called by hand.
    // The pair was accepted in the last touching tick; with the veto set it is refused.
    handler->BeforeFrame();
    EXPECT_FALSE(handler->DoCollision(object, Object::Static(0)));
    f.PostSimulateCleanup();
}

TEST_F(SlotsTest, ThePhysicsStepReportsContactsToTheHandler) {
    kit::Map::StaticCollider block;
    block.Name = "block";
    block.Collider.Shape = kit::Shape2D::Box({kit::FP(1), kit::FP(1)});
    block.Collider.Position = {kit::FP(10), kit::FP(0)};
    auto arena = std::make_shared<kit::Map>("arena");
    arena->StaticColliders = {block};
    registry.Add(arena);
    // The fixture's own frame was made from "map" and is not used here. The guid has to change
    // before the simulation creates its frame.
    session.config->Map.Guid = "arena";
    MatchSimulation simulation(session.session, session.config, nullptr, SystemSetup::CreateSystems(nullptr, nullptr));
    auto base = simulation.CreateFrame();
    auto& f = dynamic_cast<Frame&>(*base);
    simulation.InitializeFrame(f);
    const auto place = [&](kit::FPVector2 at) {
        ActiveObject* object = f.CreateActiveObject();
        object->DynamicBody = kit::PhysicsBody2D::CreateDynamic(kit::Shape2D::Circle(kit::FP(1)), kit::FP(1), {});
        object->Transform2D.Position = at;
        return object;
    };
    // The objects at x = 0 and x = 1 touch each other, and the one at x = 9 touches the block at x
    // = 10. The two groups are too far apart to meet. The middle object and the block have no
    // behaviour, so each touching pair logs one line, from the side that has one.
    testing::InTick(f, [&] {
        Entity::AddComponent(&place({kit::FP(0), kit::FP(0)})->_entity, longLived.get());
        place({kit::FP(1), kit::FP(0)});
        Entity::AddComponent(&place({kit::FP(9), kit::FP(0)})->_entity, longLived.get());
    });
    log.clear();
    simulation.SimulateTick(f);
    std::vector<std::string> contacts;
    for (const auto& line : log)
        if (line.starts_with("contact")) contacts.push_back(line);
    // `extraChecks` is left false here, so the entries carry no " first" or " again".
    EXPECT_EQ(contacts, (std::vector<std::string>{
                            "contact long Entity { entityRef = [EntityRef Type:ActiveObject Index:1] }",
                            "contact long Static { colliderIdx = 0 }",
                        }));
    // The message is evaluated just when the expectation fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(session.errors.empty()) << session.errors.front();
}

TEST_F(SlotsTest, RequirementsLogTheirTextWithTheClassName) {
    Tick([&] {
        Character* c = frame->CreateCharacter();
        const Object dynamic = Object::Dynamic(c->_entity._ref);
        EXPECT_TRUE(DynamicParent::Check("Hook", dynamic));
        EXPECT_TRUE(ParentHasTransform2D::Check("Hook", dynamic));
        EXPECT_FALSE(ParentHasHealth::Check("Hook", dynamic));
        EXPECT_FALSE(DynamicParent::Check("Hook", Object::Static(2)));
        // The map has statics 0 and 1, yet index 2 passes: the check goes by the kind of object,
        // not by whether the collider exists.
        EXPECT_TRUE(StaticParent::Check("Teleporter", Object::Static(2)));
        EXPECT_FALSE(ParentHasTransform2D::Check("Hook", Object::Dynamic(frame->CreateMind()->_entity._ref)));
    });
    EXPECT_EQ(session.errors,
              (std::vector<std::string>{"Hook behavior is attached to an object without a Health behavior",
                                        "Hook behavior must be attached to a dynamic object",
                                        "Hook behavior is attached to an object without a Transform2D component"}));
}

TEST_F(SlotsTest, ADeadCharacterCollidesWithNothing) {
    Tick([&] {
        Character* c = frame->CreateCharacter();
        Behavior_Health* health = frame->CreateBehavior_Health();
        // Fills the slot directly instead of using `AddComponent`, so `Initialize` does not run
        // and the state can be a health entity rather than a countdown.
        c->Fields.Effects[0] = Behavior{AssetRef<BehaviorTemplate>(longLived.get()), true, {}, health->_entity._ref};
        health->Fields.remaining = kit::FP(1);
        EXPECT_TRUE(Entity::CollidesWith(&c->_entity, Object::Static(0)));
        // Nothing else changes between the two expectations and the template does not veto, so the
        // different answer comes from the remaining health alone.
        health->Fields.remaining = kit::FP(0);
        EXPECT_FALSE(Entity::CollidesWith(&c->_entity, Object::Static(0)));
    });
}

} // namespace
} // namespace sim
