/*
 * Tests the relay server alone, with a scripted link in place of a network and a clock that the
 * tests move by hand. Packets are queued in the link's inbox, the fixture's Update lets the relay
 * read them and act at the current time, and the tests then decode what it sent. Nothing happens
 * between updates, so packets queued together arrive at the same instant. The fixture admits peer
 * 10 to slot 0, peer 11 to slot 1 and so on. Two tests feed random bytes to the packet decoder and
 * to the relay, from fixed seeds, so each run sees the same data.
 */
#include "platform/kit/relay/relay_server.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace {

/// A link whose incoming datagrams the test writes and whose outgoing ones it reads.
class ScriptedLink final : public kit::DatagramLink {
public:
    // Each entry carries the id of the peer that it comes from, and entries are handed out in the
    // order in which they were queued.
    std::deque<kit::Datagram> inbox;
    // Grows over the whole test unless the test clears it; the helpers below search it from the
    // start.
    std::vector<kit::Datagram> sent;

    void Send(kit::PeerId peer, std::span<const std::uint8_t> bytes) override {
        // The span refers to memory of the caller, so the bytes are copied to be read after the
        // call.
        sent.push_back({peer, {bytes.begin(), bytes.end()}});
    }
    std::optional<kit::Datagram> Receive() override {
        // An empty result tells the relay that nothing more is waiting, which ends its reading for
        // this update.
        if (inbox.empty()) return std::nullopt;
        auto datagram = std::move(inbox.front());
        inbox.pop_front();
        return datagram;
    }

    void From(kit::PeerId peer, const kit::RelayClientPacket& packet) {
        inbox.push_back({peer, kit::EncodeRelayPacket(packet)});
    }
    /// The ticks that `peer` was sent, decoded in order.
    std::vector<kit::TickInputs> TicksTo(kit::PeerId peer, std::int32_t players) const {
        // Inputs are coded as differences, so one codec has to see the ticks once each and in
        // order. That is why the pieces are collected first and decoded afterwards.
        kit::InputDeltaCodec codec(players);
        // Keyed by tick. A tick that was sent several times keeps its first copy, since
        // try_emplace leaves an existing entry alone.
        std::map<std::int32_t, std::vector<std::uint8_t>> chunks;
        for (const auto& datagram : sent) {
            if (datagram.Peer != peer) continue;
            const auto packet = kit::DecodeRelayPacket(datagram.Bytes);
            if (const auto* ticks = std::get_if<kit::RelayTicksPacket>(&packet))
                for (std::size_t i = 0; i < ticks->Ticks.size(); ++i)
                    chunks.try_emplace(ticks->FirstTick + static_cast<std::int32_t>(i), ticks->Ticks[i]);
        }
        std::vector<kit::TickInputs> result;
        // Stops at the first gap: with ticks 1, 2 and 4 collected, two are returned. The tick at
        // index i is therefore number i + 1.
        for (std::int32_t tick = 1; chunks.count(tick) != 0; ++tick) result.push_back(codec.Decode(chunks[tick], tick));
        return result;
    }
    int ClosesTo(kit::PeerId peer) const {
        int closes = 0;
        for (const auto& datagram : sent)
            if (datagram.Peer == peer &&
                std::holds_alternative<kit::RelayClosePacket>(kit::DecodeRelayPacket(datagram.Bytes)))
                ++closes;
        return closes;
    }
    // Returns the reason of the first close sent to the peer, or nothing if there was none, so
    // that a test can check for both.
    std::optional<std::string> CloseTo(kit::PeerId peer) const {
        for (const auto& datagram : sent) {
            if (datagram.Peer != peer) continue;
            const auto packet = kit::DecodeRelayPacket(datagram.Bytes);
            if (const auto* close = std::get_if<kit::RelayClosePacket>(&packet)) return close->Reason;
        }
        return std::nullopt;
    }
};

