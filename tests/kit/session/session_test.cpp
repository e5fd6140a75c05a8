#include "platform/kit/log.h"
#include "platform/kit/session/session.h"
#include "tests/kit/session/session_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

using kit::testing::LocalRun;
using kit::testing::PlayReplay;
using kit::testing::SteeringInput;
using kit::testing::TestFrame;
using kit::testing::TestGame;

const TestFrame& AsTest(const kit::FrameBase& frame) {
    return dynamic_cast<const TestFrame&>(frame);
}

TEST(LocalSession, VerifiesSixtyTicksASecondOfGivenTime) {
    LocalRun run(2, false);
    for (int i = 0; i < 4; ++i) run.session->Update(0.25);
    EXPECT_EQ(run.session->VerifiedTick(), 60);
    EXPECT_EQ(&run.session->Predicted(), &run.session->Verified());
    EXPECT_EQ(run.session->PredictedPrevious().Number, 59);
    run.session->UpdateMicroseconds(kit::TickMicroseconds(1) / 2);
    EXPECT_EQ(run.session->VerifiedTick(), 60);
    EXPECT_NEAR(run.session->InterpolationFactor(), 0.5, 0.01);
    EXPECT_TRUE(run.session->Verified().IsVerified);
}

TEST(LocalSession, DropsTimeBeyondHalfASecondOfOneUpdate) {
    LocalRun run(1, false);
    run.session->Update(5.0);
    EXPECT_EQ(run.session->VerifiedTick(), 30);
    run.session->Update(1.0 / 60);
    EXPECT_EQ(run.session->VerifiedTick(), 31);
}

TEST(LocalSession, DeliversJoinDataInTheNextTickAndMarksOtherSlotsAbsent) {
    TestGame game(3);
    kit::SessionStart start;
    start.Config.PlayerCount = 3;
    start.LocalPlayers = {1};
    start.PollInput = [](std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
        input = SteeringInput(player, tick);
    };
    kit::Session session(game, std::move(start));
    EXPECT_EQ(game.InitializeCalls, 1);
    session.Step();
    session.SetPlayerData(1, {4, 2});
    EXPECT_THROW(session.SetPlayerData(0, {1}), std::invalid_argument);
    EXPECT_THROW(session.SetPlayerData(1, std::vector<std::uint8_t>(1025)), std::invalid_argument);
    session.Step();
    const auto& frame = AsTest(session.Verified());
    EXPECT_EQ(frame.Joined[1], (31 + 4) * 31 + 2);
    EXPECT_EQ(frame.Joined[0], 0);
    EXPECT_EQ(frame.AbsentTicks[0], 2);
    EXPECT_EQ(frame.AbsentTicks[1], 0);
    EXPECT_EQ(frame.Inputs[0].Flags, kit::InputPlayerNotPresent);
    session.Step(); // Only the tick that it lands in carries it.
    EXPECT_FALSE(session.Verified().DeliveredPlayerData[1]);
}

TEST(Session, AnErrorThatEscapesTheSimulationEndsIt) {
    LocalRun run(1, false);
    run.game.ThrowAtTick = 5;
    int errors = 0;
    kit::ScopedLogSink sink([&](kit::LogLevel level, std::string_view) { errors += level == kit::LogLevel::Error; });
    run.Steps(10);
    EXPECT_TRUE(run.session->Ended());
    EXPECT_EQ(run.session->Failure(), "test game: asked to fail");
    EXPECT_EQ(run.session->VerifiedTick(), 5);
    EXPECT_EQ(errors, 1);
    run.session->Update(1.0);
    EXPECT_EQ(run.session->Stats().SimulatedTicks, 5);
}

