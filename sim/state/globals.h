#pragma once

#include "platform/kit/assets/map.h"
#include "platform/kit/bit_stream.h"
#include "platform/kit/physics/physics_settings.h"
#include "platform/kit/rng_session.h"
#include "sim/state/asset_ref.h"
#include "sim/state/behavior.h"
#include "sim/state/bitset256.h"
#include "sim/state/collision.h"
#include "sim/state/game_rules.h"
#include "sim/state/input.h"
#include "sim/state/rand.h"

#include <cstddef>
#include <cstdint>

namespace sim {

#pragma pack(push, 4)
enum class Player_state : std::int32_t { Alive = 0, Dead = 1, Undefined = 2 };

/// A player's slot in the globals: the mind it controls and whether that mind's hero lives. 12 bytes.
struct Player {
    EntityRefMind Mind;
    Player_state State{};

    [[nodiscard]] std::int32_t GetHashCode() const;
    /// `State`, then `Mind`.
    static void Serialize(Player* player, kit::BitStream& stream);
};
static_assert(sizeof(Player) == 12);

/// The frame's global block: 12,324 bytes copied raw frame to frame and checksummed, padding included.
struct globals_ {
    Input input[12];
    kit::PhysicsSettings PhysicsSettings;
    kit::RngSession RngSession;
    AssetRef<kit::Map> Map;
    BitSet256 Systems;
    kit::FP DeltaTime;
    bool EnableInput = false;
    std::uint8_t _padding0[3] = {};
    Collision CollisionsInPreviousFrame[64];
    std::int16_t CollisionsInPreviousFrameCount = 0;
    std::uint8_t _padding1[2] = {};
    sim::GameRules GameRules;
    Player Players[12];
    sim::Rand Rand;
    Behavior statics[450];

    static constexpr int inputSize = 12;
    static constexpr int CollisionsInPreviousFrameSize = 64;
    static constexpr int PlayersSize = 12;
    static constexpr int staticsSize = 450;

    /// Checked element access; each throws std::out_of_range outside its range.
    Input* InputAt(int index);
    Collision* CollisionsInPreviousFrameAt(int index);
    Player* PlayersAt(int index);
    Behavior* StaticsAt(int index);

    /// The primitive fields first, then the composite ones, each group in declaration order.
    static void Serialize(globals_* block, kit::BitStream& stream);
    /// The physics settings in their bit form.
    static void SerializePhysics(kit::PhysicsSettings* settings, kit::BitStream& stream);
};
#pragma pack(pop)
static_assert(sizeof(globals_) == 12324);
static_assert(offsetof(globals_, PhysicsSettings) == 768 && offsetof(globals_, RngSession) == 1000);
static_assert(offsetof(globals_, Systems) == 1008 && offsetof(globals_, EnableInput) == 1048);
static_assert(offsetof(globals_, CollisionsInPreviousFrameCount) == 3100 && offsetof(globals_, GameRules) == 3104);
static_assert(offsetof(globals_, Players) == 3156 && offsetof(globals_, Rand) == 3300);
static_assert(offsetof(globals_, statics) == 3324);

} // namespace sim
