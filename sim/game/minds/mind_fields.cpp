/*
 * Keeps a bot's ring of recent positions and moves a mind's record through a bit stream. The same
 * routines serve reading and writing, so their field order is the format and a change to it must
 * reach both sides together. MindFields::Serialize drives the rest and handles the template id
 * first, because SerializeState needs it to choose a union member when reading. All three
 * controller states pass through the stream whatever the controller is, so the sequence of fields
 * does not depend on it.
 */
#include "sim/game/minds/mind_fields.h"

#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/errors.h"

namespace sim {

void TargetGiveUpState::Enqueue(kit::FPVector2 position) {
    // Adding 10 before the second modulo keeps a negative Idx inside the array: -1 becomes 9. From
    // Idx 9 the entry goes to place 9 and Idx wraps to 0; Count stops at 10 while old entries are
    // overwritten.
    PositionFromLastFrames[((Idx % 10) + 10) % 10] = position;
    Idx = (((Idx + 1) % 10) + 10) % 10;
    if (Count <= 9) Count += 1;
}

kit::FP TargetGiveUpState::AverageSpeed(kit::FP time) const {
    const int count = Count < 0 ? 0 : (Count > 10 ? 10 : Count);
    if (count == 0 || time == kit::FP::Zero) return kit::FP::Zero;
    // Idx is the next place to write, so the oldest entry lies count places behind it: Idx 2 with
    // 5 entries gives 7, and the entries in order are 7, 8, 9, 0, 1.
    const int oldest = (((Idx - count + 10) % 10) + 10) % 10;
    // The steps are summed as vectors, so they cancel to newest minus oldest, and walking back and
    // forth adds little. Positions 0, 1 and 2 on one axis with time 0.5 give 2 / (3 * 0.5), about
    // 1.33; a single entry gives 0.
    kit::FPVector2 sum;
    for (int i = 0; i <= count - 2; ++i)
        sum += PositionFromLastFrames[(oldest + i + 1) % 10] - PositionFromLastFrames[(oldest + i) % 10];
    return kit::FPMath::Magnitude(sum) / (kit::FP(count) * time);
}

void TargetGiveUpState::Serialize(TargetGiveUpState* value, kit::BitStream& stream) {
    for (auto& position : value->PositionFromLastFrames) stream.Serialize(position);
    stream.Serialize(value->Count);
    stream.Serialize(value->Idx);
}

void MindState_TrainingAIMind::Serialize(MindState_TrainingAIMind* value, kit::BitStream& stream) {
    stream.Serialize(value->DesiredMovementDirection);
    stream.Serialize(value->WaypointIdx);
    stream.Serialize(value->CastCooldown);
    stream.Serialize(value->TargetingCooldown);
    stream.Serialize(value->InputCooldown);
    stream.Serialize(value->ResurrectionPointTargetingCooldown);
    stream.Serialize(value->WhichFramesToUpdateOn);
    EntityRefCharacter::Serialize(&value->Character, stream);
    InputStruct::Serialize(&value->Input, stream);
    Object::Serialize(&value->Target, stream);
    EntityRefResurrectionPoint::Serialize(&value->ResurrectionPointTarget, stream);
    EntityRefActiveObject::Serialize(&value->bombTarget, stream);
    Object::Serialize(&value->bombSiteTarget, stream);
    Object::Serialize(&value->chestTarget, stream);
    Object::Serialize(&value->powerupTarget, stream);
    sim::TargetGiveUpState::Serialize(&value->TargetGiveUpState, stream);
}

namespace {

void SerializePlayerMind(MindState_PlayerMind* value, kit::BitStream& stream) {
    stream.Serialize(value->hasBotTakeover);
    stream.Serialize(value->Player);
    EntityRefCharacter::Serialize(&value->Character, stream);
    MindState_TrainingAIMind::Serialize(&value->botTakeover, stream);
}

void SerializeStandAndShoot(MindState_StandAndShootBot* value, kit::BitStream& stream) {
    EntityRefCharacter::Serialize(&value->Character, stream);
    InputStruct::Serialize(&value->Input, stream);
}

/// Which member of the state the controller uses: 0 player, 1 training bot, 2 scripted bot.
int StateMember(AssetRef<MindData> ref) {
    const MindData* data = ReferencedAsset(ref);
    if (dynamic_cast<const PlayerMind*>(data) != nullptr) return 0;
    if (dynamic_cast<const StandAndShootBot*>(data) != nullptr || dynamic_cast<const RegularFireBot*>(data) != nullptr)
        return 2;
    // Also the answer when the template does not resolve.
    return 1;
}

void SerializeState(MindFields* value, kit::BitStream& stream) {
    if (stream.Writing()) {
        // Each member is written from a fresh copy of the union, so nothing an earlier pass does
        // to the shared bytes can show in a later one or in the mind.
        MindState copy = value->State;
        SerializePlayerMind(&copy.PlayerMind, stream);
        copy = value->State;
        MindState_TrainingAIMind::Serialize(&copy.TrainingAIMind, stream);
        copy = value->State;
        SerializeStandAndShoot(&copy.StandAndShootBot, stream);
        return;
    }
    // Reading must consume all three states to leave the stream at the statistics. Each goes into
    // its own union, so that none overwrites another before one is chosen.
    MindState player{}, bot{}, scripted{};
    SerializePlayerMind(&player.PlayerMind, stream);
    bot.TrainingAIMind = MindState_TrainingAIMind{};
    MindState_TrainingAIMind::Serialize(&bot.TrainingAIMind, stream);
    scripted.StandAndShootBot = MindState_StandAndShootBot{};
    SerializeStandAndShoot(&scripted.StandAndShootBot, stream);
    switch (StateMember(value->_Template)) {
    case 0:
        value->State = player;
        break;
    case 2:
        value->State = scripted;
        break;
    default:
        value->State = bot;
        break;
    }
}

} // namespace

void Mind_GameRulesState::Serialize(Mind_GameRulesState* value, kit::BitStream& stream) {
    // The members share storage, so reading sets the same bytes more than once. The values agree
    // because the writer took them from one storage.
    stream.Serialize(value->Deathmatch.kills);
    stream.Serialize(value->Deathmatch.deaths);
    auto& lms = value->LastManStanding;
    stream.Serialize(lms.livesRemaining);
    stream.Serialize(lms.kills);
    stream.Serialize(lms.deaths);
    stream.Serialize(lms.placement);
    stream.Serialize(lms.roundsWon);
    EntityRef::Serialize(&lms.powerupStackState, stream);
    EntityRef::Serialize(&lms.healthBuffStackState, stream);
    stream.Serialize(value->LastTeamStanding.KillCount);
    stream.Serialize(value->LastTeamStanding.DeathCount);
    stream.Serialize(value->LastTeamStanding.ReviveTeammateCount);
    stream.Serialize(value->BombDefusal.kills);
    stream.Serialize(value->BombDefusal.deaths);
    stream.Serialize(value->teamDeathmatch.kills);
    stream.Serialize(value->teamDeathmatch.deaths);
}

AssetRef<AbilityData>* MindFields::abilitiesOnSpawnAt(int i) {
    CheckIndex(i, abilitiesOnSpawnSize);
    return &abilitiesOnSpawn[i];
}

void MindFields::Serialize(MindFields* value, kit::BitStream& stream) {
    stream.Serialize(value->_Template._id);
    stream.Serialize(value->_CharacterTemplate._id);
    for (auto& ability : value->abilitiesOnSpawn) stream.Serialize(ability._id);
    SerializeState(value, stream);
    Mind_GameRulesState::Serialize(&value->GameRulesState, stream);
    Alignment::Serialize(&value->alignment, stream);
}

} // namespace sim