kit::RelayClientPacket Ready() {
    kit::RelayClientPacket packet;
    packet.Ready = true;
    // Claims to hold the configuration without having fetched it, so that most tests can start a
    // match without the exchange of pieces.
    packet.ConfigComplete = true;
    return packet;
}

kit::RelayClientPacket WithInput(std::int32_t tick, std::uint8_t value, std::uint8_t flags = kit::InputRepeatable) {
    auto packet = Ready();
    packet.FirstInputTick = tick;
    kit::PlayerInput input;
    // A single byte of the input is set, which is enough to tell inputs apart in the decoded
    // ticks.
    input.Bytes[0] = value;
    input.Flags = flags;
    packet.Inputs.push_back(input);
    return packet;
}

struct Fixture {
    explicit Fixture(std::int32_t players) {
        kit::RelaySettings settings;
        settings.PlayerCount = players;
        // Without a delay the match starts in the very update that finds the players ready, and
        // tick times can be counted from zero.
        settings.StartDelayMicroseconds = 0;
        settings.MatchConfig = std::vector<std::uint8_t>(3000);
        for (std::size_t i = 0; i < settings.MatchConfig.size(); ++i)
            settings.MatchConfig[i] = static_cast<std::uint8_t>(i * 7);
        relay = std::make_unique<kit::RelayServer>(link, settings);
        for (std::int32_t slot = 0; slot < players; ++slot) relay->Admit(static_cast<kit::PeerId>(10 + slot), slot);
    }
    void Update() { relay->Update(now); }
    /// Moves to the moment when `tick` is confirmed.
    void ConfirmThrough(std::int32_t tick) {
        // The clock never runs backwards: if a test has already moved past the tick, the time
        // stays and the relay is merely updated.
        now = std::max(now, kit::TickMicroseconds(tick));
        Update();
    }

    // Declared before the relay, which keeps using it: members are built in this order and
    // destroyed in reverse, so the link outlives the relay.
    ScriptedLink link;
    std::unique_ptr<kit::RelayServer> relay;
    std::int64_t now = 0;
};

TEST(RelayServer, ConfirmsInTimeWhoeverIsLateOrGone) {
    Fixture f(3);
    f.link.From(10, Ready());
    f.link.From(11, Ready());
    f.link.From(12, Ready());
    f.Update();
    ASSERT_TRUE(f.relay->Started());
    f.link.From(10, WithInput(1, 5));
    f.link.From(11, WithInput(1, 6, kit::InputRepeatable | kit::InputPlayerNotPresent | kit::InputReplacedByServer));
    f.link.From(12, WithInput(1, 7, 0));
    f.ConfirmThrough(1);
    f.link.From(10, WithInput(2, 8));
    f.link.From(10, WithInput(1, 99)); // a duplicate of an older tick changes nothing
    f.ConfirmThrough(2);
    // Slots 1 and 2 fall silent; slot 0 keeps talking.
    for (std::int32_t tick = 3; tick <= 300; ++tick) {
        f.link.From(10, WithInput(tick, 1));
        // Time moves in strides of 20 ticks while slot 0 has an input queued for each tick, so its
        // inputs arrive before their tick is confirmed.
        if (tick % 20 == 0) f.ConfirmThrough(tick);
    }

    const auto ticks = f.link.TicksTo(10, 3);
    ASSERT_GE(ticks.size(), 2u);
    struct Case {
        std::size_t tick, slot;
        std::uint8_t value, flags;
    };
    const Case cases[] = {
        {1, 0, 5, kit::InputRepeatable},
        {1, 1, 6, kit::InputRepeatable}, // a peer cannot claim the relay's own flags
        {1, 2, 7, 0},
        {2, 0, 8, kit::InputRepeatable},
        {2, 1, 6, kit::InputReplacedByServer | kit::InputRepeatable}, // late: its last input, repeated
        {2, 2, 0, kit::InputReplacedByServer},                        // late, and not repeatable
    };
    for (const auto& c : cases) {
        // Ticks count from 1 and the vector from 0: the case for tick 2 reads index 1.
        const auto& input = ticks[c.tick - 1].Inputs[c.slot];
        EXPECT_EQ(input.Bytes[0], c.value) << c.tick << "/" << c.slot;
        EXPECT_EQ(input.Flags, c.flags) << c.tick << "/" << c.slot;
    }
    EXPECT_FALSE(f.relay->IsPresent(1));
    EXPECT_FALSE(f.link.CloseTo(11)) << "a silent peer keeps its place through the grace";
    EXPECT_TRUE(f.relay->IsPresent(0));
    const auto later = f.link.TicksTo(10, 3);
    EXPECT_EQ(later.back().Inputs[1].Flags, kit::InputPlayerNotPresent);
    // The fixture leaves the grace at its default, so a default-constructed settings object gives
    // the same value.
    f.now += kit::RelaySettings{}.PeerGraceMicroseconds;
    // Slot 0 has to speak again as well, or the jump in time would make it look silent too.
    f.link.From(10, Ready());
    f.Update();
    EXPECT_EQ(f.link.CloseTo(11), "timed out");
    EXPECT_TRUE(f.relay->IsPresent(0));
}

