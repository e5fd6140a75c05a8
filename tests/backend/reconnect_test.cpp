#include "client/backend/backend_connection.h"
#include "client/backend/game_region.h"
#include "client/foundation/main_thread_task_queue.h"
#include "platform/online/backoff.h"
#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace client;
using backendtest::Await;
using backendtest::BringUp;
using backendtest::Pump;

namespace {

struct Stepper {
    BackendConnection& connection;
    engine::Task<> step;
    void Tick() {
        if (!step.Valid() || step.Done()) step = connection.Update();
    }
};

/// The most attempts that a client's backoff lets through in `seconds`: the first at once, then one after each
/// wait, every wait drawn at its shortest, half of the full one. The waits are drawn afresh in each run, so that a
/// count near the usual one (some twenty a minute) is passed now and then.
int MostAttemptsIn(double seconds) {
    const online::Backoff::Limits limits;
    int attempts = 1;
    double full = limits.first;
    for (double spent = full / 2; spent <= seconds; spent += full / 2) {
        ++attempts;
        full = std::min(full * 2, limits.longest);
    }
    return attempts;
}

} // namespace

TEST(Reconnection, AKilledServerIsFoundAgainPastTheTokensLifeWithItsStoredNotifications) {
    backendtest::TempDir dir;
    auto server = std::make_unique<backendtest::ServerProcess>(dir.Path());
    const std::uint16_t port = server->Port();
    auto clockShift = std::make_shared<std::chrono::hours>(0);
    engine::Environment environment;
    environment.utcNow = [clockShift] { return std::chrono::system_clock::now() + *clockShift; };
    engine::World world(environment);
    world.CreateObject("Queue").AddComponent<MainThreadTaskQueue>();
    GameRegion::SaveToPreferences(GameRegion::Tag::US);

    std::vector<std::optional<std::string>> invitesToAlice;
    BackendConnection::Handlers handlers;
    handlers.partyInviteReceived = [&](const auto& party, const auto&) { invitesToAlice.push_back(party); };
    auto alice = backendtest::Connect(*server, "alice-reconnect-01", handlers);
    auto bob = backendtest::Connect(*server, "bob-reconnect-0001");
    BringUp(world, *alice);
    BringUp(world, *bob);
    Stepper aliceSteps{*alice, {}};
    Stepper bobSteps{*bob, {}};

    backendtest::LogLines log;
    server->Stop(SIGKILL);
    server.reset();
    // The server is away for longer than a session lasts.
    *clockShift = std::chrono::hours(2);
    EXPECT_TRUE(Pump(world, [&] {
        aliceSteps.Tick();
        bobSteps.Tick();
        return log.Count("Error logging in with device id: ") >= 2;
    }));
    EXPECT_FALSE(alice->WebsocketIsConnected());
    server = std::make_unique<backendtest::ServerProcess>(dir.Path(), port);

    // Bob comes back first; what he sends Alice meanwhile is stored for her.
    ASSERT_TRUE(Pump(world, [&] {
        bobSteps.Tick();
        return bob->WebsocketIsConnected() && !bob->NotificationsCatchingUp();
    }));
    ASSERT_TRUE(Await(world, bob->AddFriendById(alice->GetUID())));
    ASSERT_TRUE(Await(world, bob->InviteToParty(alice->GetUID())));

    const std::size_t publishedBefore = log.Count("Send rpc update_party_status");
    ASSERT_TRUE(Pump(world, [&] {
        aliceSteps.Tick();
        bobSteps.Tick();
        return alice->WebsocketIsConnected() && !alice->NotificationsCatchingUp() &&
               !alice->GetFriendRequestsReceieved().empty();
    }));
    // By Alice's clock the stored invitation is two hours old: it is declined, not shown.
    EXPECT_TRUE(invitesToAlice.empty());
    EXPECT_TRUE(log.Contains("Send rpc reject_party_invite { \"sender_id\": \"" + bob->GetUID()));
    EXPECT_GT(log.Count("Send rpc update_party_status"), publishedBefore);
    EXPECT_TRUE(log.Contains("Catching up on notifications received while offline.."));
    EXPECT_TRUE(log.Contains("All notifications handled!"));
    EXPECT_GE(log.Count("Creating a backend session from the device id"), 2u);
    EXPECT_TRUE(alice->Initialized());
}

TEST(Reconnection, LiveNotificationsWaitForTheCatchUp) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    auto connection = backendtest::Connect(server, "catching-up-device");
    BringUp(*world, *connection);
    backendtest::LogLines log;
    connection->OnWebsocketDisconnect();
    connection->SocketReceivedNotification({"live-1", 9, "{}", "2024-01-01T00:00:00Z"});
    const auto skipped = connection->HandleQueuedNotifications();
    ASSERT_TRUE(Pump(*world, [&] { return skipped.Done(); }));
    EXPECT_TRUE(log.Contains("Skipping HandleQueuedNotifications because we're catching up on missed notifications"));
    EXPECT_FALSE(log.Contains("Unhandled code 9"));
    Await(*world, connection->CatchUpOnNotifications());
    EXPECT_FALSE(connection->NotificationsCatchingUp());
    Await(*world, connection->HandleQueuedNotifications());
    EXPECT_TRUE(log.Contains("Unhandled code 9"));
}

