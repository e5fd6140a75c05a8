#include "fixtures/arena.h"
#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/content/asset_classes.h"
#include "sim/state/entities.h"
#include "sim/state/entity_kinds.h"
#include "sim/state/entity_ref.h"

#include <boost/describe/class.hpp>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

/// A behaviour with state added the way `docs/adding-content.md` walks through it, in a table of its own: the row,
/// the state's record with its field list, and the class. Everything else below is what the frame's table gets from
/// the same expansions; only the store is the fixture's, since the frame's block holds the frame's table alone.

// The row, at the id after the frame's last kind.
#define COUNTDOWN_BEHAVIOR_KINDS(X)                                                                                    \
    X(Countdown, 90, 4, 36, (Entity)(BehaviorComponent)(Fields), DynamicParent, ParentHasHealth)
#define COUNTDOWN_KINDS(X) SIM_BEHAVIOR_STATE_KINDS(COUNTDOWN_BEHAVIOR_KINDS, X)

namespace sim {

SIM_DECLARE_KIND_REFERENCES(COUNTDOWN_KINDS)

// The state's record and its field list.
#pragma pack(push, 4)
struct Behavior_CountdownFields {
    EntityRefCharacter target;
    kit::FP remaining;
};
BOOST_DESCRIBE_STRUCT(Behavior_CountdownFields, (), (remaining, target))
#pragma pack(pop)

SIM_DECLARE_KINDS(COUNTDOWN_KINDS)
SIM_DEFINE_KIND_SERIALIZERS(COUNTDOWN_KINDS)
SIM_DECLARE_ENTITY_BLOCK(CountdownBlock, COUNTDOWN_KINDS)

/// Holds the table's kinds while a tick runs, as the frame holds its own, with the frame's slot operations.
class CountdownStore {
public:
    static inline CountdownStore* Current = nullptr;

    CountdownStore() { NumberSlots(block); }
    template <class K>
    K* Create() {
        return TakeFreeSlot<K>(block);
    }
    template <class K>
    K* Get(TypedEntityRef<K::Type> ref) {
        return LiveSlot<K>(block, ref);
    }

    CountdownBlock block{};
};

#define COUNTDOWN_BASE(...) SIM_BEHAVIOR_BASE(CountdownStore, __VA_ARGS__)
COUNTDOWN_BEHAVIOR_KINDS(COUNTDOWN_BASE)
#undef COUNTDOWN_BASE

// The class: counts its seconds down on the hero it is attached to, and removes itself at zero.
class Countdown : public CountdownBase {
public:
    using CountdownBase::CountdownBase;
    SIM_TYPED_HOOKS(CountdownBase)

    kit::FP seconds = kit::FP(3);
    /// The states that the destroy hook was handed.
    std::vector<const Behavior_Countdown*> destroyed;

protected:
    void Initialize(Behavior* slot, Behavior_Countdown* state, Object parent) override {
        (void)slot;
        state->Fields.target = EntityRefCharacter(parent.GetEntityRef());
    }
    void Reset(Behavior* slot, Behavior_Countdown* state, Object parent) override {
        (void)slot, (void)parent;
        state->Fields.remaining = seconds;
    }
    void Update(Behavior* slot, Behavior_Countdown* state, Object parent) override {
        (void)parent;
        if (state == nullptr) return;
        state->Fields.remaining = state->Fields.remaining - Frame::Current->DeltaTime();
        if (state->Fields.remaining <= kit::FP(0)) slot->active = false;
    }
    void OnDestroy(Behavior_Countdown* state) override { destroyed.push_back(state); }
};
BOOST_DESCRIBE_STRUCT(Countdown, (), (seconds))

namespace {

using kit::FP;

struct AddingABehaviour : ::testing::Test {
    testing::Arena arena;
    std::shared_ptr<Health> health = arena.Add(std::make_shared<Health>("health"));
    std::shared_ptr<Countdown> countdown = arena.Add(std::make_shared<Countdown>("countdown"));
    CountdownStore store;

    void SetUp() override {
        health->max = FP(100);
        CountdownStore::Current = &store;
    }
    void TearDown() override { CountdownStore::Current = nullptr; }