TEST(RelayServer, DropsMalformedAndFloodingPeersAndIgnoresStrangers) {
    Fixture f(3);
    f.link.inbox.push_back({10, {1, 1, 2}});
    f.link.From(99, WithInput(1, 1)); // nobody admitted this peer
    f.link.From(12, Ready());
    f.Update();
    // A missing close becomes an empty string here, in which the search finds nothing, so the
    // check fails without touching an empty optional.
    EXPECT_NE(f.link.CloseTo(10).value_or("").find("malformed datagram"), std::string::npos);
    EXPECT_EQ(f.relay->Stats().IgnoredDatagrams, 1);
    // A burst is fine; a flood is not.
    for (int i = 0; i < 100; ++i) f.link.From(11, Ready());
    f.now += 1'000'000;
    f.Update();
    EXPECT_FALSE(f.link.CloseTo(11));
    // The clock does not move before this second batch, so 400 datagrams arrive at one instant,
    // against 100 in the second before.
    for (int i = 0; i < 400; ++i) f.link.From(11, Ready());
    f.Update();
    EXPECT_EQ(f.link.CloseTo(11), "flooding");
    EXPECT_FALSE(f.link.CloseTo(12));
    // A dropped peer stays silent to the relay; one that still speaks may have missed its close and hears it
    // again, though not once a datagram. A stranger hears nothing.
    const auto ignored = f.relay->Stats().IgnoredDatagrams;
    f.now += 300'000;
    f.link.From(10, WithInput(1, 1));
    f.link.From(10, WithInput(1, 1));
    f.link.From(99, WithInput(1, 1));
    f.Update();
    // Two datagrams from the dropped peer and one from the stranger count as ignored, whether or
    // not they are answered.
    EXPECT_EQ(f.relay->Stats().IgnoredDatagrams, ignored + 3);
    // One close from the time it was dropped and one more for the pair of datagrams just sent.
    EXPECT_EQ(f.link.ClosesTo(10), 2);
    EXPECT_EQ(f.link.ClosesTo(11), 1) << "the rest of its flood came at once";
    EXPECT_EQ(f.link.ClosesTo(99), 0);
    EXPECT_FALSE(f.relay->IsPresent(0));
    EXPECT_TRUE(f.relay->IsPresent(2));
}

