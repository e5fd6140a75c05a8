#include "sim/behaviours/bomb.h"

#include "sim/behaviours/neighbours.h"
#include "sim/state/entity_behaviors.h"

namespace sim {
namespace {

/// Whether the character plays on the attacking side of the running bomb-defusal mode.
bool IsAttacker(sim::Character* character) {
    const Alignment side = MindAlignment(character->Fields.Mind.Ptr());
    if (!side.hasValue) return false;
    const auto* mode = dynamic_cast<const BombDefusal*>(CurrentGameRules());
    if (mode == nullptr) return false;
    const std::int32_t team = side.state.bombDefusal.TeamIdx;
    if (team < 0 || team >= static_cast<std::int32_t>(mode->teams.size())) return false;
    return mode->teams[static_cast<std::size_t>(team)].side == BombDefusal::Team::Side::Attacking;
}

/// Alive while it exists and has health left; a carrier without health cannot die.
bool IsAlive(sim::Character* character) {
    if (character == nullptr) return false;
    const Behavior_Health* health = Entity::FindState<Behavior_Health>(&character->_entity);
    return health == nullptr || health->Fields.remaining > kit::FP::Zero;
}

/// The carrying effect has a single state in the whole frame. When the bomb is in new hands while an earlier
/// holder (a fallen carrier whose effect has not run out) still has it, that holder gives it up. Answers whether
/// one did: the state is freed with the tick's other destructions, so the new carrier takes it in the next tick.
bool ReleaseCarryingEffectOfOthers(Character* carrier) {
    if (Entity::HasComponent<CarryingBomb>(&carrier->_entity)) return false;
    bool released = false;
    auto characters = Frame::Current->GetAllCharacters();
    while (characters.Next()) {
        Character* other = characters.Current;
        if (other == carrier) continue;
        Behavior* held = Entity::GetComponent<CarryingBomb>(&other->_entity);
        if (held == nullptr) continue;
        held->Destroy(false);
        released = true;
    }
    return released;
}

} // namespace

Behavior_Bomb* Bomb::Find(Entity* entity) {
    return Entity::GetComponentState<Bomb, Behavior_Bomb>(entity);
}

void Bomb::Reset(Behavior* slot, Behavior_Bomb* state, Object parent) {
    (void)slot, (void)parent;
    if (state != nullptr) SetDropped(state);
}

void Bomb::Collision(Behavior* slot, Behavior_Bomb* state, Object parent, Object collided,
                     IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)parent, (void)firstCollisionFrame, (void)isTrigger;
    if (state == nullptr || !collided.IsDynamic() || !IsDropped(state)) return;
    auto* character = CastTo<Character>(collided.GetEntity());
    if (character == nullptr || !IsAttacker(character)) return;
    state->Fields.stateType = Behavior_Bomb_StateType::Carried;
    state->Fields.state.carried.character = character->GetRef();
}

void Bomb::Update(Behavior* slot, Behavior_Bomb* state, Object parent) {
    (void)slot;
    if (state == nullptr) return;
    switch (state->Fields.stateType) {
    case Behavior_Bomb_StateType::Planted: {
        kit::FP& time = state->Fields.state.planted.timeSincePlanted;
        time += Frame::Current->DeltaTime();
        if (time >= fuseTimeInSeconds) state->Fields.stateType = Behavior_Bomb_StateType::Exploded;
        return;
    }
    case Behavior_Bomb_StateType::Carried:
        UpdateCarried(state, parent.GetEntity());
        return;
    default:
        return;
    }
}

void Bomb::UpdateCarried(Behavior_Bomb* state, Entity* bomb) const {
    Character* carrier = state->Fields.state.carried.character.Ptr();
    if (!IsAlive(carrier)) {
        SetDropped(state);
        return;
    }
    if (bomb == nullptr) return;
    if (kit::Transform2D* transform = Entity::GetTransform2D(bomb)) *transform = carrier->Transform2D;
    auto* effect = dynamic_cast<CarryingBomb*>(bombCarryingEffect.Instance());
    if (effect == nullptr) return;
    if (ReleaseCarryingEffectOfOthers(carrier)) return;
    Behavior* effectSlot = nullptr;
    Behavior_CarryingBomb* effectState =
        AddComponent_CarryingBomb(carrier, effect, &effectSlot, Entity::BehaviorIfAlreadyExists::ResetExisting);
    // No free effect slot: no hand-over in this tick.
    if (effectSlot == nullptr || effectState == nullptr) return;
    static_cast<const CarryingBomb*>(effectSlot->Template())->InitializeCarrier(effectSlot, effectState, bomb);
}

Behavior_CarryingBomb* AddComponent_CarryingBomb(Character* carrier, CarryingBomb* template_, Behavior** slot,
                                                 Entity::BehaviorIfAlreadyExists policy) {
    *slot = nullptr;
    Entity* entity = &carrier->_entity;
    bool room = policy != Entity::BehaviorIfAlreadyExists::AddNewCopy &&
                Entity::GetComponent(entity, template_->Guid()) != nullptr;
    for (int i = 0; !room && i < Entity::BehaviorsSize(entity); ++i) room = !Entity::Behaviors(entity, i)->active;
    if (!room) {
        kit::Log::Warn("Could not find space to add CarryingBomb");
        return nullptr;
    }
    return Entity::AddComponentWithState<Behavior_CarryingBomb>(entity, template_, slot, policy);
}

void CarryingBomb::InitializeCarrier(Behavior* slot, Behavior_CarryingBomb* state, Entity* bomb) const {
    (void)slot;
    if (state == nullptr || bomb == nullptr) return;
    state->Fields.bomb = EntityRefActiveObject(bomb->EntityRef());
}

void CarryingBomb::Initialize(Behavior* slot, Behavior_CarryingBomb* state, Object parent) {
    (void)slot;
    InitializeView(state, parent, autoGeneratedByClient.viewName);
}

void CarryingBomb::Reset(Behavior* slot, Behavior_CarryingBomb* state, Object parent) {
    (void)slot, (void)parent;
    if (state != nullptr) state->Duration.Initialize(duration);
}

} // namespace sim
