/*
 * Holds one tick's whole simulation state in two flat memory blocks, globals and entities, beside
 * a shared map of the players' join data. Flat blocks let a frame be copied with `memcpy` and
 * checksummed as raw bytes, while snapshots go field by field through bit streams. The physics
 * scene and its body list point into the blocks, so these stay at one address until `Free`. A tick
 * runs between `PreSimulatePrepare` and `PostSimulateCleanup`; destroy requests made in between
 * are queued and carried out in the latter.
 */
#include "sim/state/frame.h"

#include "platform/kit/crc64.h"
#include "platform/kit/log.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace sim {
namespace {

/// Room for a full session: the count, then for each of 12 players its index, its join data of up to 1,024 bytes
/// behind a presence bit and a 16-bit length, and the decoded record, whose form is no longer than those bytes.
constexpr std::size_t PlayersBlockBits =
    32 + kit::MaxPlayers * (32 + 1 + 16 + 8 * RuntimeRecordCapacity + 8 * RuntimeRecordCapacity);
// Rounds up to whole bytes: 12 players with 1,024-byte records need 197,228 bits, which is
// 24,653.5 bytes and so becomes 24,654.
constexpr std::size_t PlayersBlockCapacity = (PlayersBlockBits + 7) / 8;
constexpr std::size_t GlobalsBlockCapacity = 2 * sizeof(globals_);
constexpr std::size_t EntitiesBlockCapacity = 2 * sizeof(entities_);

template <class T>
std::span<const std::uint8_t> BytesOf(const T* block) {
    return {reinterpret_cast<const std::uint8_t*>(block), sizeof(T)};
}

// No constructor runs, so T must be valid as all zero bytes. Padding is zeroed as well, which
// matters because the raw checksum reads it. The memory must go back through `std::free`, as
// `BlockDeleter` does.
template <class T>
T* AllocateZeroed() {
    void* memory = std::calloc(1, sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
}

// The length goes first, lowest byte first whatever the host's byte order: 300 is written as 2C 01
// 00 00.
void AppendBlock(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& block) {
    const auto length = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    out.insert(out.end(), block.begin(), block.end());
}

// The returned spans point into `data` and copy nothing, so `data` must outlive them.
std::vector<std::span<const std::uint8_t>> Unpack(std::span<const std::uint8_t> data) {
    std::vector<std::span<const std::uint8_t>> blocks;
    std::size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 4) throw std::out_of_range("snapshot: truncated block length");
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<std::uint32_t>(data[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += 4;
        // Comparing with the bytes left avoids a sum that could overflow. With 10 bytes in all and
        // `at` at 4, a length of 6 passes and 7 throws.
        if (length > data.size() - at) throw std::out_of_range("snapshot: block beyond the end of the data");
        blocks.push_back(data.subspan(at, length));
        at += length;
    }
    // Empty input skips the loop and is refused here.
    if (blocks.size() != 3) throw std::invalid_argument("snapshot: expected three blocks");
    return blocks;
}

// Up to 7 bits may remain, since a block ends on a whole byte; 8 or more mean at least one byte
// that no field has read.
void RequireFullyRead(const kit::BitStream& stream, const char* block) {
    if (stream.RemainingBits() >= 8) throw std::invalid_argument(std::string("snapshot: trailing bytes in ") + block);
}

// A slot's version is even exactly while its entity is active, and starts no lower than 1: version
// 1 inactive and version 2 active pass, version 2 inactive throws. The header must also name its
// own slot and kind, because references find entities by these values.
void ValidateHeaders(entities_& block) {
    ForEachKind([&block]<class K>(std::type_identity<K>) {
        K* slots = block.Slots<K>();
        for (int i = 0; i < K::MAX_COUNT; ++i) {
            const Entity& header = slots[i]._entity;
            const bool even = header._ref._version % 2 == 0;
            if (header._ref._index != i || header._ref._type != K::Type || header._ref._version < 1 ||
                even != header._active)
                throw std::invalid_argument(kit::Format("snapshot: bad header in slot {0} of {1}", i, K::Name));
        }
    });
    for (const auto& slot : block.Behavior_HideCharacters_)
        if (slot.Fields.collidingCharactersCount > 16) throw std::invalid_argument("snapshot: bad brush count");
}

std::mutex viewPoolMutex;
std::vector<std::unique_ptr<std::vector<ViewFilter>>> viewPool;

} // namespace

void LogMissingSystem(const char* name) {
    kit::Log::Error(
        kit::Format("System '{0}' not found, did you forget to add it to SystemSetup.CreateSystems ?", name));
}

// Takes a used array from the process-wide pool if there is one, so a new array is allocated only
// when the pool has none to give. The lock covers just the pool, not the allocation.
ViewBuffer::ViewBuffer() {
    {
        std::scoped_lock lock(viewPoolMutex);
        if (!viewPool.empty()) {
            entries_ = std::move(viewPool.back());
            viewPool.pop_back();
        }
    }
    if (!entries_) entries_ = std::make_unique<std::vector<ViewFilter>>(EntitySlotCount);
}

ViewBuffer::~ViewBuffer() {
    std::scoped_lock lock(viewPoolMutex);
    viewPool.push_back(std::move(entries_));
}

void Frame::BlockDeleter::operator()(void* block) const {
    std::free(block);
}

// Leaves every slot header zero, without numbering, systems or scene. `ValidateHeaders` would
// refuse such headers, so the frame needs the state of a numbered one, as `CopyFrom` brings it.
Frame::Frame() {
    Allocate();
    _playerData = std::make_shared<PlayerDataMap>();
}

Frame::Frame(std::shared_ptr<const SystemList> systems, const kit::SessionConfig& sessionConfig,
             std::shared_ptr<const sim::RuntimeConfig> runtimeConfig, const sim::SimulationConfig* simulationConfig,
             kit::FP deltaTime, int simulationRate)
    : _simulationRate(simulationRate), _runtimeConfig(std::move(runtimeConfig)), _simulationConfig(simulationConfig),
      _sessionConfig(sessionConfig), _systems(std::move(systems)) {
    if (!_systems) throw NullReferenceError("Frame: no systems");
    if (!_runtimeConfig) throw NullReferenceError("Frame: no match configuration");
    _destroy.reserve(1024);
    _playerData = std::make_shared<PlayerDataMap>();
    Allocate();
    InitGen();
    _frameSignals = std::make_unique<FrameSignals>(*this, *_systems);
    // The first system in list order that is a manifold filter wins; later ones are not asked.
    for (const auto& system : *_systems)
        if (auto* filter = dynamic_cast<IManifoldFilter*>(system.get())) {
            // This pointer aims at the filter but shares ownership of the whole system list, so
            // the filter lives as long as the frame uses it.
            _manifoldFilter = std::shared_ptr<IManifoldFilter>(_systems, filter);
            break;
        }
    const std::optional<std::string>& mapGuid = _runtimeConfig->Map.Guid;
    // Without a registry, a GUID or a matching map, the id keeps the zero from the allocation.
    if (auto* registry = kit::AssetRegistry::Active(); registry != nullptr && mapGuid) {
        if (auto* map = registry->FindByGuid<kit::Map>(*mapGuid)) _globals->Map._id = map->Id();
    }
    _globals->RngSession.Seed(_runtimeConfig->Seed);
    _globals->DeltaTime = deltaTime;
    // Bit i stands for the system at place i in the list. `SystemIsEnabled` reads the bit by
    // `RuntimeIndex`, so the two numbers must agree.
    for (std::size_t i = 0; i < _systems->size(); ++i)
        if ((*_systems)[i]->StartEnabled()) BitSet256::Set(&_globals->Systems, static_cast<int>(i));
    const sim::SimulationConfig::SimulationConfigPhysics defaults;
    const auto& physics =
        _simulationConfig != nullptr && _simulationConfig->Physics ? *_simulationConfig->Physics : defaults;
    auto& settings = _globals->PhysicsSettings;
    settings.Gravity = {physics.Gravity[0], physics.Gravity[1], physics.Gravity[2]};
    settings.SolverIterations = physics.SolverIterations;
    settings.Substeps = physics.Substeps;
    settings.UseAngularVelocity = physics.UseAngularVelocity;
    settings.RaiseCollisionEventsForStatics = physics.RaiseCollisionEventsForStatics;
    settings.IsMultithreaded = physics.IsMultithreaded;
    settings.PenetrationAllowance = physics.PenetrationAllowance;
    settings.PenetrationCorrection = physics.PenetrationCorrection;
    settings.MinLinearIntegration = physics.MinLinearIntegration;
    settings.AllowSleeping = physics.AllowSleeping;
    settings.UseIslandsForSleepDetection = physics.UseIslandsForSleepDetection;
    settings.SleepTimeSec = physics.SleepTimeSec;
    settings.LinearSleepTolerance = physics.LinearSleepTolerance;
    settings.AngularSleepToleranceInRad = physics.AngularSleepToleranceInRad;
    // An empty matrix keeps the layers as they are. Otherwise they are reset first: three entries
    // set masks 0 to 2, the rest keep their reset value, and entries beyond the last mask are
    // ignored.
    if (!physics.LayerMatrix.empty()) {
        _layers = {};
        for (std::size_t i = 0; i < physics.LayerMatrix.size() && i < _layers.Masks.size(); ++i)
            _layers.Masks[i] = static_cast<std::uint32_t>(physics.LayerMatrix[i]);
    }
    // Runs last because it looks up the map through the id stored above and hands the scene
    // pointers to the settings and layers.
    BuildScene();
}

const kit::ConvexPolygon2D* FindPolygon(std::int32_t polygonAsset) {
    const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    const auto* asset = registry != nullptr ? registry->Find<kit::PolygonAsset>(polygonAsset) : nullptr;
    return asset != nullptr ? &asset->Polygon : nullptr;
}

// `blockIndex` counts every slot of every kind, including those without a body, so it equals the
// slot's position in `GetAllEntitiesUnsafe`. If the first kind had 3 slots and no body, the next
// kind's first body would get 3.
void Frame::BuildScene() {
    std::uint32_t blockIndex = 0;
    ForEachKind([this, &blockIndex]<class K>(std::type_identity<K>) {
        K* slots = _entities->Slots<K>();
        for (int i = 0; i < K::MAX_COUNT; ++i, ++blockIndex) {
            // These pointers go into the entity block for good, which is why copying and restoring
            // overwrite the block's bytes instead of replacing it.
            if constexpr (HasDynamicBody<K>)
                _bodies.push_back({&slots[i]._entity, &slots[i].DynamicBody, &slots[i].Transform2D, blockIndex});
        }
    });
    const kit::Map* map = Map();
    const kit::StaticColliderIndex* statics = map != nullptr ? &map->Index(&FindPolygon) : nullptr;
    _scene =
        std::make_unique<kit::PhysicsScene2D>(&_globals->PhysicsSettings, _bodies, statics, &FindPolygon, &_layers);
}

// Hands the remaining events back to their pools and clears the static frame pointers, which would
// otherwise dangle.
Frame::~Frame() {
    Reset();
    if (Current == this) Current = nullptr;
    if (oldValue == this) oldValue = nullptr;
}

void Frame::Allocate() {
    _globals.reset(AllocateZeroed<globals_>());
    _entities.reset(AllocateZeroed<entities_>());
}

void Frame::InitGen() {
    NumberSlots(*_entities);
}

// The cross-platform mode hashes the serialized form, which includes join data and leaves out
// padding. The other mode hashes the two raw blocks, padding included and join data not. Checksums
// compare only between frames using the same mode.
std::uint64_t Frame::CalculateChecksum() {
    if (_sessionConfig.ChecksumCrossPlatformDeterminism) return kit::Crc64(Serialize());
    const std::uint64_t g = kit::Crc64(BytesOf(_globals.get()));
    const std::uint64_t e = kit::Crc64(BytesOf(_entities.get()));
    return CombineChecksums(g, e);
}

// Throws `std::bad_cast` if `other` is not a `Frame`. Copying a frame onto itself must stop early,
// as `memcpy` does not allow overlapping blocks.
void Frame::CopyFrom(const kit::FrameBase& other) {
    const auto& source = dynamic_cast<const Frame&>(other);
    if (&source == this) return;
    CopyBaseFrom(source);
    // Sharing the map is enough, because an update or restore puts a new map in place and never
    // edits the shared one.
    _playerData = source._playerData;
    std::memcpy(_globals.get(), source._globals.get(), sizeof(globals_));
    std::memcpy(_entities.get(), source._entities.get(), sizeof(entities_));
}

std::vector<std::uint8_t> Frame::SerializeRuntimePlayers() const {
    auto stream = kit::BitStream::ForWriting(PlayersBlockCapacity);
    auto count = static_cast<std::int32_t>(_playerData->size());
    stream.Serialize(count);
    for (const auto& [index, data] : *_playerData) {
        // The stream takes a reference for reading and writing alike, so the const key is copied
        // first.
        auto player = index;
        stream.Serialize(player);
        std::optional<std::vector<std::uint8_t>> bytes = data.Data;
        stream.SerializeBytes(bytes);
        // An entry without a record still writes a default one, because the reader expects a
        // record after every player's bytes.
        RuntimePlayer record = data.Player ? *data.Player : RuntimePlayer{};
        record.SerializeUserData(stream);
    }
    return stream.ToArray();
}

std::vector<std::uint8_t> Frame::SerializeGlobals() const {
    auto stream = kit::BitStream::ForWriting(GlobalsBlockCapacity);
    globals_::Serialize(_globals.get(), stream);
    return stream.ToArray();
}

std::vector<std::uint8_t> Frame::SerializeEntities() const {
    auto stream = kit::BitStream::ForWriting(EntitiesBlockCapacity);
    entities_::Serialize(_entities.get(), stream);
    return stream.ToArray();
}

// `Deserialize` tells the blocks apart by position alone, so their order here is part of the
// format.
std::vector<std::uint8_t> Frame::Serialize() {
    std::vector<std::uint8_t> out;
    out.reserve(64 * 1024);
    AppendBlock(out, SerializeRuntimePlayers());
    AppendBlock(out, SerializeGlobals());
    AppendBlock(out, SerializeEntities());
    return out;
}

// Everything is decoded and checked in temporaries, and the frame is changed only by the last
// three statements. A snapshot that throws therefore leaves the frame as it was.
void Frame::Deserialize(std::span<const std::uint8_t> snapshot) {
    const auto blocks = Unpack(snapshot);

    auto players = kit::BitStream::ForReading(blocks[0]);
    auto map = std::make_shared<PlayerDataMap>();
    std::int32_t count = 0;
    players.SerializeCount(count, 32);
    if (count > kit::MaxPlayers) throw std::invalid_argument("snapshot: more join data than players");
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t index = 0;
        players.Serialize(index);
        // A repeated index is refused too; `emplace` would otherwise silently drop the second
        // record.
        if (index < 0 || index >= kit::MaxPlayers || map->contains(index))
            throw std::invalid_argument("snapshot: bad player index in join data");
        std::optional<std::vector<std::uint8_t>> bytes;
        players.SerializeBytes(bytes);
        auto record = std::make_shared<RuntimePlayer>();
        record->SerializeUserData(players);
        map->emplace(index, RuntimePlayerData{bytes.value_or(std::vector<std::uint8_t>{}), std::move(record)});
    }
    RequireFullyRead(players, "join data");

