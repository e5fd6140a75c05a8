#pragma once

#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

#include <vector>

/// Projectiles bounced back: `ReflectProjectiles` on the reflecting object turns, speeds up or slows down every
/// `Reflectable` projectile that touches it while moving towards it, scales the damage it will deal, can hand it
/// to the reflector's owner, add behaviours to it and cast effects. The first reflection may cost a resource.
namespace sim {

class Reflectable : public ReflectableBase {
public:
    enum class Mode : std::int32_t { UpdateCaster = 0, DoNotUpdateCaster = 1 };
    using ReflectableBase::ReflectableBase;
    SIM_TYPED_HOOKS(ReflectableBase)

    Mode mode = Mode::UpdateCaster;
    std::vector<AbilityEffectDataLink> castWhenReflected;
};

BOOST_DESCRIBE_ENUM(Reflectable::Mode, UpdateCaster, DoNotUpdateCaster)
BOOST_DESCRIBE_STRUCT(Reflectable, (), (mode, castWhenReflected))

class ReflectProjectiles : public ReflectProjectilesBase {
public:
    enum class Mode : std::int32_t { AroundNormal = 0, Aimed = 1, Negate = 2 };
    using ReflectProjectilesBase::ReflectProjectilesBase;
    SIM_TYPED_HOOKS(ReflectProjectilesBase)

    Mode mode = Mode::AroundNormal;
    /// New speed in percent of the old.
    kit::FP reflectionVelocityPercent = kit::FP(100);
    /// Percent applied to the projectile's damage multipliers at each reflection.
    kit::FP damagePercent = kit::FP(100);
    bool useFPResource = true;
    kit::FP fpResourceCostForFirstReflect = kit::FP(40);
    /// The pool that pays; unset: every pool of the owner's character.
    BehaviorTemplateLink resource;
    std::vector<BehaviorTemplateLink> addComponents;

    [[nodiscard]] bool DoExtraChecksForCollisionEnter() const override { return true; }

    /// The unit vector from the reflector's centre to the projectile's.
    [[nodiscard]] static kit::FPVector2 Normal(const Object& reflector, ActiveObject* projectile);

protected:
    /// The aimed mode needs a dynamic parent with a caster; without one the slot removes itself.
    void Initialize(Behavior* slot, Behavior_ReflectProjectiles* state, Object parent) override;
    void Reset(Behavior* slot, Behavior_ReflectProjectiles* state, Object parent) override;
    /// Reflects a reflectable projectile at the first tick of a contact in which it moves towards the reflector.
    void Collision(Behavior* slot, Behavior_ReflectProjectiles* state, Object parent, Object collided,
                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) override;

private:
    void PayFirstReflection(Behavior_ReflectProjectiles* state, const Object& reflector,
                            const Behavior_Caster* owner) const;
    void UpdateVelocity(const Object& reflector, ActiveObject* projectile, const Behavior_Caster* owner) const;
    void UpdateDamage(ActiveObject* projectile) const;
    static void UpdateCaster(const Object& reflector, ActiveObject* projectile, const Reflectable& reflectable);
    static void CheckShapeIsCircle(const Object& reflector);
};

BOOST_DESCRIBE_ENUM(ReflectProjectiles::Mode, AroundNormal, Aimed, Negate)
BOOST_DESCRIBE_STRUCT(ReflectProjectiles, (),
                      (mode, reflectionVelocityPercent, damagePercent, useFPResource, fpResourceCostForFirstReflect,
                       resource, addComponents))

} // namespace sim
