#pragma once

// Reads of the local hero that the tests of played abilities and arena furniture share.

#include "client/match/controls/touch_input.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "platform/kit/fp_vector2.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace local_hero {

/// The verified frame, made current so that look-ups read it.
inline sim::Frame& Verified() {
    sim::Frame* frame = client::SimRunner::Default()->Verified();
    sim::Frame::Current = frame;
    return *frame;
}

/// The local hero in the verified frame.
inline sim::Character* Hero() {
    Verified();
    return client::LocalPlayerQueries::LocalCharacter();
}

inline glm::vec2 Flat(kit::FPVector2 v) {
    return {v.X.AsFloat(), v.Y.AsFloat()};
}

/// The screen pull of the touch aim whose world direction is `world`: the controls' screen-to-world turn is
/// linear, so it is undone.
inline glm::vec2 PullFor(glm::vec2 world) {
    auto* touch = client::TouchInput::Instance();
    const glm::vec2 x = touch->WorldCoordinates({1, 0});
    const glm::vec2 y = touch->WorldCoordinates({0, 1});
    const float det = x.x * y.y - y.x * x.y;
    return glm::normalize(glm::vec2{(world.x * y.y - y.x * world.y) / det, (x.x * world.y - world.x * x.y) / det});
}

} // namespace local_hero