    std::unique_ptr<globals_, BlockDeleter> globals(AllocateZeroed<globals_>());
    // Starting from the current bytes gives a value to what the stream does not write, such as
    // padding.
    std::memcpy(globals.get(), _globals.get(), sizeof(globals_));
    auto globalsStream = kit::BitStream::ForReading(blocks[1]);
    globals_::Serialize(globals.get(), globalsStream);
    RequireFullyRead(globalsStream, "globals");
    if (globals->CollisionsInPreviousFrameCount < 0 ||
        globals->CollisionsInPreviousFrameCount > globals_::CollisionsInPreviousFrameSize)
        throw std::invalid_argument("snapshot: bad collision count");

    std::unique_ptr<entities_, BlockDeleter> entities(AllocateZeroed<entities_>());
    std::memcpy(entities.get(), _entities.get(), sizeof(entities_));
    auto entitiesStream = kit::BitStream::ForReading(blocks[2]);
    entities_::Serialize(entities.get(), entitiesStream);
    RequireFullyRead(entitiesStream, "entities");
    ValidateHeaders(*entities);

    std::memcpy(_globals.get(), globals.get(), sizeof(globals_));
    std::memcpy(_entities.get(), entities.get(), sizeof(entities_));
    _playerData = std::move(map);
}

void Frame::Reset() {
    kit::EventBase* event = _events;
    // The chain is detached first, so the frame never points at an event already released.
    _events = nullptr;
    try {
        while (event != nullptr) {
            // Read before `Release`, after which the pool may reuse the object.
            kit::EventBase* next = event->Tail;
            event->Release();
            event = next;
        }
    } catch (const std::exception& error) {
        kit::Log::Error(kit::Format("Releasing an event failed: {0}", error.what()));
    }
}

