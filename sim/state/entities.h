#pragma once

#include "sim/state/components.h"
#include "sim/state/entity.h"
#include "sim/state/entity_kinds.h"
#include "sim/state/entity_ref.h"
#include "sim/state/errors.h"
#include "sim/state/kind_fields.h"

#include <boost/preprocessor/cat.hpp>
#include <boost/preprocessor/seq/for_each.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace sim {

#define SIM_MEMBER(r, Kind, member) BOOST_PP_CAT(SIM_MEMBER_, member)(Kind)
#define SIM_MEMBER_Entity(Kind) Entity _entity;
#define SIM_MEMBER_View(Kind) sim::View View;
#define SIM_MEMBER_Transform2D(Kind) kit::Transform2D Transform2D;
#define SIM_MEMBER_DynamicBody(Kind) kit::PhysicsBody2D DynamicBody;
#define SIM_MEMBER_Duration(Kind) sim::Duration Duration;
#define SIM_MEMBER_BehaviorComponent(Kind) sim::BehaviorComponent BehaviorComponent;
#define SIM_MEMBER_Fields(Kind) Kind##Fields Fields;

#define SIM_SERIALIZE_MEMBER(r, Kind, member) BOOST_PP_CAT(SIM_SERIALIZE_, member)
#define SIM_SERIALIZE_Entity Entity::Serialize(&slot->_entity, stream);
#define SIM_SERIALIZE_View SerializeComponent(stream, slot->View);
#define SIM_SERIALIZE_Transform2D SerializeComponent(stream, slot->Transform2D);
#define SIM_SERIALIZE_DynamicBody SerializeComponent(stream, slot->DynamicBody);
#define SIM_SERIALIZE_Duration SerializeComponent(stream, slot->Duration);
#define SIM_SERIALIZE_BehaviorComponent SerializeComponent(stream, slot->BehaviorComponent);
#define SIM_SERIALIZE_Fields SerializeField(stream, slot->Fields);

