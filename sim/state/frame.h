#pragma once

#include "platform/kit/physics/physics_scene.h"
#include "platform/kit/session/frame_base.h"
#include "sim/state/entities.h"
#include "sim/state/errors.h"
#include "sim/state/events.h"
#include "sim/state/globals.h"
#include "sim/state/manifold_filter.h"
#include "sim/state/runtime_config.h"
#include "sim/state/signals.h"
#include "sim/state/simulation_config.h"
#include "sim/state/system_base.h"

#include <boost/preprocessor/control/iif.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>
#include <vector>

namespace sim {

class MapExtraData;

/// Tests of a kind's name in the frame's expansions: SIM_KIND_IN(LIST, Kind) is 1 when SIM_LIST_Kind is defined
/// as SIM_KIND_PROBE, else 0.
#define SIM_KIND_PROBE ~, 1
#define SIM_KIND_SECOND(a, b, ...) b
#define SIM_KIND_TEST(...) SIM_KIND_SECOND(__VA_ARGS__, 0, ~)
#define SIM_KIND_IN(list, Kind) SIM_KIND_TEST(list##_##Kind)
#define SIM_KIND_NOTHING(...)
/// `Collectible` has no create; `Character` and `ImpendingSpawn` get their iterators through `Framelike`.
#define SIM_NO_CREATE_Collectible SIM_KIND_PROBE
#define SIM_FRAMELIKE_Character SIM_KIND_PROBE
#define SIM_FRAMELIKE_ImpendingSpawn SIM_KIND_PROBE
#define SIM_FRAMELIKE_GET_Mind SIM_KIND_PROBE

/// Logs that no system of a class was found; `name` is the class's type-info name.
void LogMissingSystem(const char* name);

/// One player's join data: the bytes exactly as received and the record decoded from them.
struct RuntimePlayerData {
    std::vector<std::uint8_t> Data;
    std::shared_ptr<const RuntimePlayer> Player;
};

/// The join data received so far, by player index. Frames share a map by reference and never change one in
/// place: storing an entry makes a new map.
using PlayerDataMap = std::map<std::int32_t, RuntimePlayerData>;

/// A buffer of the live entities that carry a view, taken from a pool and handed back when it is destroyed.
class ViewBuffer {
public:
    ViewBuffer();
    ~ViewBuffer();
    ViewBuffer(const ViewBuffer&) = delete;
    ViewBuffer& operator=(const ViewBuffer&) = delete;

    [[nodiscard]] int Count() const { return count_; }
    [[nodiscard]] const ViewFilter& operator[](int i) const { return (*entries_)[static_cast<std::size_t>(i)]; }
    void Append(ViewFilter entry) { (*entries_)[static_cast<std::size_t>(count_++)] = entry; }

private:
    std::unique_ptr<std::vector<ViewFilter>> entries_;
    int count_ = 0;
};

/// Reading a frame without depending on `Frame`.
class Framelike {
public:
    virtual ~Framelike() = default;
    virtual ImpendingSpawnIterator GetAllImpendingSpawns() = 0;
    virtual CharacterIterator GetAllCharacters() = 0;
    virtual Mind* GetMind(EntityRefMind ref) = 0;
};

/// The complete simulation state of one tick: the global block and the entity block, both fixed, zero-filled
/// when allocated and copied byte for byte between frames; plus what is shared by every frame of the session
/// (systems, configuration, join data) or derived from the blocks (signal receivers).
///
/// Systems take no frame: during a tick `Current` names the frame being simulated.
class Frame : public kit::FrameBase, public Framelike {
public:
    /// The frame being simulated; between ticks, whatever was set last.
    static inline Frame* Current = nullptr;
    /// The value `Current` had before the running tick began.
    static inline Frame* oldValue = nullptr;