// The scene and body list go before the blocks they point into. Accessors that read the state,
// such as `Map`, must not be called afterwards.
void Frame::Free() {
    _scene.reset();
    _bodies.clear();
    _globals.reset();
    _entities.reset();
}

kit::Map* Frame::Map() const {
    auto* registry = kit::AssetRegistry::Active();
    return registry != nullptr ? registry->Find<kit::Map>(_globals->Map._id) : nullptr;
}

// Gives null if the map, its asset GUID or the registry is missing, and also if the GUID leads to
// an asset of another type.
const sim::MapExtraData* Frame::MapExtraData() const {
    const kit::Map* map = Map();
    const auto* registry = kit::AssetRegistry::Active();
    if (map == nullptr || map->UserAssetGuid.empty() || registry == nullptr) return nullptr;
    return dynamic_cast<const sim::MapExtraData*>(registry->ByGuid(map->UserAssetGuid));
}

int Frame::StaticCount() const {
    const kit::Map* map = Map();
    return map != nullptr ? static_cast<int>(map->StaticColliders.size()) : 0;
}

void Frame::SetPlayerInput(int player, const Input& input) {
    CheckArgumentRange(player, globals_::inputSize, "player");
    _globals->input[player] = input;
}

// The pointer leads into the globals block, so writes change the frame's state and a later
// `CopyFrom` changes what it shows.
Input* Frame::GetPlayerInput(int player) {
    CheckArgumentRange(player, globals_::inputSize, "player");
    return &_globals->input[player];
}

