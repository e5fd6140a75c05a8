/*
 * Works out the size of a hit and applies it to the victim. DamageOnCollision keeps a damage value
 * and a multiplier in its state: Initialize sets both, InitializeCaster scales the multiplier,
 * Update grows the damage and Collision spends their product. Initialize has to run before
 * InitializeCaster, or its reset to one would wipe out the scaling. DealDamage is the path shared
 * with TakeDamage and applies the victim's DamageTakenModifier behaviours, whereas
 * TakesDamageOverTime applies them itself and goes straight to health.
 */
#include "sim/behaviours/damage.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/behaviours/object_pose.h"
#include "sim/behaviours/resources.h"
#include "sim/state/entity_behaviors.h"

#include <stdexcept>
#include <string>

namespace sim {
namespace {

// A missing damage type or a link without a Guid counts as no match.
bool SameGuid(const BehaviorTemplateLink& link, const BehaviorTemplate* damageType) {
    return damageType != nullptr && link.Guid && *link.Guid == damageType->Guid();
}

/// The mind that a hit from `source` is credited to: its Caster's mind, when that mind exists.
EntityRefMind CreditOf(const Object& source) {
    if (!source.IsDynamic() || Frame::Current == nullptr) return EntityRefMind::None;
    // The credit is read from a Caster state on the source entity itself. For TakeDamage the
    // source is the casting character, so that character must carry the state for the hit to be
    // credited.
    const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(source.GetEntity());
    if (caster == nullptr || !Frame::Current->MindExists(caster->Fields.mind)) return EntityRefMind::None;
    return caster->Fields.mind;
}

void CastAllFrom(const std::vector<AbilityEffectDataLink>& effects, const Behavior_CasterFields& caster,
                 kit::FPVector2 position, kit::FPVector2 direction) {
    for (const AbilityEffectDataLink& effect : effects) CastEffect(effect, caster, position, direction);
}

} // namespace

// Passes the value through each active behaviour whose template implements the modifier interface,
// every one receiving the result of the one before. Starting from 1, ratios of 2 and 1.5 give 3. A
// null character leaves the value as it is.
kit::FP ModifyDamageDealt(Entity* character, kit::FP damage) {
    if (character == nullptr) return damage;
    for (Behavior* slot : ActiveComponents(character))
        if (const auto* modifier = dynamic_cast<const IThisCharacterDamageDealtModifier*>(slot->Template()))
            damage = modifier->Modify(slot, damage);
    return damage;
}

// The order matters here: the victim's modifiers change the amount first, then the credit is
// stored, then the damage lands. Health and FPResource both receive the modified amount, so 10
// with a multiplier of 0.5 reaches each of them as 5. A target with no entity or no health reports
// NoKill and is left unchanged.
Health::DamageResult DamageOnCollision::DealDamage(const Object& source, const BehaviorTemplate* damageType,
                                                   kit::FP damage, const Object& target, bool applyHitEffects) {
    Entity* victim = target.GetEntity();
    if (victim == nullptr) return Health::DamageResult::NoKill;
    damage = DamageTakenModifier::Apply(victim, damageType, damage);
    Behavior_Health* health = Entity::FindState<Behavior_Health>(victim);
    if (health == nullptr) return Health::DamageResult::NoKill;
    auto* character = CastTo<Character>(victim);
    const EntityRefMind credit = CreditOf(source);
    // A character hurting itself does not take the credit, so the previous LastDamagedBy stays.
    // The credit is written before Health::TakeDamage so that it already stands if this hit kills.
    if (credit != EntityRefMind::None && (character == nullptr || character->Fields.Mind != credit))
        health->Fields.LastDamagedBy = credit;
    if (character != nullptr && applyHitEffects) Frame::Current->Signals().TakeHit(character->GetRef());
    const Health::DamageResult result = Health::TakeDamage(health, target, damage);
    FPResource::TakeDamage(target, damage);
    return result;
}

// The list has a fixed number of entries, and Object::none marks a free one. When it is full the
// object is only logged, so a later re-entry will not be recognised as a repeat.
void DamageOnCollision::AddCollision(Behavior_DamageOnCollision* state, const Object& collided) {
    for (Object& entry : state->Fields.collided) {
        if (entry != Object::none) continue;
        entry = collided;
        return;
    }
    kit::Log::Warn("Could not find space to add " + collided.ToString() + ".");
}

void DamageOnCollision::Initialize(Behavior* slot, Behavior_DamageOnCollision* state, Object parent) {
    if (parent.IsDynamic() && !ParentHasCaster::Check(*this, parent)) {
        slot->Destroy(false);
        return;
    }
    // The damage is copied into the state so that Update can grow it for this object alone,
    // leaving the template's value unchanged.
    state->Fields.Damage = damage;
    state->Fields.multiplier = kit::FP::One;
}

void DamageOnCollision::InitializeCaster(Behavior* slot, Behavior_DamageOnCollision* state, Object parent,
                                         Behavior_CasterFields caster, kit::FP chargeTime) {
    (void)slot, (void)parent, (void)chargeTime;
    if (state == nullptr || Frame::Current == nullptr) return;
    Entity* character = Frame::Current->GetEntity(caster.character);
    if (character == nullptr) return;
    // The caster's modifiers are sampled here; Update and Collision do not look at them again. A
    // multiplier of 1 with one ratio of 1.5 becomes 1.5.
    state->Fields.multiplier = ModifyDamageDealt(character, state->Fields.multiplier);
}

void DamageOnCollision::Update(Behavior* slot, Behavior_DamageOnCollision* state, Object parent) {
    (void)slot, (void)parent;
    if (state == nullptr) return;
    // From 10 with an increase of 4 per second, a step of 0.5 seconds gives 12, or 11 if maxDamage
    // is 11. The cap applies even without growth, so a starting damage above maxDamage drops to it
    // at the first update.
    const kit::FP grown = state->Fields.Damage + damageIncreaseOverTime * Frame::Current->DeltaTime();
    state->Fields.Damage = kit::FPMath::Min(grown, maxDamage);
}

// Repeats the tests of Collision without recording the object or dealing damage. A change to the
// conditions in one must be made in the other, or unverified frames will report the wrong
// contacts.
bool DamageOnCollision::WouldDamage(const Behavior_DamageOnCollision* state, const Object& collided,
                                    IsFirstCollisionFrame firstCollisionFrame) const {
    // An unknown answer makes the verified frame throw, which is a difference too.
    const auto& first = firstCollisionFrame.value;
    if (when != When::EveryCollisionFrame && first && !*first) return false;
    if (!collided.IsDynamic() || Entity::FindState<Behavior_Health>(collided.GetEntity()) == nullptr) return false;
    if (when == When::FirstCollisionFrameWithoutReEntering)
        for (const Object& hit : state->Fields.collided)
            if (hit == collided) return false;
    return true;
}

void DamageOnCollision::Collision(Behavior* slot, Behavior_DamageOnCollision* state, Object parent, Object collided,
                                  IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)isTrigger;
    if (state == nullptr || Frame::Current == nullptr) return;
    if (!Frame::Current->IsVerified) {
        // Contact damage waits for the verified frame.
        if (WouldDamage(state, collided, firstCollisionFrame)) Frame::Current->SkipVerifiedEffect();
        // Leaving before AddCollision keeps an unverified frame from using up an entry in the
        // list.
        return;
    }
    // The mode is tested first, so EveryCollisionFrame never needs the first-frame answer and
    // works when it is unknown.
    if (when != When::EveryCollisionFrame && !firstCollisionFrame.Get()) return;
    if (!collided.IsDynamic() || Entity::FindState<Behavior_Health>(collided.GetEntity()) == nullptr) return;
    // Leaving and touching again produces a new first frame, so this mode also remembers whom it
    // has hit. Recording comes after the health test, which keeps walls and other objects without
    // health from filling the list.
    if (when == When::FirstCollisionFrameWithoutReEntering) {
        for (const Object& hit : state->Fields.collided)
            if (hit == collided) return;
        AddCollision(state, collided);
    }
    // A damage of 12 with a multiplier of 1.5 gives 18 for each frame. As PerSecond, the same 18
    // with a frame time of 0.05 gives 0.9.
    kit::FP amount = state->Fields.Damage * state->Fields.multiplier;
    switch (units) {
    case Unit::PerFrame:
        break;
    case Unit::PerSecond:
        amount = amount * Frame::Current->DeltaTime();
        break;
    default:
        throw std::logic_error(kit::Format("Unhandled {0}: {1}", "units", static_cast<std::int32_t>(units)));
    }
    // Passing this template as the damage type lets the victim's DamageTakenModifier lists single
    // it out by Guid.
    const Health::DamageResult result = DealDamage(parent, this, amount, collided, applyHitEffects);
    const kit::FPVector2 position = ObjectPosition(parent);
    const kit::FPVector2 forward = ObjectForward(parent);
    const Behavior_CasterFields caster = Caster::FromObject(parent, onHitTarget);
    CastAllFrom(onHit, caster, position, forward);
    // A killing hit runs both lists, onHit first and then onKill, from the same position and
    // direction.
    if (result == Health::DamageResult::Kill) CastAllFrom(onKill, caster, position, forward);
}