TEST(Session, RefusesInconsistentStarts) {
    TestGame game(1);
    auto start = [](auto change) {
        kit::SessionStart s;
        change(s);
        return s;
    };
    const kit::SessionStart bad[] = {
        start([](kit::SessionStart& s) { s.Config.PlayerCount = 0; }),
        start([](kit::SessionStart& s) { s.Config.PlayerCount = 13; }),
        start([](kit::SessionStart& s) { s.Config.ChecksumInterval = 0; }),
        start([](kit::SessionStart& s) { s.LocalPlayers = {1}; }),
        start([](kit::SessionStart& s) { s.Mode = kit::SessionMode::Multiplayer; }),
        start([](kit::SessionStart& s) { s.Mode = kit::SessionMode::Replay; }),
    };
    for (std::size_t i = 0; i < std::size(bad); ++i)
        EXPECT_THROW(kit::Session(game, bad[i]), std::invalid_argument) << i;
}

TEST(Session, StartsFromASnapshotAndAgreesWithTheFullRun) {
    LocalRun full(3);
    full.Steps(50);
    const auto snapshot = full.session->Verified().Serialize();
    full.Steps(50);

    TestGame game(3);
    kit::SessionStart start;
    start.Config.PlayerCount = 3;
    start.InitialTick = 50;
    start.Snapshot = snapshot;
    start.Record = true;
    start.PollInput = [](std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
        input = SteeringInput(player, tick);
    };
    kit::Session resumed(game, std::move(start));
    std::map<std::int32_t, std::uint64_t> checksums;
    resumed.OnVerifiedChecksum = [&](std::int32_t tick, std::uint64_t sum) { checksums[tick] = sum; };
    for (int i = 0; i < 50; ++i) resumed.Step();
    EXPECT_EQ(game.InitializeCalls, 0);
    const std::map<std::int32_t, std::uint64_t> later(full.checksums.upper_bound(50), full.checksums.end());
    EXPECT_EQ(checksums, later);
    EXPECT_EQ(PlayReplay(resumed.Recording()->Bytes()), checksums);

    kit::SessionStart broken;
    broken.Snapshot = {1, 2, 3};
    EXPECT_ANY_THROW(kit::Session(game, broken));
}

TEST(Session, RollingBackEveryTickExposesStateKeptOutsideTheFrame) {
    for (const bool hidden : {false, true}) {
        LocalRun run(2, true, true);
        run.game.KeepHiddenState = hidden;
        run.Steps(40);
        EXPECT_EQ(run.session->Stats().Rollbacks, 40);
        EXPECT_EQ(run.session->Stats().SimulatedTicks, 80);
        std::vector<kit::Divergence> divergences;
        kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
        (void)PlayReplay(run.session->Recording()->Bytes(), &divergences);
        EXPECT_EQ(divergences.empty(), !hidden) << hidden;
    }
}

/// A relay stand-in: each tick is confirmed `lag` ticks after the input clock reached it, with the local
/// player's input when it was sent and the scripted input of everybody else.
class ScriptedChannel final : public kit::InputChannel {
public:
    ScriptedChannel(std::int32_t players, std::int32_t lag,
                    std::function<kit::PlayerInput(std::int32_t, std::int32_t)> remote)
        : players_(players), lag_(lag), remote_(std::move(remote)) {}

    std::int64_t now = 0;
    std::vector<kit::TickInputs> confirmed;
    std::vector<std::uint8_t> pendingPlayerData;
    std::map<std::int32_t, std::uint64_t> checksums;

    /// While set, nothing more is confirmed, as when the relay's datagrams stop coming.
    bool silent = false;

    void Advance(std::int64_t elapsed) override {
        now += elapsed;
        while (!silent && kit::TickMicroseconds(next_ + lag_) <= now) {
            kit::TickInputs tick;
            tick.Tick = next_;
            for (std::int32_t p = 0; p < players_; ++p) tick.Inputs[static_cast<std::size_t>(p)] = remote_(p, next_);
            const auto own = sent_.find(next_);
            tick.Inputs[0] = own != sent_.end() ? own->second : kit::PlayerInput{{}, kit::InputReplacedByServer};
            if (!pendingPlayerData.empty()) tick.PlayerData[0] = std::exchange(pendingPlayerData, {});
            confirmed.push_back(tick);
            queue_.push_back(tick);
            ++next_;
        }
    }
    void Flush() override {}
    std::int32_t LocalPlayer() const override { return 0; }
    std::optional<kit::TickInputs> TakeConfirmedTick() override {
        if (queue_.empty()) return std::nullopt;
        auto tick = queue_.front();
        queue_.pop_front();
        return tick;
    }
    std::optional<std::int64_t> InputClock() const override { return now; }
    void SendInput(std::int32_t tick, const kit::PlayerInput& input) override {
        sent_[tick] = input;
        newestSent = std::max(newestSent, tick);
    }
    std::int32_t newestSent = 0;
    void SendPlayerData(std::vector<std::uint8_t> data) override { pendingPlayerData = std::move(data); }
    void SendChecksum(std::int32_t tick, std::uint64_t checksum) override { checksums[tick] = checksum; }

private:
    std::int32_t players_;
    std::int32_t lag_;
    std::function<kit::PlayerInput(std::int32_t, std::int32_t)> remote_;
    std::int32_t next_ = 1;
    std::map<std::int32_t, kit::PlayerInput> sent_;
    std::deque<kit::TickInputs> queue_;
};

