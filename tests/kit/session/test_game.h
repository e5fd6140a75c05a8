#pragma once

#include "platform/kit/byte_stream.h"
#include "platform/kit/crc64.h"
#include "platform/kit/fp.h"
#include "platform/kit/session/event_filter.h"
#include "platform/kit/session/frame_base.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace kit::testing {

/// A small game for the session's tests: each player moves by the unit vectors in its input, join data is
/// summed into the state, and one value changes only on verified frames, as deaths do in the real game.
struct TestFrame final : FrameBase {
    std::array<FP, MaxPlayers> X{};
    std::array<FP, MaxPlayers> Y{};
    std::array<std::int32_t, MaxPlayers> Joined{};
    std::array<std::int32_t, MaxPlayers> AbsentTicks{};
    std::array<std::int32_t, MaxPlayers> ReplacedTicks{};
    std::int64_t VerifiedOnly = 0;
    std::int64_t Seed = 0;
    /// Counts the checksums taken of this frame, when set; not part of the state.
    std::int64_t* ChecksumCount = nullptr;
    /// Counts the copies made into this frame, when set; not part of the state.
    std::int64_t* CopyCount = nullptr;

    std::uint64_t CalculateChecksum() override {
        if (ChecksumCount) ++*ChecksumCount;
        const auto bytes = Serialize();
        return Crc64(bytes);
    }
    void CopyFrom(const FrameBase& other) override {
        const auto& o = dynamic_cast<const TestFrame&>(other);
        if (CopyCount) ++*CopyCount;
        CopyBaseFrom(o);
        CopyStateFrom(o);
    }
    std::vector<std::uint8_t> Serialize() override {
        auto stream = ByteStream::ForWriting();
        SerializeState(stream, *this);
        return stream.Bytes();
    }
    void Deserialize(std::span<const std::uint8_t> snapshot) override {
        TestFrame read;
        auto stream = ByteStream::ForReading(snapshot);
        SerializeState(stream, read);
        if (!stream.AtEnd()) throw std::invalid_argument("test frame: bytes after the snapshot");
        CopyStateFrom(read);
    }

private:
    /// Every member of the state, not the counters.
    void CopyStateFrom(const TestFrame& o) {
        std::tie(X, Y, Joined, AbsentTicks, ReplacedTicks, VerifiedOnly, Seed) =
            std::tie(o.X, o.Y, o.Joined, o.AbsentTicks, o.ReplacedTicks, o.VerifiedOnly, o.Seed);
    }
    static void SerializeState(ByteStream& stream, TestFrame& f) {
        for (std::size_t p = 0; p < MaxPlayers; ++p) {
            stream.Serialize(f.X[p]);
            stream.Serialize(f.Y[p]);
            stream.Serialize(f.Joined[p]);
            stream.Serialize(f.AbsentTicks[p]);
            stream.Serialize(f.ReplacedTicks[p]);
        }
        stream.Serialize(f.VerifiedOnly);
        stream.Serialize(f.Seed);
    }
};

/// Offsets of the four fixed-point values that the test game reads from an input.
inline constexpr std::array<std::size_t, 4> ValueOffsets{4, 12, 20, 28};

inline FP InputValue(const PlayerInput& input, std::size_t index) {
    std::int64_t raw = 0;
    std::memcpy(&raw, &input.Bytes[ValueOffsets[index]], sizeof raw);
    return FP::FromRaw(raw);
}

inline void SetInputValue(PlayerInput& input, std::size_t index, FP value) {
    std::memcpy(&input.Bytes[ValueOffsets[index]], &value.RawValue, sizeof value.RawValue);
}

/// A steering player: movement and aim are unit vectors that turn a little every tick, at a pace of their own.
inline PlayerInput SteeringInput(std::int32_t player, std::int32_t tick) {
    PlayerInput input;
    input.Flags = InputRepeatable;
    input.Bytes[0] = 1;
    const double move = 0.05 * tick * (1 + player % 4) + player;
    const double aim = -0.08 * tick * (1 + player % 3) + 2 * player;
    SetInputValue(input, 0, FP::FromDouble(std::cos(move)));
    SetInputValue(input, 1, FP::FromDouble(std::sin(move)));
    SetInputValue(input, 2, FP::FromDouble(std::cos(aim)));
    SetInputValue(input, 3, FP::FromDouble(std::sin(aim)));
    input.Bytes[56 + static_cast<std::size_t>(tick / 30 % 8)] = 1;
    return input;
}