TEST(RelayServer, HandsOutTheConfigurationInPieces) {
    Fixture f(2);
    kit::RelayClientPacket hello;
    std::vector<std::uint8_t> assembled;
    for (int round = 0; round < 5; ++round) {
        // The client reports how many bytes it holds, and the relay answers with the piece that
        // starts there. The offset check below relies on that.
        hello.ConfigHave = static_cast<std::uint32_t>(assembled.size());
        f.link.From(11, hello);
        // Forgets the previous round, so that the single datagram examined next is the answer to
        // this round's request.
        f.link.sent.clear();
        f.Update();
        ASSERT_EQ(f.link.sent.size(), 1u);
        const auto packet = std::get<kit::RelayConfigPacket>(kit::DecodeRelayPacket(f.link.sent[0].Bytes));
        EXPECT_EQ(packet.Slot, 1);
        EXPECT_EQ(packet.PlayerCount, 2);
        EXPECT_EQ(packet.Offset, assembled.size());
        assembled.insert(assembled.end(), packet.Bytes.begin(), packet.Bytes.end());
    }
    // Five answers have to carry 3,000 bytes, so the pieces must average at least 600.
    EXPECT_EQ(assembled.size(), 3000u);
    // The pattern wraps at 256: 2,999 * 7 = 20,993 leaves 1. A piece put in the wrong place would
    // most likely show up as another value here.
    EXPECT_EQ(assembled[2999], static_cast<std::uint8_t>(2999 * 7));
}

TEST(RelayServer, ReportsTheTickAndPeerOfADivergence) {
    Fixture f(3);
    for (kit::PeerId peer : {10, 11, 12}) f.link.From(peer, Ready());
    f.Update();
    // The checksums sent next are for ticks 4 and 5, which have to be confirmed before a peer
    // could have computed them.
    f.ConfirmThrough(10);
    for (kit::PeerId peer : {10, 11, 12}) {
        auto packet = Ready();
        // All three agree on tick 4. On tick 5 peer 11 says 2001 against 2000 from the other two,
        // so slot 1 is the one to be named.
        packet.Checksums = {{4, 1000}, {5, peer == 11 ? 2001u : 2000u}};
        f.link.From(peer, packet);
    }
    f.Update();
    ASSERT_EQ(f.relay->Divergences().size(), 1u);
    const auto& divergence = f.relay->Divergences()[0];
    EXPECT_EQ(divergence.Tick, 5);
    EXPECT_EQ(divergence.Player, 1);
    EXPECT_EQ(divergence.Expected, 2000u);
    EXPECT_EQ(divergence.Actual, 2001u);
}

TEST(RelayServer, SpreadsJoinDataOverTicksAndTakesItOnlyForTheSendersSlot) {
    Fixture f(3);
    for (kit::PeerId peer : {10, 11, 12}) {
        auto packet = Ready();
        packet.PlayerDataSequence = 1;
        // The data is filled with the sender's id, 10 to 12, so its first byte later shows whose
        // data landed in a slot.
        packet.PlayerData = std::vector<std::uint8_t>(1000, static_cast<std::uint8_t>(peer));
        f.link.From(peer, packet);
    }
    f.Update();
    f.ConfirmThrough(5);
    const auto ticks = f.link.TicksTo(10, 3);
    ASSERT_GE(ticks.size(), 3u);
    for (std::size_t slot = 0; slot < 3; ++slot) {
        // Slot 0 is expected in tick 1, slot 1 in tick 2 and slot 2 in tick 3, one player's data
        // per tick.
        const auto& data = ticks[slot].PlayerData[slot];
        if (!data) FAIL() << "no join data in slot " << slot;
        EXPECT_EQ(data->front(), 10 + slot);
        for (std::size_t other = 0; other < 3; ++other)
            if (other != slot) {
                EXPECT_FALSE(ticks[slot].PlayerData[other]);
            }
    }
}

} // namespace

