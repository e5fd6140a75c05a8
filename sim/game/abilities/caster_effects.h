#pragma once

#include "sim/game/abilities/ability_effect.h"
#include "sim/state/entity.h"

#include <boost/describe.hpp>

#include <vector>

/// Effects that change the casting entity itself: its behaviours, damage, lifetimes and tracker. Each is skipped
/// when the caster no longer exists.
namespace sim {

/// Adds behaviours to the caster and hands each the caster record.
class AddBehaviorToCaster final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    std::vector<BehaviorTemplateLink> components;
    Entity::BehaviorIfAlreadyExists stackingBehavior = Entity::BehaviorIfAlreadyExists::ResetExisting;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(AddBehaviorToCaster, (AbilityEffectData), (components, stackingBehavior))

/// Names a map static collider from inside assets.
class StaticColliderBakedData final : public kit::Asset {
public:
    using kit::Asset::Asset;
    std::int32_t staticColliderIdx = 0;
};

BOOST_DESCRIBE_STRUCT(StaticColliderBakedData, (), (staticColliderIdx))

/// Attaches a behaviour to one of the map's static colliders.
class AddBehaviorToStatic final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    BehaviorTemplateLink behavior;
    StaticColliderBakedDataLink staticCollider;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(AddBehaviorToStatic, (AbilityEffectData), (behavior, staticCollider))

/// Grows the caster's powerup stack of a template.
class IncreaseStackSize final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    BehaviorTemplateLink stackBehavior;
    std::int32_t amount = 0;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(IncreaseStackSize, (AbilityEffectData), (stackBehavior, amount))

/// Scales the damage multiplier of every damage-on-collision behaviour of the caster, capped by `max` when above 0.
class ModifyDamage final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    kit::FP multiplier = kit::FP::One;
    kit::FP max;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(ModifyDamage, (AbilityEffectData), (multiplier, max))

/// Adds to the caster's destroy, cast and spawn timers.
class ExtendLifetime final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    kit::FP amount;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(ExtendLifetime, (AbilityEffectData), (amount))

/// Empties the caster's first tracker, destroying what it tracks when `destroyTracker`.
class ClearTracker final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    bool destroyTracker = false;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(ClearTracker, (AbilityEffectData), (destroyTracker))

/// Ends the caster's first behaviour of a template.
class DestroyComponent final : public AbilityEffectData {
public:
    enum class IfNotFound : std::int32_t { Warn = 0, DoNothing = 1 };
    using AbilityEffectData::AbilityEffectData;
    BehaviorTemplateLink what;
    IfNotFound ifNotFound = IfNotFound::DoNothing;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_ENUM(DestroyComponent::IfNotFound, Warn, DoNothing)
BOOST_DESCRIBE_STRUCT(DestroyComponent, (AbilityEffectData), (what, ifNotFound))

/// Queues the caster's destruction.
class DestroyParent final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(DestroyParent, (AbilityEffectData), ())

/// Fires the first callback behaviour of the caster, or of the object its kept-object behaviour `on` keeps.
class InvokeCallback final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    BehaviorTemplateLink on;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(InvokeCallback, (AbilityEffectData), (on))

/// Moves the singleplayer respawn point to the cast position.
class SingleplayerSetSpawn final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(SingleplayerSetSpawn, (AbilityEffectData), ())

} // namespace sim
