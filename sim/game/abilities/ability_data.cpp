/*
 * Carries out what the nodes of an ability graph do to a caster: casting effects, keeping
 * behaviours alive and choosing the next node. The node methods are const, so what changes during
 * a run lives in the `AbilityState` and on the caster. When a transition fires, its own effects
 * are cast first, inside `NextState`; the caller then runs `Exit` on this node and `Enter` on the
 * target.
 */
#include "sim/game/abilities/ability_data.h"

#include "platform/kit/log.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/graph_transition.h"
#include "sim/game/characters/character.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

namespace sim {

namespace {

void CastEach(const std::vector<AbilityEffectDataLink>& effects, sim::Character* caster, kit::FPVector2 castDirection,
              kit::FP castMagnitude, kit::FP chargeTime) {
    // The record is taken once for the whole list, but the position is read again for each effect:
    // if one effect moves the caster, the next is cast from the new place.
    const Behavior_CasterFields record = CharacterOps::Caster(caster);
    for (const auto& link : effects) {
        AbilityEffectData* effect = LinkedAsset(link);
        if (effect == nullptr) continue;
        effect->Cast(record, chargeTime, caster->Transform2D.Position, castDirection, castMagnitude);
    }
}

} // namespace

void AbilityActiveState::Enter(sim::Character* caster, kit::FPVector2 castDirection, kit::FP castMagnitude,
                               kit::FP chargeTime) const {
    CastEach(onEnter, caster, castDirection, castMagnitude, chargeTime);
}

void AbilityActiveState::Exit(sim::Character* caster, kit::FPVector2 castDirection, kit::FP castMagnitude,
                              kit::FP chargeTime) const {
    CastEach(onExit, caster, castDirection, castMagnitude, chargeTime);
}

void AbilityActiveState::WhileInState(AbilityState* ability, sim::Character* caster, kit::FP chargeTime) const {
    const Behavior_CasterFields record = CharacterOps::Caster(caster);
    const Object parent = Object::Dynamic(caster->_entity._ref);
    for (const auto& link : whileInState) {
        BehaviorTemplate* behaviour = LinkedAsset(link);
        if (behaviour == nullptr) continue;
        // This runs on each update spent in the node: the first adds the behaviour, later ones
        // find it by its template's GUID and reset it. A behaviour the caster already had from
        // elsewhere is also just reset and not recorded, so leaving the node does not remove it on
        // this node's account.
        if (Behavior* existing = Entity::GetComponent(&caster->_entity, behaviour->Guid())) {
            existing->Reset(parent);
            continue;
        }
        Behavior* added = CharacterOps::AddEffect(caster, behaviour, Entity::BehaviorIfAlreadyExists::AddNewCopy);
        if (added == nullptr || !added->active) continue;
        added->InitializeCaster(parent, record, chargeTime);
        RecordWhileInStateBehavior(ability, caster, added);
    }
}

void AbilityActiveState::RecordWhileInStateBehavior(AbilityState* ability, sim::Character* caster, Behavior* added) {
    (void)caster;
    for (EntityRef& entry : ability->behaviorsAddedWhileInState) {
        // Entries are not cleared when a node is left; one whose entity no longer exists counts as
        // free and is overwritten.
        if (Frame::Current->EntityExists(entry)) continue;
        entry = added->state;
        return;
    }
    BehaviorTemplate* behaviour = added->Template();
    kit::Log::Warn("Could not find space to track whileInStateBehavior " +
                   (behaviour != nullptr ? behaviour->ClassName() : std::string("null")) + ".");
}

const AbilityGraphStateLink* AbilityActiveState::NextState(sim::Character* caster, AbilityData* template_,
                                                           AbilityState* ability, kit::FPVector2 castDirection,
                                                           kit::FP castMagnitude, kit::FP chargeTime,
                                                           bool pressed) const {
    for (const Transition& entry : next) {
        AbilityGraphTransition* guard = LinkedAsset(entry.transition);
        // The order of `next` is the priority: guards after the first that fires are not asked. A
        // transition without a guard never fires.
        if (guard == nullptr || !guard->Activated(caster, template_, ability, pressed)) continue;
        CastEach(entry.cast, caster, castDirection, castMagnitude, chargeTime);
        return &entry.state;
    }
    return nullptr;
}

void DoneWithCooldown::Apply(AbilityState* ability) const {
    // `UpdateCooldown` lowers only the remaining time, so the initial value keeps the full length:
    // after 2 of 8 seconds they hold 6 and 8.
    ability->CooldownRemainingInSeconds = cooldownInSeconds;
    ability->CooldownInitialValue = cooldownInSeconds;
}

} // namespace sim
