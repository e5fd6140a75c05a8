#pragma once

#include "platform/kit/events/event_base.h"

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

namespace kit {

/// Hands the events of simulated frames to the view, once each, under rollback.
///
/// A frame number may be simulated many times (predicted, re-predicted after a rollback, verified). Synced events
/// reach the view only from the verified run. Other events reach it the first time an event of that id and
/// payload hash is walked for that frame number, in whichever run; what was seen for a frame number is forgotten
/// once its verified run has been walked.
class EventDispatcher {
public:
    explicit EventDispatcher(int eventTypeCount) : eventTypeCount_(eventTypeCount) {}

    /// Walks one frame's chain from its head (newest first). An exception from a handler is logged and the walk
    /// goes on with the next event.
    void Walk(EventBase* head, std::int32_t frameNumber, bool verified, Game* game);
    /// Frame numbers whose hashes are still remembered.
    [[nodiscard]] std::size_t RememberedFrames() const { return seen_.size(); }

private:
    bool FirstTime(std::int32_t frameNumber, const EventBase& event);

    int eventTypeCount_;
    std::map<std::int32_t, std::vector<std::unordered_set<std::int32_t>>> seen_;
};

} // namespace kit
