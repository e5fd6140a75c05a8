/*
 * Works out where a straight shot would end and moves the marker there. Each update derives a
 * reach from speed and lifetime, casts two edge rays over it, pulls the target back to the nearest
 * hit that passes the filter, then chases that target and redraws the line relative to this
 * object. The spawn object and its lifetime come through virtual getters, so the state-mapped
 * variant at the end changes what is previewed but not how. Hits are handled as they arrive; only
 * the clipped flag and the target are kept from one update to the next.
 */
#include "client/match/aim/projectile_ability_indicator.h"

#include "client/assets/asset_db.h"
#include "client/assets/behavior_client_data.h"
#include "client/match/mode_presentation.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/fp_math.h"
#include "sim/behaviours/casts.h"
#include "sim/behaviours/destruction.h"
#include "sim/behaviours/hook.h"
#include "sim/behaviours/team_filters.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// Null when the database is not loaded or the link has no GUID. Callers test the result to probe
// one link for several asset types.
template <class T>
const T* Find(const sim::BehaviorTemplateLink& link) {
    return AssetDB::Loaded() && link.Guid ? AssetDB::FindAsset<T>(std::string_view(*link.Guid)) : nullptr;
}

} // namespace

kit::FP ColliderWidth(const kit::Shape2D& shape);

// Radius and box X extent are half sizes, so both are doubled: radius 0.25 gives width 0.5. Other
// shapes give zero, which makes both edge rays start at the same point.
kit::FP ColliderWidth(const kit::Shape2D& shape) {
    if (shape.Type == kit::ShapeType::Circle) return shape.Radius * 2;
    if (shape.Type == kit::ShapeType::Box) return shape.Extents.X * 2;
    return kit::FP::Zero;
}

kit::FP DestroyAfterAdapter::GetLifetimeInSeconds() const {
    switch (type) {
    case DestroyType::DestroyAfter:
        return destroyAfter != nullptr ? destroyAfter->Settings().lifetimeInSeconds : kit::FP::One;
    case DestroyType::CastAfter:
        return castAfter != nullptr ? castAfter->Settings().intervalInSeconds : kit::FP::One;
    case DestroyType::HookAsset:
        return hookAsset != nullptr ? hookAsset->Settings().maxTimeInFlight : kit::FP::One;
    case DestroyType::NoDestroy:
        return kit::FP::FromInt(10000);
    }
    // Reached only by a value outside the enum, since every case above returns.
    return kit::FP::One;
}

std::optional<DestroyAfterAdapter> DestroyAfterAdapter::Of(const sim::SpawnObject& spawnObject) {
    for (const sim::BehaviorTemplateLink& link : spawnObject.components) {
        // List order decides between links, and this order of tests decides within one link. A
        // list with a hook first and a timed destruction second therefore yields the hook's flight
        // time.
        if (const auto* lifetime = Find<DestroyAfterAsset>(link))
            return DestroyAfterAdapter{DestroyType::DestroyAfter, lifetime, nullptr, nullptr};
        if (const auto* fuse = Find<CastAfterAsset>(link))
            return DestroyAfterAdapter{DestroyType::CastAfter, nullptr, fuse, nullptr};
        if (const auto* hook = Find<HookAsset>(link))
            return DestroyAfterAdapter{DestroyType::HookAsset, nullptr, nullptr, hook};
    }
    // Range treats this as a lifetime of zero, which leaves only the spawn's forward distance.
    return std::nullopt;
}

void ProjectileAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner,
                                                     std::int32_t state) {
    LocalAbilityIndicator::InitializeIndicator(hero, owner, state);
    // The call is virtual, so a subclass that overrides it also sees the first state; the answer
    // does not matter here.
    TransitionTo(hero, state);
    // Both ends start at one point, so the line has no length until the first update.
    if (engine::LineRenderer* line = line_.Get()) line->points = {glm::vec3(0.0f), glm::vec3(0.0f)};
}

bool ProjectileAbilityIndicator::TransitionTo(sim::Character*, std::int32_t) {
    return true;
}

