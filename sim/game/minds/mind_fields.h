#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/fp_vector2.h"
#include "sim/state/alignment.h"
#include "sim/state/asset_ref.h"
#include "sim/state/entity_ref.h"
#include "sim/state/input.h"
#include "sim/state/object.h"

#include <cstdint>

/// The fields record of a mind: its controller and hero, the abilities its hero spawns with, the controller's own
/// state, its per-mode statistics and its side. Everything a mind knows lives here, inside the frame.
namespace sim {

class AbilityData;
class CharacterData;
class MindData;

#pragma pack(push, 4)
/// The hero's positions of the bot's last ten thinking ticks, as a ring.
struct TargetGiveUpState {
    kit::FPVector2 PositionFromLastFrames[10];
    std::int32_t Count = 0;
    std::int32_t Idx = 0;
    static constexpr int PositionFromLastFramesSize = 10;
    void Enqueue(kit::FPVector2 position);
    /// The mean step length over the kept entries divided by `time` seconds between entries.
    [[nodiscard]] kit::FP AverageSpeed(kit::FP time) const;
    void Clear() { Count = 0; }
    static void Serialize(TargetGiveUpState* value, kit::BitStream& stream);
};
static_assert(sizeof(TargetGiveUpState) == 168);

struct MindState_TrainingAIMind {
    EntityRefCharacter Character;
    InputStruct Input;
    kit::FPVector2 DesiredMovementDirection;
    Object Target;
    EntityRefResurrectionPoint ResurrectionPointTarget;
    EntityRefActiveObject bombTarget;
    Object bombSiteTarget;
    Object chestTarget;
    Object powerupTarget;
    std::int32_t WaypointIdx = 0;
    sim::TargetGiveUpState TargetGiveUpState;
    kit::FP CastCooldown;
    kit::FP TargetingCooldown;
    kit::FP InputCooldown;
    kit::FP ResurrectionPointTargetingCooldown;
    std::int32_t WhichFramesToUpdateOn = 0;
    static void Serialize(MindState_TrainingAIMind* value, kit::BitStream& stream);
};
static_assert(sizeof(MindState_TrainingAIMind) == 376);

struct MindState_PlayerMind {
    std::int32_t Player = 0;
    EntityRefCharacter Character;
    bool hasBotTakeover = false;
    std::uint8_t _padding[3] = {};
    MindState_TrainingAIMind botTakeover;
};
static_assert(sizeof(MindState_PlayerMind) == 392);

struct MindState_StandAndShootBot {
    EntityRefCharacter Character;
    InputStruct Input;
};

/// The controller's state; the template decides which member has meaning.
union MindState {
    MindState_PlayerMind PlayerMind;
    MindState_TrainingAIMind TrainingAIMind;
    MindState_StandAndShootBot StandAndShootBot;
    constexpr MindState() : PlayerMind{} {}
};
static_assert(sizeof(MindState) == 392);

struct Mind_GameRulesState_Deathmatch {
    std::int16_t kills = 0;
    std::int16_t deaths = 0;
};
struct Mind_GameRulesState_LastManStanding {
    EntityRef powerupStackState;
    EntityRef healthBuffStackState;
    std::int16_t livesRemaining = 0;
    std::int16_t kills = 0;
    std::int16_t deaths = 0;
    std::int16_t placement = 0;
    std::int16_t roundsWon = 0;
};
struct Mind_GameRulesState_LastTeamStanding {
    std::int16_t KillCount = 0;
    std::int16_t DeathCount = 0;
    std::int16_t ReviveTeammateCount = 0;
};
struct Mind_GameRulesState_BombDefusal {
    std::int16_t kills = 0;
    std::int16_t deaths = 0;
};
struct Mind_GameRulesState_TeamDeathmatch {
    std::int16_t kills = 0;
    std::int16_t deaths = 0;
};

/// Per-mode statistics of a mind; only the running mode's member has meaning.
union Mind_GameRulesState {
    Mind_GameRulesState_Deathmatch Deathmatch;
    Mind_GameRulesState_LastManStanding LastManStanding;
    Mind_GameRulesState_LastTeamStanding LastTeamStanding;
    Mind_GameRulesState_BombDefusal BombDefusal;
    Mind_GameRulesState_TeamDeathmatch teamDeathmatch;
    constexpr Mind_GameRulesState() : LastManStanding{} {}
    /// Every member in turn over the same storage.
    static void Serialize(Mind_GameRulesState* value, kit::BitStream& stream);
};
static_assert(sizeof(Mind_GameRulesState) == 36);

struct MindFields {
    AssetRef<MindData> _Template;
    AssetRef<CharacterData> _CharacterTemplate;
    AssetRef<AbilityData> abilitiesOnSpawn[4];
    MindState State;
    Mind_GameRulesState GameRulesState;
    Alignment alignment;
    static constexpr int abilitiesOnSpawnSize = 4;

    /// Entry i of the spawn abilities; throws std::out_of_range outside 0..3.
    AssetRef<AbilityData>* abilitiesOnSpawnAt(int i);
    /// The asset ids, the three state members in turn, the statistics, then the alignment. Reading keeps the
    /// state member that the mind's template uses, so a record reads back as it was written.
    static void Serialize(MindFields* value, kit::BitStream& stream);
};
static_assert(sizeof(MindFields) == 464);
#pragma pack(pop)

} // namespace sim
