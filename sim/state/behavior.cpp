/*
 * Runs the life of a behaviour slot: attaching a template, forwarding hooks to it, and ending the
 * slot. Each forwarded call looks the template up again through the slot, so an inactive slot
 * throws instead of running a hook. Hooks receive the slot itself because the template is shared
 * between slots.
 */
#include "sim/state/behavior.h"

#include "sim/state/kind_fields.h"

namespace sim {

void BehaviorTemplate::InitializeCaster(Behavior* slot, Object parent, Behavior_CasterFields caster,
                                        kit::FP chargeTime) {
    (void)slot, (void)parent, (void)caster, (void)chargeTime;
}

void Behavior::Serialize(Behavior* slot, kit::BitStream& stream) {
    stream.Serialize(slot->active);
    EntityRef::Serialize(&slot->state, stream);
    stream.Serialize(slot->template_._id);
}

} // namespace sim

#include "sim/state/errors.h"
#include "sim/state/frame.h"

namespace sim {
namespace {

BehaviorTemplate& Require(const Behavior& slot) {
    BehaviorTemplate* found = slot.Template();
    if (found == nullptr) throw NullReferenceError("Behavior slot has no template");
    return *found;
}

Frame& CurrentFrame() {
    if (Frame::Current == nullptr) throw NullReferenceError("No frame is being simulated");
    return *Frame::Current;
}

} // namespace

int BehaviorTemplate::NextCastIndex() {
    static std::atomic<int> next{0};
    // Only uniqueness matters here, so relaxed ordering is enough. The first type asked about gets
    // 0, and types numbered 24 or higher bypass the cache.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Behavior::Initialize(Behavior* slot, BehaviorTemplate* template_, Object parent) {
    if (slot == nullptr || template_ == nullptr) throw NullReferenceError("Behavior.Initialize with null");
    slot->template_.SetAsset(template_);
    // Set before the hook runs, because `Template()` returns null for an inactive slot. If the
    // hook throws, the slot stays active.
    slot->active = true;
    template_->Initialize(slot, parent);
}

void Behavior::Reset(Object parent) {
    Require(*this).Reset(this, parent);
}

void Behavior::BeforeFrame() {
    Require(*this).BeforeFrame(this);
}

void Behavior::InitializeCaster(Object parent, const Behavior_CasterFields& caster, kit::FP chargeTime) {
    Require(*this).InitializeCaster(this, parent, caster, chargeTime);
}

void Behavior::InitializeFromCollision(Object parent, Object collided) {
    Require(*this).InitializeFromCollision(this, parent, collided);
}

void Behavior::Collision(Object parent, Object collided, IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    Require(*this).Collision(this, parent, collided, firstCollisionFrame, isTrigger);
}

void Behavior::Update(Object parent) {
    Frame& frame = CurrentFrame();
    // A state reference that finds no entity skips the duration check, and the template still
    // updates.
    if (Entity* entity = frame.GetEntity(state)) {
        if (sim::Duration* duration = Entity::GetDuration(entity);
            duration != nullptr && !duration->Update(frame.DeltaTime())) {
            // Returning at once matters: the slot is now inactive, so the lookup below would
            // throw.
            Destroy(false);
            return;
        }
    }
    Require(*this).Update(this, parent);
}

void Behavior::Destroy(bool unsafeLeakState) {
    active = false;
    if (!unsafeLeakState) CurrentFrame().DestroyEntity(state);
    // Dropping the reference also applies when the entity is leaked, so the slot can no longer
    // reach it.
    state = EntityRef::None;
}

} // namespace sim
