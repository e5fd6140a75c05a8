/*
 * Shared helpers that run the test game without a network. One records a live session from
 * scripted inputs, the other plays a recording back, and both collect checksums by tick so that a
 * test can compare the two maps directly. Steps are driven by hand, so no clock is involved.
 */
#pragma once

#include "platform/kit/session/session.h"
#include "tests/kit/session/test_game.h"

#include <map>
#include <memory>

namespace kit::testing {

/// A local session of the test game with steering players, keeping every verified checksum.
struct LocalRun {
    explicit LocalRun(std::int32_t players, bool record = true, bool rollbackEveryTick = false) : game(players) {
        SessionStart start;
        start.Config.PlayerCount = players;
        start.MatchConfig = {1, 2, 3};
        start.Record = record;
        start.RollbackEveryTick = rollbackEveryTick;
        start.PollInput = [](std::int32_t player, std::int32_t tick, PlayerInput& input) {
            input = SteeringInput(player, tick);
        };
        session = std::make_unique<Session>(game, std::move(start));
        // The callback keeps this pointer, so a LocalRun must stay where it was built; moving it
        // would leave the session writing to the old object.
        session->OnVerifiedChecksum = [this](std::int32_t tick, std::uint64_t sum) { checksums[tick] = sum; };
    }
    void Steps(int ticks) {
        for (int i = 0; i < ticks; ++i) session->Step();
    }

    // Declared before the session, which uses it, so that it is built first and destroyed last.
    TestGame game;
    std::unique_ptr<Session> session;
    std::map<std::int32_t, std::uint64_t> checksums;
};

/// Plays `file` to its end and gives the checksums that the replay computed.
inline std::map<std::int32_t, std::uint64_t> PlayReplay(const std::vector<std::uint8_t>& file,
                                                        std::vector<Divergence>* divergences = nullptr,
                                                        std::int32_t verifiedOnlyPeriod = 25) {
    auto replay = std::make_shared<const Replay>(Replay::Read(file));
    TestGame game(replay->Header.Config.PlayerCount);
    // Must match the period of the game that made the recording, or the simulation differs and the
    // checksums no longer agree.
    game.VerifiedOnlyPeriod = verifiedOnlyPeriod;
    Session session(game, SessionStart::ForReplay(replay));
    std::map<std::int32_t, std::uint64_t> checksums;
    session.OnVerifiedChecksum = [&](std::int32_t tick, std::uint64_t sum) { checksums[tick] = sum; };
    while (!session.Ended()) session.Step();
    if (divergences) *divergences = session.Divergences();
    return checksums;
}

} // namespace kit::testing
