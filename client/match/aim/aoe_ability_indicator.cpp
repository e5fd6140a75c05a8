/*
 * Previews an area by folding a chain of spawn transforms, starting from the hero, into one end
 * position and rotation. InitializeIndicator builds the chain that SpawnPosition and SpawnRotation
 * read, so later changes to spawnObject or parents show only after it runs again. Each
 * UpdateIndicator chases the end point, turns the marker and redraws the line from the hero.
 */
#include "client/match/aim/aoe_ability_indicator.h"

#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "platform/engine/world.h"
#include "platform/kit/fp_math.h"
#include "sim/game/abilities/spawn_object.h"

namespace client {

void AoeAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) {
    // Assigning instead of appending keeps a second initialization from doubling the chain;
    // spawnObject goes last because the chain must end at it.
    spawnObjectAncestry = parents;
    if (spawnObject != nullptr) spawnObjectAncestry.push_back(spawnObject);
    LocalAbilityIndicator::InitializeIndicator(hero, owner, state);
    TransitionTo(hero, state);
}

bool AoeAbilityIndicator::TransitionTo(sim::Character*, std::int32_t) {
    return true;
}

kit::FP AoeAbilityIndicator::SpawnRotation(sim::Character* hero) const {
    if (spawnObjectAncestry.empty() || hero == nullptr)
        return kit::FPMath::SignedAngle(kit::FPVector2::Up, AimOf(hero));
    kit::FP rotation = GetSpawnRotation(hero, *spawnObjectAncestry.front());
    for (std::size_t i = 1; i < spawnObjectAncestry.size(); ++i)
        rotation += spawnObjectAncestry[i]->spawnTransform.rotationOffCastDirection;
    return rotation;
}

glm::vec3 AoeAbilityIndicator::SpawnPosition(sim::Character* hero) const {
    // Without a hero the target is the object's own position, so the marker stays where it is.
    if (hero == nullptr) return GetObject().Position();
    if (spawnObjectAncestry.empty()) return GroundPoint(hero->Transform2D.Position) + glm::vec3(0, aoeYOffset, 0);
    const sim::SpawnObject& first = *spawnObjectAncestry.front();
    kit::FPVector2 position = GetSpawnPosition(hero, first);
    kit::FP rotation = GetSpawnRotation(hero, first);
    for (std::size_t i = 1; i < spawnObjectAncestry.size(); ++i) {
        const sim::SpawnObject& next = *spawnObjectAncestry[i];
        // Each link is placed with the rotation of the links before it; its own offset is added
        // afterwards and turns only the links that follow.
        position = next.spawnTransform.Position(rotation, position, kit::FP::Zero, next.maxDragDistanceUnits);
        rotation += next.spawnTransform.rotationOffCastDirection;
    }
    return GroundPoint(position) + glm::vec3(0, aoeYOffset, 0);
}

void AoeAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    LocalAbilityIndicator::UpdateIndicator(hero);
    const glm::vec3 target = SpawnPosition(hero);
    ChaseTarget(target, lerpSpeed, lerpMaxDist);
    if (hero != nullptr) GetObject().SetRotation(PlaneRotation(SpawnRotation(hero)));
    targetPosition = target;
    engine::LineRenderer* line = line_.Get();
    if (line == nullptr || hero == nullptr) return;
    const glm::vec3 c = GroundPoint(hero->Transform2D.Position);
    const glm::vec3 gap = c - target;
    // The strict comparison of squares also guarantees a nonzero gap for the normalize below.
    const bool far = glm::dot(gap, gap) > aoeRadius * aoeRadius;
    line->SetEnabled(far);
    if (!far) return;
    // The area turns with the aim, so the line is drawn in world space.
    line->worldSpace = true;
    // With radius 2, no height offset and a hero 5 m away, the line covers the 3 m up to the edge.
    const glm::vec3 edge = target + glm::normalize(gap) * aoeRadius;
    line->points = {c + glm::vec3(0, 0.06f, 0), glm::vec3(edge.x, 0.06f, edge.z)};
}

} // namespace client
