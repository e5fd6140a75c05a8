/*
 * Checks the life cycle of entities in a frame: slots are filled from the lowest free index,
 * destroys are queued and carried out at the end of the tick, and versions tell one life of a slot
 * from the next. A recording system, added after the game's own, logs the create and destroy
 * signals and can run a test's callback while the queue is drained. Most tests therefore act
 * inside one tick and look at the result after it or in the next one.
 */
#include "sim/state/frame.h"
#include "sim/state/systems.h"
#include "test_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace sim {
namespace {

/// A system after the game's 21 that records the entity signals it receives and may act on them.
class Recorder final : public SystemBase,
                       public ISignalOnEntityCreated,
                       public ISignalOnEntityDestroy,
                       public ISignalOnCharacterCreated,
                       public ISignalOnCharacterDestroy {
public:
    std::vector<std::string> log;
    // Runs while queued destroys are carried out, which lets a test queue more work or throw at
    // that point.
    std::function<void(Character*)> onCharacterDestroy;

    void Update() override {}
    void OnEntityCreated(Entity* e) override { log.push_back("entity+" + KindName(e->Type())); }
    void OnEntityDestroy(Entity* e) override { log.push_back("entity-" + KindName(e->Type())); }
    void OnCharacterCreated(Frame&, Character* c) override {
        log.push_back("character+" + std::to_string(c->_entity._ref._index));
    }
    void OnCharacterDestroy(Frame&, Character* c) override {
        log.push_back("character-" + std::to_string(c->_entity._ref._index));
        // Most tests set no callback, and calling an empty `std::function` would throw.
        if (onCharacterDestroy) onCharacterDestroy(c);
    }
};

struct StoreTest : ::testing::Test {
    testing::TestSession session;
    // Not owned: the session's system list holds the recorder, so the pointer is good for as long
    // as that list keeps it.
    Recorder* recorder = nullptr;
    std::unique_ptr<Frame> frame;

    void SetUp() override {
        auto recorderSystem = std::make_unique<Recorder>();
        // The raw pointer is taken before ownership moves into the list.
        recorder = recorderSystem.get();
        // The index is the position that the recorder is about to take, so it is read before the
        // `push_back`.
        recorderSystem->SetRuntimeIndex(static_cast<int>(session.systems->size()));
        session.systems->push_back(std::move(recorderSystem));
        frame = session.MakeFrame();
    }
};

TEST_F(StoreTest, CreateTakesTheLowestFreeSlotAndVersionsCountLives) {
    Character* first = nullptr;
    testing::InTick(*frame, [&] {
        first = frame->CreateCharacter();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->_entity._ref, (EntityRef{0, 2, EntityTypes::Character}));
        // The slot is freed at the end of this tick, so its reuse has to be tested in the next
        // one.
        frame->DestroyCharacter(first);
    });
    const EntityRefCharacter firstLife = EntityRefCharacter(0, 2);
    testing::InTick(*frame, [&] {
        Character* again = frame->CreateCharacter();
        EXPECT_EQ(again, first);
        // A slot's version goes up by one when it is freed and by one when it is taken again: 2
        // for the first life, 3 while free, 4 for the second.
        EXPECT_EQ(again->_entity._ref._version, 4);
        // The index still matches, but version 2 is not 4, so an old reference does not reach the
        // new character.
        EXPECT_EQ(frame->GetCharacter(firstLife), nullptr);
        Character* second = frame->CreateCharacter();
        Character* third = frame->CreateCharacter();
        // Characters 0, 1 and 2 exist and 1 is destroyed, which leaves a gap that the next tick's
        // create fills instead of moving on to 3.
        frame->DestroyCharacter(second);
        (void)third;
    });
    testing::InTick(*frame, [&] { EXPECT_EQ(frame->CreateCharacter()->_entity._ref._index, 1); });
    // On creation the general signal comes before the one for the kind; on destruction the order
    // is reversed.
    EXPECT_EQ(recorder->log[0], "entity+Character");
    EXPECT_EQ(recorder->log[1], "character+0");
}

TEST_F(StoreTest, AFullKindCreatesNothing) {
    testing::InTick(*frame, [&] {
        // There is room for 16 characters. A failed `ASSERT` in here leaves the lambda, not the
        // whole test.
        for (int i = 0; i < 16; ++i) ASSERT_NE(frame->CreateCharacter(), nullptr);
        EXPECT_EQ(frame->CreateCharacter(), nullptr);
        try {
            frame->CreateCharacterWithNullCheck();
            FAIL();
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "CreateCharacter returned null");
        }
        // This kind has a single slot, so the second create fails. It also shows that full
        // characters do not block other kinds.
        EXPECT_NE(frame->CreateBehavior_CarryingBomb(), nullptr);
        EXPECT_EQ(frame->CreateBehavior_CarryingBomb(), nullptr);
    });
}

