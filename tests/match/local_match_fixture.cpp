/*
 * Builds an offline match from baked content and steps it by hand for the tests. Construction goes
 * from the arena to a world of 1280 by 720 and then to the scene inside it; after that, stepping
 * goes through the world's RunFrame. The queries don't read members but ask SimRunner and
 * LocalPlayerQueries, which are reached statically, so they follow the current runner and not a
 * given LocalMatch.
 */
#include "tests/match/local_match_fixture.h"

#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace match_test {

namespace {

/// The baked content of the build: the heroes, modes and arenas the game plays.
client::PracticeArena BakedArena() {
    auto arena = client::PracticeArena::FromBakedContent(SKIRLANE_BAKED_CONTENT);
    // Thrown while the constructor's arguments are made, so a LocalMatch without content never
    // exists.
    if (!arena) throw std::runtime_error("no baked content at " SKIRLANE_BAKED_CONTENT);
    return std::move(*arena);
}

} // namespace

LocalMatch::LocalMatch(const client::LocalMatchOptions& options) : LocalMatch(BakedArena(), options) {}

LocalMatch::LocalMatch(client::PracticeArena played, const client::LocalMatchOptions& options)
    : arena(std::move(played)) {
    engine::Environment environment;
    environment.isPhone = options.phone;
    world = std::make_unique<engine::World>(std::move(environment));
    world->SetScreenSize({1280, 720});
    client::BuildLocalMatchScene(*world, arena, options);
}

LocalMatch::~LocalMatch() {
    // The runners are shut down while the world they were started with still exists; only then is
    // it released.
    client::SimRunner::ShutdownAll();
    world.reset();
}

void LocalMatch::Frame(float seconds) {
    world->RunFrame(seconds);
}

void LocalMatch::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The check comes before the step, so a hero who already stands costs no frame. The default limit
// of 900 frames at 1/60 s is 15 seconds of play.
bool LocalMatch::UntilHeroStands(int limit) {
    for (int i = 0; i < limit; ++i) {
        if (client::LocalPlayerQueries::LocalPlayerViewObject() != nullptr && client::LocalPlayerQueries::IsAlive())
            return true;
        Frame();
    }
    return false;
}

// Without a runner or a verified frame the result is an empty input, which a caller can't tell
// from a player who presses nothing.
sim::InputStruct LocalMatch::Received() const {
    sim::Frame* frame = client::SimRunner::Default() ? client::SimRunner::Default()->Verified() : nullptr;
    if (frame == nullptr) return {};
    return sim::Input::FromBytes(frame->Inputs[0].Bytes).Data;
}

sim::Character* LocalMatch::Hero() const {
    return client::LocalPlayerQueries::LocalCharacter();
}

void LocalMatch::Key(engine::Key key, bool down) {
    world->GetInput().Push(engine::KeyEvent{key, down});
}

} // namespace match_test
