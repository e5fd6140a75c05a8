/*
 * Runs whole matches of one relay and several peers over a simulated network, disturbs some of the
 * peers, and checks what the sessions and the relay make of it. A test builds a RelayMatch, sets
 * link profiles, load times or busy stretches, then moves the shared clock with RunFor, which
 * advances network, relay and peers in 4 ms steps. What is set on a peer has to be in place before
 * the run that it should affect. Agreement is judged by comparing checksums of verified ticks with
 * those that peer 0 stored. The last test drives a keep-alive by hand, without a match.
 */
#include "platform/kit/log.h"
#include "tests/kit/relay/relay_harness.h"
#include "tests/kit/session/session_harness.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using kit::testing::RelayMatch;
using kit::testing::TestFrame;

// Gives access to the counters that the test game keeps in its frame. The cast is to a reference,
// so a frame of another type throws std::bad_cast and fails the test instead of yielding null.
const TestFrame& AsTest(const kit::FrameBase& frame) {
    return dynamic_cast<const TestFrame&>(frame);
}

TEST(RelayMatch, TwelvePeersOverARoughNetworkAgreeOnEveryVerifiedFrame) {
    RelayMatch match(12, 2024);
    match.MakeRough(10);
    match.RunFor(6'000'000);
    match.Vanish(7);
    match.RunFor(14'000'000);

    const auto& reference = match.peers[0];
    ASSERT_TRUE(reference.session);
    const auto verified = reference.session->VerifiedTick();
    // The match has run for 20 s, or 1,200 ticks at 60 a second. The bound of 1,080 leaves two
    // seconds for the start and for the distance between the clock and the verified tick.
    EXPECT_GT(verified, 60 * 18);
    std::int64_t compared = 0;
    // Slot 7 is part of the loop: the harness stops updating a vanished peer but keeps its
    // session, so the ticks it verified before vanishing are compared too.
    for (std::size_t slot = 1; slot < match.peers.size(); ++slot) {
        const auto& peer = match.peers[slot];
        ASSERT_TRUE(peer.session) << slot;
        EXPECT_FALSE(peer.session->Ended()) << slot;
        for (const auto& [tick, checksum] : peer.checksums) {
            const auto same = reference.checksums.find(tick);
            // Peers verify at different moments, so one may be a few ticks ahead of the reference.
            // Ticks that the reference has not stored are skipped, not counted as a mismatch.
            if (same == reference.checksums.end()) continue;
            ++compared;
            ASSERT_EQ(checksum, same->second) << "peer " << slot << " tick " << tick;
        }
    }
    // Skipping could leave nothing to compare and still pass. This asks for 6,000 matches, as many
    // as ten peers with ten seconds each would give.
    EXPECT_GT(compared, 10 * 60 * 10);
    EXPECT_TRUE(match.relay->Divergences().empty());

    // Everybody's join data landed, and the vanished peer is marked absent from the time it was dropped.
    const auto& frame = AsTest(match.peers[0].session->Verified());
    for (std::size_t slot = 0; slot < 12; ++slot) EXPECT_NE(frame.Joined[slot], 0) << slot;
    EXPECT_FALSE(match.relay->IsPresent(7));
    // Slot 7 vanished with 14 s, or 840 ticks, left to run. The bound of 600 allows for the time
    // the relay takes to miss it and for ticks not verified yet.
    EXPECT_GT(frame.AbsentTicks[7], 60 * 10);
    // Between its last input and being marked absent, the relay fills in for the peer, and those
    // ticks are counted separately from the absent ones.
    EXPECT_GT(frame.ReplacedTicks[7], 0);
    for (std::size_t slot = 0; slot < 12; ++slot) {
        if (slot == 7) continue;
        EXPECT_EQ(frame.AbsentTicks[slot], 0) << slot;
        // Only while the clocks settle at the start, for about the round trip: after that inputs come in time.
        EXPECT_LT(frame.ReplacedTicks[slot], 25) << slot;
    }

    // A replay of any peer's recording computes the same checksums.
    std::vector<kit::Divergence> divergences;
    // Slot 11 has the longest latency that MakeRough hands out: 20,000 + 11 * 230,000 / 11 =
    // 250,000 microseconds. Recording() can be dereferenced because the harness starts each
    // session with Record set.
    const auto replayed = kit::testing::PlayReplay(match.peers[11].session->Recording()->Bytes(), &divergences);
    EXPECT_TRUE(divergences.empty());
    // Whole maps are compared, so the replay has to produce the same set of ticks as well as the
    // same sums.
    EXPECT_EQ(replayed, match.peers[11].checksums);
}

