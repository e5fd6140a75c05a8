/*
 * Registers itself as the menu seam while it exists, and answers either end of a match by logging
 * it and quitting the world.
 */
#include "client/flow/match_start/local_match_end.h"

#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

namespace client {

LocalMatchEnd::LocalMatchEnd(engine::World& world) : world_(world) {
    MenuSeam::Set(this);
}

LocalMatchEnd::~LocalMatchEnd() {
    // Keeps the seam from pointing at a destroyed object.
    MenuSeam::Remove(this);
}

void LocalMatchEnd::GameEnded() {
    engine::Logger::Info("The match is over; closing");
    world_.Quit();
}

void LocalMatchEnd::GameAbandoned() {
    engine::Logger::Info("The match was left; closing");
    world_.Quit();
}

} // namespace client