void TakeDamage::Initialize(Behavior* slot, Behavior_TakeDamage* state, Object parent) {
    (void)state;
    if (!parent.IsDynamic() || Entity::FindState<Behavior_Health>(parent.GetEntity()) == nullptr) slot->Destroy(false);
}

void TakeDamage::InitializeCaster(Behavior* slot, Behavior_TakeDamage* state, Object parent,
                                  Behavior_CasterFields caster, kit::FP chargeTime) {
    (void)state, (void)chargeTime;
    const GameRulesData* rules = CurrentGameRules();
    // Sparing needs all three conditions. Without game rules nobody counts as friendly, so the
    // damage is dealt even in Unfriendlies mode.
    const bool spared = who == Who::Unfriendlies && rules != nullptr &&
                        rules->IsFriendly(caster.alignment, Caster::FromObject(parent).alignment);
    if (!spared)
        DamageOnCollision::DealDamage(Object::Dynamic(caster.character), this, damage, parent, applyHitEffects);
    // The behaviour is spent after one use, whether or not the target was spared. The test skips a
    // slot that is no longer active.
    if (slot->active) slot->Destroy(false);
}

void TakesDamageOverTime::Initialize(Behavior* slot, Behavior_TakesDamageOverTime* state, Object parent) {
    (void)slot;
    InitializeView(state, parent, autoGeneratedByClient.viewName);
}