struct MultiplayerRun {
    MultiplayerRun(std::function<kit::PlayerInput(std::int32_t, std::int32_t)> remote, std::int32_t verifiedOnlyPeriod,
                   bool rollbackEveryTick = false, std::int32_t lag = 8)
        : game(3), channel(3, lag, std::move(remote)) {
        game.VerifiedOnlyPeriod = verifiedOnlyPeriod;
        kit::SessionStart start;
        start.Mode = kit::SessionMode::Multiplayer;
        start.Config.PlayerCount = 3;
        start.Channel = &channel;
        start.Record = true;
        start.RollbackEveryTick = rollbackEveryTick;
        start.PollInput = [](std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
            input = SteeringInput(player, tick);
        };
        session = std::make_unique<kit::Session>(game, std::move(start));
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) session->UpdateMicroseconds(5'000);
    }

    TestGame game;
    ScriptedChannel channel;
    std::unique_ptr<kit::Session> session;
};

TEST(MultiplayerSession, PredictsAheadAndVerifiesWhatTheChannelConfirms) {
    // The remote players change their mind every 20 ticks, which no prediction can see coming.
    MultiplayerRun run([](std::int32_t p, std::int32_t tick) { return SteeringInput(p, tick / 20); }, 25);
    run.session->SetPlayerData(0, {5});
    run.Run(1000);
    const auto verified = run.session->VerifiedTick();
    EXPECT_GT(verified, 280);
    EXPECT_EQ(run.session->PredictedTick() - verified, 8 - run.session->Config().InputDelayTicks);
    EXPECT_EQ(run.session->PredictedPrevious().Number, run.session->PredictedTick() - 1);
    EXPECT_TRUE(run.session->Verified().IsVerified);
    EXPECT_TRUE(run.session->Predicted().IsPredicted());
    EXPECT_EQ(AsTest(run.session->Verified()).Joined[0], 31 + 5);
    EXPECT_GT(run.session->Stats().Rollbacks, verified / 20);

    // The verified frames are those of a plain local run of the confirmed ticks.
    const auto played = PlayReplay(run.session->Recording()->Bytes());
    EXPECT_EQ(played, run.channel.checksums);
    EXPECT_EQ(played.size(), static_cast<std::size_t>(verified));
}

TEST(MultiplayerSession, RollsBackOnlyWhenAPredictionOrAVerifiedOnlyChangeWasWrong) {
    const auto steady = [](std::int32_t p, std::int32_t) { return SteeringInput(p, 0); };
    struct Case {
        std::int32_t verifiedOnlyPeriod;
        bool everyTick;
        std::int64_t most;
    };
    // A few rollbacks at the start, while the relay had no input of ours yet.
    for (const auto& c : {Case{0, false, 4}, Case{50, false, 4 + 300 / 50}}) {
        MultiplayerRun run(steady, c.verifiedOnlyPeriod);
        run.Run(1000);
        EXPECT_LE(run.session->Stats().Rollbacks, c.most) << c.verifiedOnlyPeriod;
    }
    MultiplayerRun debug(steady, 0, true);
    debug.Run(1000);
    EXPECT_GE(debug.session->Stats().Rollbacks, debug.session->VerifiedTick() / 3);
    EXPECT_EQ(PlayReplay(debug.session->Recording()->Bytes(), nullptr, 0), debug.channel.checksums);
}