bool ProjectileAbilityIndicator::PassesHitFilter(sim::Character* caster, const kit::QueryHit& hit) {
    // Statics, and colliders with no entity behind them, stop the shot unless they are triggers.
    // Returning here also keeps a null header away from the entity code below.
    if (hit.Collider.IsStatic || hit.Collider.Header == nullptr) return !hit.Collider.IsTrigger;
    auto* entity = static_cast<sim::Entity*>(hit.Collider.Header);
    sim::Frame* frame = sim::Frame::Current;
    sim::GameRulesData* rules = RunningRules();
    const sim::Mind* aimer = frame != nullptr && caster != nullptr ? frame->GetMind(caster->Fields.Mind) : nullptr;
    if (const auto* cast = sim::Entity::FindState<sim::Behavior_Caster>(entity)) {
        const sim::Mind* owner = frame != nullptr ? frame->GetMind(cast->Fields.mind) : nullptr;
        for (sim::Behavior* slot : sim::Components<sim::ObjectCasterTeamCollisionOverrides>(entity)) {
            const auto* overrides = dynamic_cast<const sim::ObjectCasterTeamCollisionOverrides*>(slot->Template());
            if (overrides == nullptr || !overrides->chooseAtRuntime) continue;
            // Friendly needs the rules and both minds. If one is missing, the object counts as not
            // friendly and the enemy setting decides.
            const bool friendly =
                rules != nullptr && owner != nullptr && aimer != nullptr && rules->IsFriendly(owner, aimer);
            if (friendly && !overrides->runtimeSettings.collideWithFriendlyObjects) return false;
            if (!friendly && !overrides->runtimeSettings.collideWithEnemyObjects) return false;
        }
    }
    if (auto* hero = sim::CastTo<sim::Character>(entity)) {
        // The rays start around the caster's own position, so its collider must not count as an
        // obstacle.
        if (hero == caster) return false;
        if (rules != nullptr && caster != nullptr && rules->IsFriendly(hero, caster)) return false;
        // Compared by rank, so every level from Visible upward stops the shot. An enemy below it
        // is passed over, so the preview does not give its position away.
        return static_cast<int>(CharacterManager::GetCurrentVisibility(hero)) >=
               static_cast<int>(CharacterManager::Visibility::Visible);
    }
    return true;
}

void ProjectileAbilityIndicator::ProjectileRaycast(sim::Character* caster, kit::FPVector2 origin,
                                                   kit::FPVector2 direction, kit::FP width, kit::FP maxDistance,
                                                   std::uint32_t layermask,
                                                   const std::function<bool(const kit::QueryHit&)>& visit) {
    // A filtered-out hit answers true, which means "go on": `visit` never sees it and the ray
    // continues to the hits behind it.
    RaycastWithWidth(origin, direction, width, maxDistance, layermask,
                     [&](const kit::QueryHit& hit) { return !PassesHitFilter(caster, hit) || visit(hit); });
}

std::optional<kit::FP> ProjectileAbilityIndicator::NearestHit(sim::Character* caster, kit::FPVector2 origin,
                                                              kit::FPVector2 direction, kit::FP width,
                                                              kit::FP maxDistance, std::uint32_t layermask) {
    std::optional<kit::FP> nearest;
    ProjectileRaycast(caster, origin, direction, width, maxDistance, layermask, [&](const kit::QueryHit& hit) {
        // Measured from the centre origin, not from the ray's own start at the side: a hit 4 units
        // ahead on a ray offset by 3 counts as 5.
        const kit::FP distance = kit::FPMath::Distance(hit.Point, origin);
        if (!nearest || distance < *nearest) nearest = distance;
        // Always going on makes both rays run to their end, so the result does not depend on the
        // order of the hits.
        return true;
    });
    return nearest;
}

kit::FP ProjectileAbilityIndicator::Range(sim::Character* hero) const {
    const sim::SpawnObject* shot = GetSpawnObject();
    if (shot == nullptr) return fixedReach;
    const std::optional<DestroyAfterAdapter> life = GetDestroyAfterAdapter();
    const kit::FP lifetime = life ? life->GetLifetimeInSeconds() : kit::FP::Zero;
    const kit::FPVector2 aim = AimOf(hero);
    kit::FP speed = shot->speed;
    // Adds the part of the hero's velocity that lies along the unit aim. With aim (1, 0), velocity
    // (3, 0) adds 3, (-3, 0) takes 3 away and (0, 3) changes nothing.
    if (shot->inheritParentSpeed && hero != nullptr)
        if (const kit::PhysicsBody2D* body = sim::Entity::GetDynamicBody(&hero->_entity))
            speed += body->Velocity.X * aim.X + body->Velocity.Y * aim.Y;
    // For example, forward distance 1, lifetime 0.5 and speed 10 give a reach of 1 + 5 = 6.
    return shot->spawnTransform.distanceForward + lifetime * speed;
}

void ProjectileAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    // Runs before the null check, so the hooks are updated even without a hero.
    LocalAbilityIndicator::UpdateIndicator(hero);
    if (hero == nullptr) return;
    const kit::FP range = Range(hero);
    const kit::FPVector2 origin = hero->Transform2D.Position;
    kit::FPVector2 dir = AimOf(hero);
    glm::vec3 target;
    kit::FP width;
    std::uint32_t mask = 0;
    if (const sim::SpawnObject* so = GetSpawnObject()) {
        // An object without a collider keeps mask 0, which names no layer to test against.
        if (so->collider.Type != kit::ShapeType::None)
            mask = LayerToCollisionMask(so->autoPopulatedByClient.collisionLayer);
        dir = kit::FPMath::Rotate(dir, so->spawnTransform.rotationOffCastDirection);
        target =
            GroundPoint(GetSpawnPosition(hero, *so)) + glm::vec3(dir.X.AsFloat(), 0, dir.Y.AsFloat()) * range.AsFloat();
        width = ColliderWidth(so->collider);
    } else {
        // With nothing spawned the hero travels, so its own body supplies the layer and width. A
        // missing or non-circular body counts as 1 wide.
        const kit::PhysicsBody2D* body = sim::Entity::GetDynamicBody(&hero->_entity);
        mask = body != nullptr ? LayerToCollisionMask(body->Layer) : 0u;
        target = GroundPoint(origin + dir * range);
        width = body != nullptr && body->Shape == kit::ShapeType::Circle ? body->Radius * 2 : kit::FP::One;
    }
    // Taken after the spawn's rotation offset was applied, so a clipped target lies on the same
    // turned direction as the rays.
    const glm::vec3 along{dir.X.AsFloat(), 0, dir.Y.AsFloat()};
    const auto nearest = NearestHit(hero, origin, dir, width, range, mask);
    clipped_ = nearest.has_value();
    if (nearest) target = GroundPoint(origin) + along * nearest->AsFloat();
    // When hiding is switched off, the area object's active state is left untouched.
    if (engine::Object* area = aoeIndicator.Get(); area != nullptr && hideAoeOnCollision) area->SetActive(!clipped_);
    engine::Object& self = GetObject();
    if (!initialPositionSet || glm::length(self.Position() - target) > lerpMaxDist) self.SetPosition(target);
    target.y += aoeYOffset;
    initialPositionSet = true;
    ChaseTarget(target, lerpSpeed, lerpMaxDist);
    targetPosition = target;
    if (engine::LineRenderer* line = line_.Get()) {
        // Read after the chase, because the line's points are relative to where the object is now,
        // which may still be short of the target. With the object at x = 5 and the owner at x = 2,
        // the line starts at x = -3 and ends at 0.
        const glm::vec3 at = self.Position();
        const glm::vec3 from = OwnerPosition(hero);
        line->points = {glm::vec3(from.x - at.x, 0.06f, from.z - at.z), glm::vec3(0, 0.06f, 0)};
        // The lower bound keeps the line visible when the collider has no width.
        line->width = std::max(width.AsFloat(), 0.12f);
    }
}

} // namespace client

namespace client {

void TransitionProjectileAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner,
                                                               std::int32_t state) {
    ProjectileAbilityIndicator::InitializeIndicator(hero, owner, state);
    const auto found = std::find_if(states.begin(), states.end(),
                                    [state](const StateMapping& mapping) { return mapping.state == state; });
    // The mapping is copied, so later edits to the list do not affect a running preview. With no
    // match the current mapping stays as it was; a default one has no spawn object, and the reach
    // is then the fixed one.
    if (found != states.end()) currentMapping = *found;
}

} // namespace client