TEST(RelayMatch, ClientsReceiveAtMostTwentyFourKilobytesASecond) {
    // Every player steers every tick: the raw inputs alone would be 12 x 64 x 60 = 46,080 bytes a second.
    RelayMatch match(12, 77);
    match.MakeRough(10);
    // The first four seconds hold the configuration, the join data and the settling clocks. They
    // are run before the first reading, so that the rate is that of steady play.
    match.RunFor(4'000'000);
    // Payload plus the 28 bytes of IP and UDP headers of every datagram.
    const auto received = [&](kit::PeerId peer) {
        return match.network.BytesReceived(peer) + 28 * match.network.DatagramsReceived(peer);
    };
    std::vector<std::int64_t> before;
    before.reserve(12);
    // The harness admits each slot under a peer id equal to its number, so the ids 0 to 11 also
    // serve as indices into this vector.
    for (kit::PeerId peer = 0; peer < 12; ++peer) before.push_back(received(peer));
    match.RunFor(10'000'000);
    for (kit::PeerId peer = 0; peer < 12; ++peer) {
        // The counters run from the start of the match. The difference between the readings covers
        // 10 s, hence the division by 10.
        const auto perSecond = (received(peer) - before[peer]) / 10;
        EXPECT_LE(perSecond, 24 * 1024) << peer;
        EXPECT_GT(perSecond, 4 * 1024) << peer; // it did receive the match
    }
}

