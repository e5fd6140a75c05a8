/*
 * Drives traffic between nodes 1 and 2 of a simulated network and checks its delay, loss,
 * duplication, reordering and byte counts. A helper sends numbered datagrams under one link
 * profile and reduces the arrivals to counts and extreme delays, which the tests hold against
 * ranges. Time moves only through AdvanceTo, so a run depends on its seed and not on the real
 * clock.
 */
#include "platform/kit/relay/simulated_network.h"

#include <gtest/gtest.h>

namespace {

struct Tally {
    int received = 0;
    int outOfOrder = 0;
    std::int64_t earliest = INT64_MAX;
    std::int64_t latest = 0;
};

Tally SendThousand(const kit::LinkProfile& profile, std::uint64_t seed) {
    kit::SimulatedNetwork network(seed);
    network.SetProfile(1, profile);
    auto& from = network.Endpoint(1);
    auto& to = network.Endpoint(2);
    Tally tally;
    int last = -1;
    // Sending stops after one second, but polling goes on for two more so that delayed datagrams
    // arrive before the tally is returned.
    for (std::int64_t now = 0; now < 3'000'000; now += 1'000) {
        network.AdvanceTo(now);
        if (now < 1'000'000) {
            // The index travels low byte first: 300 goes out as 44, 1 and reads back as 44 + 256.
            // It also gives the send time, index * 1000.
            const std::uint8_t index[2] = {static_cast<std::uint8_t>((now / 1000) & 0xFF),
                                           static_cast<std::uint8_t>((now / 1000) >> 8)};
            from.Send(2, index);
        }
        while (auto datagram = to.Receive()) {
            const int index = datagram->Bytes[0] | (datagram->Bytes[1] << 8);
            const std::int64_t delay = now - index * 1'000;
            tally.earliest = std::min(tally.earliest, delay);
            tally.latest = std::max(tally.latest, delay);
            // Compares with the highest index so far, so a copy that directly follows its original
            // is equal and does not count.
            tally.outOfOrder += index < last;
            last = std::max(last, index);
            ++tally.received;
        }
    }
    return tally;
}

TEST(SimulatedNetwork, DelaysLosesDoublesAndReordersAsProfiled) {
    struct Case {
        kit::LinkProfile profile;
        int fewest, most;
        std::int64_t earliest, latest;
        bool reordered;
    };
    const Case cases[] = {
        {{}, 1000, 1000, 0, 0, false},
        {{200'000, 0, 0, 0, 0}, 1000, 1000, 100'000, 100'000, false},
        {{100'000, 40'000, 0, 0, 0}, 1000, 1000, 50'000, 70'000, true},
        {{0, 0, 10, 0, 0}, 850, 950, 0, 0, false},
        {{0, 0, 0, 20, 0}, 1150, 1250, 0, 0, false},
        {{50'000, 0, 0, 0, 10}, 1000, 1000, 25'000, 65'000, true},
    };
    for (const auto& c : cases) {
        const auto tally = SendThousand(c.profile, 3);
        EXPECT_GE(tally.received, c.fewest) << c.profile.LatencyMicroseconds;
        EXPECT_LE(tally.received, c.most) << c.profile.LatencyMicroseconds;
        EXPECT_GE(tally.earliest, c.earliest) << c.profile.LatencyMicroseconds;
        // Arrivals are seen only once per simulated millisecond, so one polling step is allowed on
        // top: 70'000 accepts up to 71'000.
        EXPECT_LE(tally.latest, c.latest + 1'000) << c.profile.LatencyMicroseconds;
        EXPECT_EQ(tally.outOfOrder > 0, c.reordered) << c.profile.LatencyMicroseconds;
    }
}

TEST(SimulatedNetwork, RepeatsExactlyForOneSeedAndCountsBytes) {
    const kit::LinkProfile rough{80'000, 30'000, 10, 5, 5};
    const auto a = SendThousand(rough, 9), b = SendThousand(rough, 9), c = SendThousand(rough, 10);
    EXPECT_EQ(a.received, b.received);
    EXPECT_EQ(a.outOfOrder, b.outOfOrder);
    EXPECT_NE(a.received * 1000 + a.outOfOrder, c.received * 1000 + c.outOfOrder);

    kit::SimulatedNetwork network(1);
    const std::uint8_t bytes[5] = {};
    network.Endpoint(1).Send(2, bytes);
    EXPECT_TRUE(network.Endpoint(2).Receive());
    EXPECT_EQ(network.BytesReceived(2), 5);
    EXPECT_EQ(network.DatagramsReceived(2), 1);
}

TEST(SimulatedNetwork, AVanishedNodeNeitherSendsNorReceives) {
    kit::SimulatedNetwork network(1);
    network.SetProfile(1, {100'000, 0, 0, 0, 0});
    const std::uint8_t bytes[1] = {7};
    network.Endpoint(1).Send(2, bytes);
    network.Vanish(2);
    network.Endpoint(1).Send(2, bytes);
    network.Endpoint(2).Send(1, bytes);
    // This is far beyond the link's delay, so an empty result covers the datagram already under
    // way when node 2 vanished.
    network.AdvanceTo(1'000'000);
    EXPECT_FALSE(network.Endpoint(2).Receive());
    EXPECT_FALSE(network.Endpoint(1).Receive());
}

} // namespace
