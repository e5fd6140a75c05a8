/*
 * Lays out the match rules as fixed-size records that live inside the frame's memory. GameRules
 * names the mode's asset and holds GameRulesState, where the records of six modes start at the
 * same address. Nothing in that union tells which record is in use, so the choice has to come from
 * the running mode. Within most records an enum or tag word then selects the phase, and zeroed
 * storage already names a valid one.
 */
#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/fp_vector2.h"
#include "sim/state/asset_ref.h"
#include "sim/state/entity_ref.h"

#include <cstdint>

/// The rules state of the frame globals: which mode runs, whether it has started, and one union of per-mode state
/// records of which only the running mode's member has meaning. The modes give these records their behaviour.
namespace sim {

class GameRulesData;

#pragma pack(push, 4)
/// Up to four team scores by team index.
struct TeamScores {
    std::int32_t Scores[4] = {};
    // Repeats the array's length and must change with it; the scores are streamed without a count.
    static constexpr int ScoresSize = 4;
    static void Serialize(TeamScores* value, kit::BitStream& stream) {
        for (auto& score : value->Scores) stream.Serialize(score);
    }
};

enum class GameRulesState_Deathmatch_UnionType : std::int32_t { GameStart = 0, Playing = 1 };
struct GameRulesState_Deathmatch_GameStart {
    kit::FP timeUntilPlaying;
};
struct GameRulesState_Deathmatch_Union {
    GameRulesState_Deathmatch_GameStart gameStart;
};
struct GameRulesState_Deathmatch {
    GameRulesState_Deathmatch_UnionType stateUnionType{};
    GameRulesState_Deathmatch_Union stateUnion;
};

enum class GameRulesState_TeamDeathmatch_UnionType : std::int32_t { GameStart = 0, Playing = 1 };
struct GameRulesState_TeamDeathmatch_GameStart {
    kit::FP timeUntilPlaying;
};
struct GameRulesState_TeamDeathmatch_Union {
    GameRulesState_TeamDeathmatch_GameStart gameStart;
};
struct GameRulesState_TeamDeathmatch {
    // The scores take the first 16 bytes, so the phase word sits at offset 16, whereas the plain
    // deathmatch record has it at 0.
    sim::TeamScores TeamScores;
    GameRulesState_TeamDeathmatch_UnionType stateUnionType{};
    GameRulesState_TeamDeathmatch_Union stateUnion;
};

// Phase numbers differ between modes: 1 is Playing here, RoundStart among the last-team tags and
// RoundEnd in bomb defusal, so a number must not be carried from one mode to another.
enum class GameRulesState_LastManStandingStateType : std::int32_t { RoundStart = 0, Playing = 1, RoundEnd = 2 };
struct GameRulesState_LastManStanding {
    std::int32_t RoundNumber = 0;
    GameRulesState_LastManStandingStateType state{};
    kit::FP timeUntilPlaying;
    kit::FP timeUntilNextRound;
};

struct GameRulesState_LastTeamStandingState_Playing {
    static constexpr std::int32_t ThisTag = 0;
    std::int32_t UnionTag = 0;
};
struct GameRulesState_LastTeamStandingState_RoundStart {
    static constexpr std::int32_t ThisTag = 1;
    // A new record starts with tag 0, which is the tag of Playing; entering this phase means
    // storing ThisTag, 1, here.
    std::int32_t UnionTag = 0;
    kit::FP TimeUntilPlaying;
};
struct GameRulesState_LastTeamStandingState_RoundEnd {
    static constexpr std::int32_t ThisTag = 2;
    std::int32_t UnionTag = 0;
    kit::FP TimeUntilRoundStart;
};
/// A tagged union whose members share the tag word; all zero means `Playing`.
union GameRulesState_LastTeamStandingState {
    GameRulesState_LastTeamStandingState_Playing Playing;
    GameRulesState_LastTeamStandingState_RoundEnd RoundEnd;
    GameRulesState_LastTeamStandingState_RoundStart RoundStart;
    // Initialising RoundEnd also covers the time behind the tag, which Playing lacks. The tag
    // itself is still 0, so the default phase is Playing.
    constexpr GameRulesState_LastTeamStandingState() : RoundEnd{} {}
};
struct GameRulesState_LastTeamStanding {
    std::int32_t RoundNumber = 0;
    sim::TeamScores TeamScores;
    GameRulesState_LastTeamStandingState GameState;
};

enum class GameRulesState_BombDefusalRoundStateType : std::int32_t { Playing = 0, RoundEnd = 1, RoundStart = 2 };
enum class GameRulesState_BombDefusalRoundEndReasonType : std::int32_t {
    TimerExpired = 0,
    BombDefused = 1,
    BombExploded = 2,
    EliminatedDefenders = 3,
    EliminatedAttackers = 4,
};
struct GameRulesState_BombDefusalRoundState_Playing {
    // The state word comes first in all three round records and must stay there, since it is read
    // before the record in use is known.
    GameRulesState_BombDefusalRoundStateType stateType{};
    EntityRefActiveObject bomb;
    kit::NullableFP secondsRemaining;
};
struct GameRulesState_BombDefusalRoundState_RoundEnd {
    GameRulesState_BombDefusalRoundStateType stateType{};
    kit::FP TimeUntilRoundStart;
    GameRulesState_BombDefusalRoundEndReasonType reason{};
};
struct GameRulesState_BombDefusalRoundState_RoundStart {
    GameRulesState_BombDefusalRoundStateType stateType{};
    kit::FP TimeUntilPlaying;
};
// Entering RoundEnd or RoundStart overwrites Playing: their time begins where bomb begins, so the
// bomb reference has to be read before the change.
union GameRulesState_BombDefusalRoundState {
    GameRulesState_BombDefusalRoundState_Playing Playing;
    GameRulesState_BombDefusalRoundState_RoundEnd RoundEnd;
    GameRulesState_BombDefusalRoundState_RoundStart RoundStart;
    constexpr GameRulesState_BombDefusalRoundState() : Playing{} {}
};
struct GameRulesState_BombDefusal {
    std::int32_t roundNumber = 0;
    TeamScores teamScores;
    GameRulesState_BombDefusalRoundState roundState;
};

struct GameRulesState_Singleplayer {
    kit::FPVector2 spawnPosition;
    kit::FP spawnRotation;
};

/// The per-mode state; zero it before writing a shorter member.
union GameRulesState {
    // Bytes left by a longer record would stay behind a shorter one and still reach the raw-memory
    // checksum and the stream.
    GameRulesState_Deathmatch deathmatch;
    GameRulesState_LastManStanding lastManStanding;
    GameRulesState_LastTeamStanding LastTeamStanding;
    GameRulesState_BombDefusal BombDefusal;
    GameRulesState_TeamDeathmatch teamDeathmatch;
    GameRulesState_Singleplayer singleplayer;
    // BombDefusal is as long as the whole union, so starting with it leaves no tail outside the
    // initialised member.
    constexpr GameRulesState() : BombDefusal{} {}
    /// Every member in turn over the same storage.
    static void Serialize(GameRulesState* value, kit::BitStream& stream);
};

/// The running mode and its state: 52 bytes.
struct GameRules {
    AssetRef<GameRulesData> Template;
    bool Initialized = false;
    // Names the gap after the bool so that it starts as zeros; stray bytes here would give equal
    // states different raw-memory checksums. Serialize does not send them.
    std::uint8_t _padding[3] = {};
    GameRulesState State;
    /// `Initialized`, the mode's asset id, then the state.
    static void Serialize(GameRules* value, kit::BitStream& stream);
};
#pragma pack(pop)
// The round number takes 4 bytes and the scores 16, which leaves 24 for the round state. A record
// of another mode that outgrows 44 bytes fails the second test.
static_assert(sizeof(GameRulesState_BombDefusal) == 44 && sizeof(GameRulesState) == 44);
// 4 bytes of Template, 1 of Initialized, 3 of padding and 44 of State.
static_assert(sizeof(GameRules) == 52);

} // namespace sim
