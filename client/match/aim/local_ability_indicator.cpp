/*
 * Turns the hero's current input in the simulation frame into an aim, a spawn pose and collision
 * queries that derived previews draw from. Start, update and end calls are passed on to the hook
 * components found under the object, and the end call then destroys that object. The static
 * helpers that need the simulation read the current frame afresh at each call and keep nothing
 * between frames. Simulation values are fixed-point and lie on a plane; they become floats only
 * when handed to the scene.
 */
#include "client/match/aim/local_ability_indicator.h"

#include "client/match/views/character_manager.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/scene_drawing/line_renderer.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"
#include "platform/kit/fp_math.h"
#include "platform/kit/physics/physics_scene.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>

namespace client {

void LocalAbilityIndicator::MoveToIndicatorLayer(engine::Object& root) {
    root.layer = IndicatorLayer;
    // Only children present now are moved; one attached later keeps its own layer until this runs
    // again.
    for (engine::Object* child : root.Children()) MoveToIndicatorLayer(*child);
}

void LocalAbilityIndicator::InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) {
    // Set before the hooks run, so a hook that asks the indicator for its state already gets the
    // new one.
    owner_ = &owner;
    state_ = state;
    for (IAbilityIndicator* hook : Hooks()) hook->InitializeIndicator(hero, owner, state);
}

void LocalAbilityIndicator::UseParts(engine::LineRenderer* line, engine::Object* marker) {
    line_ = line;
    marker_ = marker;
}

std::vector<IAbilityIndicator*>& LocalAbilityIndicator::Hooks() {
    // The optional tells "not looked up yet" from "looked up, none found", so an empty result is
    // not searched for again. A hook added after the first call is not told anything, and since
    // the pointers are raw, hooks must live as long as the indicator uses them.
    if (!hooks_) {
        hooks_.emplace();
        for (engine::Component* component : GetObject().GetComponentsInChildren<engine::Component>())
            if (auto* hook = dynamic_cast<IAbilityIndicator*>(component)) hooks_->push_back(hook);
    }
    return *hooks_;
}

kit::FP LocalAbilityIndicator::CastMagnitudeOf(sim::Character* hero) {
    sim::Frame* frame = sim::Frame::Current;
    const sim::Mind* mind = hero != nullptr && frame != nullptr ? frame->GetMind(hero->Fields.Mind) : nullptr;
    return mind != nullptr ? sim::MindOps::GetInput(mind).castMagnitude : kit::FP::Zero;
}

std::uint32_t LocalAbilityIndicator::LayerToCollisionMask(std::int32_t layer) {
    sim::Frame* frame = sim::Frame::Current;
    kit::PhysicsScene2D* scene = frame != nullptr ? frame->Scene() : nullptr;
    if (scene == nullptr) return 0;
    std::uint32_t mask = 0;
    // Bit j is set when the two layers collide: a layer that meets layers 0 and 3 gives 1 | 8 = 9.
    // The shifted 1 is unsigned, so bit 31 works as well.
    for (std::int32_t j = 0; j < 32; ++j)
        if (scene->LayersTouch(layer, j)) mask |= 1u << static_cast<std::uint32_t>(j);
    return mask;
}

void LocalAbilityIndicator::RaycastWithWidth(kit::FPVector2 origin, kit::FPVector2 direction, kit::FP width,
                                             kit::FP distance, std::uint32_t layermask,
                                             const std::function<bool(const kit::QueryHit&)>& visit) {
    sim::Frame* frame = sim::Frame::Current;
    kit::PhysicsScene2D* scene = frame != nullptr ? frame->Scene() : nullptr;
    // A zero direction has no perpendicular along which to offset the rays, so nothing is cast.
    if (scene == nullptr || (direction.X == kit::FP::Zero && direction.Y == kit::FP::Zero)) return;
    // (-Y, X) is the direction turned a quarter turn to the left. It is normalized so that the
    // offset depends on the width alone: for direction (0, 5) and width 2, left is (-1, 0) and the
    // rays start one unit to each side.
    const kit::FPVector2 left = kit::FPMath::Normalize(kit::FPVector2{-direction.Y, direction.X});
    const kit::FPVector2 side = left * (width / 2);
    for (const kit::FPVector2 start : {origin + side, origin - side}) {
        const kit::HitList hits = scene->RayCastAll(start, direction, distance, layermask);
        for (const kit::QueryHit& hit : hits)
            if (!visit(hit)) return;
    }
}

// The hero must not be null here, although the aim helper accepts null, because its position is
// read directly.
kit::FPVector2 LocalAbilityIndicator::GetSpawnPosition(sim::Character* hero, const sim::SpawnObject& spawnObject) {
    const kit::FPVector2 aim = AimOf(hero);
    const kit::FP angle = kit::FPMath::SignedAngle(kit::FPVector2::Up, aim);
    return spawnObject.spawnTransform.Position(angle, hero->Transform2D.Position, CastMagnitudeOf(hero),
                                               spawnObject.maxDragDistanceUnits);
}