    /// The slot in use of the entity whose template is the countdown, or null.
    Behavior* CountdownSlot(Frame& f, EntityRef entity) { return Entity::GetComponent<Countdown>(f.GetEntity(entity)); }
};

TEST_F(AddingABehaviour, TheRowGivesAKindWithReferencesAndASlotOfItsSize) {
    static_assert(Behavior_Countdown::Type == static_cast<EntityTypes>(90));
    static_assert(std::is_same_v<Behavior_Countdown::Ref, TypedEntityRef<static_cast<EntityTypes>(90)>>);
    static_assert(std::is_same_v<EntityRefBehavior_Countdown::Record, Behavior_Countdown>);
    static_assert(sizeof(CountdownBlock) == 4 * sizeof(Behavior_Countdown));
    static_assert(std::is_same_v<CountdownBase::StateType, Behavior_Countdown>);

    // A typed reference converts to the untyped one with the row's kind, and back only from that kind.
    const EntityRefBehavior_Countdown ref(2, 5);
    const EntityRef untyped = ref;
    EXPECT_EQ(untyped.Type(), Behavior_Countdown::Type);
    EXPECT_EQ(EntityRefBehavior_Countdown(untyped), ref);
    EXPECT_THROW((void)EntityRefBehavior_Countdown(EntityRef{2, 5, EntityTypes::Behavior_Health}), InvalidCastError);
}

TEST_F(AddingABehaviour, CreateGetAndDestroyFollowTheSlotsVersions) {
    auto* first = store.Create<Behavior_Countdown>();
    auto* second = store.Create<Behavior_Countdown>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetRef(), EntityRefBehavior_Countdown(0, 2));
    EXPECT_EQ(second->GetRef(), EntityRefBehavior_Countdown(1, 2));
    EXPECT_EQ(store.Get<Behavior_Countdown>(first->GetRef()), first);

    const auto gone = first->GetRef();
    first->Fields.remaining = FP(7);
    ClearSlot(first);
    EXPECT_EQ(store.Get<Behavior_Countdown>(gone), nullptr) << "a destroyed state no longer resolves";
    auto* again = store.Create<Behavior_Countdown>();
    EXPECT_EQ(again, first) << "the lowest free slot is taken again";
    EXPECT_EQ(again->GetRef(), EntityRefBehavior_Countdown(0, 4));
    EXPECT_EQ(again->Fields.remaining, FP(0)) << "and starts cleared";
    EXPECT_EQ(store.Get<Behavior_Countdown>(gone), nullptr) << "the old reference stays stale";

    EXPECT_NE(store.Create<Behavior_Countdown>(), nullptr);
    EXPECT_NE(store.Create<Behavior_Countdown>(), nullptr);
    EXPECT_EQ(store.Create<Behavior_Countdown>(), nullptr) << "the row holds four";
    EXPECT_THROW((void)store.Get<Behavior_Countdown>(EntityRefBehavior_Countdown(4, 1)), std::out_of_range);
}

TEST_F(AddingABehaviour, AttachingChecksTheRowsParentChecksInOrder) {
    struct Case {
        const char* name;
        bool isStatic, withHealth;
        const char* error;
    };
    const std::vector<Case> cases{
        {"a static parent fails the first check", true, false,
         "Countdown behavior must be attached to a dynamic object"},
        {"a hero without health fails the second", false, false,
         "Countdown behavior is attached to an object without a Health behavior"},
        {"a hero with health passes both", false, true, nullptr},
    };
    arena.AddStatic(kit::Shape2D::Circle(FP::One), {FP(40), FP(40)});
    std::vector<bool> passed;
    arena.Start([&](Frame& f) {
        for (const auto& c : cases) {
            Character* hero = testing::MakeCharacter(f, testing::MakeMind(f, 0), {});
            if (c.withHealth) Entity::AddComponent(&hero->_entity, health.get());
            const Object parent = c.isStatic ? Object::Static(0) : Object::Dynamic(hero->_entity.EntityRef());
            passed.push_back(CountdownBase::CheckRequirements(*countdown, parent));
        }
    });
    arena.Step(1);
    ASSERT_EQ(passed.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(passed[i], cases[i].error == nullptr) << cases[i].name;
        if (cases[i].error != nullptr) {
            EXPECT_NE(std::find(arena.errors.begin(), arena.errors.end(), cases[i].error), arena.errors.end())
                << cases[i].name;
        }
    }
}

TEST_F(AddingABehaviour, TheHooksReceiveTheStateThatAttachingCreated) {
    countdown->seconds = FP(2);
    EntityRef hero;
    EntityRef plain;
    arena.Start([&](Frame& f) {
        Character* c = testing::MakeCharacter(f, testing::MakeMind(f, 0), {});
        Entity::AddComponent(&c->_entity, health.get());
        Entity::AddComponent(&c->_entity, countdown.get());
        hero = c->_entity.EntityRef();
        // Without health the checks fail: the slot gets no state, and nothing is taken from the store.
        Character* other = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(5), FP(0)});
        Entity::AddComponent(&other->_entity, countdown.get());
        plain = other->_entity.EntityRef();
    });
    arena.Step(1);
    Frame& f = arena.Verified();
    Behavior* slot = CountdownSlot(f, hero);
    ASSERT_NE(slot, nullptr);
    const auto* state = CountdownBase::StateOf(slot);
    ASSERT_NE(state, nullptr) << "the slot names its state in the store";
    EXPECT_EQ(&store.block.Behavior_Countdown_[0], state);
    EXPECT_EQ(state->BehaviorComponent._template.Asset(), countdown.get());
    EXPECT_EQ(state->Fields.target, EntityRefCharacter(hero)) << "initialised with its parent";
    EXPECT_EQ(state->Fields.remaining, FP(2)) << "reset to its seconds";
    Behavior* refused = CountdownSlot(f, plain);
    EXPECT_TRUE(refused == nullptr || refused->state == EntityRef::None);
    EXPECT_FALSE(store.block.Behavior_Countdown_[1]._entity._active);

    arena.Step(3);
    Frame& later = arena.Verified();
    EXPECT_EQ(state->Fields.remaining, FP(2) - FP(3) * later.DeltaTime()) << "updated once a tick";

    // The destroy hook is handed the entity as the state only when it is of the row's kind.
    countdown->OnDestroy(&store.block.Behavior_Countdown_[0]._entity);
    countdown->OnDestroy(later.GetEntity(hero));
    ASSERT_EQ(countdown->destroyed.size(), 2U);
    EXPECT_EQ(countdown->destroyed[0], state);
    EXPECT_EQ(countdown->destroyed[1], nullptr);
}

