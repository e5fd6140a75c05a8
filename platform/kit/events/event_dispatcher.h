#pragma once

#include "platform/kit/events/event_base.h"
#include "platform/kit/session/event_filter.h"
#include "platform/kit/session/frame_base.h"

namespace kit {

/// Hands the events of a simulated frame to the view under rollback.
///
/// A frame number may be simulated many times (predicted, re-predicted after a rollback, verified); the
/// session's filter decides which of the events raised in each run reach the view: synced ones only from the
/// verified run, others once per frame number, id and payload hash.
class EventDispatcher {
public:
    /// Walks one frame's chain from its head (newest first). An exception from a handler is logged and the walk
    /// goes on with the next event.
    static void Walk(EventBase* head, const FrameBase& frame, EventFilter& filter, Game* game);
};

} // namespace kit
