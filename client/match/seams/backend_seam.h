#pragma once

#include "client/foundation/seam_slot.h"

namespace client {

/// What the match tells the game backend.
class BackendSeam : public SeamSlot<BackendSeam> {
public:
    virtual ~BackendSeam() = default;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    /// Publishes whether the player is in a match; fire and forget.
    virtual void SetInGameStatus(bool inGame) = 0;
};

} // namespace client
