#pragma once

#include "sim/behaviours/entity_collision_filter.h"
#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

#include <optional>
#include <vector>

/// A grappling hook on a thrown object: it counts its flight, latches onto the first hookable thing it touches,
/// then pulls its holder to the hooked point or the hooked object to its holder (hurting a hooked enemy), and
/// lets go by destroying its own object.
namespace sim {

class Hook : public HookBase {
public:
    enum class CharacterInteraction : std::int32_t { None = 0, PullCaster = 1, PullHooked = 2 };
    using Policy = Entity::BehaviorIfAlreadyExists;
    SIM_TYPED_HOOKS(HookBase)

    explicit Hook(std::string guid, std::string name = {}) : HookBase(std::move(guid), std::move(name)) {
        entityFilter.anyOf = {EntityCollisionFilter::Clause::Characters};
    }

    bool applyHitEffects = true;
    /// Which dynamic objects may be hooked, judged with the hook object as reference.
    EntityCollisionFilter entityFilter;
    bool anchorToStaticObjects = false;
    bool anchorToGround = false;
    CharacterInteraction characterInteraction = CharacterInteraction::PullHooked;
    std::vector<BehaviorTemplateLink> pullSelfEffects;
    Policy pullSelfEffectsStackingBehavior = Policy::AddNewCopy;
    std::vector<BehaviorTemplateLink> addBehaviorsWhilePullingOthers;
    Policy addBehaviorsWhilePullingOthersStackingBehavior = Policy::AddNewCopy;
    std::vector<BehaviorTemplateLink> applyToHookedTarget;
    Policy applyToHookedTargetStackingBehavior = Policy::AddNewCopy;
    /// Seconds.
    kit::FP maxTimeInFlight;
    kit::FP maxTimeHooked;
    kit::FP maxTimeHookedIfHookedToNothing;
    /// Units per second.
    kit::FP retractionSpeed;
    kit::FP retractionSpeedIfHookedToNothing;
    kit::FP stopRetractingAtThisDistanceFromCaster;
    kit::FP damagePerSecondHooked;

    /// Whether the hook may latch onto the object, and who is then pulled.
    [[nodiscard]] bool IsHookable(const Object& parent, const Object& collided,
                                  std::optional<Hook_Direction>& direction) const;
    /// A static collider, or a body that cannot be moved.
    [[nodiscard]] static bool IsEffectivelyStatic(const Object& collided);

protected:
    void Reset(Behavior* slot, Behavior_Hook* state, Object parent) override;
    void InitializeCaster(Behavior* slot, Behavior_Hook* state, Object parent, Behavior_CasterFields caster,
                          kit::FP chargeTime) override;
    void Update(Behavior* slot, Behavior_Hook* state, Object parent) override;
    void Collision(Behavior* slot, Behavior_Hook* state, Object parent, Object collided,
                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) override;

private:
    void UpdateUnhooked(Behavior_Hook* state, ActiveObject* hook) const;
    void UpdateHooked(Behavior_Hook* state, ActiveObject* hook, Character* holder) const;
    void UpdateHookDamage(Behavior_Hook* state, ActiveObject* hook, Character* holder) const;
    static void AddAll(Character* holder, const std::vector<BehaviorTemplateLink>& templates, Policy policy);
};

BOOST_DESCRIBE_ENUM(Hook::CharacterInteraction, None, PullCaster, PullHooked)
BOOST_DESCRIBE_STRUCT(Hook, (),
                      (applyHitEffects, entityFilter, anchorToStaticObjects, anchorToGround, characterInteraction,
                       pullSelfEffects, pullSelfEffectsStackingBehavior, addBehaviorsWhilePullingOthers,
                       addBehaviorsWhilePullingOthersStackingBehavior, applyToHookedTarget,
                       applyToHookedTargetStackingBehavior, maxTimeInFlight, maxTimeHooked,
                       maxTimeHookedIfHookedToNothing, retractionSpeed, retractionSpeedIfHookedToNothing,
                       stopRetractingAtThisDistanceFromCaster, damagePerSecondHooked))

} // namespace sim
