/*
 * Turns projectiles round when they hit a circular reflector. `Collision` drives everything: it
 * filters out contacts that do not count, charges the owner once, then changes velocity, damage
 * and caster, and finally adds behaviours and casts effects. The owner is the reflector's
 * `Behavior_Caster` and may be null, in which case payment, change of caster and effects are left
 * out. `hasReflectedAnything` is the only state kept between contacts, and `Reset` clears it.
 */
#include "sim/behaviours/reflection.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/behaviours/caster.h"
#include "sim/behaviours/neighbours.h"
#include "sim/behaviours/object_pose.h"
#include "sim/state/entity_behaviors.h"

#include <stdexcept>
#include <string>

namespace sim {
namespace {

const Behavior_Caster* CasterOf(Entity* entity) {
    return entity != nullptr ? Entity::FindState<Behavior_Caster>(entity) : nullptr;
}

kit::FPVector2 PositionOf(const Object& object) {
    return ObjectPosition(object);
}

} // namespace

kit::FPVector2 ReflectProjectiles::Normal(const Object& reflector, ActiveObject* projectile) {
    // The difference points outwards, from reflector to projectile; the moving-away test in
    // `Collision` depends on that sign.
    return kit::FPMath::Normalize(projectile->Transform2D.Position - PositionOf(reflector));
}

void ReflectProjectiles::Initialize(Behavior* slot, Behavior_ReflectProjectiles* state, Object parent) {
    (void)state;
    if (mode != Mode::Aimed) return;
    // Only the aimed mode needs an owner whose input gives the direction; the other modes work
    // from the projectile's velocity.
    if (!DynamicParent::Check(*this, parent) || !ParentHasCaster::Check(*this, parent)) slot->Destroy(false);
}

void ReflectProjectiles::Reset(Behavior* slot, Behavior_ReflectProjectiles* state, Object parent) {
    (void)slot, (void)parent;
    // The first reflection after a reset pays the cost again.
    if (state != nullptr) state->Fields.hasReflectedAnything = false;
}

// The line between the centres is the surface normal only on a circle, which is what `Normal`
// relies on. A collider or body that cannot be found leaves the shape at `None` and throws as
// well.
void ReflectProjectiles::CheckShapeIsCircle(const Object& reflector) {
    kit::ShapeType shape = kit::ShapeType::None;
    if (reflector.IsStatic()) {
        const kit::Map* map = Frame::Current->Map();
        const auto index = static_cast<std::size_t>(reflector.StaticColliderIdx());
        if (map != nullptr && index < map->StaticColliders.size())
            shape = map->StaticColliders[index].Collider.Shape.Type;
    } else if (Entity* entity = reflector.GetEntity()) {
        if (const kit::PhysicsBody2D* body = Entity::GetDynamicBody(entity)) shape = body->Shape;
    }
    if (shape != kit::ShapeType::Circle)
        throw std::logic_error("ReflectProjectiles can only be applied to circle colliders");
}

void ReflectProjectiles::Collision(Behavior* slot, Behavior_ReflectProjectiles* state, Object parent, Object collided,
                                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)isTrigger;
    // Later ticks of the same contact are ignored, otherwise a projectile still touching the
    // reflector could be turned and scaled again.
    if (state == nullptr || !firstCollisionFrame.Get()) return;
    auto* projectile = CastTo<ActiveObject>(collided.GetEntity());
    if (projectile == nullptr) return;
    auto* reflectableState = Entity::FindState<Behavior_Reflectable>(&projectile->_entity);
    const Reflectable* reflectable = TemplateOf<Reflectable>(reflectableState);
    if (reflectable == nullptr) return;
    CheckShapeIsCircle(parent);
    // A positive dot product means the projectile is already leaving. With the normal (1, 0),
    // velocity (5, 0) gives 5 and is skipped, while (-5, 0) gives -5 and is reflected; exactly 0
    // is reflected too.
    if (kit::FPVector2::Dot(projectile->DynamicBody.Velocity, Normal(parent, projectile)) > kit::FP::Zero) return;

