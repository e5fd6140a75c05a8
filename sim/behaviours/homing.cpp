/*
 * Steers or places a parent object on every update, by writing either its body's velocity or its
 * transform. HeatSeek picks a target and turns the velocity toward it by a capped angle. MakeChild
 * and SetTransformFromCaster look the caster up again on each update through the parent's Caster
 * state and derive the parent's pose from it. SetTransformFromCaster and SavePosition work from
 * values captured in InitializeCaster, so the hand-over has to come before their updates.
 */
#include "sim/behaviours/homing.h"

#include "platform/kit/fp_math.h"
#include "sim/behaviours/neighbours.h"
#include "sim/state/entity_behaviors.h"

namespace sim {
namespace {

// Accepts null so that the result of an entity lookup can be passed straight in; callers then need
// only one null check for a missing entity and a missing transform.
kit::Transform2D* TransformOf(Entity* entity) {
    return entity != nullptr ? Entity::GetTransform2D(entity) : nullptr;
}

/// The entity that the parent's Caster behaviour names, live in the frame being simulated, or null.
Entity* CasterEntityOf(const Object& parent) {
    Entity* entity = parent.GetEntity();
    const Behavior_Caster* caster = entity != nullptr ? Entity::FindState<Behavior_Caster>(entity) : nullptr;
    // The stored reference is resolved on each call, so a caster that has left the frame shows up
    // as null here.
    return caster != nullptr ? Frame::Current->GetEntity(caster->Fields.character) : nullptr;
}

/// The angle that turns `from` onto `to`: the unsigned angle, negative only when `to` lies clockwise of `from`,
/// so that a target straight behind turns counter-clockwise.
kit::FP SignedTurn(kit::FPVector2 from, kit::FPVector2 to) {
    const kit::FP angle = kit::FPMath::Angle(from, to);
    return kit::FPVector2::Cross(from, to) < kit::FP::Zero ? -angle : angle;
}

} // namespace

kit::FP HeatSeek::ClampRadians(kit::FP x) {
    return kit::FPMath::ClampRadians(x);
}

// The standard 2D rotation matrix: (1, 0) turned by a quarter turn has sine 1 and cosine 0 and
// becomes (0, 1).
kit::FPVector2 HeatSeek::Rotate(kit::FPVector2 v, kit::FP angle) {
    kit::FP sine;
    kit::FP cosine;
    kit::FPMath::SinCos(angle, sine, cosine);
    return {cosine * v.X - sine * v.Y, sine * v.X + cosine * v.Y};
}

// A linear scan over all characters that keeps the best so far. Squared distances order the same
// way as distances and save a square root per hero.
Character* HeatSeek::NearestEnemy(kit::FPVector2 position, const Alignment& alignment) {
    const GameRulesData* rules = CurrentGameRules();
    Character* best = nullptr;
    kit::FP bestDistance = kit::FP::MaxValue;
    auto characters = Frame::Current->GetAllCharacters();
    while (characters.Next()) {
        Character* c = characters.Current;
        const Behavior_Health* health = Entity::FindState<Behavior_Health>(&c->_entity);
        // A hero without a health state passes this test and can be targeted.
        if (health != nullptr && health->Fields.remaining <= kit::FP::Zero) continue;
        // Without game rules no hero is left out for its side.
        if (rules != nullptr && rules->IsFriendly(alignment, MindAlignment(c->Fields.Mind.Ptr()))) continue;
        const kit::FP distance = (c->Transform2D.Position - position).SqrMagnitude();
        // The strict comparison keeps the earlier hero on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

void HeatSeek::Update(Behavior* slot, Behavior_HeatSeek* state, Object parent) {
    (void)slot, (void)state;
    Entity* entity = parent.GetEntity();
    const Behavior_Caster* caster = entity != nullptr ? Entity::FindState<Behavior_Caster>(entity) : nullptr;
    kit::Transform2D* transform = TransformOf(entity);
    kit::PhysicsBody2D* body = entity != nullptr ? Entity::GetDynamicBody(entity) : nullptr;
    if (caster == nullptr || transform == nullptr || body == nullptr) return;
    const Character* target = NearestEnemy(transform->Position, caster->Fields.alignment);
    if (target == nullptr) return;
    const kit::FPVector2 toTarget = target->Transform2D.Position - transform->Position;
    // Both directions are normalised, so only the angle between them counts, positive for a
    // counter-clockwise turn.
    const kit::FP angle =
        ClampRadians(SignedTurn(kit::FPMath::Normalize(body->Velocity), kit::FPMath::Normalize(toTarget)));
    // Degrees per second become radians for this tick: 180 degrees per second at 60 ticks per
    // second allow 3 degrees.
    const kit::FP maxTurn = maxTurnSpeedDegrees * kit::FP::Deg2Rad * Frame::Current->DeltaTime();
    // With a limit of 3 degrees, a target 10 degrees off gives a turn of 3, and one 2 degrees off
    // a turn of 2, so the velocity does not swing past the target.
    const kit::FP turn = kit::FPMath::Clamp(angle, -maxTurn, maxTurn);
    // Read before the velocity is overwritten. Normalising the rotated vector and scaling it back
    // keeps rounding in the rotation from changing the speed tick by tick.
    const kit::FP speed = kit::FPMath::Magnitude(body->Velocity);
    body->Velocity = kit::FPMath::Normalize(Rotate(body->Velocity, turn)) * speed;
}

void MakeChild::Update(Behavior* slot, Behavior_MakeChild* state, Object parent) {
    (void)slot, (void)state;
    Entity* entity = parent.GetEntity();
    kit::Transform2D* transform = TransformOf(entity);
    // Checked before the caster, so a parent without a transform is left alone even when its
    // caster is gone.
    if (transform == nullptr) return;
    Entity* caster = CasterEntityOf(parent);
    const kit::Transform2D* casterTransform = TransformOf(caster);
    const Behavior_Health* health = caster != nullptr ? Entity::FindState<Behavior_Health>(caster) : nullptr;
    // A caster without health cannot die: it counts as alive.
    if (casterTransform == nullptr || (health != nullptr && health->Fields.remaining <= kit::FP::Zero)) {
        Frame::Current->DestroyEntity(entity);
        return;
    }
    // A displacement of (1, 0) with the caster at (5, 5) and turned a quarter turn puts the parent
    // at (5, 6).
    transform->Position = casterTransform->Position + HeatSeek::Rotate(displacement, casterTransform->Rotation);
    if (inheritRotation) transform->Rotation = casterTransform->Rotation;
}

// Takes the caster from the handed-over record, while Update finds it through the parent's Caster
// state.
void SetTransformFromCaster::InitializeCaster(Behavior* slot, Behavior_SetTransformFromCaster* state, Object parent,
                                              Behavior_CasterFields caster, kit::FP chargeTime) {
    (void)slot, (void)chargeTime;
    const kit::Transform2D* transform = TransformOf(parent.GetEntity());
    const kit::Transform2D* casterTransform = TransformOf(Frame::Current->GetEntity(caster.character));
    if (state == nullptr || transform == nullptr || casterTransform == nullptr) return;
    state->Fields.offset = transform->Position - casterTransform->Position;
    state->Fields.initialCasterRotation = casterTransform->Rotation;
    // A parent at 120 degrees and a caster at 90 store 30, which Update adds to the caster's
    // rotation of the moment.
    state->Fields.rotationOffset = transform->Rotation - casterTransform->Rotation;
}

void SetTransformFromCaster::Update(Behavior* slot, Behavior_SetTransformFromCaster* state, Object parent) {
    (void)slot;
    kit::Transform2D* transform = TransformOf(parent.GetEntity());
    const kit::Transform2D* casterTransform = TransformOf(CasterEntityOf(parent));
    if (state == nullptr || transform == nullptr || casterTransform == nullptr) return;
    kit::FPVector2 offset = state->Fields.offset;
    // The offset was taken in world axes, so it is turned only by what the caster has rotated
    // since the hand-over: from 30 to 120 degrees, (2, 0) becomes (0, 2). These comparisons rely
    // on the numeric order of Mode.
    if (mode >= Mode::MoveAndRevolveAroundCaster)
        offset = HeatSeek::Rotate(offset, casterTransform->Rotation - state->Fields.initialCasterRotation);
    if (mode >= Mode::MoveAndRotateWithCaster)
        transform->Rotation = casterTransform->Rotation + state->Fields.rotationOffset;
    transform->Position = casterTransform->Position + offset;
}

void SavePosition::InitializeCaster(Behavior* slot, Behavior_SavePosition* state, Object parent,
                                    Behavior_CasterFields caster, kit::FP chargeTime) {
    (void)slot, (void)caster, (void)chargeTime;
    const kit::Transform2D* transform = TransformOf(parent.GetEntity());
    if (state != nullptr && transform != nullptr) state->Fields.position = transform->Position;
}

// Writes the position alone, so the parent may still rotate.
void SavePosition::Update(Behavior* slot, Behavior_SavePosition* state, Object parent) {
    (void)slot;
    kit::Transform2D* transform = TransformOf(parent.GetEntity());
    if (state != nullptr && transform != nullptr) transform->Position = state->Fields.position;
}

} // namespace sim