TEST(RelayMatch, APeerThatLeavesIsAbsentAtOnceAndOneThatReconnectsCatchesUp) {
    RelayMatch match(4, 11);
    match.MakeRough(10);
    match.RunFor(3'000'000);
    match.peers[1].client->Leave();
    match.RunFor(500'000);
    EXPECT_FALSE(match.relay->IsPresent(1));
    match.Vanish(2);
    match.RunFor(4'000'000);
    // Reconnect replaces the whole Peer with a fresh one, which clears the vanished mark along
    // with the old session and checksums. What follows in that slot is the work of the new
    // connection.
    match.Reconnect(2, 50);
    // MakeRough set profiles for the ids 0 to 3. The new id 50 is not among them and needs a
    // profile of its own.
    match.network.SetProfile(50, {120'000, 20'000, 5, 5, 5});
    match.RunFor(6'000'000);

    const auto& reference = match.peers[0];
    const auto& returned = match.peers[2];
    ASSERT_TRUE(returned.session);
    EXPECT_TRUE(match.relay->IsPresent(2));
    // Thirty ticks are half a second, a gap that latency alone can explain; a peer still working
    // through the history would be further behind.
    EXPECT_GT(returned.session->VerifiedTick(), reference.session->VerifiedTick() - 30);
    std::size_t compared = 0;
    for (const auto& [tick, checksum] : returned.checksums) {
        const auto same = reference.checksums.find(tick);
        if (same == reference.checksums.end()) continue;
        ++compared;
        ASSERT_EQ(checksum, same->second) << tick;
    }
    // The new connection lived for 6 s, about 360 ticks of play. More than 720 compared ticks are
    // possible only if it also computed those from before it came back.
    EXPECT_GT(compared, 60u * 12);
    const auto& frame = AsTest(reference.session->Verified());
    // Slot 1 left at 3 s of 13.5 s, so about 630 ticks remain. A bound of 600 holds only if it
    // counts as absent almost at once, with no time-out first.
    EXPECT_GT(frame.AbsentTicks[1], 60 * 10);
    EXPECT_GT(frame.AbsentTicks[2], 60);
    EXPECT_TRUE(match.relay->Divergences().empty());
}

TEST(RelayMatch, APeerRejoinsFromAnotherPeersSnapshot) {
    RelayMatch match(3, 21);
    match.MakeRough(10);
    match.RunFor(2'000'000);
    match.Vanish(2);
    match.RunFor(4'000'000);
    auto& donor = match.peers[0].session->Verified();
    // The snapshot and its tick are taken together, before the clock moves again; the donor goes
    // on to later frames during the next run.
    const auto snapshot = donor.Serialize();
    const auto tick = donor.Number;
    match.Reconnect(2, 60);
    // This has to come after Reconnect, which would wipe it, and before the run, in which Join
    // reads it. A non-empty snapshot makes the session start at snapshotTick instead of the
    // relay's initial tick.
    match.peers[2].snapshot = snapshot;
    match.peers[2].snapshotTick = tick;
    match.RunFor(3'000'000);

    const auto& returned = match.peers[2];
    ASSERT_TRUE(returned.session);
    // The state comes from the donor's frame, so the game's own initialization must not run on top
    // of it.
    EXPECT_EQ(returned.game->InitializeCalls, 0);
    EXPECT_GT(returned.session->Stats().VerifiedTicks, 60);
    // About 180 ticks pass in the last 3 s, plus the few needed to close the gap to the snapshot.
    // Computing the match from its first tick would take some 540 and break this bound.
    EXPECT_LT(returned.session->Stats().VerifiedTicks, 60 * 4);
    std::size_t compared = 0;
    for (const auto& [t, checksum] : returned.checksums) {
        const auto same = match.peers[0].checksums.find(t);
        if (same == match.peers[0].checksums.end()) continue;
        ++compared;
        ASSERT_EQ(checksum, same->second) << t;
    }
    EXPECT_GT(compared, 60u);
    // The first stored checksum must lie right at the snapshot, so no ticks were passed over. The
    // map is known to hold entries here, as the count above exceeds 60.
    EXPECT_LE(returned.checksums.begin()->first, tick + 1);
    EXPECT_TRUE(match.relay->Divergences().empty());
}

TEST(RelayMatch, ADivergingPeerIsNamedByTheRelayAndByItsOwnSession) {
    RelayMatch match(3, 13);
    match.MakeRough(10);
    match.RunFor(2'000'000);
    // The harness creates a peer's game and session together in Join, so the game pointer used
    // next is set once the session is.
    ASSERT_TRUE(match.peers[1].session);
    match.peers[1].game->KeepHiddenState = true;
    // Divergences are expected from here on, so log output is swallowed until the end of the test.
    kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    match.RunFor(2'000'000);

    const auto& divergences = match.relay->Divergences();
    ASSERT_FALSE(divergences.empty());
    for (const auto& divergence : divergences) EXPECT_EQ(divergence.Player, 1);
    const auto& own = match.peers[1].session->Divergences();
    // The relay may list several divergences, but the session keeps one for itself. It must be the
    // first in the relay's list, with the same tick and both checksums.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Tick, divergences[0].Tick);
    EXPECT_EQ(own[0].Player, 1);
    EXPECT_EQ(own[0].Expected, divergences[0].Expected);
    EXPECT_EQ(own[0].Actual, divergences[0].Actual);
    EXPECT_TRUE(match.peers[0].session->Divergences().empty());
}

TEST(RelayMatch, PeersThatNeverLoadAreAbsentAfterTheWait) {
    kit::RelaySettings settings;
    settings.LoadTimeoutMicroseconds = 2'000'000;
    RelayMatch match(3, 5, settings);
    // The peer goes before the clock has moved at all, so it can never report itself loaded and
    // the other two have to wait for the load time-out.
    match.Vanish(2);
    match.RunFor(1'500'000);
    EXPECT_FALSE(match.relay->Started());
    match.RunFor(3'000'000);
    ASSERT_TRUE(match.relay->Started());
    const auto& frame = AsTest(match.peers[0].session->Verified());
    // The count equals the number of verified ticks, which means that the slot was absent from the
    // first tick on and not just after a time-out within the match.
    EXPECT_EQ(frame.AbsentTicks[2], match.peers[0].session->VerifiedTick());
    EXPECT_EQ(frame.AbsentTicks[1], 0);
    EXPECT_GT(match.peers[1].session->VerifiedTick(), 60);
}

TEST(RelayMatch, APeerThatLoadsForLongerThanTheTimeOutKeepsItsPlaceWhileItsLinkKeepsItAlive) {
    kit::RelaySettings settings;
    settings.LoadTimeoutMicroseconds = 8'000'000;
    // No grace: a silent peer is dropped as soon as it is missed.
    settings.PeerGraceMicroseconds = settings.PeerTimeoutMicroseconds;
    RelayMatch match(3, 11, settings);
    std::vector<std::int32_t> dropped;
    match.relay->OnPeerDropped = [&dropped](std::int32_t slot, const std::string&) { dropped.push_back(slot); };
    // Both load for twice the peer time-out; only the first has a link that speaks for it meanwhile.
    for (const std::size_t slot : {1u, 2u}) match.peers[slot].loadMicroseconds = 2 * settings.PeerTimeoutMicroseconds;
    // Both settings are read at the moment when a peer gets its configuration, so they are made
    // before the first run.
    match.peers[1].keepsAlive = true;

    match.RunFor(4'000'000);
    EXPECT_EQ(dropped, std::vector<std::int32_t>{2});
    EXPECT_FALSE(match.relay->IsPresent(1)) << "a keep-alive does not pass for being loaded";
    EXPECT_FALSE(match.relay->Started());

    match.RunFor(10'000'000);
    ASSERT_TRUE(match.relay->Started());
    EXPECT_TRUE(match.relay->IsPresent(1));
    EXPECT_FALSE(match.relay->IsPresent(2));
    EXPECT_FALSE(match.peers[1].client->Closed());
    // Slot 2 reads nothing while it loads. It learns of its removal after loading, when its owner
    // reads and sends again.
    EXPECT_EQ(match.peers[2].client->Closed(), std::optional<std::string>("timed out"));
    const auto& frame = AsTest(match.peers[1].session->Verified());
    EXPECT_GT(match.peers[1].session->VerifiedTick(), 60 * 4);
    EXPECT_EQ(frame.AbsentTicks[1], 0) << "the slow peer plays from the first tick";
    EXPECT_EQ(frame.AbsentTicks[2], match.peers[1].session->VerifiedTick());
    EXPECT_TRUE(match.relay->Divergences().empty());
}

TEST(RelayMatch, AnOwnerBusyLongAfterTheStartKeepsItsPlaceWhileItsLinkSpeaksAndOneThatHangsIsDropped) {
    // No grace: a silent peer is dropped as soon as it is missed.
    kit::RelaySettings settings;
    settings.PeerGraceMicroseconds = settings.PeerTimeoutMicroseconds;
    RelayMatch match(3, 17, settings);
    match.MakeRough(10);
    std::vector<std::int32_t> dropped;
    match.relay->OnPeerDropped = [&dropped](std::int32_t slot, const std::string&) { dropped.push_back(slot); };
    // Both links keep their peer alive from the moment it has the configuration; well past the keep-alive's
    // time from then, one owner runs a frame longer than the peer time-out and the other hangs for good.
    for (const std::size_t slot : {1u, 2u}) {
        // One step of loading, the smallest that has an effect: the harness arms a keep-alive only
        // for a peer whose load time is above zero.
        match.peers[slot].loadMicroseconds = 4'000;
        match.peers[slot].keepsAlive = true;
    }
    const kit::RelayKeepAlive::Timing timing;
    // The stall begins 10 s after a keep-alive counted from its arming would have run out. It can
    // cover the stall only if its time restarts with the owner's datagrams.
    const std::int64_t stall = timing.LastsMicroseconds + 10'000'000;
    match.peers[1].busyFrom = match.peers[2].busyFrom = stall;
    match.peers[1].busyUntil = stall + 5'000'000;
    // The clock never reaches this value, so the owner stays busy for the rest of the test.
    match.peers[2].busyUntil = std::numeric_limits<std::int64_t>::max();

    // Ends one second after the first owner is back from its five busy seconds. The harness ticks
    // the links before it looks at busy stretches, so both keep-alives were still being sent.
    match.RunFor(stall + 6'000'000);
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(match.relay->IsPresent(1));
    EXPECT_TRUE(match.relay->IsPresent(2)) << "silent for a while, but still kept alive";

    // The second owner's keep-alive runs out one full duration after the stall began. This run
    // ends 6 s later than that, which leaves the relay time to miss the peer and drop it.
    match.RunFor(timing.LastsMicroseconds);
    EXPECT_EQ(dropped, std::vector<std::int32_t>{2});
    EXPECT_TRUE(match.relay->IsPresent(1));
    const auto& busy = match.peers[1];
    EXPECT_FALSE(busy.client->Closed());
    ASSERT_TRUE(busy.session);
    EXPECT_GT(busy.session->VerifiedTick(), match.peers[0].session->VerifiedTick() - 30) << "it caught up";
    EXPECT_EQ(AsTest(match.peers[0].session->Verified()).AbsentTicks[1], 0);
    std::size_t compared = 0;
    for (const auto& [tick, checksum] : busy.checksums) {
        const auto same = match.peers[0].checksums.find(tick);
        if (same == match.peers[0].checksums.end()) continue;
        ++compared;
        ASSERT_EQ(checksum, same->second) << tick;
    }
    EXPECT_GT(compared, 60u * 60);
}

TEST(RelayMatch, APeerThatStallsWithinTheGraceCatchesUpAndPlaysOnAndOnePastItIsDropped) {
    RelayMatch match(3, 29);
    match.MakeRough(10);
    std::vector<std::int32_t> dropped;
    match.relay->OnPeerDropped = [&dropped](std::int32_t slot, const std::string&) { dropped.push_back(slot); };
    match.RunFor(2'000'000);
    // Whole processes stand still, links and all, as a phone does while its player takes a call: one for 45 s,
    // the other for longer than the relay keeps a silent player's place.
    const kit::RelaySettings settings;
    // References into the peer list stay valid, because the list does not grow after the match is
    // constructed.
    auto& back = match.peers[1];
    auto& gone = match.peers[2];
    for (auto* peer : {&back, &gone}) peer->busyFrom = match.now;
    back.busyUntil = match.now + 45'000'000;
    gone.busyUntil = match.now + settings.PeerGraceMicroseconds + 5'000'000;
    // Just past the time-out: long enough for both to be marked absent, far too short for the
    // grace to end.
    match.RunFor(settings.PeerTimeoutMicroseconds + 100'000);
    EXPECT_FALSE(match.relay->IsPresent(1)) << "a bot steers the silent player's hero";
    EXPECT_TRUE(dropped.empty()) << "but its place is kept";

    match.RunFor(back.busyUntil - match.now + 3'000'000);
    EXPECT_TRUE(match.relay->IsPresent(1)) << "back within the grace, it plays again";
    ASSERT_TRUE(back.session);
    EXPECT_FALSE(back.client->Closed());
    EXPECT_GT(back.session->VerifiedTick(), match.peers[0].session->VerifiedTick() - 30) << "it caught up";
    // By the end of this run the second peer has been awake again for some time, as its pause was
    // the grace plus 5 s. It could therefore read why it was closed.
    match.RunFor(settings.PeerGraceMicroseconds);
    EXPECT_EQ(dropped, std::vector<std::int32_t>{2});
    EXPECT_EQ(gone.client->Closed(), std::optional<std::string>("timed out"));

    const auto& frame = AsTest(match.peers[0].session->Verified());
    const auto absent = frame.AbsentTicks[1];
    // The pause of 45 s is 2,700 ticks, of which those up to the time-out count as replaced. What
    // remains must lie between 2,400 and 2,700.
    EXPECT_GT(absent, 60 * 40);
    EXPECT_LT(absent, 60 * 45) << "absent from the time-out until its inputs came in time again";
    // Replaced while it was missed, up to the time-out, and while the clocks settled at the start; once back, its
    // inputs come in time.
    EXPECT_LT(frame.ReplacedTicks[1], kit::TickAt(settings.PeerTimeoutMicroseconds) + 40);
    EXPECT_EQ(AsTest(back.session->Verified()).AbsentTicks[1], absent) << "and it agrees, having caught up";
    std::size_t compared = 0;
    for (const auto& [tick, checksum] : back.checksums) {
        const auto same = match.peers[0].checksums.find(tick);
        if (same == match.peers[0].checksums.end()) continue;
        ++compared;
        ASSERT_EQ(checksum, same->second) << tick;
    }
    EXPECT_GT(compared, 60u * 100) << "including every tick that it missed";
    EXPECT_TRUE(match.relay->Divergences().empty());
}

TEST(RelayMatch, ADroppedPeerLearnsWhyEvenWhenTheFirstCloseIsLostAndThenFallsSilent) {
    // A relay that keeps a silent player's place no longer than it waits for it.
    kit::RelaySettings settings;
    settings.PeerGraceMicroseconds = settings.PeerTimeoutMicroseconds;
    RelayMatch match(3, 23, settings);
    match.MakeRough(10);
    match.RunFor(2'000'000);
    auto& peer = match.peers[2];
    ASSERT_TRUE(peer.session);
    // The owner is busy, with no link to speak for it, while every datagram to or from it is lost: the relay's
    // close among them.
    peer.busyFrom = match.now;
    // The owner wakes 4 s from now, 100 ms after the run below has ended and the link has been
    // restored.
    peer.busyUntil = match.now + 4'000'000;
    kit::LinkProfile cut;
    cut.LossPercent = 100;
    match.network.SetProfile(2, cut);
    match.RunFor(3'900'000);
    EXPECT_FALSE(match.relay->IsPresent(2));
    // The relay has dropped the peer, yet the client does not know: the close went into the dead
    // link.
    EXPECT_FALSE(peer.client->Closed());

    match.network.SetProfile(2, {60'000, 30'000, 5, 5, 5});
    // The awakened client still believes in its connection and sends. That makes the relay repeat
    // the close, which now gets through.
    match.RunFor(1'500'000);
    EXPECT_EQ(peer.client->Closed(), std::optional<std::string>("timed out"));
    // The relay counts datagrams from dropped peers as ignored, so a counter that stands still for
    // a second shows that the client has stopped sending.
    const auto ignored = match.relay->Stats().IgnoredDatagrams;
    match.RunFor(1'000'000);
    EXPECT_EQ(match.relay->Stats().IgnoredDatagrams, ignored) << "a closed peer sends nothing more";
    EXPECT_GT(match.peers[0].session->VerifiedTick(), 60 * 6) << "the others played on";
}

TEST(RelayKeepAlive, IsDueWhileTheOwnerIsSilentAndSpentOnceItHasHung) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // The timing here is 500 of silence before a datagram is due, and a life of 2,000 since the
    // owner last sent.
    kit::RelayKeepAlive keepAlive(bytes, 0, {500, 2'000});
    EXPECT_EQ(keepAlive.Due(499), nullptr);
    ASSERT_NE(keepAlive.Due(500), nullptr);
    EXPECT_EQ(*keepAlive.Due(1'000), bytes) << "again after each stretch of silence";
    // From the datagram handed out at 1,000 the next would be due at 1,500. The owner's own at
    // 1,200 moves that to 1,700, so 1,600 is too early.
    keepAlive.OwnerSent(1'200);
    EXPECT_EQ(keepAlive.Due(1'600), nullptr) << "the owner's own datagram restarts the silence";
    EXPECT_NE(keepAlive.Due(1'700), nullptr);
    // Its time runs from the owner's last datagram, not from the arming: a busy stretch late on is covered too.
    for (std::int64_t sent = 3'000; sent <= 9'000; sent += 1'500) keepAlive.OwnerSent(sent);
    // The loop ends with a datagram at 9,000, which carries the life to 11,000 inclusive. None of
    // the gaps before it, from 1,200 on, reaches 2,000.
    EXPECT_NE(keepAlive.Due(10'900), nullptr);
    EXPECT_FALSE(keepAlive.Expired(11'000));
    EXPECT_TRUE(keepAlive.Expired(11'001));
    EXPECT_EQ(keepAlive.Due(11'500), nullptr) << "an owner that hangs for good loses its place after all";
    keepAlive.OwnerSent(12'000);
    EXPECT_TRUE(keepAlive.Expired(12'000));
    EXPECT_EQ(keepAlive.Due(13'000), nullptr) << "and stays spent when it speaks again";
}

} // namespace
