#include "sim/state/entity_ref.h"
#include "sim/state/field_list.h"
#include "sim/state/object.h"

#include <boost/describe/class.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/// A behaviour's state added the way `docs/adding-content.md` describes: a fields record and its field list, and
/// nothing else, is written and read back with the frame.
namespace fixture {

enum class Phase : std::int32_t { Waiting = 0, Counting = 7 };

#pragma pack(push, 4)
struct Mark {
    sim::EntityRefActiveObject object;
    kit::NullableFP since;
};
BOOST_DESCRIBE_STRUCT(Mark, (), (since, object))

/// Declared in one order and written in another: the plain members first, then the references.
struct Behavior_CountdownFields {
    sim::EntityRefCharacter target;
    std::uint8_t hits = 0;
    std::uint8_t _padding[3] = {};
    kit::FP remaining;
    Phase phase = Phase::Waiting;
    Mark marks[2];
};
BOOST_DESCRIBE_STRUCT(Behavior_CountdownFields, (), (hits, remaining, phase, target, marks))

/// The same record with a member left out of its list.
struct ForgetfulFields {
    std::uint8_t hits = 0;
    std::uint8_t _padding[3] = {};
    kit::FP remaining;
};
BOOST_DESCRIBE_STRUCT(ForgetfulFields, (), (hits))
#pragma pack(pop)

} // namespace fixture

namespace sim {
namespace {

fixture::Behavior_CountdownFields Sample() {
    fixture::Behavior_CountdownFields fields;
    fields.target = EntityRefCharacter(3, 9);
    fields.hits = 2;
    fields.remaining = kit::FP::FromRaw(-123456789);
    fields.phase = fixture::Phase::Counting;
    fields.marks[0].object = EntityRefActiveObject(5, 1);
    fields.marks[1].since = kit::NullableFP(kit::FP::FromRaw(42));
    return fields;
}

TEST(FieldList, WritesTheListedMembersInListOrderAndReadsThemBack) {
    auto fields = Sample();
    auto derived = kit::BitStream::ForWriting(256);
    SerializeField(derived, fields);

    // The same members written one by one, in the order that the list names them.
    auto byHand = kit::BitStream::ForWriting(256);
    byHand.Serialize(fields.hits);
    byHand.Serialize(fields.remaining);
    auto phase = static_cast<std::int32_t>(fields.phase);
    byHand.Serialize(phase);
    EntityRefCharacter::Serialize(&fields.target, byHand);
    for (auto& mark : fields.marks) {
        byHand.Serialize(mark.since);
        EntityRefActiveObject::Serialize(&mark.object, byHand);
    }
    ASSERT_EQ(derived.BitPosition(), byHand.BitPosition());
    EXPECT_EQ(derived.ToArray(), byHand.ToArray());

    auto reader = kit::BitStream::ForReading(derived.ToArray());
    fixture::Behavior_CountdownFields back;
    SerializeField(reader, back);
    EXPECT_EQ(back.target, fields.target);
    EXPECT_EQ(back.hits, fields.hits);
    EXPECT_EQ(back.remaining, fields.remaining);
    EXPECT_EQ(back.phase, fixture::Phase::Counting);
    EXPECT_EQ(back.marks[0].object, fields.marks[0].object);
    EXPECT_FALSE(back.marks[0].since.HasValue());
    ASSERT_TRUE(back.marks[1].since.HasValue());
    EXPECT_EQ(back.marks[1].since.Value(), kit::FP::FromRaw(42));
    EXPECT_EQ(reader.BitPosition(), derived.BitPosition());
}

TEST(FieldList, MustNameEveryMemberButThePadding) {
    // A member missing from the list would leave it out of the frame's bytes, and the rollback would lose it; the
    // serializer refuses to build for such a record.
    EXPECT_TRUE(FieldListCoversRecord<fixture::Behavior_CountdownFields>());
    EXPECT_TRUE(FieldListCoversRecord<fixture::Mark>());
    EXPECT_FALSE(FieldListCoversRecord<fixture::ForgetfulFields>());
}

} // namespace
} // namespace sim
