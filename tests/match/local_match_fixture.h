#pragma once

#include "client/modes/arena/practice_arena.h"
#include "client/modes/match_scene.h"
#include "platform/engine/world.h"
#include "sim/state/entities.h"
#include "sim/state/input.h"

#include <gtest/gtest.h>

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

/// A test on a match of Tarvick alone (no bots), stepped until he stands: the ground for looking at the local hero's
/// own views.
class StandingHeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        client::LocalMatchOptions options;
        options.hero = "tarvick";
        options.bots = 0;
        match = std::make_unique<LocalMatch>(options);
        ASSERT_TRUE(match->UntilHeroStands());
    }

    std::unique_ptr<LocalMatch> match;
};

} // namespace match_test