    /// A frame that only has its two zero-filled blocks, without slot identities.
    Frame();
    /// A frame of a session: every frame of a session is built from the same arguments.
    Frame(std::shared_ptr<const SystemList> systems, const kit::SessionConfig& sessionConfig,
          std::shared_ptr<const sim::RuntimeConfig> runtimeConfig, const sim::SimulationConfig* simulationConfig,
          kit::FP deltaTime, int simulationRate);
    ~Frame() override;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    [[nodiscard]] std::uint64_t CalculateChecksum() override;
    /// The raw-memory checksum from the CRCs of the two blocks: 31 x G + E + 16337, wrapping.
    [[nodiscard]] static constexpr std::uint64_t CombineChecksums(std::uint64_t globals, std::uint64_t entities) {
        return 31 * globals + entities + 16337;
    }
    /// This frame's state becomes a copy of the other's: its blocks, join data, number and status. The event
    /// chain and the destroy queue stay this frame's own.
    void CopyFrom(const kit::FrameBase& other) override;
    /// The snapshot: the players, globals and entities blocks, each behind a 4-byte little-endian length.
    [[nodiscard]] std::vector<std::uint8_t> Serialize() override;
    /// Reads a snapshot; checks all of it first and throws, leaving the frame unchanged, when it is malformed.
    void Deserialize(std::span<const std::uint8_t> snapshot) override;
    [[nodiscard]] std::vector<std::uint8_t> SerializeRuntimePlayers() const;
    [[nodiscard]] std::vector<std::uint8_t> SerializeGlobals() const;
    [[nodiscard]] std::vector<std::uint8_t> SerializeEntities() const;
    /// Releases the events of this frame's chain to their pools and empties it.
    void Reset();
    /// Releases the two blocks.
    void Free();

    [[nodiscard]] globals_* Global() const { return _globals.get(); }
    [[nodiscard]] entities_* Entities() const { return _entities.get(); }
    [[nodiscard]] kit::RngSession* RNG() const { return &_globals->RngSession; }
    [[nodiscard]] kit::FP DeltaTime() const { return _globals->DeltaTime; }
    [[nodiscard]] int SimulationRate() const { return _simulationRate; }
    [[nodiscard]] int PlayerCount() const { return _sessionConfig.PlayerCount; }
    [[nodiscard]] const sim::RuntimeConfig* RuntimeConfig() const { return _runtimeConfig.get(); }
    [[nodiscard]] const sim::SimulationConfig* SimulationConfig() const { return _simulationConfig; }
    [[nodiscard]] const kit::SessionConfig& SessionConfig() const { return _sessionConfig; }
    [[nodiscard]] const SystemList& Systems() const { return *_systems; }
    [[nodiscard]] FrameEvents& Events() { return _frameEvents; }
    [[nodiscard]] FrameSignals& Signals() { return *_frameSignals; }
    /// The 2D physics over this frame's bodies and the map's static colliders; null for a frame without context.
    [[nodiscard]] kit::PhysicsScene2D* Scene() const { return _scene.get(); }
    /// The newest event of this frame's chain.
    [[nodiscard]] kit::EventBase* EventHead() const { return _events; }
    /// The map asset named by the globals, or null.
    [[nodiscard]] kit::Map* Map() const;
    /// The number of static colliders of the map.
    [[nodiscard]] int StaticCount() const;
    /// The map's simulation data: the user asset of the map that the globals name, when it is one; else null.
    /// Derived from the frame on every call, so it follows restored snapshots and never outlives a session.
    [[nodiscard]] const sim::MapExtraData* MapExtraData() const;
    /// The first system of the list that filters contact manifolds, or one that keeps them all.
    [[nodiscard]] IManifoldFilter& EntityManifoldFilter() const { return *_manifoldFilter; }

    /// Copies an input into player slot `player`; throws ArgumentOutOfRangeError "player" outside 0..11.
    void SetPlayerInput(int player, const Input& input);
    Input* GetPlayerInput(int player);
    /// The join data of a player, or null when none has arrived.
    [[nodiscard]] const RuntimePlayer* GetPlayerData(int player) const;
    [[nodiscard]] const std::shared_ptr<const PlayerDataMap>& PlayerData() const { return _playerData; }
    /// Stores and announces the join data that the session delivered in this tick. Data that cannot be decoded,
    /// is longer than any join data can be, or names a hero that is unknown or not a hero asset, is logged and
    /// ignored; the player's earlier record, if any, stays.
    void UpdatePlayerData();

    /// The first system whose class is exactly T and its position, or (null, -1) with an error log line.
    template <class T>
    std::pair<T*, int> FindSystem() const;
    [[nodiscard]] bool SystemIsEnabled(const SystemBase* system) const;
    template <class T>
    [[nodiscard]] bool SystemIsEnabled() const {
        const auto found = FindSystem<T>();
        return found.first != nullptr && BitSet256::IsSet(&_globals->Systems, found.second);
    }
    /// Clears the system's bit and calls its `OnDisabled` (an error there is logged); nothing when it is already
    /// disabled. Nothing enables a system again.
    template <class T>
    void SystemDisable() {
        Disable(FindSystem<T>().first);
    }

