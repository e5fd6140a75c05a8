#pragma once

// Reads of the local hero that the tests of played abilities and arena furniture share.

#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "platform/kit/fp_vector2.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"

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

} // namespace local_hero