const RuntimePlayer* Frame::GetPlayerData(int player) const {
    const auto found = _playerData->find(player);
    return found != _playerData->end() ? found->second.Player.get() : nullptr;
}

namespace {

/// Whether the record's hero link is empty or names a hero asset; another asset, or a GUID that no asset has,
/// would leave the player without a body.
bool NamesNoOtherThanAHero(const RuntimePlayer& record) {
    if (!record.Template.Guid || record.Template.Guid->empty()) return true;
    const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    // With no registry a named hero cannot be confirmed, so the record is refused.
    if (registry == nullptr) return false;
    return dynamic_cast<const CharacterData*>(registry->ByGuid(*record.Template.Guid)) != nullptr;
}

} // namespace

// Each delivered record is decoded on its own. A bad one is logged and skipped, which keeps that
// player's earlier data and does not hold up the others.
void Frame::UpdatePlayerData() {
    std::vector<int> arrived;
    std::shared_ptr<PlayerDataMap> updated;
    const int players = std::min(PlayerCount(), kit::MaxPlayers);
    for (int p = 0; p < players; ++p) {
        const auto& bytes = DeliveredPlayerData[static_cast<std::size_t>(p)];
        if (!bytes) continue;
        std::shared_ptr<RuntimePlayer> record;
        try {
            // Checked before decoding; the same limit sizes the join data block that
            // `SerializeRuntimePlayers` writes.
            if (bytes->size() > RuntimeRecordCapacity) throw std::length_error("longer than any join data");
            record = RuntimePlayer::FromByteArray(*bytes);
            if (!NamesNoOtherThanAHero(*record))
                throw std::invalid_argument("it names no hero: " + record->Template.Guid.value_or(""));
        } catch (const std::exception& error) {
            kit::Log::Error(kit::Format("Received invalid player data from player {0}, ignored: {1}", p, error.what()));
            continue;
        }
        // The map may be shared with other frames, so the first good record makes a copy and later
        // ones add to it.
        if (!updated) updated = std::make_shared<PlayerDataMap>(*_playerData);
        (*updated)[p] = RuntimePlayerData{*bytes, std::move(record)};
        arrived.push_back(p);
    }
    if (!updated) return;
    _playerData = std::move(updated);
    // Signals wait until the new map is in place, so a handler for one player can already read the
    // data of all who arrived with them.
    for (int p : arrived) Signals().OnPlayerDataSet(p);
}

