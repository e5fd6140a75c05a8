/*
 * Feeds the time since a teleporter was last used to the animator on its view, as a fraction of
 * the current clip. Each frame it goes from the static slot index to the simulated state, and
 * skips the frame if either side is missing.
 */
#include "client/match/views/teleporter_view.h"

#include "client/match/sim_runner.h"
#include "platform/engine/scene/object.h"
#include "sim/state/entities.h"
#include "sim/state/frame.h"
#include "sim/state/globals.h"

namespace client {

// The index must lie within the static slots, and an inactive slot counts as no teleporter.
const sim::Behavior_Teleporter* TeleporterView::SimState(sim::Frame& frame) const {
    if (staticColliderIdx < 0 || staticColliderIdx >= sim::globals_::staticsSize) return nullptr;
    const sim::Behavior* slot = frame.Global()->StaticsAt(staticColliderIdx);
    if (slot == nullptr || !slot->active) return nullptr;
    return sim::CastTo<sim::Behavior_Teleporter>(frame.GetEntity(slot->state));
}

// Half a second into a two-second state gives 0.25. The value is not clamped, so after three
// seconds it is 1.5.
void TeleporterView::UpdateAnimatorParameters(sim::Frame& frame) {
    const sim::Behavior_Teleporter* state = SimState(frame);
    engine::Animator* animator = Animator();
    if (state == nullptr || animator == nullptr) return;
    // The animator reports a positive length for every state, one second for a state without a clip.
    animator->SetFloat(NormalizedTime,
                       state->Fields.timeSinceLastTeleport.AsFloat() / animator->CurrentState(0).length);
}

void TeleporterView::Update() {
    SimRunner* runner = SimRunner::Default();
    if (runner == nullptr || !runner->GameStarted() || sim::Frame::Current == nullptr) return;
    UpdateAnimatorParameters(*sim::Frame::Current);
}

engine::Animator* TeleporterView::Animator() {
    if (engine::Animator* found = animator_.Get()) return found;
    if (searched_) return nullptr;
    // Set before the search, so a failed one is not repeated every frame.
    searched_ = true;
    for (engine::Animator* candidate : GetObject().GetComponentsInChildren<engine::Animator>())
        if (candidate->HasParameter(NormalizedTime)) {
            animator_ = candidate;
            return candidate;
        }
    return nullptr;
}

} // namespace client
