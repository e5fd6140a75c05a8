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

#pragma pack(push, 4)
/// The slot record of each kind: the header, the kind's components in slot order, then its fields record.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_DECLARE_KIND(Kind, id, capacity, bytes, members)                                                           \
    struct Kind {                                                                                                      \
        static constexpr EntityTypes Type = EntityTypes::Kind;                                                         \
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
SIM_ENTITY_KINDS(SIM_DECLARE_KIND)
#undef SIM_DECLARE_KIND
#pragma pack(pop)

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

/// Calls `f(std::type_identity<Kind>{})` for every kind in kind order.
template <class F>
void ForEachKind(F&& f) {
#define SIM_KIND_CALL(Kind, id, capacity, bytes, members) f(std::type_identity<Kind>{});
    SIM_ENTITY_KINDS(SIM_KIND_CALL)
#undef SIM_KIND_CALL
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

#pragma pack(push, 4)
/// The frame's entity block: every kind's array of slots back to back in kind order.
struct entities_ {
#define SIM_BLOCK_ARRAY(Kind, id, capacity, bytes, members) Kind Kind##_[capacity];
    SIM_ENTITY_KINDS(SIM_BLOCK_ARRAY)
#undef SIM_BLOCK_ARRAY

    /// Slot 0 of the kind's array.
    template <class K>
    K* Slots();
    /// Slot `index` of the kind's array; throws std::out_of_range outside 0 .. MAX_COUNT - 1.
    template <class K>
    K* Slot(int index) {
        CheckIndex(index, K::MAX_COUNT);
        return Slots<K>() + index;
    }
    /// Every slot of every kind, live or free, in kind order and slot order.
    static void Serialize(entities_* block, kit::BitStream& stream);
};
#pragma pack(pop)

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_BLOCK_SLOTS(Kind, id, capacity, bytes, members)                                                            \
    template <>                                                                                                        \
    inline Kind* entities_::Slots<Kind>() {                                                                            \
        return Kind##_;                                                                                                \
    }
// NOLINTEND(bugprone-macro-parentheses)
SIM_ENTITY_KINDS(SIM_BLOCK_SLOTS)
#undef SIM_BLOCK_SLOTS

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
