/*
 * Runs the characters' share of the tick: it ties contacts to entity kinds, passes deaths on to
 * effects and steps the characters. BeforeFrame sets the contact hooks again, clears a per-tick
 * flag and prepares the active effects; Update then restores ability resources, advances the
 * effects and, for the living, applies input. A death is split between the two ObjectDied methods:
 * one fires the on-death effects of the entity's active slots, the other marks the player slot and
 * raises the event. Match state is reached through the frame, while the contact hooks are set on
 * Object itself.
 */
#include "platform/kit/log.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/character_input.h"
#include "sim/game/characters/character.h"
#include "sim/game/characters/effect_hooks.h"
#include "sim/game/characters/mind_access.h"
#include "sim/game/world/collectible.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/game/world/resurrection_point.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <exception>

/// The two systems of the tick that run characters: deaths first, then every character's effects, input,
/// turning, movement and abilities.
namespace sim {

namespace {

void CharacterContact(Entity* entity, const Object& collided, IsFirstCollisionFrame first, bool isTrigger) {
    CharacterOps::Collision(CastTo<sim::Character>(entity), collided, first, isTrigger);
}

void CollectibleContact(Entity* entity, const Object& collided, IsFirstCollisionFrame, bool) {
    CollectibleOps::Collision(CastTo<Collectible>(entity), collided);
}

void ResurrectionPointContact(Entity* entity, const Object& collided, IsFirstCollisionFrame, bool) {
    ResurrectionPointOps::Collision(CastTo<ResurrectionPoint>(entity), collided);
}

/// The contact hooks of the kinds this layer owns. Set on every tick's start as well as at game start, so that a
/// session that begins from a snapshot, without the start hooks, dispatches contacts the same way.
void RegisterContactHooks() {
    Object::SetKindCollision(EntityTypes::Character, &CharacterContact);
    Object::SetKindCollision(EntityTypes::Collectible, &CollectibleContact);
    Object::SetKindCollision(EntityTypes::ResurrectionPoint, &ResurrectionPointContact);
}

/// The resources of the equipped abilities come back when they have gone; no caster hand-over.
void RestoreAbilityResources(sim::Character* character) {
    for (const AbilityState& ability : character->Fields.Abilities) {
        const AbilityData* data = ReferencedAsset(ability._template);
        if (data == nullptr) continue;
        // This runs on every tick, for dead characters too, so ReturnExisting is needed to ask for
        // the resource already there rather than for another copy.
        for (const auto& link : data->resources)
            if (BehaviorTemplate* resource = LinkedAsset(link))
                CharacterOps::AddEffect(character, resource, Entity::BehaviorIfAlreadyExists::ReturnExisting);
    }
}

void UpdateEffects(sim::Character* character) {
    Frame& f = CurrentFrame();
    const Object parent = Object::Dynamic(character->_entity._ref);
    for (Behavior* slot : ActiveComponents(&character->_entity)) {
        slot->Update(parent);
        Entity* state = f.GetEntity(slot->state);
        kit::Transform2D* transform = state != nullptr ? Entity::GetTransform2D(state) : nullptr;
        // Keeps the effect's entity on its owner; a state without a transform is left alone. The
        // copy is made before ProcessInput handles this tick's turn and movement.
        if (transform != nullptr) *transform = character->Transform2D;
    }
}

void ProcessInput(sim::Character* character) {
    const InputStruct input = CharacterOps::GetInput(character);
    if (input.Rotation_RadiansFromY.HasValue()) CharacterOps::Turn(character, input.Rotation_RadiansFromY._value);
    CharacterOps::Move(character, input.UnnormalizedMovement_WorldCoordinates);
    bool pressGiven = false;
    for (int i = 0; i < CharacterFields::inputsSize; ++i) {
        Character_Input* slot = &character->Fields.inputs[i];
        if (!slot->active) continue;
        // At most one slot gets a press per tick, and the lowest active index wins. With slots 1
        // and 3 active and both pressed, slot 1 gets true and slot 3 false; were slot 1 inactive,
        // the skip above would leave the press to slot 3. Active slots without a press are still
        // updated.
        const bool pressed = !pressGiven && input.isPressed[i];
        pressGiven = pressGiven || pressed;
        UpdateInputSlot(slot, character, pressed);
    }
}

} // namespace

void HealthSystem::ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) {
    Entity* dead = f.GetEntity(what);
    if (dead == nullptr || !Entity::SupportsDynamicBehaviors(dead)) return;
    Mind* killerMind = f.GetMind(killer);
    const Object parent = Object::Dynamic(what);
    for (Behavior* slot : ActiveComponents(dead)) {
        BehaviorTemplate* template_ = slot->Template();
        try {
            // A template takes part only if it also implements DeathHook; a null template fails
            // the cast too. The catch sits inside the loop so that one failing effect does not
            // keep the remaining slots from firing.
            if (auto* hook = dynamic_cast<DeathHook*>(template_)) hook->Death(parent, killerMind);
        } catch (const std::exception& error) {
            kit::Log::Error(std::string("An on-death effect failed: ") + error.what());
        }
    }
}

void Characters::OnInit() {
    RegisterContactHooks();
    CurrentFrame().Global()->EnableInput = true;
}

void Characters::OnDisabled() {
    auto characters = CurrentFrame().GetAllCharacters();
    while (characters.Next()) characters.Current->DynamicBody.Velocity = {};
}

void Characters::BeforeFrame() {
    RegisterContactHooks();
    auto characters = CurrentFrame().GetAllCharacters();
    while (characters.Next()) {
        // Cleared here for all characters, so whatever marks one as being in brush has to do so
        // again each tick.
        characters.Current->Fields.inBrush = false;
        for (Behavior* slot : ActiveComponents(&characters.Current->_entity)) slot->BeforeFrame();
    }
}

void Characters::Update() {
    auto characters = CurrentFrame().GetAllCharacters();
    while (characters.Next()) {
        sim::Character* character = characters.Current;
        RestoreAbilityResources(character);
        UpdateEffects(character);
        // Resources and effects are kept up for dead characters as well; only turning, movement
        // and ability input stop.
        if (CharacterOps::IsAlive(character)) ProcessInput(character);
    }
}

void Characters::ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) {
    sim::Character* dead = CastTo<sim::Character>(f.GetEntity(what));
    if (dead == nullptr) return;
    // SetPlayerState does nothing for a bot's mind, but the event below is raised for bots too.
    MindAccess::SetPlayerState(f.GetMind(dead->Fields.Mind), Player_state::Dead);
    f.Events().CharacterDied(*dead, killer);
}

void Characters::TakeHit(Frame& f, EntityRefCharacter who) {
    sim::Character* character = f.GetCharacter(who);
    const ExtraConstants* constants = MatchConstants();
    if (character == nullptr || constants == nullptr) return;
    // The caster is built from the character that was hit, and the effects start at its position,
    // pointing the way it faces.
    CastAll(constants->applyOnAbilityCollision, CharacterOps::Caster(character), kit::FP::Zero,
            character->Transform2D.Position, kit::FPMath::Forward(character->Transform2D.Rotation), kit::FP::Zero);
}

} // namespace sim
