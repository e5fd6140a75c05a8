/*
 * Streams fields records member by member, in the order of the field lists in the header. No names
 * or lengths are added here, so a reader has to make the same calls in the same order as the
 * writer. Records nest: a character streams its ability slots and input slots through the
 * functions for those types, while behaviours, references and assets are left to their own
 * `Serialize`. Padding bytes are left out.
 */
#include "sim/state/kind_fields.h"

namespace sim {
namespace {

void SerializeNullable(kit::BitStream& stream, kit::NullableFP& value) {
    stream.Serialize(value);
}

} // namespace

void AuxiliaryColliderFields::Serialize(AuxiliaryColliderFields* value, kit::BitStream& stream) {
    stream.Serialize(value->offsetFromParentPosition);
    stream.Serialize(value->offsetFromParentRotation);
    EntityRefActiveObject::Serialize(&value->parent, stream);
}

void ActiveObjectFields::Serialize(ActiveObjectFields* value, kit::BitStream& stream) {
    stream.Serialize(value->hasMultipleColliders);
    AssetRef<AbilityEffectData>::Serialize(&value->Template, stream);
    // The 16 slots go through whether or not they are in use, as there is no count beside them to
    // say where to stop.
    for (auto& slot : value->Components) Behavior::Serialize(&slot, stream);
}

void AbilityState::Serialize(AbilityState* value, kit::BitStream& stream) {
    stream.Serialize(value->CooldownRemainingInSeconds);
    stream.Serialize(value->CooldownInitialValue);
    stream.Serialize(value->timeSinceEnteredState);
    AssetRef<AbilityData>::Serialize(&value->template_, stream);
    SerializeNullable(stream, value->ChargeTimeInSeconds);
    AssetRef<AbilityGraphState>::Serialize(&value->graphState, stream);
    // The 16 references are streamed in full and come last, although `timeSinceEnteredState` lies
    // after them in memory.
    for (auto& ref : value->behaviorsAddedWhileInState) EntityRef::Serialize(&ref, stream);
}

void Character_Input::Serialize(Character_Input* value, kit::BitStream& stream) {
    stream.Serialize(value->active);
    AssetRef<CharacterInput>::Serialize(&value->template_, stream);
    // `state` is a union, so the calls below pass over the same storage three times: 4 bytes as
    // `ability`, then 20 as `plantBomb` and 20 as `defuseBomb`, whichever is in use. On a read,
    // the later members overwrite the earlier ones and `defuseBomb` settles the final content. The
    // result still agrees with the source because the writer took the three views from the same
    // bytes.
    auto& state = value->state;
    stream.Serialize(state.ability.abilityIdx);
    EntityRefActiveObject::Serialize(&state.plantBomb.bomb, stream);
    SerializeNullable(stream, state.plantBomb.progressInSeconds);
    EntityRefActiveObject::Serialize(&state.defuseBomb.bomb, stream);
    SerializeNullable(stream, state.defuseBomb.progressInSeconds);
}

void CharacterFields::Serialize(CharacterFields* value, kit::BitStream& stream) {
    stream.Serialize(value->inBrush);
    EntityRefMind::Serialize(&value->Mind, stream);
    AssetRef<CharacterData>::Serialize(&value->Template, stream);
    for (auto& slot : value->Effects) Behavior::Serialize(&slot, stream);
    // Four slots with 16 behaviour references each add 64 references per character, on top of the
    // 32 effects above.
    for (auto& ability : value->Abilities) AbilityState::Serialize(&ability, stream);
    for (auto& input : value->inputs) Character_Input::Serialize(&input, stream);
}

void CollectibleFields::Serialize(CollectibleFields* value, kit::BitStream& stream) {
    AssetRef<CollectibleData>::Serialize(&value->Template, stream);
    EntityRefMind::Serialize(&value->Owner, stream);
}

void ImpendingSpawnFields::Serialize(ImpendingSpawnFields* value, kit::BitStream& stream) {
    stream.Serialize(value->SecondsUntilSpawn);
    EntityRefMind::Serialize(&value->WhoToSpawn, stream);
    for (auto& ref : value->addOnSpawn) AssetRef<BehaviorTemplate>::Serialize(&ref, stream);
}

void Behavior_HealthFields::Serialize(Behavior_HealthFields* value, kit::BitStream& stream) {
    stream.Serialize(value->remaining);
    stream.Serialize(value->max);
    EntityRefMind::Serialize(&value->LastDamagedBy, stream);
}

void Behavior_CasterFields::Serialize(Behavior_CasterFields* value, kit::BitStream& stream) {
    EntityRef::Serialize(&value->character, stream);
    EntityRefMind::Serialize(&value->mind, stream);
    Alignment::Serialize(&value->alignment, stream);
}

void Behavior_HideCharactersFields::Serialize(Behavior_HideCharactersFields* value, kit::BitStream& stream) {
    stream.Serialize(value->collidingCharactersCount);
    for (auto& ref : value->collidingCharacters) EntityRefCharacter::Serialize(&ref, stream);
}

void Behavior_TrackerResourceFields::Serialize(Behavior_TrackerResourceFields* value, kit::BitStream& stream) {
    stream.Serialize(value->secondsRemaining);
    Object::Serialize(&value->tracking, stream);
}

void ResurrectionPointFields::Serialize(ResurrectionPointFields* value, kit::BitStream& stream) {
    stream.Serialize(value->TimeUntilExpiry);
    // The count is streamed ahead of the array but does not limit it: the loop below passes all 8
    // references.
    stream.Serialize(value->whoIsActivatingThisCount);
    stream.Serialize(value->activatedForHowLong);
    EntityRefCharacter::Serialize(&value->WhoDied, stream);
    for (auto& who : value->whoIsActivatingThis) EntityRefCharacter::Serialize(&who, stream);
}

void ObjectVariableFields::Serialize(ObjectVariableFields* value, kit::BitStream& stream) {
    AssetRef<VariableTemplate>::Serialize(&value->_template, stream);
    Object::Serialize(&value->value, stream);
}

void MindVariableFields::Serialize(MindVariableFields* value, kit::BitStream& stream) {
    AssetRef<VariableTemplate>::Serialize(&value->_template, stream);
    EntityRefMind::Serialize(&value->value, stream);
}

} // namespace sim
