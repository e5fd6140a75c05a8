/*
 * Checks that a writing and a reading codec stay in step. Both carry state from tick to tick, so
 * they must handle the same ticks in the same order. The tests cover a long round trip and its
 * size, a reader that joins mid-stream, and damaged input.
 */
#include "platform/kit/session/input_delta_codec.h"
#include "tests/kit/session/test_game.h"

#include <gtest/gtest.h>

namespace {

using kit::testing::SteeringInput;

kit::TickInputs SteeringTick(std::int32_t tick, std::int32_t players) {
    kit::TickInputs result;
    result.Tick = tick;
    for (std::int32_t p = 0; p < players; ++p) result.Inputs[static_cast<std::size_t>(p)] = SteeringInput(p, tick);
    return result;
}

TEST(InputDeltaCodec, RoundTripsChangingInputsFlagsAndJoinData) {
    kit::InputDeltaCodec writer(12), reader(12);
    std::size_t bytes = 0;
    for (std::int32_t tick = 1; tick <= 200; ++tick) {
        auto t = SteeringTick(tick, 12);
        if (tick % 17 == 0) t.Inputs[3].Flags = kit::InputReplacedByServer;
        if (tick % 29 == 0) t.Inputs[5] = {};
        if (tick == 40) t.PlayerData[11] = std::vector<std::uint8_t>(1024, 7);
        // Empty join data must come back as present but empty, not as absent.
        if (tick == 41) t.PlayerData[0] = std::vector<std::uint8_t>{};
        const auto encoded = writer.Encode(t);
        // Leaves out the first 50 ticks, and with them the 1024 bytes of tick 40; ticks 51 to 200
        // give the 150 divided by below.
        if (tick > 50) bytes += encoded.size();
        EXPECT_EQ(reader.Decode(encoded, tick), t) << tick;
    }
    // Twelve steering players, where the raw form is 768 bytes a tick.
    EXPECT_LT(bytes / 150, 160u);
}

TEST(InputDeltaCodec, SeededCodersAgreeMidStream) {
    kit::InputDeltaCodec writer(4);
    for (std::int32_t tick = 1; tick <= 10; ++tick) (void)writer.Encode(SteeringTick(tick, 4));
    kit::InputDeltaCodec reader(4);
    // Takes the inputs of the two ticks before the next one, older first: 9 and 10 for tick 11.
    reader.Seed(SteeringTick(9, 4).Inputs, SteeringTick(10, 4).Inputs);
    const auto next = SteeringTick(11, 4);
    EXPECT_EQ(reader.Decode(writer.Encode(next), 11), next);
}

TEST(InputDeltaCodec, RejectsDamagedTicksAndKeepsItsState) {
    kit::InputDeltaCodec writer(2), reader(2);
    const auto first = SteeringTick(1, 2);
    const auto encoded = writer.Encode(first);
    const std::vector<std::vector<std::uint8_t>> damaged{
        {},                                     // nothing
        {encoded.begin(), encoded.begin() + 3}, // cut short
        [&] {
            auto b = encoded;
            b.push_back(0);
            return b;
        }(), // trailing byte
    };
    for (const auto& bytes : damaged) EXPECT_ANY_THROW((void)reader.Decode(bytes, 1)) << bytes.size();
    // The same reader has thrown three times by now, so this passes only if no failed decode moved
    // its state.
    EXPECT_EQ(reader.Decode(encoded, 1), first);
}

} // namespace