/// The slot records of a table's kinds: the header, the kind's components in slot order, then its fields record
/// `<Kind>Fields`, found where the table is expanded. Each slot's size is checked against the row's bytes.
#define SIM_DECLARE_KINDS(TABLE) _Pragma("pack(push, 4)") TABLE(SIM_DECLARE_KIND) _Pragma("pack(pop)")
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_DECLARE_KIND(Kind, id, capacity, bytes, members)                                                           \
    struct Kind {                                                                                                      \
        static constexpr EntityTypes Type = static_cast<EntityTypes>(id);                                              \
        static constexpr int MAX_COUNT = capacity;                                                                     \
        static constexpr const char* Name = #Kind;                                                                     \
        using Ref = EntityRef##Kind;                                                                                   \
        BOOST_PP_SEQ_FOR_EACH(SIM_MEMBER, Kind, members)                                                               \
        [[nodiscard]] Ref GetRef() const {                                                                             \
            return Ref(_entity._ref._index, _entity._ref._version);                                                    \
        }                                                                                                              \
        /** The header, the components in slot order, then the fields. */                                              \
        static void Serialize(Kind* slot, kit::BitStream& stream);                                                     \
    };                                                                                                                 \
    static_assert(sizeof(Kind) == (bytes), #Kind " slot size");                                                        \
    static_assert(std::is_standard_layout_v<Kind> && offsetof(Kind, _entity) == 0);
// NOLINTEND(bugprone-macro-parentheses)

/// The writers of a table's slot records, expanded once in a source file.
#define SIM_DEFINE_KIND_SERIALIZERS(TABLE) TABLE(SIM_SERIALIZE_KIND)
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_SERIALIZE_KIND(Kind, id, capacity, bytes, members)                                                         \
    void Kind::Serialize(Kind* slot, kit::BitStream& stream) {                                                         \
        BOOST_PP_SEQ_FOR_EACH(SIM_SERIALIZE_MEMBER, Kind, members)                                                     \
    }
// NOLINTEND(bugprone-macro-parentheses)

SIM_DECLARE_KINDS(SIM_ENTITY_KINDS)

/// Calls `f(std::type_identity<Kind>{})` for the kind of `type`, or returns `fallback` for a value that names
/// no kind.
template <class F, class R>
R WithKind(EntityTypes type, F&& f, R fallback) {
    switch (type) {
#define SIM_KIND_CASE(Kind, id, capacity, bytes, members)                                                              \
    case EntityTypes::Kind:                                                                                            \
        return f(std::type_identity<Kind>{});
        SIM_ENTITY_KINDS(SIM_KIND_CASE)
#undef SIM_KIND_CASE
    }
    return fallback;
}

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_KIND_SLOTS(Kind, id, capacity, bytes, members) +(capacity)
#define SIM_KIND_BYTES(Kind, id, capacity, bytes, members) +(capacity) * (bytes)
// NOLINTEND(bugprone-macro-parentheses)
/// The slots of every kind, and the bytes of the entity block that holds them.
inline constexpr int EntitySlotCount = 0 SIM_ENTITY_KINDS(SIM_KIND_SLOTS);
inline constexpr std::size_t EntityBlockBytes = 0 SIM_ENTITY_KINDS(SIM_KIND_BYTES);
#undef SIM_KIND_BYTES
#undef SIM_KIND_SLOTS

/// An entity block of a table: every kind's array of slots back to back in the table's order.
///
/// `Slots<K>()` is slot 0 of a kind's array, `Slot<K>(index)` slot `index` (std::out_of_range outside 0 ..
/// MAX_COUNT - 1); `ForEachKind(f)` calls `f(std::type_identity<Kind>{})` for every kind in table order; `Serialize`
/// writes every slot of every kind, live or free, in table order and slot order.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_DECLARE_ENTITY_BLOCK(Block, TABLE)                                                                         \
    _Pragma("pack(push, 4)") struct Block {                                                                            \
        TABLE(SIM_BLOCK_ARRAY)                                                                                         \
        template <class K>                                                                                             \
        K* Slots() {                                                                                                   \
            return SlotsOf(std::type_identity<K>{});                                                                   \
        }                                                                                                              \
        template <class K>                                                                                             \
        K* Slot(int index) {                                                                                           \
            CheckIndex(index, K::MAX_COUNT);                                                                           \
            return Slots<K>() + index;                                                                                 \
        }                                                                                                              \
        template <class F>                                                                                             \
        static void ForEachKind(F&& f) {                                                                               \
            TABLE(SIM_BLOCK_KIND_CALL)                                                                                 \
        }                                                                                                              \
        static void Serialize(Block* block, kit::BitStream& stream) {                                                  \
            ForEachKind([block, &stream]<class K>(std::type_identity<K>) {                                             \
                K* slots = block->Slots<K>();                                                                          \
                for (int i = 0; i < K::MAX_COUNT; ++i) K::Serialize(&slots[i], stream);                                \
            });                                                                                                        \
        }                                                                                                              \
    };                                                                                                                 \
    _Pragma("pack(pop)")
#define SIM_BLOCK_ARRAY(Kind, id, capacity, bytes, members)                                                            \
    Kind Kind##_[capacity];                                                                                            \
    Kind* SlotsOf(std::type_identity<Kind>) {                                                                          \
        return Kind##_;                                                                                                \
    }
#define SIM_BLOCK_KIND_CALL(Kind, id, capacity, bytes, members) f(std::type_identity<Kind>{});
// NOLINTEND(bugprone-macro-parentheses)

/// The frame's entity block.
SIM_DECLARE_ENTITY_BLOCK(entities_, SIM_ENTITY_KINDS)

/// Calls `f(std::type_identity<Kind>{})` for every kind of the frame's block in kind order.
template <class F>
void ForEachKind(F&& f) {
    entities_::ForEachKind(std::forward<F>(f));
}

// The slot operations of an entity block, which the frame's create, get and destroy are made of.

/// Makes the lowest free slot of the kind live with its next version; null when every slot is live.
template <class K, class Block>
K* TakeFreeSlot(Block& block) {
    K* slots = block.template Slots<K>();
    for (int i = 0; i < K::MAX_COUNT; ++i) {
        Entity& header = slots[i]._entity;
        if (header._active) continue;
        header._ref._version += 1;
        header._active = true;
        return &slots[i];
    }
    return nullptr;
}
/// The live slot that the reference names, or null; throws std::out_of_range for an index outside the kind's array.
template <class K, class Block>
K* LiveSlot(Block& block, TypedEntityRef<K::Type> ref) {
    K* slot = block.template Slot<K>(ref._index);
    return slot->_entity._active && slot->_entity._ref._version == ref._version ? slot : nullptr;
}
/// Zeroes a slot and frees it: the header keeps its place and takes the next version.
template <class K>
void ClearSlot(K* slot) {
    Entity header = slot->_entity;
    std::memset(static_cast<void*>(slot), 0, sizeof(K));
    header._ref._version += 1;
    header._active = false;
    slot->_entity = header;
}
/// Gives every slot of a zero-filled block its identity: its index, version 1 and its kind.
template <class Block>
void NumberSlots(Block& block) {
    Block::ForEachKind([&block]<class K>(std::type_identity<K>) {
        K* slots = block.template Slots<K>();
        for (int i = 0; i < K::MAX_COUNT; ++i) slots[i]._entity._ref = EntityRef{i, 1, K::Type};
    });
}

static_assert(sizeof(entities_) == EntityBlockBytes);
static_assert(offsetof(entities_, AuxiliaryCollider_) == 32768 && offsetof(entities_, Mind_) == 83264);
static_assert(offsetof(entities_, Behavior_CarryingBomb_) == 171376);
static_assert(offsetof(entities_, Behavior_TrackerRecall_) == 222324);

/// Whether the kind carries a component; the accessors of `Entity` are built from these.
template <class K>
concept HasTransform2D = requires(K k) { k.Transform2D; };
template <class K>
concept HasDynamicBody = requires(K k) { k.DynamicBody; };
template <class K>
concept HasView = requires(K k) { k.View; };
template <class K>
concept HasDuration = requires(K k) { k.Duration; };
template <class K>
concept HasBehaviorComponent = requires(K k) { k.BehaviorComponent; };

/// Walks the live slots of one kind; code may request destroys while walking, since they take effect only at
/// the end of the tick.
template <class K>
struct KindIterator {
    std::int32_t _index = -1;
    K* _ptr = nullptr;
    K* Current = nullptr;

    KindIterator() = default;
    explicit KindIterator(K* slot0) : _ptr(slot0) {}

    /// Moves to the next live slot; false (and `Current` null) once none is left.
    bool Next() {
        while (_index < K::MAX_COUNT) {
            ++_index;
            if (_index >= K::MAX_COUNT) break;
            if (_ptr[_index]._entity._active) {
                Current = _ptr + _index;
                return true;
            }
        }
        _index = K::MAX_COUNT;
        Current = nullptr;
        return false;
    }
};

#define SIM_ITERATOR_ALIAS(Kind, plural) using Kind##Iterator = KindIterator<Kind>;
SIM_ITERABLE_KINDS(SIM_ITERATOR_ALIAS)
#undef SIM_ITERATOR_ALIAS

/// The header of a slot.
struct EntityFilter {
    sim::Entity* Entity = nullptr;
};
/// The header and the view of a live slot of a kind with a view.
struct ViewFilter {
    sim::Entity* Entity = nullptr;
    sim::View* View = nullptr;
};

/// The kind's record at a header's address, or null when the header is of another kind or null.
template <class K>
K* CastTo(Entity* entity) {
    if (entity == nullptr || entity->Type() != K::Type) return nullptr;
    return reinterpret_cast<K*>(entity);
}

} // namespace sim
