#pragma once

#include "client/match/arena/practice_arena.h"
#include "client/match/match_scene.h"
#include "platform/engine/world.h"
#include "sim/state/entities.h"
#include "sim/state/input.h"

#include <memory>

namespace match_test {

/// An offline match in a world without a window, stepped frame by frame: of the built-in fixture, or of `arena`.
class LocalMatch {
public:
    explicit LocalMatch(const client::LocalMatchOptions& options = {});
    LocalMatch(client::PracticeArena played, const client::LocalMatchOptions& options);
    ~LocalMatch();

    /// One rendered frame of `seconds`.
    void Frame(float seconds = 1.0f / 60);
    void Frames(int count);
    /// Frames until the local hero's view stands; false after `limit`.
    bool UntilHeroStands(int limit = 900);
    /// The input that the simulation received from the local player in the newest tick.
    [[nodiscard]] sim::InputStruct Received() const;
    [[nodiscard]] sim::Character* Hero() const;
    void Key(engine::Key key, bool down);

    client::PracticeArena arena;
    std::unique_ptr<engine::World> world;
};

} // namespace match_test
