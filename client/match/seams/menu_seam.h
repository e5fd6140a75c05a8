#pragma once

#include "client/foundation/seam_slot.h"

namespace client {

/// What the match tells the menus around it.
class MenuSeam : public SeamSlot<MenuSeam> {
public:
    virtual ~MenuSeam() = default;
    /// Before a match starts ("loading game") and once it has ("game started").
    virtual void LoadingGame() = 0;
    virtual void GameStarted() = 0;
    /// Whether the end-of-match screens' record was filled during the match.
    [[nodiscard]] virtual bool EndOfMatchRecordFilled() const = 0;
    /// After the teardown: "game ended" when the record was filled, else "game abandoned"; the menus then
    /// apply their parameters without advancing time.
    virtual void GameEnded() = 0;
    virtual void GameAbandoned() = 0;
};

} // namespace client