void TakesDamageOverTime::Reset(Behavior* slot, Behavior_TakesDamageOverTime* state, Object parent) {
    (void)slot, (void)parent;
    // Each reset starts the full duration again.
    if (state != nullptr) state->Duration.Initialize(duration);
}

void TakesDamageOverTime::Update(Behavior* slot, Behavior_TakesDamageOverTime* state, Object parent) {
    (void)slot;
    if (state == nullptr) return;
    Entity* owner = parent.GetEntity();
    Behavior_Health* health = Entity::FindState<Behavior_Health>(owner);
    if (health == nullptr) return;
    // At 20 per second and a frame time of 0.05 this is 1 per update, or 0.5 under a multiplier of
    // 0.5. Skipping DealDamage means no credit, no hit signal and no FPResource damage.
    const kit::FP amount = DamageTakenModifier::Apply(owner, this, damagePerSecond * Frame::Current->DeltaTime());
    Health::TakeDamage(health, parent, amount);
}

bool DamageTakenModifier::AppliesTo(const BehaviorTemplate* damageType) const {
    bool listed = false;
    // With an empty list nothing is ever listed: OnlyTheseDamageSources then applies to no damage,
    // and EverythingExceptTheseDamageSources to all of it, including damage with a null type.
    for (const BehaviorTemplateLink& source : damageSources) listed = listed || SameGuid(source, damageType);
    switch (mode) {
    case Mode::OnlyTheseDamageSources:
        return listed;
    case Mode::EverythingExceptTheseDamageSources:
        return !listed;
    }
    throw std::logic_error("Unhandled damage source " + std::to_string(static_cast<std::int32_t>(mode)));
}

// Matching modifiers multiply rather than add, so two of 0.5 turn 10 into 2.5. The static_cast
// relies on Components returning only slots whose template is a DamageTakenModifier.
kit::FP DamageTakenModifier::Apply(Entity* owner, const BehaviorTemplate* damageType, kit::FP amount) {
    if (owner == nullptr) return amount;
    for (Behavior* slot : Components<DamageTakenModifier>(owner)) {
        const auto* modifier = static_cast<const DamageTakenModifier*>(slot->Template());
        if (modifier->AppliesTo(damageType)) amount = amount * modifier->damageMultiplier;
    }
    return amount;
}

void DamageTakenModifier::Initialize(Behavior* slot, Behavior_DamageTakenModifier* state, Object parent) {
    (void)slot;
    InitializeView(state, parent, autoGeneratedByClient.viewName);
}

void DamageTakenModifier::Reset(Behavior* slot, Behavior_DamageTakenModifier* state, Object parent) {
    (void)slot, (void)parent;
    if (state != nullptr) state->Duration.Initialize(duration);
}

kit::FP ThisCharacterDamageDealtModifier::Modify(Behavior* slot, kit::FP damage) const {
    (void)slot;
    return damage * ratio;
}

void ThisCharacterDamageDealtModifier::Initialize(Behavior* slot, Behavior_ThisCharacterDamageDealtModifier* state,
                                                  Object parent) {
    (void)slot;
    InitializeView(state, parent, autoGeneratedByClient.viewName);
}

void ThisCharacterDamageDealtModifier::Reset(Behavior* slot, Behavior_ThisCharacterDamageDealtModifier* state,
                                             Object parent) {
    (void)slot, (void)parent;
    if (state != nullptr) state->Duration.Initialize(duration);
}

} // namespace sim
