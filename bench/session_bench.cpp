#include "platform/kit/session/session.h"
#include "tests/kit/relay/relay_harness.h"
#include "tests/kit/session/test_game.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

using kit::testing::SteeringInput;

/// Confirms every tick `lag` ticks late with remote inputs that no prediction foresees, so that each verified
/// tick makes the session simulate again the `lag` ticks that it had predicted.
class MispredictingChannel final : public kit::InputChannel {
public:
    MispredictingChannel(std::int32_t players, std::int32_t lag) : players_(players), lag_(lag) {}

    void Advance(std::int64_t elapsed) override {
        now_ += elapsed;
        while (kit::TickMicroseconds(next_ + lag_) <= now_) {
            kit::TickInputs tick;
            tick.Tick = next_;
            for (std::int32_t p = 0; p < players_; ++p) {
                auto& input = tick.Inputs[static_cast<std::size_t>(p)];
                input = SteeringInput(p, next_ * 7 + p);
                input.Flags = 0; // not repeatable: the prediction is always wrong
            }
            tick.Inputs[0] = sent_[next_];
            sent_.erase(next_);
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
    std::optional<std::int64_t> InputClock() const override { return now_; }
    void SendInput(std::int32_t tick, const kit::PlayerInput& input) override { sent_[tick] = input; }
    void SendPlayerData(std::vector<std::uint8_t>) override {}
    void SendChecksum(std::int32_t, std::uint64_t) override {}

private:
    std::int32_t players_;
    std::int32_t lag_;
    std::int64_t now_ = 0;
    std::int32_t next_ = 1;
    std::map<std::int32_t, kit::PlayerInput> sent_;
    std::deque<kit::TickInputs> queue_;
};

/// One tick of a 12-player multiplayer session whose predictions are always wrong: a verified tick, a rollback
/// that simulates the predicted ticks again, and one new predicted tick.
void Rollback(benchmark::State& state) {
    const auto lag = static_cast<std::int32_t>(state.range(0)) + 1;
    kit::testing::TestGame game(12);
    MispredictingChannel channel(12, lag);
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Multiplayer;
    start.Config.PlayerCount = 12;
    start.Config.InputDelayTicks = 0;
    start.Channel = &channel;
    start.PollInput = [](std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
        input = SteeringInput(player, tick);
    };
    kit::Session session(game, std::move(start));
    std::int64_t tick = 0;
    const auto nextTick = [&] {
        ++tick;
        session.UpdateMicroseconds(kit::TickMicroseconds(tick) - kit::TickMicroseconds(tick - 1));
    };
    while (session.VerifiedTick() < 10) nextTick();
    const auto before = session.Stats();
    for (auto _ : state) nextTick();
    const auto& after = session.Stats();
    state.counters["ResimulatedPerTick"] =
        benchmark::Counter(static_cast<double>(after.SimulatedTicks - before.SimulatedTicks -
                                               2 * (after.VerifiedTicks - before.VerifiedTicks)) /
                           static_cast<double>(std::max<std::int64_t>(1, after.Rollbacks - before.Rollbacks)));
}
BENCHMARK(Rollback)->Arg(15);

/// One tick of the same 12-player game simulated on its own, without a session: the unit that `Rollback/15` is
/// measured against (fifteen of them, plus what the rollback itself costs).
void GameTick(benchmark::State& state) {
    kit::testing::TestGame game(12);
    const auto frame = game.CreateFrame();
    game.InitializeFrame(*frame);
    for (auto _ : state) {
        frame->Number += 1;
        for (std::int32_t p = 0; p < 12; ++p)
            frame->Inputs[static_cast<std::size_t>(p)] = SteeringInput(p, frame->Number * 7 + p);
        game.SimulateTick(*frame);
    }
}
BENCHMARK(GameTick);

/// Bytes a second that the slowest client of a 12-player match receives over a rough simulated network, with
/// every player steering each tick; the raw inputs alone are 46,080 bytes a second.
void RelayBandwidth(benchmark::State& state) {
    double perSecond = 0;
    for (auto _ : state) {
        kit::testing::RelayMatch match(12, 77);
        match.MakeRough(10);
        match.RunFor(3'000'000);
        const auto bytes = match.network.BytesReceived(11) + 28 * match.network.DatagramsReceived(11);
        match.RunFor(10'000'000);
        perSecond =
            static_cast<double>(match.network.BytesReceived(11) + 28 * match.network.DatagramsReceived(11) - bytes) /
            10;
    }
    state.counters["ClientBytesPerSecond"] = perSecond;
}
BENCHMARK(RelayBandwidth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