namespace {

TEST(RelayProtocol, RandomBytesAreRejectedOrReadNeverMisread) {
    std::mt19937_64 random(5);
    kit::RelayClientPacket sample = WithInput(7, 3);
    sample.Checksums = {{3, 9}};
    sample.PlayerData = std::vector<std::uint8_t>(20, 1);
    const auto valid = kit::EncodeRelayPacket(sample);
    int decoded = 0;
    for (int round = 0; round < 5000; ++round) {
        auto bytes = valid;
        // Even rounds use up to 63 random bytes. Odd rounds flip a single bit of a valid packet,
        // which gets much further into the decoder than noise does.
        if (round % 2 == 0) {
            bytes.resize(random() % 64);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        } else {
            bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        }
        try {
            const auto packet = kit::DecodeRelayPacket(bytes);
            ++decoded;
            // Whatever was read survives another round trip unchanged.
            const auto again = kit::EncodeRelayPacket(packet);
            // The bytes are compared with the first re-encoding, not with the damaged input, which
            // need not be in the form that the encoder writes.
            EXPECT_EQ(kit::EncodeRelayPacket(kit::DecodeRelayPacket(again)), again) << round;
        } catch (const std::exception& error) {
            // A damaged packet may also be refused, with a reason.
            EXPECT_STRNE(error.what(), "") << round;
        }
    }
    // Without this the test would pass even if the decoder refused everything.
    EXPECT_GT(decoded, 0);
}

TEST(RelayServer, SurvivesPeersThatSendGarbage) {
    Fixture f(4);
    std::mt19937_64 random(8);
    for (int round = 0; round < 3000; ++round) {
        const auto slot = static_cast<std::int32_t>(random() % 4);
        const auto peer = static_cast<kit::PeerId>(1000 + round);
        // Every 50 rounds a new id takes one of the four slots, which may still belong to an
        // earlier peer.
        if (round % 50 == 0) f.relay->Admit(peer, slot);
        std::vector<std::uint8_t> bytes(random() % 80);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (!bytes.empty()) bytes[0] = 1;
        // The sender is the id admitted last: in round 137 that is 1000 + 137 - 37 = 1100. The
        // garbage thus comes from an admitted peer, not from a stranger.
        f.link.inbox.push_back({static_cast<kit::PeerId>(1000 + round - round % 50), bytes});
        f.now += 5'000;
        f.Update();
    }
    // The rounds add up to 15 s, or 900 ticks. More than 100 confirmed ticks show that the garbage
    // did not keep the match from going on.
    EXPECT_GT(f.relay->ConfirmedTick(), 100);
}

} // namespace

namespace {

TEST(RelayServer, KeepsEveryDatagramWithinBoundsWhenInputsAreWildAndEveryoneJoinsAtOnce) {
    Fixture f(12);
    std::mt19937_64 random(3);
    for (kit::PeerId peer = 10; peer < 22; ++peer) {
        auto packet = Ready();
        packet.PlayerDataSequence = 1;
        // Twelve times 1,024 bytes are waiting from the first tick, far more than one datagram is
        // meant to carry.
        packet.PlayerData = std::vector<std::uint8_t>(1024, static_cast<std::uint8_t>(peer));
        f.link.From(peer, packet);
    }
    f.Update();
    for (std::int32_t tick = 1; tick <= 40; ++tick) {
        for (kit::PeerId peer = 10; peer < 22; ++peer) {
            auto packet = Ready();
            packet.FirstInputTick = tick;
            kit::PlayerInput input;
            // Random bytes leave the delta coding nothing to save, so each tick costs about its
            // full 12 * 64 = 768 bytes.
            for (auto& b : input.Bytes) b = static_cast<std::uint8_t>(random());
            input.Flags = kit::InputRepeatable;
            packet.Inputs.push_back(input);
            f.link.From(peer, packet);
        }
        f.ConfirmThrough(tick);
    }
    // Checks what went to each of the twelve peers, resends included, and not just the stream
    // decoded below.
    for (const auto& datagram : f.link.sent) EXPECT_LE(datagram.Bytes.size(), kit::RelayMaxDatagramBytes);
    const auto ticks = f.link.TicksTo(10, 12);
    // TicksTo stops at a gap, so 40 ticks mean that the whole stream arrived and could be decoded.
    ASSERT_EQ(ticks.size(), 40u);
    int joined = 0;
    for (const auto& tick : ticks)
        for (const auto& data : tick.PlayerData) joined += data ? 1 : 0;
    // One entry per player: no join data was lost to the size limit, and none was handed out
    // twice.
    EXPECT_EQ(joined, 12);
}

} // namespace