    /// The tick bracket: `Current` becomes this frame and leftover destroys are dropped; at the end the queued
    /// destroys are carried out, oldest first, and `Current` is restored whatever happens.
    void PreSimulatePrepare();
    void PostSimulateCleanup();

    /// Pushes a raised event on the chain, newest first.
    void AddEvent(kit::EventBase* event);

    /// The entity operations of every kind: the lowest free slot, or null when every slot is live.
    template <class K>
    K* Create();
    /// The live slot that the reference names, or null.
    template <class K>
    K* Get(TypedEntityRef<K::Type> ref);
    [[nodiscard]] Entity* GetEntity(EntityRef ref);
    [[nodiscard]] bool EntityExists(EntityRef ref) { return GetEntity(ref) != nullptr; }
    /// Queues a live entity's destruction for the end of the tick; logs an error for null or a free slot.
    void DestroyEntity(Entity* entity);
    /// Queues the reference without any test.
    void DestroyEntity(EntityRef ref);
    template <class K>
    KindIterator<K> GetAll() {
        return KindIterator<K>(_entities->Slots<K>());
    }
    /// Every slot of the block, live or free, in block order.
    [[nodiscard]] std::vector<EntityFilter> GetAllEntitiesUnsafe();
    /// Every live entity of a kind with a view, in kind and slot order.
    [[nodiscard]] std::unique_ptr<ViewBuffer> GetAllViews();

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_FRAME_GET_OP(Kind)                                                                                         \
    Kind* Get##Kind(EntityRef##Kind ref) { return Get<Kind>(ref); }
// NOLINTEND(bugprone-macro-parentheses)
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_FRAME_GET_OVERRIDE(Kind)                                                                                   \
    Kind* Get##Kind(EntityRef##Kind ref) override { return Get<Kind>(ref); }
// NOLINTEND(bugprone-macro-parentheses)
#define SIM_FRAME_KIND_OPS(Kind, id, capacity, bytes, members)                                                         \
    BOOST_PP_IIF(SIM_KIND_IN(SIM_FRAMELIKE_GET, Kind), SIM_FRAME_GET_OVERRIDE, SIM_FRAME_GET_OP)(Kind)
    SIM_ENTITY_KINDS(SIM_FRAME_KIND_OPS)
#undef SIM_FRAME_KIND_OPS
#undef SIM_FRAME_GET_OVERRIDE
#undef SIM_FRAME_GET_OP
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_FRAME_CREATE_OP(Kind)                                                                                      \
    Kind* Create##Kind() { return Create<Kind>(); }
// NOLINTEND(bugprone-macro-parentheses)
#define SIM_FRAME_CREATE(Kind, id, capacity, bytes, members)                                                           \
    BOOST_PP_IIF(SIM_KIND_IN(SIM_NO_CREATE, Kind), SIM_KIND_NOTHING, SIM_FRAME_CREATE_OP)(Kind)
    SIM_ENTITY_KINDS(SIM_FRAME_CREATE)
#undef SIM_FRAME_CREATE
#undef SIM_FRAME_CREATE_OP
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_FRAME_NULL_CHECK(Kind)                                                                                     \
    Kind* Create##Kind##WithNullCheck() { return CreateWithNullCheck<Kind>(); }
    // NOLINTEND(bugprone-macro-parentheses)
    SIM_NULL_CHECKED_KINDS(SIM_FRAME_NULL_CHECK)
#undef SIM_FRAME_NULL_CHECK
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_FRAME_POINTER_DESTROY(Kind)                                                                                \
    void Destroy##Kind(Kind* entity) { DestroyLive(entity != nullptr ? &entity->_entity : nullptr); }
    // NOLINTEND(bugprone-macro-parentheses)
    SIM_POINTER_DESTROY_KINDS(SIM_FRAME_POINTER_DESTROY)
#undef SIM_FRAME_POINTER_DESTROY
#define SIM_FRAME_REFERENCE_DESTROY(Kind)                                                                              \
    void Destroy##Kind(EntityRef##Kind ref) { DestroyEntity(static_cast<EntityRef>(ref)); }
    SIM_REFERENCE_DESTROY_KINDS(SIM_FRAME_REFERENCE_DESTROY)
#undef SIM_FRAME_REFERENCE_DESTROY
#define SIM_FRAME_ITERATOR_OP(Kind, plural)                                                                            \
    Kind##Iterator GetAll##plural() { return GetAll<Kind>(); }
#define SIM_FRAME_ITERATOR_NONE(Kind, plural)
#define SIM_FRAME_ITERATOR(Kind, plural)                                                                               \
    BOOST_PP_IIF(SIM_KIND_IN(SIM_FRAMELIKE, Kind), SIM_FRAME_ITERATOR_NONE, SIM_FRAME_ITERATOR_OP)(Kind, plural)
    SIM_ITERABLE_KINDS(SIM_FRAME_ITERATOR)
#undef SIM_FRAME_ITERATOR
#undef SIM_FRAME_ITERATOR_NONE
#undef SIM_FRAME_ITERATOR_OP
    ImpendingSpawnIterator GetAllImpendingSpawns() override { return GetAll<ImpendingSpawn>(); }
    CharacterIterator GetAllCharacters() override { return GetAll<sim::Character>(); }
    bool CharacterExists(EntityRefCharacter ref) { return GetCharacter(ref) != nullptr; }
    bool MindExists(EntityRefMind ref) { return GetMind(ref) != nullptr; }

private:
    template <class K>
    K* CreateWithNullCheck();
    template <class K>
    void DestroyKind(K* slot);
    void DestroyLive(Entity* entity);
    void DestroyEntityInternal(Entity* entity);
    void Disable(SystemBase* system);
    void InitGen();
    void Allocate();
    void BuildScene();

