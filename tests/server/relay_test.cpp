#include "platform/kit/relay/relay_client.h"
#include "platform/kit/relay/relay_protocol.h"
#include "platform/kit/session/replay.h"
#include "platform/kit/session/session.h"
#include "platform/online/io_service.h"
#include "platform/online/relay_client.h"
#include "platform/online/room_client.h"
#include "tests/kit/session/test_game.h"
#include "tests/server/test_server.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace servertest {
namespace {

using kit::testing::TestFrame;
using std::chrono::milliseconds;

const online::MatchSetup ThreePlayers{3, std::vector<std::uint8_t>(300, 42)};

/// One player of a match through the real server: its room client, its ENet link, the kit's relay client over
/// the link and, once the relay handed out the configuration, a multiplayer session of the test game.
struct MatchPlayer {
    MatchPlayer(TestLoop& testLoop, const RunningServer& server, const std::string& deviceId)
        : loop(testLoop), player(testLoop, server, deviceId), rooms(server.Endpoint(), testLoop.Executor(), Events()) {
        rooms.Connect(player.session.token, false);
        if (!loop.RunUntil([&] { return connected; })) throw std::runtime_error("The rooms did not answer");
    }

    online::RoomClient::Events Events() {
        online::RoomClient::Events events;
        events.connected = [this] { connected = true; };
        events.joinedRoom = [this] { joined = true; };
        return events;
    }

    /// The room this player is in; throws when it is in none.
    online::RoomState Room() const {
        auto room = rooms.Room();
        if (!room) throw std::runtime_error("Not in a room");
        return *room;
    }

    /// Joins `room` (the first to come creates it) and connects a link with the room's ticket.
    void Enter(const std::string& room) {
        rooms.JoinOrCreateRoom(room, {});
        if (!loop.RunUntil([&] { return joined; })) throw std::runtime_error("No room");
        Link(Room().relayTicket);
    }

    /// A new link that presents `ticket`.
    void Link(const std::string& ticket) {
        online::RelayClient::Events events;
        events.connected = [this] { linked = true; };
        events.disconnected = [this] { unlinked = true; };
        events.received = [] {};
        link = std::make_unique<online::RelayClient>(loop.Executor(), events);
        link->Connect("127.0.0.1", Room().relayPort, ticket);
        relay = std::make_unique<kit::RelayClient>(*link, online::RelayClient::Relay);
    }

    /// Lets `elapsed` microseconds pass: the session runs once there is one, else the relay client fetches the
    /// configuration and a session starts as soon as it has it.
    void Step(std::int64_t elapsed) {
        if (!relay) return;
        if (session) {
            session->UpdateMicroseconds(elapsed);
            return;
        }
        relay->Advance(elapsed);
        if (startSession && relay->HasConfiguration()) Start();
        relay->Flush();
    }

    void Start() {
        const std::int32_t players = relay->PlayerCount();
        game = std::make_unique<kit::testing::TestGame>(players);
        kit::SessionStart start;
        start.Mode = kit::SessionMode::Multiplayer;
        start.Config.PlayerCount = players;
        start.MatchConfig = relay->Configuration();
        start.InitialTick = relay->InitialTick();
        start.Channel = relay.get();
        start.Record = true;
        start.PollInput = [](std::int32_t p, std::int32_t tick, kit::PlayerInput& input) {
            input = kit::testing::SteeringInput(p, tick);
        };
        session = std::make_unique<kit::Session>(*game, std::move(start));
        session->OnVerifiedChecksum = [this](std::int32_t tick, std::uint64_t sum) { checksums[tick] = sum; };
        const auto slot = relay->LocalPlayer();
        session->SetPlayerData(slot, std::vector<std::uint8_t>(50 + static_cast<std::size_t>(slot), 3));
        relay->SetReady(true);
    }

    /// Ends the session and breaks the link without a word to the relay.
    void Vanish() {
        session.reset();
        relay.reset();
        link.reset();
    }

    [[nodiscard]] std::int32_t Verified() const { return session ? session->VerifiedTick() : 0; }
    [[nodiscard]] const TestFrame& Frame() const { return dynamic_cast<const TestFrame&>(session->Verified()); }

