/*
 * Gives a character the input for planting or defusing a bomb while there is a bomb to act on, and
 * takes it away otherwise. Both roles work in the same cycle: BeforeFrame forgets the last
 * contact, Collision records a new one in the role's state, and Update turns it into a bomb
 * reference for OfferInput. The calls must come in that order within a tick, since Update trusts
 * only what Collision has stored since the last BeforeFrame. Progress lives in the input's own
 * state, so it lasts only as long as the input is held.
 */
#include "sim/behaviours/bomb_roles.h"

#include "sim/behaviours/bomb.h"
#include "sim/behaviours/neighbours.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"

namespace sim {
namespace {

// Matches by the class of the input's template, not by the link it was added from, so any active
// input of that class counts as the one already held. Inactive entries are passed over because
// RemoveInputs clears only the flag and leaves the template in place.
template <class InputClass>
Character_Input* FindInput(Character* character) {
    for (Character_Input& input : character->Fields.inputs)
        if (input.active && dynamic_cast<InputClass*>(input._template.Asset()) != nullptr) return &input;
    return nullptr;
}

// Can be called every tick: an input already held is returned untouched, with its progress. The
// link is a pointer to member, so the constants are needed only when an input has to be added.
template <class InputClass>
Character_Input* AddOrGetInput(Character* character, const CharacterInputLink ExtraConstants::* link) {
    if (character == nullptr) return nullptr;
    if (Character_Input* found = FindInput<InputClass>(character)) return found;
    const ExtraConstants* constants = CurrentExtraConstants();
    if (constants == nullptr) return nullptr;
    Character_Input* added = CharacterAddInput(character, constants->*link);
    if (added == nullptr) return nullptr;
    // A new input starts from a blank state, so no bomb or progress from an earlier use of the
    // same entry carries over.
    added->state = Character_Input_State{};
    added->state.plantBomb.progressInSeconds.Reset();
    return added;
}

// Switches off every active input of the class, not just the first, so a duplicate cannot survive.
// The state stays in the entry until AddOrGetInput blanks it.
template <class InputClass>
void RemoveInputs(Character* character) {
    if (character == nullptr) return;
    for (Character_Input& input : character->Fields.inputs)
        if (input.active && dynamic_cast<InputClass*>(input._template.Asset()) != nullptr) input.active = false;
}

// Runs again on each Update while progress runs. ResetExisting renews an effect already present
// instead of stacking another copy per tick; nothing here takes the effects off once progress
// stops.
void KeepEffects(Character* character, const std::vector<BehaviorTemplateLink>& effects) {
    for (const BehaviorTemplateLink& link : effects)
        if (BehaviorTemplate* effect = link.Instance())
            Entity::AddComponent(&character->_entity, effect, Entity::BehaviorIfAlreadyExists::ResetExisting);
}

/// The one shape of both roles: while the role has a bomb to act on, the hero holds the role's input aimed at that
/// bomb, and the role's effects are kept up while its progress runs; without one the input goes.
template <class InputClass, class Progress>
void OfferInput(Character* character, const CharacterInputLink ExtraConstants::* link, EntityRefActiveObject bomb,
                Progress Character_Input_State::* progress, const std::vector<BehaviorTemplateLink>& effects) {
    // Losing the bomb also loses the progress: a hero who has no bomb to act on for a single tick
    // gets a blank input afterwards and starts over.
    if (bomb == EntityRefActiveObject::None) {
        RemoveInputs<InputClass>(character);
        return;
    }
    Character_Input* input = AddOrGetInput<InputClass>(character, link);
    // Without constants, or when no input could be added, this tick offers nothing; the next
    // Update tries again.
    if (input == nullptr) return;
    (input->state.*progress).bomb = bomb;
    if ((input->state.*progress).progressInSeconds.HasValue()) KeepEffects(character, effects);
}

} // namespace

Behavior_CarryingBomb* BombAttacker::GetCarryingBombEffect(Character* character) {
    if (character == nullptr) return nullptr;
    return Entity::GetComponentState<CarryingBomb, Behavior_CarryingBomb>(&character->_entity);
}

Character_Input* BombAttacker::AddOrGetBombPlantInput(Character* character) {
    return AddOrGetInput<PlantBomb>(character, &ExtraConstants::bombPlantInput);
}

void BombAttacker::RemoveBombPlantInput(Character* character) {
    RemoveInputs<PlantBomb>(character);
}

// Contact must be proved anew each frame. If the flag stayed set, a carrier could go on planting
// after walking off the site.
void BombAttacker::BeforeFrame(Behavior* slot, Behavior_BombAttacker* state) {
    (void)slot;
    if (state != nullptr) state->Fields.atBombSite = false;
}

void BombAttacker::Collision(Behavior* slot, Behavior_BombAttacker* state, Object parent, Object collided,
                             IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)parent, (void)firstCollisionFrame, (void)isTrigger;
    // Bomb sites are static colliders, found through their index in the frame's global list, so
    // dynamic objects are of no interest here.
    if (state == nullptr || !collided.IsStatic()) return;
    const std::int32_t index = collided.StaticColliderIdx();
    if (index < 0 || index >= globals_::staticsSize) return;
    const Behavior& site = Frame::Current->Global()->statics[index];
    // Only ever sets the flag, so touching a wall in the same tick as the site does not undo it.
    if (dynamic_cast<BombSite*>(site.Template()) != nullptr) state->Fields.atBombSite = true;
}

