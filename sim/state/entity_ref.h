#pragma once

#include "platform/kit/bit_stream.h"
#include "sim/state/entity_kinds.h"

#include <cstdint>
#include <string>

namespace sim {

struct Entity;

/// The kind of an entity, 1 to 89; 0 names no entity.
enum class EntityTypes : std::int32_t {
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_KIND_ENUM(Kind, id, capacity, bytes, members) Kind = id,
    // NOLINTEND(bugprone-macro-parentheses)
    SIM_ENTITY_KINDS(SIM_KIND_ENUM)
#undef SIM_KIND_ENUM
};

inline constexpr int EntityKindCount = 89;

/// The kind's name ("Character"), or the number as text for a value that names no kind.
[[nodiscard]] std::string KindName(EntityTypes type);
/// Whether the value is one of the 89 kinds.
[[nodiscard]] constexpr bool IsKind(EntityTypes type) {
    return static_cast<std::int32_t>(type) >= 1 && static_cast<std::int32_t>(type) <= EntityKindCount;
}

/// Maps a kind's value to its slot record.
template <EntityTypes K>
struct KindRecord;

#pragma pack(push, 4)
/// A versioned reference to an entity of any kind: 12 bytes, a plain value that stops resolving once the entity
/// it names has been destroyed.
struct EntityRef {
    std::int32_t _index = 0;
    std::int32_t _version = 0;
    EntityTypes _type{};

    static const EntityRef None;

    [[nodiscard]] constexpr EntityTypes Type() const { return _type; }
    /// The entity's header in `Frame::Current`, or null.
    [[nodiscard]] Entity* Ptr() const;

    friend constexpr bool operator==(EntityRef a, EntityRef b) = default;
    [[nodiscard]] constexpr std::int32_t GetHashCode() const {
        std::uint32_t h = 17;
        h = h * 31 + static_cast<std::uint32_t>(_index);
        h = h * 31 + static_cast<std::uint32_t>(_version);
        h = h * 31 + static_cast<std::uint32_t>(_type);
        return static_cast<std::int32_t>(h);
    }
    /// "[EntityRef Type:Character Index:3]"; the version is not shown.
    [[nodiscard]] std::string ToString() const;
    static void Serialize(EntityRef* ref, kit::BitStream& stream) {
        stream.Serialize(ref->_index);
        stream.Serialize(ref->_version);
        auto type = static_cast<std::int32_t>(ref->_type);
        stream.Serialize(type);
        ref->_type = static_cast<EntityTypes>(type);
    }
};
#pragma pack(pop)
static_assert(sizeof(EntityRef) == 12);

inline constexpr EntityRef EntityRef::None{};

/// The n-th prime number, 1-based; the per-kind seed of the typed reference hashes.
[[nodiscard]] constexpr std::uint32_t NthPrime(int n) {
    std::uint32_t candidate = 1;
    for (int found = 0; found < n;) {
        ++candidate;
        bool prime = candidate >= 2;
        for (std::uint32_t d = 2; d * d <= candidate; ++d)
            if (candidate % d == 0) prime = false;
        if (prime) ++found;
    }
    return candidate;
}

[[noreturn]] void ThrowEntityRefCast(EntityTypes target, EntityTypes actual);

#pragma pack(push, 4)
/// A versioned reference to an entity of one kind: 8 bytes, the kind is the type itself.
template <EntityTypes K>
struct TypedEntityRef {
    using Record = typename KindRecord<K>::Type;
    static constexpr EntityTypes Kind = K;
    static constexpr std::uint32_t HashSeed = NthPrime(static_cast<int>(K) + 11);

    std::int32_t _index = 0;
    std::int32_t _version = 0;

    static const TypedEntityRef None;

    constexpr TypedEntityRef() = default;
    constexpr TypedEntityRef(std::int32_t index, std::int32_t version) : _index(index), _version(version) {}
    /// The checked conversion: the null kind gives the typed null, another kind throws InvalidCastError.
    explicit TypedEntityRef(EntityRef ref) {
        if (ref._type == EntityTypes{}) return;
        if (ref._type != K) ThrowEntityRefCast(K, ref._type);
        _index = ref._index;
        _version = ref._version;
    }
    /// Always succeeds and sets the kind, also for the typed null.
    constexpr operator EntityRef() const { return EntityRef{_index, _version, K}; } // NOLINT

    [[nodiscard]] constexpr std::int32_t index() const { return _index; }
    /// The live slot in `Frame::Current`, or null.
    [[nodiscard]] Record* Ptr() const;

    friend constexpr bool operator==(TypedEntityRef a, TypedEntityRef b) = default;
    [[nodiscard]] constexpr std::int32_t GetHashCode() const {
        std::uint32_t h = HashSeed;
        h = h * 31 + static_cast<std::uint32_t>(_index);
        h = h * 31 + static_cast<std::uint32_t>(_version);
        return static_cast<std::int32_t>(h);
    }
    static void Serialize(TypedEntityRef* ref, kit::BitStream& stream) {
        stream.Serialize(ref->_index);
        stream.Serialize(ref->_version);
    }
};
#pragma pack(pop)

template <EntityTypes K>
inline constexpr TypedEntityRef<K> TypedEntityRef<K>::None{};

/// The references of a table's kinds, expanded in namespace `sim`: each row's slot record declared, its value
/// mapped to it, and its typed reference (`EntityRefCharacter` for `Character`). A kind's value is its row's id,
/// which for the frame's table is its enumerator.
#define SIM_DECLARE_KIND_REFERENCES(TABLE) TABLE(SIM_KIND_REFERENCE)
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_KIND_REFERENCE(Kind, id, capacity, bytes, members)                                                         \
    struct Kind;                                                                                                       \
    template <>                                                                                                        \
    struct KindRecord<static_cast<EntityTypes>(id)> {                                                                  \
        using Type = Kind;                                                                                             \
    };                                                                                                                 \
    using EntityRef##Kind = TypedEntityRef<static_cast<EntityTypes>(id)>;                                              \
    static_assert(sizeof(EntityRef##Kind) == 8);
// NOLINTEND(bugprone-macro-parentheses)
SIM_DECLARE_KIND_REFERENCES(SIM_ENTITY_KINDS)

} // namespace sim