    TestLoop& loop;
    Player player;
    online::RoomClient rooms;
    bool connected = false, joined = false, linked = false, unlinked = false;
    bool startSession = true;
    std::unique_ptr<online::RelayClient> link;
    std::unique_ptr<kit::RelayClient> relay;
    std::unique_ptr<kit::testing::TestGame> game;
    std::unique_ptr<kit::Session> session;
    std::map<std::int32_t, std::uint64_t> checksums;
};

/// Runs every player in real time on the test thread until `done` holds; false when `limit` passed first. The
/// loop waits for arrivals rather than sleeping.
bool RunMatch(TestLoop& loop, const std::vector<MatchPlayer*>& players, const std::function<bool()>& done,
              milliseconds limit = milliseconds(20'000)) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    auto last = Clock::now();
    while (!done()) {
        if (Clock::now() > deadline) return false;
        loop.RunUntil([] { return false; }, milliseconds(2));
        const auto now = Clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
        last = now;
        for (auto* player : players) player->Step(elapsed);
    }
    return true;
}

/// Checksums of the ticks that both verified; at least one of them differs when they disagree.
std::int64_t CompareChecksums(const MatchPlayer& a, const MatchPlayer& b) {
    std::int64_t compared = 0;
    for (const auto& [tick, checksum] : a.checksums) {
        const auto other = b.checksums.find(tick);
        if (other == b.checksums.end()) continue;
        EXPECT_EQ(checksum, other->second) << "tick " << tick;
        ++compared;
    }
    return compared;
}

struct Match {
    RunningServer server;
    TestLoop loop;
    std::vector<std::unique_ptr<MatchPlayer>> players;

    explicit Match(int count, const std::string& room, std::optional<kit::RelaySettings> relay = std::nullopt)
        : server(false, {}, std::move(relay)) {
        for (int i = 0; i < count; ++i) {
            players.push_back(std::make_unique<MatchPlayer>(loop, server, "device-match-" + room + std::to_string(i)));
            players.back()->Enter(room);
        }
    }
    std::vector<MatchPlayer*> All() {
        std::vector<MatchPlayer*> all;
        all.reserve(players.size());
        for (auto& p : players) all.push_back(p.get());
        return all;
    }
    bool Run(const std::function<bool()>& done) { return RunMatch(loop, All(), done); }
    MatchPlayer& operator[](std::size_t i) { return *players[i]; }
};

TEST(MatchRelay, PlayersAgreeOnEveryVerifiedChecksumAndGoOnWithoutALeaver) {
    Match match(3, "agree");
    ASSERT_TRUE(match.Run([&] { return match[0].linked && match[1].linked && match[2].linked; }));
    EXPECT_TRUE(match[0].Room().IsMaster());
    match[0].link->SendMatchSetup(ThreePlayers);
    ASSERT_TRUE(
        match.Run([&] { return match[0].Verified() > 150 && match[1].Verified() > 150 && match[2].Verified() > 150; }));

    // One configuration for all, each in the slot that the room gave it, and everybody's join data landed.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(match[i].relay->Configuration(), ThreePlayers.configuration) << i;
        EXPECT_EQ(match[i].relay->PlayerCount(), 3) << i;
        EXPECT_EQ(match[i].relay->LocalPlayer(), match[i].Room().relaySlot) << i;
        for (std::size_t slot = 0; slot < 3; ++slot) EXPECT_NE(match[i].Frame().Joined[slot], 0) << i << slot;
    }
    EXPECT_GT(CompareChecksums(match[0], match[1]), 50);
    EXPECT_GT(CompareChecksums(match[0], match[2]), 50);

    // The third player's link breaks: it is marked absent and the others go on, still agreeing.
    match[2].Vanish();
    const auto before = match[0].Verified();
    ASSERT_TRUE(match.Run([&] { return match[0].Verified() > before + 120 && match[1].Verified() > before + 120; }));
    EXPECT_GT(match[0].Frame().AbsentTicks[2], 60);
    EXPECT_EQ(match[0].Frame().AbsentTicks[0], 0);
    EXPECT_EQ(match[0].Frame().AbsentTicks[1], 0);
    EXPECT_GT(CompareChecksums(match[0], match[1]), 150);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(match[i].session->Divergences().empty()) << i;
}

TEST(MatchRelay, ABusyPeerKeepsItsPlaceWhileItsLinkSpeaksForItAndAMerelySilentOneIsDropped) {
    kit::RelaySettings timings;
    timings.LoadTimeoutMicroseconds = 1'000'000;
    timings.PeerTimeoutMicroseconds = 1'500'000;
    // No grace: a silent peer is dropped as soon as it is missed.
    timings.PeerGraceMicroseconds = timings.PeerTimeoutMicroseconds;
    Match match(3, "busy", timings);
    MatchPlayer& playing = match[0];
    MatchPlayer& busy = match[1];
    MatchPlayer& silent = match[2];
    busy.startSession = silent.startSession = false;
    ASSERT_TRUE(match.Run([&] { return playing.linked && busy.linked && silent.linked; }));
    playing.link->SendMatchSetup(ThreePlayers);
    ASSERT_TRUE(match.Run(
        [&] { return playing.session && busy.relay->HasConfiguration() && silent.relay->HasConfiguration(); }));

    // Two peers stop speaking, as while a match scene loads; only the first has its link speak for it.
    busy.link->KeepAliveWhileBusy(busy.relay->KeepAliveDatagram());
    ASSERT_TRUE(RunMatch(match.loop, {&playing}, [&] {
        silent.relay->Advance(0);
        return silent.relay->Closed().has_value();
    }));
    EXPECT_EQ(silent.relay->Closed(), std::optional<std::string>("timed out"));
    busy.relay->Advance(0);
    EXPECT_FALSE(busy.relay->Closed()) << "silent for as long, but kept alive";

    // Once loaded, the busy peer plays in its own slot from then on.
    busy.startSession = true;
    ASSERT_TRUE(RunMatch(match.loop, {&playing, &busy}, [&] { return busy.Verified() > 30; }));
    const auto slot = static_cast<std::size_t>(busy.relay->LocalPlayer());
    const auto absent = playing.Frame().AbsentTicks[slot];
    const auto before = playing.Verified();
    ASSERT_TRUE(RunMatch(match.loop, {&playing, &busy}, [&] { return playing.Verified() > before + 60; }));
    EXPECT_EQ(playing.Frame().AbsentTicks[slot], absent);
    EXPECT_FALSE(busy.relay->Closed());
    EXPECT_GT(CompareChecksums(playing, busy), 20);
}

TEST(MatchRelay, AStallOfTheOwnersThreadLongAfterTheStartIsCoveredByTheLinks) {
    kit::RelaySettings timings;
    timings.PeerTimeoutMicroseconds = 1'500'000;
    Match match(2, "stall", timings);
    ASSERT_TRUE(match.Run([&] { return match[0].linked && match[1].linked; }));
    match[0].link->SendMatchSetup({2, ThreePlayers.configuration});
    ASSERT_TRUE(match.Run([&] { return match[0].Verified() > 30 && match[1].Verified() > 30; }));

    // Each link speaks for its owner whenever the owner is silent, for up to four seconds of silence at a time.
    const kit::RelayKeepAlive::Timing timing{200'000, 4'000'000};
    for (std::size_t i = 0; i < 2; ++i) match[i].link->KeepAliveWhileBusy(match[i].relay->KeepAliveDatagram(), timing);
    const auto armed = std::chrono::steady_clock::now();
    ASSERT_TRUE(match.Run([&] { return std::chrono::steady_clock::now() > armed + milliseconds(5'000); }));

    // Longer after the arming than the keep-alive lasts, the thread of both owners stalls for twice the relay's
    // time-out.
    std::this_thread::sleep_for(milliseconds(3'000));
    const auto before = match[0].Verified();
    ASSERT_TRUE(match.Run([&] { return match[0].Verified() > before + 60 && match[1].Verified() > before + 60; }));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(match[i].relay->Closed()) << i;
        EXPECT_FALSE(match[i].unlinked) << i;
        for (std::size_t slot = 0; slot < 2; ++slot) EXPECT_EQ(match[i].Frame().AbsentTicks[slot], 0) << i << slot;
    }
    EXPECT_GT(CompareChecksums(match[0], match[1]), 200);
}

TEST(MatchRelay, LinksWhoseIoThreadStallsPastTheRelaysTimeOutLearnWhyTheyWereDropped) {
    // A relay that keeps a silent player's place no longer than it waits for it.
    kit::RelaySettings timings;
    timings.PeerGraceMicroseconds = timings.PeerTimeoutMicroseconds;
    Match match(2, "io-stall", timings);
    ASSERT_TRUE(match.Run([&] { return match[0].linked && match[1].linked; }));
    match[0].link->SendMatchSetup({2, ThreePlayers.configuration});
    ASSERT_TRUE(match.Run([&] { return match[0].Verified() > 30 && match[1].Verified() > 30; }));

    // The thread that serves both links stops for 6 s: twice the relay's rule, and longer than the transport
    // once gave a peer that did not answer. The relay drops both, and each must still hear the relay's close.
    std::promise<void> resumed;
    boost::asio::post(online::IoService::Shared().Context(), [&resumed] {
        std::this_thread::sleep_for(milliseconds(6'000));
        resumed.set_value();
    });
    resumed.get_future().wait();
    ASSERT_TRUE(match.Run([&] {
        match[0].relay->Advance(0);
        match[1].relay->Advance(0);
        return match[0].relay->Closed() && match[1].relay->Closed();
    }));
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(match[i].relay->Closed(), std::optional<std::string>("timed out")) << i;
}

/// A client datagram of a ready peer that carries `count` inputs from `firstTick` on, every byte `value`.
std::vector<std::uint8_t> Inputs(std::int32_t firstTick, std::uint8_t value, int count = 20) {
    kit::RelayClientPacket packet;
    packet.Echo.SendTime = 1;
    packet.Ready = true;
    packet.ConfigComplete = true;
    packet.ConfigHave = static_cast<std::uint32_t>(ThreePlayers.configuration.size());
    packet.FirstInputTick = firstTick;
    kit::PlayerInput input;
    input.Bytes.fill(value);
    input.Flags = kit::InputRepeatable;
    packet.Inputs.assign(static_cast<std::size_t>(count), input);
    return kit::EncodeRelayPacket(packet);
}

TEST(MatchRelay, OnlyTheMastersFirstSetUpHoldsAndEachPeerSpeaksOnlyForItsOwnSlot) {
    Match match(3, "own-slot");
    auto& rogue = match[2];
    rogue.startSession = false;
    ASSERT_TRUE(match.Run([&] { return match[0].linked && match[1].linked && rogue.linked; }));

    // A member that is not the master sets the match up first: nothing is adopted.
    rogue.link->SendMatchSetup({2, {1, 2, 3}});
    const auto settle = std::chrono::steady_clock::now() + milliseconds(300);
    ASSERT_TRUE(match.Run([&] { return std::chrono::steady_clock::now() > settle; }));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(match[i].relay->HasConfiguration()) << i;

    // The master's first set-up holds for everybody; its second changes nothing.
    match[0].link->SendMatchSetup(ThreePlayers);
    match[0].link->SendMatchSetup({3, std::vector<std::uint8_t>(10, 7)});
    ASSERT_TRUE(match.Run([&] { return rogue.relay->HasConfiguration(); }));
    rogue.relay->SetReady(true);

    // Spent and forged tickets admit nobody.
    MatchPlayer& second = match[1];
    online::RelayClient::Events events;
    int ended = 0;
    events.disconnected = [&ended] { ++ended; };
    online::RelayClient spent(match.loop.Executor(), events);
    online::RelayClient forged(match.loop.Executor(), events);
    spent.Connect("127.0.0.1", second.Room().relayPort, second.Room().relayTicket);
    forged.Connect("127.0.0.1", second.Room().relayPort, std::string(32, 'a'));

    // The rogue sends inputs of its own between its relay client's datagrams, within its share.
    auto nextRogue = std::chrono::steady_clock::now();
    ASSERT_TRUE(match.Run([&] {
        if (std::chrono::steady_clock::now() >= nextRogue) {
            rogue.link->Send(online::RelayClient::Relay, Inputs(match[0].Verified() + 1, 0x55));
            nextRogue += milliseconds(25);
        }
        return ended == 2 && match[0].Verified() > 200 && match[1].Verified() > 200;
    }));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(match[i].relay->Configuration(), ThreePlayers.configuration) << i;
    EXPECT_GT(CompareChecksums(match[0], match[1]), 100);

    // Every confirmed input of the two players is the one that it polled, or its last one repeated by the relay;
    // the rogue's inputs landed in its own slot.
    const auto replay = kit::Replay::Read(match[0].session->Recording()->Bytes());
    int rogueInputs = 0;
    for (const auto& tick : replay.Ticks) {
        for (std::int32_t p = 0; p < 2; ++p) {
            const auto& input = tick.Inputs[static_cast<std::size_t>(p)];
            if (input.Flags & kit::InputReplacedByServer) continue;
            EXPECT_EQ(input.Bytes, kit::testing::SteeringInput(p, tick.Tick).Bytes) << p << " tick " << tick.Tick;
        }
        rogueInputs += tick.Inputs[2].Bytes[0] == 0x55 ? 1 : 0;
    }
    EXPECT_GT(rogueInputs, 0);
}

TEST(MatchRelay, AMalformedOrFloodingPeerIsDroppedAndTheOthersGoOn) {
    const std::vector<std::uint8_t> truncated{1, 0xff, 0xff};
    for (const bool flooding : {false, true}) {
        SCOPED_TRACE(flooding ? "flooding" : "malformed");
        Match match(3, flooding ? "flood" : "malformed");
        auto& rogue = match[2];
        ASSERT_TRUE(match.Run([&] { return match[0].linked && match[1].linked && rogue.linked; }));
        match[0].link->SendMatchSetup(ThreePlayers);
        ASSERT_TRUE(match.Run([&] { return rogue.Verified() > 60 && match[0].Verified() > 60; }));
        rogue.startSession = false;
        rogue.session.reset();
        if (flooding) {
            for (int i = 0; i < 400; ++i)
                rogue.link->Send(online::RelayClient::Relay, Inputs(match[0].Verified() + 1, 1, 1));
        } else {
            rogue.link->Send(online::RelayClient::Relay, truncated);
        }
        const auto before = match[0].Verified();
        ASSERT_TRUE(match.Run([&] {
            return rogue.unlinked && match[0].Verified() > before + 120 && match[1].Verified() > before + 120;
        }));
        const auto closed = rogue.relay->Closed();
        if (!closed) FAIL() << "the rogue's link was not closed";
        EXPECT_NE(closed->find(flooding ? "flooding" : "malformed"), std::string::npos) << *closed;
        EXPECT_GT(match[0].Frame().AbsentTicks[2], 60);
        EXPECT_EQ(match[1].Frame().AbsentTicks[0], 0);
        EXPECT_GT(CompareChecksums(match[0], match[1]), 150);
    }
}

TEST(MatchRelay, APeerOutsideTheMatchIsTurnedAway) {
    Match match(3, "turned-away");
    for (auto& player : match.players) player->startSession = false;
    ASSERT_TRUE(match.Run([&] { return match[0].linked && match[1].linked && match[2].linked; }));
    match[0].link->SendMatchSetup({2, ThreePlayers.configuration});
    ASSERT_TRUE(match.Run(
        [&] { return match[2].unlinked && match[0].relay->HasConfiguration() && match[1].relay->HasConfiguration(); }));
    EXPECT_EQ(match[1].relay->PlayerCount(), 2);
    EXPECT_FALSE(match[2].relay->HasConfiguration());
    EXPECT_EQ(match[2].relay->Closed(), "no place in this match");
}

} // namespace
} // namespace servertest