// A negative `RuntimeIndex` counts as disabled and never reaches the bit set.
bool Frame::SystemIsEnabled(const SystemBase* system) const {
    return system != nullptr && system->RuntimeIndex() >= 0 &&
           BitSet256::IsSet(&_globals->Systems, system->RuntimeIndex());
}

void Frame::Disable(SystemBase* system) {
    if (!SystemIsEnabled(system)) return;
    // Cleared before the callback, so `OnDisabled` sees the system as disabled and a nested
    // `Disable` returns at once. The bit stays cleared even if the callback throws.
    BitSet256::Clear(&_globals->Systems, system->RuntimeIndex());
    try {
        system->OnDisabled();
    } catch (const std::exception& error) {
        kit::Log::Error(kit::Format("{0}.OnDisabled failed: {1}", system->Name(), error.what()));
    }
}

// Empties the destroy queue, so requests made before this call are dropped. Only one previous
// frame is remembered, so each call needs its `PostSimulateCleanup` before the next.
void Frame::PreSimulatePrepare() {
    oldValue = Current;
    Current = this;
    _destroy.clear();
    _destroyHead = 0;
}

void Frame::PostSimulateCleanup() {
    // Restoring in a destructor keeps `Current` on this frame while the destroy handlers run, and
    // puts the old one back even if something throws.
    struct RestoreCurrent {
        ~RestoreCurrent() {
            Current = oldValue;
            oldValue = nullptr;
        }
    } restore;
    // Handlers may queue more entities during the loop, which can move the vector's storage. Hence
    // the index and the copied ref; the additions are destroyed in this same pass.
    while (_destroyHead < _destroy.size()) {
        const EntityRef ref = _destroy[_destroyHead++];
        try {
            DestroyEntityInternal(GetEntity(ref));
        } catch (const std::exception& error) {
            kit::Log::Error(kit::Format("Destroying {0} failed: {1}", ref.ToString(), error.what()));
        }
    }
    _destroy.clear();
    _destroyHead = 0;
}

