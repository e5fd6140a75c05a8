/*
 * Gives the minds' controllers their update for the tick, after RedistributeUpdatesAmongFrames has
 * run; without a current frame nothing happens, and minds without a controller are skipped.
 */
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

namespace sim {

void Minds::Update() {
    Frame* f = Frame::Current;
    if (f == nullptr) return;
    TrainingAIMind::RedistributeUpdatesAmongFrames();
    auto minds = f->GetAllMinds();
    while (minds.Next())
        if (const MindData* data = MindOps::Template(minds.Current)) data->Update(minds.Current);
}

} // namespace sim