// A checksum of a real frame costs a good part of a tick, so one is taken only for what compares or keeps it:
// the channel, a recording, a listener or a replay's own checksums. Predictions are never checksummed: whether one
// is kept is decided by its inputs and by what its tick did that predicted frames leave out.
TEST(Session, ChecksumsOnlyWhatIsComparedOrSent) {
    TestGame game(2);
    kit::SessionStart start;
    start.Config.PlayerCount = 2;
    kit::Session unheard(game, std::move(start));
    for (int i = 0; i < 100; ++i) unheard.Step();
    EXPECT_EQ(game.ChecksumsTaken, 0);

    LocalRun recorded(2);
    recorded.Steps(100);
    EXPECT_EQ(recorded.game.ChecksumsTaken, 100);

    for (const bool steady : {false, true}) {
        MultiplayerRun run([steady](std::int32_t p, std::int32_t tick) { return SteeringInput(p, steady ? 0 : tick); },
                           25);
        run.Run(1000);
        // One checksum of each verified frame serves the channel and the recording.
        EXPECT_EQ(run.channel.checksums.size(), static_cast<std::size_t>(run.session->VerifiedTick())) << steady;
        EXPECT_EQ(run.game.ChecksumsTaken, run.session->VerifiedTick()) << steady;
    }
}

// Whenever an update verifies ticks without rolling back, the predictions of those ticks are kept, and each must
// be the frame that its verified tick computed; the test checksums both to see. A game that leaves a verified-only
// change out of a prediction without saying so gets a wrong prediction kept, and so does a session that ignored
// the mark or the join data that a confirmed tick brings.
TEST(MultiplayerSession, KeepsOnlyPredictionsThatAreTheVerifiedFrames) {
    const auto steady = [](std::int32_t p, std::int32_t tick) { return SteeringInput(p, tick / 40); };
    struct Case {
        const char* name;
        bool leaveOutMark;
        bool joinData;
        bool keepsAWrongOne;
    };
    for (const auto& c : {Case{"marked", false, false, false}, Case{"join data", false, true, false},
                          Case{"mark left out", true, false, true}}) {
        MultiplayerRun run(steady, 25);
        run.game.LeaveOutSkipMark = c.leaveOutMark;
        std::map<std::int32_t, std::uint64_t> predicted;
        std::vector<std::pair<std::int32_t, std::uint64_t>> verified;
        run.game.OnTick = [&](TestFrame& frame) {
            const std::uint64_t sum = kit::Crc64(frame.Serialize());
            if (frame.IsVerified) {
                verified.emplace_back(frame.Number, sum);
            } else {
                predicted[frame.Number] = sum;
            }
        };
        std::int64_t kept = 0;
        std::int64_t wrong = 0;
        std::int64_t rollbacks = 0;
        for (int update = 0; update < 1000; ++update) {
            if (c.joinData && update % 100 == 50) run.session->SetPlayerData(0, {static_cast<std::uint8_t>(update)});
            run.Run(1);
            const bool rolledBack = run.session->Stats().Rollbacks != rollbacks;
            rollbacks = run.session->Stats().Rollbacks;
            for (const auto& [tick, sum] : verified) {
                const auto prediction = predicted.find(tick);
                if (rolledBack || prediction == predicted.end()) continue;
                ++kept;
                wrong += prediction->second != sum;
            }
            verified.clear();
            predicted.erase(predicted.begin(), predicted.upper_bound(run.session->VerifiedTick()));
        }
        EXPECT_GT(kept, run.session->VerifiedTick() / 2) << c.name;
        EXPECT_EQ(wrong > 0, c.keepsAWrongOne) << c.name << ": " << wrong << " of " << kept;
        // The verified frames are right whatever was kept.
        EXPECT_EQ(PlayReplay(run.session->Recording()->Bytes(), nullptr, 25), run.channel.checksums) << c.name;
    }
}