void BombAttacker::Update(Behavior* slot, Behavior_BombAttacker* state, Object parent) {
    (void)slot;
    // Only a character has inputs to plant with.
    auto* character = CastTo<Character>(parent.GetEntity());
    if (character == nullptr || state == nullptr) return;
    // Both conditions must hold. A carrier on a site passes on the bomb stored in the carrying
    // effect; a carrier off the site, or a hero on it without the effect, passes None and loses
    // the input.
    const Behavior_CarryingBomb* carrying = GetCarryingBombEffect(character);
    const EntityRefActiveObject bomb =
        carrying != nullptr && state->Fields.atBombSite ? carrying->Fields.bomb : EntityRefActiveObject::None;
    OfferInput<PlantBomb>(character, &ExtraConstants::bombPlantInput, bomb, &Character_Input_State::plantBomb,
                          whilePlanting);
}

Character_Input* BombDefender::AddOrGetDefuseInput(Character* character) {
    return AddOrGetInput<DefuseBomb>(character, &ExtraConstants::bombDefuseInput);
}

void BombDefender::RemoveDefuseInput(Character* character) {
    RemoveInputs<DefuseBomb>(character);
}

void BombDefender::BeforeFrame(Behavior* slot, Behavior_BombDefender* state) {
    (void)slot;
    // Cleared for the same reason as the attacker's flag: a defender who steps away from the bomb
    // must lose the input in that tick's Update.
    if (state != nullptr) state->Fields.collidingWithBomb = EntityRefActiveObject::None;
}

void BombDefender::Collision(Behavior* slot, Behavior_BombDefender* state, Object parent, Object collided,
                             IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)parent, (void)firstCollisionFrame, (void)isTrigger;
    if (state == nullptr || !collided.IsDynamic()) return;
    auto* object = CastTo<ActiveObject>(collided.GetEntity());
    // Only a planted bomb counts, so a dropped or carried one gives no defuse input. With several
    // contacts in a tick the last planted bomb stays stored.
    if (object == nullptr || !Bomb::IsPlanted(Bomb::Find(&object->_entity))) return;
    state->Fields.collidingWithBomb = object->GetRef();
}

void BombDefender::Update(Behavior* slot, Behavior_BombDefender* state, Object parent) {
    (void)slot;
    auto* character = CastTo<Character>(parent.GetEntity());
    if (character == nullptr || state == nullptr) return;
    // The reference is resolved again here because the object may have gone since the collision;
    // one that yields no object counts as no bomb and removes the input.
    const ActiveObject* bomb = state->Fields.collidingWithBomb.Ptr();
    OfferInput<DefuseBomb>(character, &ExtraConstants::bombDefuseInput,
                           bomb != nullptr ? bomb->GetRef() : EntityRefActiveObject::None,
                           &Character_Input_State::defuseBomb, whileDefusing);
}

} // namespace sim