TEST_F(AddingABehaviour, TheStateSurvivesASnapshotAndACopyOfTheBlock) {
    auto* state = store.Create<Behavior_Countdown>();
    state->Fields.remaining = FP::FromRaw(-123456789);
    state->Fields.target = EntityRefCharacter(3, 9);
    state->BehaviorComponent._template.SetAsset(countdown.get());
    store.Create<Behavior_Countdown>()->Fields.remaining = FP(1);

    auto stream = kit::BitStream::ForWriting(4096);
    CountdownBlock::Serialize(&store.block, stream);
    CountdownStore restored;
    auto reader = kit::BitStream::ForReading(stream.ToArray());
    CountdownBlock::Serialize(&restored.block, reader);
    EXPECT_EQ(reader.BitPosition(), stream.BitPosition());
    EXPECT_EQ(std::memcmp(&restored.block, &store.block, sizeof(CountdownBlock)), 0)
        << "every member of the record is written: the restored block is the same, byte for byte";
    const auto* back = restored.Get<Behavior_Countdown>(state->GetRef());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Fields.remaining, state->Fields.remaining);
    EXPECT_EQ(back->Fields.target, state->Fields.target);

    // A rollback copies the block as it is.
    CountdownStore copy;
    std::memcpy(&copy.block, &store.block, sizeof(CountdownBlock));
    EXPECT_EQ(copy.Get<Behavior_Countdown>(state->GetRef())->Fields.remaining, state->Fields.remaining);
}

TEST_F(AddingABehaviour, TheRowGivesTheContentClassThatReadsItsTuning) {
    std::vector<AssetClass> classes;
    COUNTDOWN_BEHAVIOR_KINDS(SIM_ADD_BEHAVIOR_CLASS)
    ASSERT_EQ(classes.size(), 1U);
    const AssetClass& added = classes[0];
    EXPECT_EQ(added.name, "Countdown");

    // As the loader reads a baked asset: made from its GUID and name, then its fields read into it.
    const auto asset = added.create("behaviour/countdown", "Countdown");
    ReadContext context("assets.json", ContentForm::Baked);
    added.fields->Read(added.object(*asset), boost::json::parse(R"({"seconds": 163840})"), context);
    const auto* read = dynamic_cast<const Countdown*>(asset.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(added.is(*asset));
    EXPECT_EQ(read->seconds, FP(5) / FP(2));
    EXPECT_EQ(read->Guid(), "behaviour/countdown");
    EXPECT_EQ(added.fields->Write(added.object(*asset)), boost::json::parse(R"({"seconds": 163840})").as_object());

    EXPECT_FALSE(added.is(*health)) << "and only assets of its own class are of it";
}

} // namespace
} // namespace sim