// Adds at the front, so the chain runs from newest to oldest: raising A, B, C gives C, B, A.
void Frame::AddEvent(kit::EventBase* event) {
    event->Tail = _events;
    _events = event;
}

Entity* Frame::GetEntity(EntityRef ref) {
    return WithKind(
        ref._type,
        [this, ref]<class K>(std::type_identity<K>) -> Entity* {
            K* slot = Get<K>(TypedEntityRef<K::Type>(ref._index, ref._version));
            return slot != nullptr ? &slot->_entity : nullptr;
        },
        static_cast<Entity*>(nullptr));
}

// Only queues the request: the entity stays active until the cleanup. The queue holds a versioned
// ref rather than the pointer, so the request stays tied to this entity and not merely to its
// slot.
void Frame::DestroyEntity(Entity* entity) {
    if (entity == nullptr) {
        kit::Log::Error("can't destroy null pointer");
        return;
    }
    if (!entity->_active) {
        kit::Log::Error("entity already destroyed");
        return;
    }
    _destroy.push_back(entity->_ref);
}

void Frame::DestroyEntity(EntityRef ref) {
    _destroy.push_back(ref);
}

// Does the same without logging, for callers to whom a null or inactive entity is normal.
void Frame::DestroyLive(Entity* entity) {
    if (entity != nullptr && entity->_active) _destroy.push_back(entity->_ref);
}

void Frame::DestroyEntityInternal(Entity* entity) {
    if (entity == nullptr || !entity->_active) return;
    WithKind(
        entity->Type(),
        [this, entity]<class K>(std::type_identity<K>) {
            // The cast from header to slot relies on `_entity` being the first member of every
            // kind.
            DestroyKind(reinterpret_cast<K*>(entity));
            return 0;
        },
        0);
}

template <class K>
void Frame::DestroyKind(K* slot) {
    // Handlers run while the slot still holds its data. If `KindDestroy` throws, `OnEntityDestroy`
    // is skipped, but the slot is cleared all the same.
    try {
        Signals().KindDestroy(slot);
        Signals().OnEntityDestroy(&slot->_entity);
    } catch (const std::exception& error) {
        kit::Log::Error(
            kit::Format("A destroy handler of {0} failed: {1}", slot->_entity._ref.ToString(), error.what()));
    }
    ClearSlot(slot);
}

// Inactive slots are included, so callers must check `_active` themselves. The order is by kind,
// then by slot.
std::vector<EntityFilter> Frame::GetAllEntitiesUnsafe() {
    std::vector<EntityFilter> all;
    all.reserve(EntitySlotCount);
    ForEachKind([this, &all]<class K>(std::type_identity<K>) {
        K* slots = _entities->Slots<K>();
        for (int i = 0; i < K::MAX_COUNT; ++i) all.push_back({&slots[i]._entity});
    });
    return all;
}

// Collects just the active entities of kinds that have a view. The entries point into this frame's
// blocks, so they must not be used after `Free`, and they show whatever state the frame holds when
// read.
std::unique_ptr<ViewBuffer> Frame::GetAllViews() {
    auto buffer = std::make_unique<ViewBuffer>();
    ForEachKind([this, &buffer]<class K>(std::type_identity<K>) {
        if constexpr (HasView<K>) {
            K* slots = _entities->Slots<K>();
            for (int i = 0; i < K::MAX_COUNT; ++i)
                if (slots[i]._entity._active) buffer->Append({&slots[i]._entity, &slots[i].View});
        }
    });
    return buffer;
}

} // namespace sim