    const Behavior_Caster* owner = CasterOf(parent.GetEntity());
    if (!state->Fields.hasReflectedAnything) PayFirstReflection(state, parent, owner);
    UpdateVelocity(parent, projectile, owner);
    UpdateDamage(projectile);
    if (reflectable->mode == Reflectable::Mode::UpdateCaster) UpdateCaster(parent, projectile, *reflectable);
    // Runs after the caster was updated, so the added behaviours join a projectile that already
    // carries its new owner.
    for (const BehaviorTemplateLink& link : addComponents)
        if (BehaviorTemplate* added = link.Instance()) Entity::AddComponent(&projectile->_entity, added);
    if (owner == nullptr) return;
    // The effects are cast with the projectile as body but with the mind and side of the
    // reflector's owner.
    Behavior_CasterFields record{projectile->_entity.EntityRef(), owner->Fields.mind, owner->Fields.alignment};
    for (const AbilityEffectDataLink& effect : reflectable->castWhenReflected)
        CastEffect(effect, record, PositionOf(parent), ObjectForward(parent));
}

void ReflectProjectiles::PayFirstReflection(Behavior_ReflectProjectiles* state, const Object& reflector,
                                            const Behavior_Caster* owner) const {
    // Set before the early returns, so a first reflection that costs nothing still uses up the
    // charge.
    state->Fields.hasReflectedAnything = true;
    if (!useFPResource || owner == nullptr || !reflector.IsDynamic()) return;
    Entity* character = Frame::Current->GetEntity(owner->Fields.character);
    // An owner that is gone pays nothing.
    if (character == nullptr) return;
    bool paid = false;
    for (Behavior* pool : ActiveComponents(character)) {
        if (pool->state._type != EntityTypes::Behavior_FPResource) continue;
        // Without a configured resource every pool passes, and each pays the full cost: two pools
        // at a cost of 40 lose 40 each.
        if (resource.Guid && pool->Template()->Guid() != *resource.Guid) continue;
        auto* poolState = CastTo<Behavior_FPResource>(Frame::Current->GetEntity(pool->state));
        if (poolState == nullptr) continue;
        ChangeFPResource(poolState, Object::Dynamic(owner->Fields.character), -fpResourceCostForFirstReflect);
        paid = true;
    }
    if (!paid) kit::Log::Warn("Behavior has a shield cost for reflecting projectiles but the caster has no shield");
}

void ReflectProjectiles::UpdateVelocity(const Object& reflector, ActiveObject* projectile,
                                        const Behavior_Caster* owner) const {
    const kit::FPVector2 v = projectile->DynamicBody.Velocity;
    // The speed is taken before the turn because each mode yields only a unit direction.
    const kit::FP speed = kit::FPMath::Magnitude(v);
    kit::FPVector2 direction;
    switch (mode) {
    case Mode::AroundNormal:
        direction = kit::FPMath::Normalize(kit::FPMath::Reflect(v, Normal(reflector, projectile)));
        break;
    case Mode::Negate:
        direction = -kit::FPMath::Normalize(v);
        break;
    case Mode::Aimed: {
        Mind* mind = owner != nullptr ? owner->Fields.mind.Ptr() : nullptr;
        // Without a live mind to aim, the projectile keeps its velocity.
        if (mind == nullptr) return;
        direction = kit::FPMath::Normalize(MindGetInput(mind).UnnormalizedCastDirection_WorldCoordinates);
        break;
    }
    default:
        throw InvalidCastError("Not a valid Mode: " + std::to_string(static_cast<std::int32_t>(mode)));
    }
    // For velocity (3, 4) the speed is 5; `Negate` gives the direction (-0.6, -0.8), and 200
    // percent makes the result (-6, -8).
    projectile->DynamicBody.Velocity = ((direction * speed) * reflectionVelocityPercent) / kit::FP(100);
}

void ReflectProjectiles::UpdateDamage(ActiveObject* projectile) const {
    // The factor multiplies what is already there, so reflections add up: at 150 percent a
    // multiplier of 1 becomes 1.5, then 2.25.
    const kit::FP factor = damagePercent / kit::FP(100);
    for (Behavior* slot : ActiveComponents(&projectile->_entity)) {
        if (slot->state._type != EntityTypes::Behavior_DamageOnCollision) continue;
        if (auto* damage = CastTo<Behavior_DamageOnCollision>(Frame::Current->GetEntity(slot->state)))
            damage->Fields.multiplier = damage->Fields.multiplier * factor;
    }
}

void ReflectProjectiles::UpdateCaster(const Object& reflector, ActiveObject* projectile,
                                      const Reflectable& reflectable) {
    (void)reflectable;
    if (!reflector.IsDynamic()) return;
    const Behavior_Caster* owner = CasterOf(reflector.GetEntity());
    auto* projectileCaster = Entity::FindState<Behavior_Caster>(&projectile->_entity);
    if (owner == nullptr || projectileCaster == nullptr) return;
    // Replaces the whole record, so character, mind and side change together.
    projectileCaster->Fields = owner->Fields;
}

} // namespace sim
