/*
 * Moves the rules state to or from a bit stream, using the same calls in the same order for both
 * directions. GameRules::Serialize passes two fields of its own and then hands the union to
 * GameRulesState::Serialize, which runs one helper per mode without asking which mode is active.
 * The order of the calls is therefore the stream's format, and moving one makes earlier data
 * unreadable.
 */
#include "sim/state/game_rules.h"

namespace sim {
namespace {

// The value passes through a 32-bit local, and the assignment back is what delivers a number read
// from the stream. Numbers without an enumerator are kept as they are.
template <class E>
void SerializeEnum(kit::BitStream& stream, E& value) {
    auto raw = static_cast<std::int32_t>(value);
    stream.Serialize(raw);
    value = static_cast<E>(raw);
}

void SerializeDeathmatch(kit::BitStream& stream, GameRulesState_Deathmatch& s) {
    SerializeEnum(stream, s.stateUnionType);
    stream.Serialize(s.stateUnion.gameStart.timeUntilPlaying);
}

void SerializeLastManStanding(kit::BitStream& stream, GameRulesState_LastManStanding& s) {
    stream.Serialize(s.RoundNumber);
    SerializeEnum(stream, s.state);
    stream.Serialize(s.timeUntilPlaying);
    stream.Serialize(s.timeUntilNextRound);
}

void SerializeLastTeamStanding(kit::BitStream& stream, GameRulesState_LastTeamStanding& s) {
    stream.Serialize(s.RoundNumber);
    TeamScores::Serialize(&s.TeamScores, stream);
    stream.Serialize(s.GameState.Playing.UnionTag);
    stream.Serialize(s.GameState.RoundEnd.UnionTag);
    stream.Serialize(s.GameState.RoundEnd.TimeUntilRoundStart);
    stream.Serialize(s.GameState.RoundStart.UnionTag);
    stream.Serialize(s.GameState.RoundStart.TimeUntilPlaying);
}

// The three round records overlap, so the state word passes three times, and the bytes behind it
// pass as bomb, TimeUntilRoundStart and TimeUntilPlaying.
void SerializeBombDefusal(kit::BitStream& stream, GameRulesState_BombDefusal& s) {
    stream.Serialize(s.roundNumber);
    TeamScores::Serialize(&s.teamScores, stream);
    auto& round = s.roundState;
    SerializeEnum(stream, round.Playing.stateType);
    EntityRefActiveObject::Serialize(&round.Playing.bomb, stream);
    stream.Serialize(round.Playing.secondsRemaining);
    SerializeEnum(stream, round.RoundEnd.stateType);
    stream.Serialize(round.RoundEnd.TimeUntilRoundStart);
    SerializeEnum(stream, round.RoundEnd.reason);
    SerializeEnum(stream, round.RoundStart.stateType);
    stream.Serialize(round.RoundStart.TimeUntilPlaying);
}

// The state goes before the scores, the reverse of their order in memory.
void SerializeTeamDeathmatch(kit::BitStream& stream, GameRulesState_TeamDeathmatch& s) {
    SerializeEnum(stream, s.stateUnionType);
    TeamScores::Serialize(&s.TeamScores, stream);
    stream.Serialize(s.stateUnion.gameStart.timeUntilPlaying);
}

void SerializeSingleplayer(kit::BitStream& stream, GameRulesState_Singleplayer& s) {
    stream.Serialize(s.spawnPosition);
    stream.Serialize(s.spawnRotation);
}

} // namespace

// Shared bytes are sent repeatedly under different names: a deathmatch in Playing has 1 in the
// first word, which the next helper sends as RoundNumber 1. On reading, later helpers overwrite
// earlier results with the same values.
void GameRulesState::Serialize(GameRulesState* value, kit::BitStream& stream) {
    SerializeDeathmatch(stream, value->deathmatch);
    SerializeLastManStanding(stream, value->lastManStanding);
    SerializeLastTeamStanding(stream, value->LastTeamStanding);
    SerializeBombDefusal(stream, value->BombDefusal);
    SerializeTeamDeathmatch(stream, value->teamDeathmatch);
    SerializeSingleplayer(stream, value->singleplayer);
}

void GameRules::Serialize(GameRules* value, kit::BitStream& stream) {
    stream.Serialize(value->Initialized);
    stream.Serialize(value->Template._id);
    GameRulesState::Serialize(&value->State, stream);
}

} // namespace sim
