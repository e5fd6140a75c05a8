#pragma once

#include "client/match/seams/menu_seam.h"

namespace engine {
class World;
}

namespace client {

/// The end of a match played straight from the command line, without the menus around it: once the match has
/// been torn down (played out or left), there is no screen to go back to, so the program closes. Installed for
/// as long as it lives.
class LocalMatchEnd final : public MenuSeam {
public:
    explicit LocalMatchEnd(engine::World& world);
    ~LocalMatchEnd() override;
    LocalMatchEnd(const LocalMatchEnd&) = delete;
    LocalMatchEnd& operator=(const LocalMatchEnd&) = delete;

    void LoadingGame() override {}
    void GameStarted() override {}
    /// No end-of-match screens follow a local match.
    [[nodiscard]] bool EndOfMatchRecordFilled() const override { return false; }
    /// Both ends close the program after this frame.
    void GameEnded() override;
    void GameAbandoned() override;

private:
    engine::World& world_;
};

} // namespace client
