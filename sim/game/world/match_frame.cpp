/*
 * Reaches the match through Frame::Current: one accessor throws without a frame, the other turns
 * each gap on the way to the constants asset into null.
 */
#include "sim/game/world/match_frame.h"

#include "sim/game/world/linked_asset.h"
#include "sim/state/errors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

namespace sim {

Frame& CurrentFrame() {
    if (Frame::Current == nullptr) throw NullReferenceError("No frame is being simulated");
    return *Frame::Current;
}

const ExtraConstants* MatchConstants() {
    const auto* config = Frame::Current != nullptr ? Frame::Current->RuntimeConfig() : nullptr;
    return config != nullptr ? LinkedAsset(config->constants) : nullptr;
}

} // namespace sim