kit::FP LocalAbilityIndicator::GetSpawnRotation(sim::Character* hero, const sim::SpawnObject& spawnObject) {
    const kit::FPVector2 aim = AimOf(hero);
    return kit::FPMath::SignedAngle(kit::FPVector2::Up, aim) + spawnObject.spawnTransform.rotationOffCastDirection;
}

glm::quat LocalAbilityIndicator::PlaneRotation(kit::FP angle) {
    // A positive turn about Y takes +Z toward +X, while a counter-clockwise plane angle takes
    // plane Y, which is world Z, toward negative X; hence the minus. A non-finite angle becomes no
    // turn, so no NaN reaches the quaternion.
    const float degrees = -angle.AsFloat() * 57.29578f;
    return glm::angleAxis(glm::radians(std::isfinite(degrees) ? degrees : 0.0f), glm::vec3(0, 1, 0));
}

void LocalAbilityIndicator::ApplySpawnTransform(sim::Character* hero, const sim::SpawnObject& spawnObject,
                                                engine::Object& target) {
    if (hero == nullptr) return;
    target.SetPosition(GroundPoint(GetSpawnPosition(hero, spawnObject)));
    target.SetRotation(PlaneRotation(GetSpawnRotation(hero, spawnObject)));
}

void LocalAbilityIndicator::ChaseTarget(glm::vec3 target, float lerpSpeed, float lerpMaxDist) {
    // A non-finite target leaves the object where it is and does not use up the first placement.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return;
    engine::Object& self = GetObject();
    if (!initialPositionSet || glm::length(self.Position() - target) > lerpMaxDist) self.SetPosition(target);
    const glm::vec3 step = target - self.Position();
    const float distance = glm::length(step);
    const float chase = lerpSpeed * GetWorld().Clock().deltaTime;
    // Moves at most `chase` metres and never past the target: at speed 25 and a 0.02 s frame,
    // chase is 0.5, so an object 2 m away covers a quarter of the gap. The distance test prevents
    // a division by zero, for instance right after the jump above.
    if (distance > 0 && std::isfinite(chase))
        self.SetPosition(self.Position() + step * (std::clamp(chase, 0.0f, distance) / distance));
    initialPositionSet = true;
}

glm::vec3 LocalAbilityIndicator::OwnerPosition(sim::Character* hero) const {
    // The position of the hero's view comes first; the simulated position serves only when the
    // owner handle is empty, and the world origin when the hero is null too.
    if (const CharacterManager* owner = owner_.Get()) return owner->GetObject().Position();
    return hero != nullptr ? GroundPoint(hero->Transform2D.Position) : glm::vec3(0.0f);
}

bool LocalAbilityIndicator::TransitionTo(sim::Character*, std::int32_t) {
    return false;
}

kit::FPVector2 LocalAbilityIndicator::AimOf(sim::Character* hero) {
    sim::Frame* frame = sim::Frame::Current;
    const sim::Mind* mind = hero != nullptr && frame != nullptr ? frame->GetMind(hero->Fields.Mind) : nullptr;
    // Worked out first because it is the answer both without a mind and with a zero aim. A null
    // hero faces up the plane, (0, 1).
    const kit::FPVector2 facing = hero != nullptr ? kit::FPMath::Forward(hero->Transform2D.Rotation)
                                                  : kit::FPVector2{kit::FP::Zero, kit::FP::One};
    if (mind == nullptr) return facing;
    const sim::InputStruct input = sim::MindOps::GetInput(mind);
    const kit::FPVector2 aim = input.UnnormalizedCastDirection_WorldCoordinates;
    // Without an aim the ability goes where the hero faces.
    if (aim.X == kit::FP::Zero && aim.Y == kit::FP::Zero) return facing;
    // Input length is dropped, so (3, 4) becomes (0.6, 0.8) and callers can multiply the result by
    // a distance.
    return kit::FPMath::Normalize(aim);
}

void LocalAbilityIndicator::UpdateIndicator(sim::Character* hero) {
    for (IAbilityIndicator* hook : Hooks()) hook->UpdateIndicator(hero);
}

void LocalAbilityIndicator::IndicatorComplete(sim::Character* hero, std::int32_t nextState) {
    // The hooks are told while their object still exists. An override that needs its own cleanup
    // has to do it before calling this.
    for (IAbilityIndicator* hook : Hooks()) hook->IndicatorComplete(hero, nextState);
    GetWorld().Destroy(GetObject());
}

} // namespace client
