/*
 * Answers whether an ability may leave its current node. Each guard's Activated works from what it
 * is passed and what the caster carries at that moment, and keeps no result between calls. Guards
 * on behaviours find the state through a link's GUID or take the first of its kind, and a missing
 * state becomes a plain answer rather than an error. Not wraps another guard, so its links are
 * walked for loops by Validate, which ValidateAbilityAssets runs over the active registry before
 * such a chain could recurse without end.
 */
#include "sim/game/abilities/transitions.h"

#include "platform/kit/assets/asset_registry.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/characters/character.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace sim {

namespace {

bool AnyPressed(const InputStruct& input) {
    for (bool pressed : input.isPressed)
        if (pressed) return true;
    return false;
}

/// The state of the first slot whose template has the GUID, when that state is of kind K.
template <class K>
K* StateByGuid(Entity* entity, const BehaviorTemplateLink& link) {
    // An unset link counts as a behaviour the entity does not carry, so callers need no check of
    // their own.
    if (entity == nullptr || !link.Guid) return nullptr;
    Behavior* slot = Entity::GetComponent(entity, *link.Guid);
    // Only the first matching slot is looked at; if its state is of another kind the search does
    // not go on to later slots.
    return slot != nullptr ? CastTo<K>(Frame::Current->GetEntity(slot->state)) : nullptr;
}

Behavior_TrackerResource* FirstTracker(sim::Character* caster) {
    return Entity::FindState<Behavior_TrackerResource>(&caster->_entity);
}

/// The value a clause reads, or nothing when the caster no longer carries its state.
std::optional<kit::FP> ReadVariable(ResourceTransition::Variable variable, Entity* caster,
                                    std::string_view resourceGuid) {
    using Variable = ResourceTransition::Variable;
    switch (variable) {
    case Variable::CasterHealth:
        if (auto* health = Entity::FindState<Behavior_Health>(caster)) return health->Fields.remaining;
        return std::nullopt;
    case Variable::CasterResource: {
        Behavior* slot = caster != nullptr ? Entity::GetComponent(caster, resourceGuid) : nullptr;
        auto* state = slot != nullptr ? CastTo<Behavior_FPResource>(Frame::Current->GetEntity(slot->state)) : nullptr;
        if (state == nullptr) return std::nullopt;
        return state->Fields.remaining;
    }
    case Variable::CasterInvisibility:
        if (auto* state = Entity::FindState<Behavior_InvisibilityResource>(caster)) return state->Fields.remaining;
        return std::nullopt;
    }
    // Reached only by a number outside the enumeration, because each case above returns on both of
    // its paths.
    throw std::logic_error("Unahandled variable " + std::to_string(static_cast<std::int32_t>(variable)));
}

/// The live active object kept by the caster's kept-object behaviour of the link, or null.
ActiveObject* KeptObject(sim::Character* caster, const BehaviorTemplateLink& link) {
    auto* kept = StateByGuid<Behavior_KeepObjectSpawned>(&caster->_entity, link);
    return kept != nullptr ? Frame::Current->GetActiveObject(kept->Fields.spawned) : nullptr;
}

} // namespace

bool IsTracking(const Behavior_TrackerResourceFields& tracker) {
    if (tracker.tracking.IsStatic()) return true;
    // A tracker that holds neither a static nor a dynamic target ends here as false.
    return tracker.tracking.IsDynamic() && tracker.tracking.Exists();
}

bool TimeTransition::Activated(sim::Character*, AbilityData*, AbilityState* state, bool) {
    // The bound is inclusive, so with seconds 0 the guard holds as soon as the node is entered
    // with a time of 0.
    return state->timeSinceEnteredState >= seconds;
}

bool NewAbilityAttemptedTransition::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    return AnyPressed(CharacterOps::GetRawInput(caster));
}

bool NewAbilityStartedTransition::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    return AnyPressed(CharacterOps::GetInput(caster));
}

bool ResourceTransition::Clause::Eval(Entity* caster) const {
    const std::optional<kit::FP> x = ReadVariable(variable, caster, resource.Guid.value_or(std::string()));
    // A missing state makes the clause false whatever the operator, so even NotEqual does not hold
    // for a caster without the resource.
    return x.has_value() && EvalOperator(*x, op, operand);
}

bool ResourceTransition::AllHold(const std::vector<Clause>& clauses, Entity* caster) {
    for (const Clause& clause : clauses)
        if (!clause.Eval(caster)) return false;
    return true;
}

kit::FP ResourceTransition::EvalVariable(Variable variable, Entity* caster, std::string_view resourceGuid) {
    const std::optional<kit::FP> x = ReadVariable(variable, caster, resourceGuid);
    if (!x) throw NullReferenceError("The caster does not carry the state the clause reads");
    return *x;
}

bool ResourceTransition::EvalOperator(kit::FP x, Operator op, kit::FP y) {
    switch (op) {
    case Operator::Greater:
        return x > y;
    case Operator::Less:
        return x < y;
    case Operator::Equal:
        return x == y;
    case Operator::NotEqual:
        return x != y;
    case Operator::GreaterOrEqual:
        return x >= y;
    case Operator::LessOrEqual:
        return x <= y;
    }
    throw std::logic_error("Unahandled operator " + std::to_string(static_cast<std::int32_t>(op)));
}

