/*
 * Previews a throw as an arc and a landing marker, in a long variant that obstacles can block and
 * a short one that skips the hit test. ShowState picks the variant from the ability's state, and
 * each UpdateIndicator turns it into a range, a target to chase, and the arc's points.
 * IndicatorComplete takes a last target from the hero and switches to WaitingForDestroy, after
 * which Update counts down and destroys the object.
 */
#include "client/match/aim/grenade_ability_indicator.h"

#include "client/match/aim/projectile_ability_indicator.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "platform/engine/world.h"
#include "platform/kit/fp_math.h"
#include "sim/behaviours/spawners.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/state/entity.h"

#include <algorithm>

namespace client {

kit::FP ColliderWidth(const kit::Shape2D& shape);

void GrenadeAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) {
    LocalAbilityIndicator::InitializeIndicator(hero, owner, state);
    TransitionTo(hero, state);
    if (engine::LineRenderer* line = line_.Get()) line->points = {glm::vec3(0.0f), glm::vec3(0.0f)};
}

bool GrenadeAbilityIndicator::TransitionTo(sim::Character*, std::int32_t state) {
    ShowState(state);
    return true;
}

void GrenadeAbilityIndicator::ShowState(std::int32_t newState) {
    const auto contains = [newState](const std::vector<std::int32_t>& states) {
        return std::find(states.begin(), states.end(), newState) != states.end();
    };
    // The long list wins when a state is in both.
    if (contains(throwLongStates))
        grenadeState_ = State::ShowingLong;
    else if (contains(throwShortStates))
        grenadeState_ = State::ShowingShort;
}

kit::FP GrenadeAbilityIndicator::Range(sim::Character* hero, const sim::SpawnObject& grenade,
                                       const std::optional<DestroyAfterAdapter>& fuse) const {
    // The aim serves both as the direction of the throw and as the axis on which the hero's own
    // velocity counts.
    const kit::FPVector2 aim = AimOf(hero);
    kit::FP speed = grenade.speed;
    if (grenade.inheritParentSpeed && hero != nullptr)
        if (const kit::PhysicsBody2D* body = sim::Entity::GetDynamicBody(&hero->_entity))
            speed += body->Velocity.X * aim.X + body->Velocity.Y * aim.Y;
    // The minimum applies after the inherited speed: a throw of speed 4 from a hero backing away
    // at 3 drops to 1, and a minimum of 2 lifts it to 2.
    speed = kit::FPMath::Max(speed, grenade.minSpeed);
    // The pull sets the reach as it sets where the simulation spawns the throw: further out by the drag.
    const kit::FP pulled = hero != nullptr ? grenade.maxDragDistanceUnits * CastMagnitudeOf(hero) : kit::FP::Zero;
    // For example, 1 forward, 2 pulled and half a second at speed 10 give a range of 8.
    return grenade.spawnTransform.distanceForward + pulled + FlightSeconds(grenade, fuse) * speed;
}

kit::FP GrenadeAbilityIndicator::FlightSeconds(const sim::SpawnObject& grenade,
                                               const std::optional<DestroyAfterAdapter>& fuse) {
    std::optional<kit::FP> seconds;
    if (fuse) seconds = fuse->GetLifetimeInSeconds();
    // A lob that comes down as a mine stops where it lands, unless its fuse ends it in the air.
    for (const sim::BehaviorTemplateLink& link : grenade.components)
        if (const auto* mine = dynamic_cast<const sim::Mine*>(link.Instance()))
            seconds = seconds ? kit::FPMath::Min(*seconds, mine->timeInFlight) : mine->timeInFlight;
    // With neither fuse nor mine the speed adds nothing, and the range is just the forward
    // distance plus the pull.
    return seconds.value_or(kit::FP::Zero);
}

void GrenadeAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    LocalAbilityIndicator::UpdateIndicator(hero);
    const bool isShort = grenadeState_ == State::ShowingShort;
    const sim::SpawnObject* grenade = isShort ? spawnShortThrow : spawnLongThrow;
    const auto& fuse = isShort ? destroyShortThrow : destroyLongThrow;
    std::optional<kit::FP> nearest;
    kit::FP range;
    kit::FPVector2 aim{kit::FP::Zero, kit::FP::One};
    // Without a hero, or once waiting for destruction, targetPosition keeps its last value, so the
    // chase below still settles on the last landing point.
    if (hero != nullptr && grenade != nullptr && grenadeState_ != State::WaitingForDestroy) {
        aim = AimOf(hero);
        range = Range(hero, *grenade, fuse);
        targetPosition = GroundPoint(hero->Transform2D.Position + aim * range);
        // Only the long variant looks for a hit; an empty nearest means the throw is unblocked.
        if (!isShort)
            nearest = ProjectileAbilityIndicator::NearestHit(
                hero, hero->Transform2D.Position, aim, ColliderWidth(grenade->collider), range,
                LayerToCollisionMask(grenade->autoPopulatedByClient.collisionLayer));
    }
    ChaseTarget(targetPosition, lerpSpeed, lerpMaxDist);
    engine::Object& self = GetObject();
    if (engine::LineRenderer* line = line_.Get()) {
        line->SetEnabled(grenadeState_ != State::WaitingForDestroy);
        const glm::vec3 from = OwnerPosition(hero);
        glm::vec3 to = self.Position();
        // A blocked arc ends at the hit distance along the aim, not at the chased position of the
        // object, which may lag behind.
        if (nearest) to = from + glm::vec3(aim.X.AsFloat(), 0, aim.Y.AsFloat()) * nearest->AsFloat();
        // An arc in the indicator's space: the throw rises and falls over its length, blocked throws stay low.
        const float length = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
        // An unblocked 4 m throw peaks at 1.4, a 10 m one is capped from 3.5 to 1.5, and one
        // blocked at 4 m reaches 0.6, with the default heights.
        const float peak = std::min((nearest ? 0.15f : arcHeight) * length, maxArcHeight);
        line->points.clear();
        for (int i = 0; i <= 12; ++i) {
            const float t = static_cast<float>(i) / 12;
            const glm::vec3 p = glm::mix(from, to, t);
            // The factor 4t(1 - t) is 0 at both ends and 1 halfway, so the arc starts and lands at
            // 0.06 and tops out at peak above that.
            line->points.emplace_back(p.x - self.Position().x, 0.06f + 4 * peak * t * (1 - t), p.z - self.Position().z);
        }
    }
    if (engine::Object* marker = indicatorRenderer.Get())
        marker->SetActive(grenadeState_ == State::ShowingShort ||
                          (grenadeState_ == State::ShowingLong && hero != nullptr && !nearest));
}

void GrenadeAbilityIndicator::IndicatorComplete(sim::Character* hero, std::int32_t) {
    // A repeated call must not restart the countdown.
    if (grenadeState_ == State::WaitingForDestroy) return;
    // This has to run before the state changes, because UpdateIndicator computes no new target
    // once the state is WaitingForDestroy.
    UpdateIndicator(hero);
    grenadeState_ = State::WaitingForDestroy;
    // A zero or negative destroyTime ends the linger at the next Update.
    destroyIn_ = std::max(destroyTime, 0.0f);
    if (engine::Object* marker = indicatorRenderer.Get()) marker->SetActive(false);
    if (engine::LineRenderer* line = line_.Get()) line->SetEnabled(false);
}

void GrenadeAbilityIndicator::Update() {
    if (grenadeState_ != State::WaitingForDestroy) return;
    // Passing no hero leaves the target frozen while the object finishes its chase.
    UpdateIndicator(nullptr);
    destroyIn_ -= GetWorld().Clock().deltaTime;
    if (destroyIn_ <= 0) DestroyIndicator();
}

void GrenadeAbilityIndicator::DestroyIndicator() {
    GetWorld().Destroy(GetObject());
}

} // namespace client