TEST_F(StoreTest, DestroysWaitForTheEndOfTheTickAndHappenOnce) {
    EntityRefCharacter ref;
    testing::InTick(*frame, [&] {
        Character* c = frame->CreateCharacter();
        // Gives the record a non-zero byte that the clearing checked below has to remove.
        c->Fields.inBrush = true;
        ref = c->GetRef();
        frame->DestroyCharacter(c);
        // The second request is absorbed: the log below holds one pair of destroy signals.
        frame->DestroyCharacter(c);
        EXPECT_EQ(frame->GetCharacter(ref), c);
        // Drops the creation signals; the destroys have not run yet.
        recorder->log.clear();
    });
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"character-0", "entity-Character"}));
    EXPECT_EQ(frame->GetCharacter(ref), nullptr);
    const Character& slot = frame->Entities()->Character_[0];
    EXPECT_FALSE(slot._entity._active);
    EXPECT_EQ(slot._entity._ref._version, 3);
    static const std::uint8_t zeros[sizeof(Character)] = {};
    // The first 16 bytes are skipped because they hold the entity's header, where version 3 stays
    // behind for the next life. All the rest must be zero.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const std::uint8_t*>(&slot) + 16, zeros, sizeof(Character) - 16), 0);
}

TEST_F(StoreTest, DestroyRequestsAreCheckedOrDroppedAsEachFormSays) {
    // A slot that has not been used yet counts as already destroyed.
    Entity* freed = &frame->Entities()->Character_[0]._entity;
    testing::InTick(*frame, [&] {
        frame->DestroyEntity(static_cast<Entity*>(nullptr));
        frame->DestroyEntity(freed);
        frame->DestroyEntity(EntityRef::None);
        frame->DestroyCharacter(static_cast<Character*>(nullptr));
        // Index 40 is beyond the 16 characters. The request is accepted into the queue and gives
        // its error when the queue is drained.
        frame->DestroyEntity(EntityRef{40, 2, EntityTypes::Character});
    });
    EXPECT_EQ(session.errors[0], "can't destroy null pointer");
    EXPECT_EQ(session.errors[1], "entity already destroyed");
    // Five requests give three errors: the null reference and the null `Character` pointer are
    // dropped without one.
    ASSERT_EQ(session.errors.size(), 3u) << "the out-of-range reference is reported by the drain";
    EXPECT_EQ(frame->GetEntity(EntityRef::None), nullptr);
    EXPECT_FALSE(frame->EntityExists(EntityRef::None));
    EXPECT_EQ(frame->GetCharacter(EntityRefCharacter::None), nullptr);
}

TEST_F(StoreTest, HandlersMayQueueMoreDestroysIntoTheSameDrain) {
    recorder->onCharacterDestroy = [this](Character*) {
        // The handler runs during the drain. Only the character is destroyed by the tick's body,
        // so the mind's end shows that the drain also takes requests added while it runs.
        if (auto* mind = frame->GetMind(EntityRefMind(0, 2))) frame->DestroyEntity(&mind->_entity);
    };
    testing::InTick(*frame, [&] {
        frame->CreateMind();
        frame->DestroyCharacter(frame->CreateCharacter());
    });
    EXPECT_EQ(frame->GetMind(EntityRefMind(0, 2)), nullptr);
    EXPECT_EQ(recorder->log.back(), "entity-Mind");
}

TEST_F(StoreTest, AThrowingDestroyHandlerStillFreesItsSlotAndTheRestAreDestroyed) {
    recorder->onCharacterDestroy = [](Character* c) {
        if (c->_entity._ref._index == 0) throw std::runtime_error("handler failed");
    };
    Frame* before = Frame::Current;
    testing::InTick(*frame, [&] {
        frame->DestroyCharacter(frame->CreateCharacter());
        // The first character still holds slot 0 until the tick ends, so this one gets index 1,
        // for which the handler does not throw.
        frame->DestroyCharacter(frame->CreateCharacter());
    });
    EXPECT_FALSE(frame->Entities()->Character_[0]._entity._active);
    EXPECT_FALSE(frame->Entities()->Character_[1]._entity._active);
    // The frame that was current before the tick is restored although a handler threw.
    EXPECT_EQ(Frame::Current, before);
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_NE(session.errors[0].find("handler failed"), std::string::npos);
}