TEST(Reconnection, StoredMatchmakingNotificationsKeepToTheirWindows) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto clockShift = std::make_shared<std::chrono::seconds>(0);
    engine::Environment environment;
    environment.utcNow = [clockShift] { return std::chrono::system_clock::now() + *clockShift; };
    engine::World world(environment);
    world.CreateObject("Queue").AddComponent<MainThreadTaskQueue>();
    GameRegion::SaveToPreferences(GameRegion::Tag::US);

    int abandoned = 0;
    std::vector<std::string> tickets;
    int matches = 0;
    BackendConnection::Handlers handlers;
    handlers.matchmakingStarted = [&](const auto& ticket) { tickets.push_back(ticket.value_or("")); };
    handlers.matchmakingSucceeded = [&](const auto&, std::int32_t, std::int32_t) { ++matches; };
    BackendConnection::Surroundings surroundings;
    surroundings.isMatchmaking = [] { return true; };
    surroundings.silentAbandon = [&] { ++abandoned; };
    auto alice = backendtest::Connect(server, "alice-stored-mm-01", handlers, surroundings);
    auto bob = backendtest::Connect(server, "bob-stored-mm-0001");
    BringUp(world, *alice);
    BringUp(world, *bob);
    Stepper aliceSteps{*alice, {}};
    Stepper bobSteps{*bob, {}};
    ASSERT_TRUE(Pump(world, [&] {
        bobSteps.Tick();
        return bob->GetPartyId().has_value();
    }));
    ASSERT_TRUE(Await(world, bob->InviteToParty(alice->GetUID())));
    const auto partyId = bob->GetPartyId();
    if (!partyId) FAIL() << "bob's party is gone";
    ASSERT_EQ(Await(world, alice->JoinParty(*partyId)), JoinPartyResult::Success);
    ASSERT_TRUE(Pump(world, [&] {
        aliceSteps.Tick();
        bobSteps.Tick();
        return alice->GetPartySize() == 2 && bob->GetPartySize() == 2;
    }));

    // Alice asks for a match while her live socket is down: the party is matched with her, and the notifications
    // are stored for her.
    // The server must have seen her socket close, or it would still send her notifications live: Bob, who
    // follows her presence, hears her leave.
    ASSERT_TRUE(Pump(world, [&] { return aliceSteps.step.Done(); }));
    backendtest::LogLines log;
    alice->Dispose();
    ASSERT_TRUE(Pump(world, [&] {
        bobSteps.Tick();
        return !alice->WebsocketIsConnected() && log.Count(" is now offline.") >= 1;
    }));
    ASSERT_TRUE(std::holds_alternative<Ticket>(Await(world, alice->JoinMatchmakingPool(2, 2))));
    ASSERT_TRUE(Pump(world, [&] {
        bobSteps.Tick();
        return bob->Status() == UserStatus::InParty && bobSteps.step.Done();
    }));
    for (int i = 0; i < 20; ++i) {
        bobSteps.Tick();
        world.RunFrame(0.02f);
    }

    // Twenty seconds later by Alice's clock the match found is stale, the ticket is not.
    *clockShift = std::chrono::seconds(20);
    tickets.clear();
    ASSERT_TRUE(Pump(world, [&] {
        aliceSteps.Tick();
        return alice->WebsocketIsConnected() && !alice->NotificationsCatchingUp();
    }));
    EXPECT_EQ(tickets.size(), 1u);
    EXPECT_EQ(matches, 0);
    EXPECT_EQ(abandoned, 1);
}

/// While the server is away, a client that was up and one that never got in both try again less and less often:
/// a minute of absence costs each a few dozen connections at most, and both are up within seconds of the return.
TEST(Reconnection, AStoppedServerIsTriedLessAndLessOftenAndFoundSoonAfterItReturns) {
    backendtest::TempDir dir;
    auto server = std::make_unique<backendtest::ServerProcess>(dir.Path());
    const std::uint16_t port = server->Port();
    auto world = backendtest::MakeWorld();
    auto wasUp = backendtest::Connect(*server, "was-up-before-00001");
    BringUp(*world, *wasUp);
    // Made now, it first tries once the server is gone.
    auto fresh = backendtest::Connect(*server, "fresh-while-away-001");
    server->Stop(SIGKILL);
    server.reset();
    Stepper upSteps{*wasUp, {}};
    Stepper freshSteps{*fresh, {}};
    const auto frameSeconds = [&] { return world->Clock().unscaledTime; };
    {
        const backendtest::CountingListener absent(port);
        const double awayUntil = frameSeconds() + 60;
        // The wait is looked at on every step: at any one moment an attempt may be running, with no wait set.
        double longestFreshWait = 0;
        // The frames pass quicker than real time; each attempt still runs to its own end before the next.
        ASSERT_TRUE(Pump(
            *world,
            [&] {
                upSteps.Tick();
                freshSteps.Tick();
                longestFreshWait = std::max(longestFreshWait, fresh->LoginWait());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return frameSeconds() >= awayUntil;
            },
            std::chrono::seconds(60)));
        EXPECT_GE(absent.Accepted(), 4) << "both keep trying";
        // Each client's waits settle between 2.5 and 5 s, some 16 attempts a minute each after the first few, and
        // never more than the shortest waits let through.
        EXPECT_LE(absent.Accepted(), 2 * MostAttemptsIn(60)) << "a few dozen in a minute, not one per update step";
        EXPECT_LE(fresh->LoginAttempts(), MostAttemptsIn(60));
        EXPECT_GT(longestFreshWait, 0) << "between attempts the fresh client waits";
    }
    server = std::make_unique<backendtest::ServerProcess>(dir.Path(), port);
    // From here the frames keep to real time, so that the waits are the ones a player would see.
    const auto returned = std::chrono::steady_clock::now();
    ASSERT_TRUE(Pump(
        *world,
        [&] {
            upSteps.Tick();
            freshSteps.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return wasUp->WebsocketIsConnected() && fresh->Initialized();
        },
        std::chrono::seconds(30)));
    EXPECT_LE(std::chrono::steady_clock::now() - returned, std::chrono::seconds(10))
        << "the longest wait is a few seconds";
}
