/*
 * Pins down how entity references hash, convert, print and serialize. An untyped reference carries
 * index, version and kind, while a typed one has its kind fixed by its class, and the tests follow
 * what is checked, kept or dropped when one becomes the other.
 */
#include "sim/state/entity_ref.h"
#include "sim/state/errors.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(EntityRefs, HashFromTheirPerTypePrimes) {
    EXPECT_EQ((EntityRef{2, 4, EntityTypes::Character}).GetHashCode(), 508496);
    // Worked out as (43 * 31 + 2) * 31 + 4 = 41389: the seed first, then index, then version.
    EXPECT_EQ(EntityRefCharacter(2, 4).GetHashCode(), 41389);
    EXPECT_EQ(EntityRefActiveObject::HashSeed, 37u);
    EXPECT_EQ(EntityRefMindVariable::HashSeed, 79u);
    EXPECT_EQ(EntityRefBehavior_AddBehaviorOnCollision::HashSeed, 83u);
    // 961 is 31 * 31, the factor a seed gets from those two steps; 404581 / 961 gives a seed of
    // 421.
    EXPECT_EQ(EntityRefBehavior_Hook::HashSeed * 961, 404581u);
    EXPECT_EQ(EntityRefBehavior_TrackerRecall::HashSeed, 541u);
}

TEST(EntityRefs, ConvertToTypedOnlyFromTheirKindOrTheNullKind) {
    EXPECT_EQ(EntityRefCharacter(EntityRef::None), EntityRefCharacter::None);
    // The null kind converts to `None` whatever index and version it carries; 5 and 7 are
    // discarded.
    EXPECT_EQ(EntityRefCharacter((EntityRef{5, 7, EntityTypes{}})), EntityRefCharacter::None);
    EXPECT_EQ(EntityRefCharacter((EntityRef{3, 6, EntityTypes::Character})), EntityRefCharacter(3, 6));
    try {
        (void)EntityRefMind(EntityRef{1, 2, EntityTypes::Character});
        FAIL();
    } catch (const InvalidCastError& error) {
        EXPECT_STREQ(error.what(), "entity_ref can't be converted to EntityRefMind, it has type Character");
    }
    // Widening adds the kind, so a typed `None` is no longer equal to the untyped one.
    const EntityRef widened = EntityRefCharacter::None;
    EXPECT_EQ(widened, (EntityRef{0, 0, EntityTypes::Character}));
    EXPECT_NE(widened, EntityRef::None);
    EXPECT_NE((EntityRef{2, 4, EntityTypes::Character}), (EntityRef{2, 4, EntityTypes::Mind}));
}

TEST(EntityRefs, PrintKindAndIndex) {
    EXPECT_EQ((EntityRef{3, 6, EntityTypes::Character}).ToString(), "[EntityRef Type:Character Index:3]");
    // A kind without a name is printed as its number.
    EXPECT_EQ((EntityRef{0, 0, static_cast<EntityTypes>(99)}).ToString(), "[EntityRef Type:99 Index:0]");
}

TEST(EntityRefs, RoundTripThroughTheBitStream) {
    auto writer = kit::BitStream::ForWriting(64);
    EntityRef ref{3, 6, EntityTypes::Behavior_Hook};
    EntityRefMind mind(9, 12);
    EntityRef::Serialize(&ref, writer);
    EntityRefMind::Serialize(&mind, writer);
    // 160 bits are five 32-bit values: three for the untyped reference and two for the typed one,
    // whose kind is not written.
    EXPECT_EQ(writer.BitPosition(), 160u);
    auto reader = kit::BitStream::ForReading(writer.ToArray());
    EntityRef readRef;
    EntityRefMind readMind;
    EntityRef::Serialize(&readRef, reader);
    EntityRefMind::Serialize(&readMind, reader);
    EXPECT_EQ(readRef, ref);
    EXPECT_EQ(readMind, mind);
}

} // namespace
} // namespace sim