class TestGame final : public Simulation {
public:
    explicit TestGame(std::int32_t playerCount, std::int64_t seed = 7) : playerCount_(playerCount), seed_(seed) {}

    /// Makes the game keep a counter outside the frame, the kind of fault that rolling back every tick exposes.
    bool KeepHiddenState = false;
    /// Makes the game throw from its tick once this tick number is reached.
    std::int32_t ThrowAtTick = -1;
    /// Every this many ticks a verified frame changes state that predicted frames leave alone; 0 for never.
    std::int32_t VerifiedOnlyPeriod = 25;
    /// Makes predicted frames leave that change out without saying so, the fault of a game that forgets to mark it.
    bool LeaveOutSkipMark = false;

    std::map<std::int32_t, int> RaisedById;
    int InitializeCalls = 0;
    /// Checksums taken of any frame of this game.
    std::int64_t ChecksumsTaken = 0;
    /// Copies made into any frame of this game.
    std::int64_t FramesCopied = 0;

    std::unique_ptr<FrameBase> CreateFrame() override {
        auto frame = std::make_unique<TestFrame>();
        frame->ChecksumCount = &ChecksumsTaken;
        frame->CopyCount = &FramesCopied;
        return frame;
    }
    void InitializeFrame(FrameBase& frame) override {
        ++InitializeCalls;
        dynamic_cast<TestFrame&>(frame).Seed = seed_;
    }
    void SimulateTick(FrameBase& frame) override {
        auto& f = dynamic_cast<TestFrame&>(frame);
        if (f.Number == ThrowAtTick) throw std::runtime_error("test game: asked to fail");
        for (std::size_t p = 0; p < static_cast<std::size_t>(playerCount_); ++p) {
            const PlayerInput& input = f.Inputs[p];
            if (const auto& data = f.DeliveredPlayerData[p]) {
                std::uint32_t sum = 1;
                for (auto b : *data) sum = sum * 31 + b;
                f.Joined[p] = static_cast<std::int32_t>(sum);
            }
            if (input.Flags & InputPlayerNotPresent) {
                ++f.AbsentTicks[p];
                continue;
            }
            if (input.Flags & InputReplacedByServer) ++f.ReplacedTicks[p];
            f.X[p] += InputValue(input, 0) * InputValue(input, 2) + FP::FromRaw(input.Bytes[56 + p % 8]);
            f.Y[p] += InputValue(input, 1) - InputValue(input, 3);
        }
        if (KeepHiddenState) f.X[0] += FP::FromRaw(++hidden_);
        if (VerifiedOnlyPeriod > 0 && f.Number % VerifiedOnlyPeriod == 0) {
            if (f.IsVerified) {
                f.VerifiedOnly = static_cast<std::int64_t>(static_cast<std::uint64_t>(f.VerifiedOnly) * 31 +
                                                           static_cast<std::uint64_t>(f.X[0].RawValue + f.Number));
            } else if (!LeaveOutSkipMark) {
                f.SkipVerifiedEffect();
            }
        }
    }
    /// Called after every tick, predicted or verified.
    std::function<void(TestFrame&)> OnTick;

    void AfterTick(FrameBase& frame, EventFilter& events) override {
        auto& f = dynamic_cast<TestFrame&>(frame);
        if (OnTick) OnTick(f);
        const auto hash = static_cast<std::uint32_t>(f.X[0].RawValue ^ f.Number);
        if (events.ShouldRaise(frame, 1, false, hash)) ++RaisedById[1];
        if (f.Number % 10 == 0 && events.ShouldRaise(frame, 2, true, 0)) ++RaisedById[2];
    }

private:
    std::int32_t playerCount_;
    std::int64_t seed_;
    std::int64_t hidden_ = 0;
};

} // namespace kit::testing
