#pragma once

#include "client/foundation/seam_slot.h"

namespace client {

/// What the match reports to the analytics hub.
class AnalyticsSeam : public SeamSlot<AnalyticsSeam> {
public:
    virtual ~AnalyticsSeam() = default;
    /// A round began (its session starts afresh) or ended.
    virtual void RoundStarted() = 0;
    virtual void RoundEnded() = 0;
    /// The match ended; closes the round and game sessions.
    virtual void GameEnded(bool online, bool gameCompleted, bool winner) = 0;
};

} // namespace client