bool ResourceTransition::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    return AllHold(ifAllOfThese, &caster->_entity);
}

bool Not::Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) {
    AbilityGraphTransition* inner = LinkedAsset(not_);
    if (inner == nullptr) throw NullReferenceError(Guid() + ": field not names no guard");
    // The inner guard gets the same arguments and its answer is flipped, including a false that
    // meant "nothing to read": around a resource comparison whose state is missing, this returns
    // true.
    return !inner->Activated(caster, template_, state, pressed);
}

void Not::Validate() const {
    // Remembering each guard visited, not just the start, also ends the walk when the loop lies
    // further on, as in A to B to C to B. Starting with this guard catches one that names itself
    // on the first step.
    std::unordered_set<const AbilityGraphTransition*> seen{this};
    const Not* at = this;
    while (at != nullptr) {
        const AbilityGraphTransition* inner = LinkedAsset(at->not_);
        // An unset link ends the chain and passes here; Activated is what throws for it.
        if (inner == nullptr) return;
        if (!seen.insert(inner).second)
            throw std::invalid_argument(ClassName() + " '" + Guid() + "': not leads back to itself through " +
                                        inner->Guid());
        // Any guard other than a negation gives null and ends the loop, as only negations are
        // followed.
        at = dynamic_cast<const Not*>(inner);
    }
}

bool TrackTransition::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    Behavior_TrackerResource* tracker = FirstTracker(caster);
    // Without a tracker both modes answer false. TransitionOnNotTracked therefore needs a tracker
    // that has no target, unlike a Not around TrackerTransition, which is true with no tracker at
    // all.
    if (tracker == nullptr) return false;
    const bool tracking = IsTracking(tracker->Fields);
    return mode == Mode::TransitionOnTracked ? tracking : !tracking;
}

bool TrackerTransition::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    Behavior_TrackerResource* tracker = FirstTracker(caster);
    return tracker != nullptr && IsTracking(tracker->Fields);
}

bool ComponentTransition::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    return behavior.Guid && Entity::HasComponent(&caster->_entity, *behavior.Guid);
}

bool ObjectDestroyed::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    return KeptObject(caster, obj) == nullptr;
}

bool ObjectHasComponent::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    ActiveObject* kept = KeptObject(caster, obj);
    // The null test must come first, since the entity is reached through the kept object.
    return kept != nullptr && behavior.Guid && Entity::HasComponent(&kept->_entity, *behavior.Guid);
}

bool CarryingCapacity::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    auto* carrier = StateByGuid<Behavior_CarrierResource>(&caster->_entity, carrierResource);
    if (carrier == nullptr) return false;
    // The record holds a one-byte spawn index, then the four carried references from byte 4 on.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&carrier->Fields);
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        EntityRefActiveObject carried;
        // Reads the references at bytes 4, 12, 20 and 28. Copying the bytes avoids reading them
        // through a pointer of the wrong type, but the offsets must change together with the
        // record's layout.
        std::memcpy(&carried, bytes + 4 + 8 * i, sizeof carried);
        // A reference that no longer resolves is not counted, so a destroyed object frees its
        // place at once.
        if (Frame::Current->GetActiveObject(carried) != nullptr) ++n;
    }
    // The flags combine as alternatives: lessThan with equalTo and count 2 means at most two,
    // lessThan with greaterThan means any number but two. With no flag set the guard never holds.
    return (is.lessThan && n < count) || (is.equalTo && n == count) || (is.greaterThan && n > count);
}

bool WithinDistanceToTracker::Activated(sim::Character* caster, AbilityData*, AbilityState*, bool) {
    Behavior_TrackerResource* tracker = FirstTracker(caster);
    // The target's position is read only after it is known to exist.
    if (tracker == nullptr || !IsTracking(tracker->Fields)) return false;
    const kit::FPVector2 d = caster->Transform2D.Position - tracker->Fields.tracking.Position();
    // Comparing squares avoids a square root: for an offset of (3, 4), distance 5 gives 25 >= 25
    // and holds.
    return distance * distance >= d.X * d.X + d.Y * d.Y;
}

void ValidateAbilityAssets() {
    const kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    // With no active registry there is nothing to walk, and the call returns without checking.
    if (registry == nullptr) return;
    // Ids run from 1 up to and including Count, so a zero-based loop would miss the last asset.
    for (std::size_t id = 1; id <= registry->Count(); ++id) {
        kit::Asset* asset = registry->ById(static_cast<std::int32_t>(id));
        // The casts give null for a missing asset or one of another type, which lets the registry
        // hold other kinds of asset. The first Validate that throws ends the walk.
        if (auto* effect = dynamic_cast<AbilityEffectData*>(asset)) effect->Validate();
        if (auto* guard = dynamic_cast<AbilityGraphTransition*>(asset)) guard->Validate();
    }
}

} // namespace sim