// A frame is as large as the caches, so an update copies at most two: one to restore the verified frame for a
// rollback, and one to keep the frame before the last prediction of the update, however many ticks it predicts;
// while nothing is predicted beyond the verified frame, the verified frame is shown as it stands, without copies.
TEST(MultiplayerSession, CopiesAFrameOnlyToRestoreOrToKeepTheOneBefore) {
    const auto steady = [](std::int32_t p, std::int32_t) { return SteeringInput(p, 0); };
    const auto changing = [](std::int32_t p, std::int32_t tick) { return SteeringInput(p, tick); };
    struct Case {
        const char* name;
        std::function<kit::PlayerInput(std::int32_t, std::int32_t)> remote;
        std::int32_t lag;
    };
    for (const auto& c :
         {Case{"steady", steady, 8}, Case{"changing", changing, 8}, Case{"confirmed at once", changing, 1}}) {
        MultiplayerRun run(c.remote, 0, false, c.lag);
        run.Run(100);
        const std::int64_t copiesBefore = run.game.FramesCopied;
        const std::int64_t rollbacksBefore = run.session->Stats().Rollbacks;
        const std::int32_t predictedBefore = run.session->PredictedTick();
        std::int64_t mostInOneUpdate = 0;
        for (int update = 0; update < 400; ++update) {
            const std::int64_t copied = run.game.FramesCopied;
            // Now and then a late update, in which several ticks fall due at once.
            if (update % 50 == 49) {
                run.session->UpdateMicroseconds(60'000);
            } else {
                run.Run(1);
            }
            mostInOneUpdate = std::max(mostInOneUpdate, run.game.FramesCopied - copied);
        }
        const std::int64_t copies = run.game.FramesCopied - copiesBefore;
        const std::int64_t rollbacks = run.session->Stats().Rollbacks - rollbacksBefore;
        const std::int32_t advanced = run.session->PredictedTick() - predictedBefore;
        if (c.lag <= run.session->Config().InputDelayTicks) {
            EXPECT_EQ(copies, 0) << c.name;
            EXPECT_EQ(&run.session->Predicted(), &run.session->Verified()) << c.name;
            EXPECT_EQ(&run.session->PredictedPrevious(), &run.session->Verified()) << c.name;
            continue;
        }
        EXPECT_GT(advanced, 100) << c.name;
        EXPECT_LE(mostInOneUpdate, 2) << c.name;
        EXPECT_LE(copies, advanced + 2 * rollbacks) << c.name;
        if (c.remote.target<decltype(changing)>() != nullptr) {
            EXPECT_GT(rollbacks, 50) << c.name;
        }
        // What the verified frames were does not depend on how the predictions were kept.
        EXPECT_EQ(PlayReplay(run.session->Recording()->Bytes(), nullptr, 0), run.channel.checksums) << c.name;
    }
}

TEST(MultiplayerSession, NeverPredictsBeyondTheRollbackWindow) {
    MultiplayerRun run([](std::int32_t p, std::int32_t tick) { return SteeringInput(p, tick); }, 25);
    run.Run(100);
    // The channel goes silent: nothing more is confirmed, but the clock keeps running.
    auto& channel = run.channel;
    channel.silent = true;
    const auto before = run.session->VerifiedTick();
    EXPECT_FALSE(run.session->InputLeadShort());
    run.Run(120);
    EXPECT_FALSE(run.session->InputLeadShort()) << "over half a second of silence is still covered";
    run.Run(580);
    const auto& config = run.session->Config();
    EXPECT_EQ(run.session->VerifiedTick(), before);
    EXPECT_EQ(run.session->PredictedTick() - before, config.RollbackWindow);
    // The local player's inputs keep going out with the clock, for a round trip longer than prediction runs;
    // beyond that the session says that its inputs can no longer be in time.
    EXPECT_EQ(channel.newestSent, before + kit::MaxInputLeadTicks + config.InputDelayTicks);
    EXPECT_TRUE(run.session->InputLeadShort());
    channel.silent = false;
    run.Run(10);
    EXPECT_FALSE(run.session->InputLeadShort()) << "and stops saying so once ticks come in again";
}

} // namespace