TEST_F(StoreTest, ADestroyQueuedOutsideATickIsDropped) {
    frame->PreSimulatePrepare();
    Character* c = frame->CreateCharacter();
    // Closes the tick, so the request below comes after its drain, and the next tick does not
    // carry it over.
    frame->PostSimulateCleanup();
    frame->DestroyCharacter(c);
    testing::InTick(*frame, [] {});
    EXPECT_TRUE(c->_entity._active);
}

TEST_F(StoreTest, WalksSeeDestroyedEntitiesUntilTheEndOfTheTick) {
    testing::InTick(*frame, [&] {
        for (int i = 0; i < 4; ++i) frame->CreateCharacter();
        frame->DestroyCharacter(&frame->Entities()->Character_[1]);
    });
    testing::InTick(*frame, [&] {
        auto walk = frame->GetAllCharacters();
        std::vector<int> seen;
        while (walk.Next()) {
            seen.push_back(walk.Current->_entity._ref._index);
            // Index 3 is the last one, so the walk has already passed index 1, which was freed by
            // the previous tick. The new character appears there and is not visited.
            if (walk.Current->_entity._ref._index == 3) {
                frame->DestroyCharacter(walk.Current);
                EXPECT_EQ(frame->CreateCharacter()->_entity._ref._index, 1) << "lands behind the walk";
            }
        }
        EXPECT_EQ(seen, (std::vector<int>{0, 2, 3}));
        auto second = frame->GetAllCharacters();
        int count = 0;
        while (second.Next()) ++count;
        // The second walk finds 0, 1, 2 and 3: the new character is there, and 3 is still present
        // because its destroy is waiting.
        EXPECT_EQ(count, 4);
    });
    auto after = frame->GetAllCharacters();
    int count = 0;
    while (after.Next()) ++count;
    EXPECT_EQ(count, 3);
    // Asking again after the end is allowed and leaves `Current` null.
    EXPECT_FALSE(after.Next());
    EXPECT_EQ(after.Current, nullptr);
}

TEST_F(StoreTest, AuxiliaryCollidersFollowTheirParentOrGoWithIt) {
    AuxiliaryColliders system;
    testing::InTick(*frame, [&] {
        ActiveObject* parent = frame->CreateActiveObject();
        parent->Transform2D = {{kit::FP(1), kit::FP(1)}, kit::FP(0)};
        AuxiliaryCollider* collider = frame->CreateAuxiliaryCollider();
        collider->Fields.parent = parent->GetRef();
        collider->Fields.offsetFromParentPosition = {kit::FP(0), kit::FP(2)};
        collider->Fields.offsetFromParentRotation = kit::FP::Half;
        system.Update();
        // Position (1, 1) plus offset (0, 2) gives (1, 3), as the parent is not turned yet.
        EXPECT_EQ(collider->Transform2D.Position, (kit::FPVector2{kit::FP(1), kit::FP(3)}));
        EXPECT_EQ(collider->Transform2D.Rotation, kit::FP::Half);
        parent->Transform2D.Rotation = kit::FP::PiOver2;
        system.Update();
        // A quarter turn takes the offset (0, 2) to (-2, 0), so the collider lands at (-1, 1). The
        // tolerance allows for fixed-point rounding.
        EXPECT_NEAR(collider->Transform2D.Position.X.AsDouble(), -1, 1e-3) << "the offset turns with the parent";
        EXPECT_NEAR(collider->Transform2D.Position.Y.AsDouble(), 1, 1e-3);
        frame->DestroyActiveObject(parent);
    });
    // The parent is gone from this tick on. The update then requests the collider's own
    // destruction, which takes effect as the tick ends.
    testing::InTick(*frame, [&] { system.Update(); });
    EXPECT_FALSE(frame->Entities()->AuxiliaryCollider_[0]._entity._active);
}

TEST_F(StoreTest, ViewListHoldsLiveEntitiesOfKindsWithAView) {
    testing::InTick(*frame, [&] {
        frame->CreateMind();
        frame->CreateBehavior_Health();
        frame->CreateCharacter();
    });
    auto views = frame->GetAllViews();
    ASSERT_EQ(views->Count(), 2);
    // The health entity was created first but comes second, so the list does not follow creation
    // order. The mind has no view and is left out.
    EXPECT_EQ((*views)[0].Entity->Type(), EntityTypes::Character);
    auto* health = &frame->Entities()->Behavior_Health_[0];
    // The list points at the view inside the entity's record, not at a copy.
    EXPECT_EQ((*views)[1].View, &health->View);
}

} // namespace
} // namespace sim