    struct BlockDeleter {
        void operator()(void* block) const;
    };
    std::unique_ptr<globals_, BlockDeleter> _globals;
    std::unique_ptr<entities_, BlockDeleter> _entities;
    int _simulationRate = 0;
    FrameEvents _frameEvents{*this};
    std::unique_ptr<FrameSignals> _frameSignals;
    std::shared_ptr<IManifoldFilter> _manifoldFilter = std::make_shared<DummyManifoldFilter>();
    kit::EventBase* _events = nullptr;
    std::shared_ptr<const sim::RuntimeConfig> _runtimeConfig;
    const sim::SimulationConfig* _simulationConfig = nullptr;
    kit::SessionConfig _sessionConfig;
    std::shared_ptr<const SystemList> _systems;
    std::vector<EntityRef> _destroy;
    std::size_t _destroyHead = 0;
    std::shared_ptr<const PlayerDataMap> _playerData;
    kit::CollisionLayerMatrix _layers = kit::CollisionLayerMatrix::AllTouching();
    std::vector<kit::BodyEntry> _bodies;
    std::unique_ptr<kit::PhysicsScene2D> _scene;
};

/// Finds baked polygons in the active registry.
[[nodiscard]] const kit::ConvexPolygon2D* FindPolygon(std::int32_t polygonAsset);

template <class T>
std::pair<T*, int> Frame::FindSystem() const {
    if (_systems) {
        for (std::size_t i = 0; i < _systems->size(); ++i) {
            SystemBase* system = (*_systems)[i].get();
            if (system != nullptr && typeid(*system) == typeid(T))
                return {static_cast<T*>(system), static_cast<int>(i)};
        }
    }
    LogMissingSystem(typeid(T).name());
    return {nullptr, -1};
}

template <class K>
K* Frame::Create() {
    K* slot = TakeFreeSlot<K>(*_entities);
    if (slot == nullptr) return nullptr;
    Signals().OnEntityCreated(&slot->_entity);
    Signals().KindCreated(slot);
    return slot;
}

template <class K>
K* Frame::CreateWithNullCheck() {
    if (K* slot = Create<K>()) return slot;
    throw std::runtime_error(std::string("Create") + K::Name + " returned null");
}

template <class K>
K* Frame::Get(TypedEntityRef<K::Type> ref) {
    return LiveSlot<K>(*_entities, ref);
}

template <EntityTypes K>
typename TypedEntityRef<K>::Record* TypedEntityRef<K>::Ptr() const {
    return Frame::Current != nullptr ? Frame::Current->Get<Record>(*this) : nullptr;
}

} // namespace sim
