/*
 * Runs the client's backend connection, and the component that wraps it, against real server
 * processes on the local machine. A test usually starts a server in a temporary directory,
 * connects with a device id, brings the connection up and then issues requests. Requests are tasks
 * that make progress while the world's frames run, so the tests wait through Await or Pump with
 * that world and never simply block on a reply. Results are checked in three places: the state the
 * connection holds, the state a second connection or a refresh reads from the server, and the log
 * lines, which show what was sent and in which order.
 */
#include "client/backend/backend_singleton.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "tests/backend/server_process.h"
#include "tests/server/small_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace client;
using backendtest::Await;
using backendtest::BringUp;
using backendtest::Pump;

namespace {

ItemCatalogue Catalogue() {
    ItemCatalogue catalogue;
    // One string serves as both of an item's first two fields. The hero tokens must match the
    // guids named in the hero list below, since a granted token is resolved to its hero through
    // them.
    for (const char* guid : {"coins", "rookie_box", "hero_token_mage", "hero_token_tank", "hero_token_rogue"})
        catalogue.items.push_back({guid, guid, "", ""});
    catalogue.heroes = {
        {"Mage", "hero_token_mage", 1}, {"Tank", "hero_token_tank", 1}, {"Rogue", "hero_token_rogue", 1}};
    return catalogue;
}

struct Backend {
    // Members are destroyed in reverse order, so the directory outlives the server that runs on
    // it. A connection declared after a Backend goes before all three.
    backendtest::TempDir dir;
    backendtest::ServerProcess server{servertest::WithSmallCatalogue(dir.Path())};
    std::unique_ptr<engine::World> world = backendtest::MakeWorld();
};

} // namespace

TEST(BackendConnection, AFreshDeviceGetsAnAccountAndFindsItAgain) {
    Backend backend;
    backendtest::LogLines log;
    const std::string device = "0123456789abcdef0123456789abcdef";
    std::string uid;
    std::string token;
    {
        // The block ends the first connection before the second is made, so the account can be
        // found again only through the device id. The uid and token are copied out because they
        // are needed after that.
        auto connection = backendtest::Connect(backend.server, device);
        EXPECT_FALSE(connection->Initialized());
        BringUp(*backend.world, *connection);
        EXPECT_TRUE(connection->CreatedNewAccount());
        uid = connection->GetUID();
        token = connection->AuthToken();
        EXPECT_FALSE(connection->GetUsername().empty());
        EXPECT_EQ(connection->GetPlayerData().userAgeInHours, -1);
        EXPECT_EQ(connection->GetReadOnlyPlayerData().partyStatus >= -2, true);
        EXPECT_EQ(connection->GetPartySize(), 1);
    }
    auto again = backendtest::Connect(backend.server, device);
    BringUp(*backend.world, *again);
    EXPECT_FALSE(again->CreatedNewAccount());
    EXPECT_EQ(again->GetUID(), uid);
    EXPECT_TRUE(log.Contains("Signed into backend"));
    EXPECT_TRUE(log.Contains("Send rpc get_inventory {}"));
    EXPECT_TRUE(log.Contains("Received rpc response "));
    // The device id and the session token both give access to the account, so neither may appear
    // in a log line, not even in those that print requests and replies. The log was opened before
    // the first sign-in and so covers both.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(device), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

TEST(BackendConnection, AWrongServerKeyFailsTheLoginWithItsError) {
    Backend backend;
    backendtest::LogLines log;
    // Built directly, since this test has to pass a server key of its own.
    BackendConnection connection("127.0.0.1", backend.server.Port(), false, [] { return std::string("device-x-1"); },
                                 nullptr, nullptr, "wrongkeyxx", {});
    EXPECT_FALSE(Await(*backend.world, connection.TryToLoginAndLoad()));
    EXPECT_TRUE(connection.GetLoginError().has_value());
    EXPECT_TRUE(log.Contains("Error logging in with device id: "));
    // The guard is clear again, so the next step tries once more.
    EXPECT_FALSE(Await(*backend.world, connection.TryToLoginAndLoad()));
    EXPECT_FALSE(log.Contains("another login is in progress"));
}

TEST(BackendConnection, ALoginRefusedForNowWaitsAsLongAsTheServerAskedThenSucceeds) {
    Backend backend;
    // Other programs of this address, sixty of them with one wrong guess each (a client backs off after its
    // own failure), spend the address's sixty logins of the minute.
    for (int other = 0; other < 60; ++other) {
        // Each guess comes from a new connection with its own device id, "device-guess-100" to
        // "device-guess-159". Starting at 100 keeps the ids the same length.
        BackendConnection guesser("127.0.0.1", backend.server.Port(), false,
                                  [other] { return "device-guess-" + std::to_string(100 + other); }, nullptr, nullptr,
                                  "wrongkeyxx", {});
        EXPECT_FALSE(Await(*backend.world, guesser.TryToLoginAndLoad()));
    }
    // Opened only after the guesses, so that their login errors do not count in the checks below.
    backendtest::LogLines log;
    auto connection = backendtest::Connect(backend.server, "device-honest-000001");
    // The key is right this time, yet the login is refused, because the limit applies to the
    // address and not to the device or the connection.
    EXPECT_FALSE(Await(*backend.world, connection->TryToLoginAndLoad()));
    EXPECT_TRUE(log.Contains("The backend asks to log in again in 1 s")) << "a transient refusal, not an error";
    EXPECT_FALSE(log.Contains("Error logging in with device id"));
    EXPECT_FALSE(connection->GetLoginError().has_value());
    // Until then the connection does not ask again.
    EXPECT_FALSE(Await(*backend.world, connection->TryToLoginAndLoad()));
    // Two calls but one attempt in the log: the second call returned false without contacting the
    // server.
    EXPECT_EQ(log.Count("Creating a backend session from the device id"), 1u);
    // Slightly longer than the 1 s the server asked for, so that the wait has surely passed when
    // the next login is tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    BringUp(*backend.world, *connection);
    EXPECT_TRUE(connection->Initialized());
}

TEST(BackendConnection, StatusSendsTakeTurnsSoTheLastStatusStays) {
    Backend backend;
    auto connection = backendtest::Connect(backend.server, "status-device-0001");
    BringUp(*backend.world, *connection);
    backendtest::LogLines log;
    // A match that starts and ends before the first send is answered: two sends asked for in one frame.
    const engine::Task<bool> started = connection->SetInGameStatus(true);
    const engine::Task<bool> ended = connection->SetInGameStatus(false);
    EXPECT_TRUE(Await(*backend.world, started));
    EXPECT_TRUE(Await(*backend.world, ended));
    // Sends and replies go into one list because their interleaving is the point. Send, reply,
    // send, reply shows that the second request waited for the first answer; with two sends in a
    // row, the server could end up storing the older status.
    std::vector<std::string> order;
    for (const std::string& line : log.Lines()) {
        if (line.starts_with("Send rpc update_party_status")) order.push_back(line);
        if (line.starts_with("Received rpc response")) order.emplace_back("reply");
    }
    // The payload carries the number of the status, taken here from the enum so that the expected
    // text follows it.
    const std::string inGame = std::to_string(static_cast<std::int32_t>(UserStatus::InGameSolo));
    const std::string online = std::to_string(static_cast<std::int32_t>(UserStatus::Online));
    EXPECT_EQ(order,
              (std::vector<std::string>{"Send rpc update_party_status { \"value\": \"" + inGame + "\" }", "reply",
                                        "Send rpc update_party_status { \"value\": \"" + online + "\" }", "reply"}));
    // Asks the server again, so the check is on the status it stored and not on the one the client
    // last sent.
    ASSERT_TRUE(Await(*backend.world, connection->RefreshReadOnlyPlayerData()));
    EXPECT_EQ(connection->GetReadOnlyPlayerData().partyStatus, static_cast<std::int32_t>(UserStatus::Online));
}

TEST(BackendSingleton, PerFrameStepsBringTheBackendUpAndForward) {
    Backend backend;
    backendtest::LogLines log;
    auto& facade = backend.world->CreateObject("Backend").AddComponent<BackendSingleton>();
    // The settings are filled in before the first frame runs, as the component's own steps use
    // them to connect.
    facade.ipAddress = "127.0.0.1";
    facade.useCustomPort = true;
    facade.port = backend.server.Port();
    facade.serverKey = backend.server.ServerKey();
    facade.keepLogOn = true;
    facade.deviceIdSource = BackendSingleton::DeviceIdSource::Random;
    EXPECT_FALSE(facade.Initialized());
    EXPECT_FALSE(facade.WebsocketIsConnected());
    EXPECT_EQ(facade.GetLoginError(), std::nullopt);
    // Nothing here calls a login; running frames is enough to bring the backend up.
    ASSERT_TRUE(Pump(*backend.world, [] { return BackendSingleton::InstanceInitialized(); }));
    const std::string device = facade.DeviceId();
    // A random id is 12 decimal digits, and the repeated call below must return the same one. An
    // id drawn anew on each call would sign in to a different account each time.
    EXPECT_EQ(device.size(), 12u);
    EXPECT_TRUE(std::all_of(device.begin(), device.end(), [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_EQ(facade.DeviceId(), device);
    // The steps that wait for the live socket keep the session they got: one sign-in, not one per step.
    EXPECT_EQ(log.Count("Signed into backend"), 1u);
    EXPECT_TRUE(facade.WebsocketIsConnected());
    EXPECT_EQ(facade.Level(), 1);

    // A reconnection of the socket may refresh the friends by itself, so the handlers are counted apart: both hear
    // a refresh, and the one whose subscription ended hears no more.
    int firstCalls = 0;
    int secondCalls = 0;
    // The returned objects hold the subscriptions, so they are kept in variables; resetting one
    // ends its subscription.
    auto first = facade.friendsUpdated.Subscribe([&] { ++firstCalls; });
    auto second = facade.friendsUpdated.Subscribe([&] { ++secondCalls; });
    EXPECT_TRUE(Await(*backend.world, facade.Connection().RefreshFriends()));
    EXPECT_GE(firstCalls, 1);
    EXPECT_EQ(secondCalls, firstCalls);
    second.Reset();
    // Both counts are taken after the reset, so the comparison is on growth alone: the first must
    // rise by at least one and the second must stand still.
    const int heardBefore = firstCalls;
    const int secondBefore = secondCalls;
    EXPECT_TRUE(Await(*backend.world, facade.Connection().RefreshFriends()));
    EXPECT_GT(firstCalls, heardBefore);
    EXPECT_EQ(secondCalls, secondBefore);
}

TEST(BackendSingleton, PortsAndTheProductionHost) {
    auto world = backendtest::MakeWorld();
    auto& facade = world->CreateObject("Backend").AddComponent<BackendSingleton>();
    facade.keepLogOn = true;
    // The port is 7350 by default and 22222 with SSL. A custom port wins over both, even while SSL
    // stays on.
    EXPECT_EQ(facade.GetPort(), 7350);
    facade.useSsl = true;
    EXPECT_EQ(facade.GetPort(), 22222);
    facade.useCustomPort = true;
    facade.port = 9000;
    EXPECT_EQ(facade.GetPort(), 9000);
    facade.useProduction = true;
    // In production mode there is no address here, so the login gives false without even creating
    // a connection.
    EXPECT_EQ(facade.GetIPAddress(), std::nullopt);
    EXPECT_FALSE(Await(*world, facade.TryToLoginAndLoad()));
    EXPECT_FALSE(facade.HasConnection());
    // 7 is not one of the known sources. Such a value must throw and not quietly fall back to
    // another kind of id.
    facade.deviceIdSource = static_cast<BackendSingleton::DeviceIdSource>(7);
    EXPECT_THROW(facade.DeviceId(), std::invalid_argument);
}

TEST(BackendConnection, RecordsSaveAndUnsavedChangesSurviveAReload) {
    Backend backend;
    auto connection = backendtest::Connect(backend.server, "records-device-1");
    BringUp(*backend.world, *connection);
    connection->GetPlayerData().selectedHeroId = "mage";
    EXPECT_TRUE(Await(*backend.world, connection->Save()));
    // Changed during the reload and not yet saved: the reload keeps it.
    const engine::Task<bool> refresh = connection->Refresh();
    connection->GetPlayerData().referrerId = "someone";
    // The reload has to merge: the field changed while it was under way keeps its local value, and
    // the hero saved earlier is still there.
    EXPECT_TRUE(Await(*backend.world, refresh));
    EXPECT_EQ(connection->GetPlayerData().referrerId, "someone");
    EXPECT_EQ(connection->GetPlayerData().selectedHeroId, "mage");

    // The same device id leads to the same account, so this connection shows what the server
    // really holds: the saved hero, but an empty referrer, because that change was never saved.
    auto other = backendtest::Connect(backend.server, "records-device-1");
    BringUp(*backend.world, *other);
    EXPECT_EQ(other->GetPlayerData().selectedHeroId, "mage");
    EXPECT_EQ(other->GetPlayerData().referrerId, "");

    auto onboarding = Await(*backend.world, connection->SetOnboardingState("lootboxTutorialComplete", true));
    EXPECT_TRUE(onboarding);
    EXPECT_TRUE(connection->GetOnboardingState().lootboxTutorialComplete);
    // An unknown flag name is an error of the caller and throws; it is not reported as a failed
    // request.
    EXPECT_THROW(Await(*backend.world, connection->SetOnboardingState("noSuchFlag", true)), std::invalid_argument);
    // The username is stored in lower case, while the display name keeps the spelling given.
    // Clearing the display name must leave the username alone.
    EXPECT_TRUE(Await(*backend.world, connection->UpdateUsername("Alice")));
    EXPECT_EQ(connection->GetUsername(), "alice");
    EXPECT_EQ(connection->GetDisplayName(), "Alice");
    EXPECT_TRUE(Await(*backend.world, connection->ClearDisplayName()));
    EXPECT_EQ(connection->GetUsername(), "alice");
    auto rival = backendtest::Connect(backend.server, "records-device-2");
    BringUp(*backend.world, *rival);
    // Names are compared without regard to case, so "ALICE" collides with the "alice" taken above.
    EXPECT_FALSE(Await(*backend.world, rival->UpdateUsername("ALICE")));
    EXPECT_NE(rival->GetUsername(), "alice");
    EXPECT_TRUE(Await(*backend.world, connection->GetUserCreateTime()).has_value());
    // The two lookups treat an unknown id differently: the display name throws, the username comes
    // back empty.
    EXPECT_THROW(Await(*backend.world, connection->GetDisplayNameFromUID("nobody")), std::runtime_error);
    EXPECT_EQ(Await(*backend.world, connection->GetUsernameFromId("nobody")), std::nullopt);
    EXPECT_TRUE(Await(*backend.world, connection->CheckClientVersion("1a2b3c4d")));
}

TEST(BackendConnection, RewardsLootboxesRanksAndReferralsGoRound) {
    Backend backend;
    BackendConnection::Surroundings surroundings;
    // Both connections need the catalogue, since a grant is reported with its item and the heroes
    // it unlocks.
    surroundings.catalogue = Catalogue();
    auto referrer = backendtest::Connect(backend.server, "referrer-device-1", {}, surroundings);
    auto referred = backendtest::Connect(backend.server, "referred-device-1", {}, surroundings);
    BringUp(*backend.world, *referrer);
    BringUp(*backend.world, *referred);
    auto& world = *backend.world;

    // The rookie reward needs no medals and is collected once.
    auto changes = Await(world, referrer->AddItemAndReward("reward_rookie", "rookie_box", 1));
    // FAIL() returns from the test, so the result is not dereferenced when it is empty.
    if (!changes) FAIL() << "no changes";
    EXPECT_EQ(changes->at(0).item.guid, "rookie_box");
    EXPECT_TRUE(referrer->IsRewardCollected("reward_rookie")) << "collected as soon as the grant returns";
    // A reward already collected gives an empty result and no item: the box is still counted once
    // after the refresh below.
    EXPECT_FALSE(Await(world, referrer->AddItemAndReward("reward_rookie", "rookie_box", 1)));
    EXPECT_TRUE(Await(world, referrer->Refresh()));
    // Checked again after the refresh, because until then the flag could have been the client's
    // own note; now it has to agree with the server's data.
    EXPECT_TRUE(referrer->IsRewardCollected("reward_rookie"));
    EXPECT_EQ(referrer->GetInventory().Count("rookie_box"), 1);

    auto opened = Await(world, referrer->OpenLootbox("rookie_box"));
    if (!opened) FAIL() << "no opened";
    EXPECT_FALSE(opened->empty());
    // The only box was used up by the first opening, so there is nothing left to open.
    EXPECT_FALSE(Await(world, referrer->OpenLootbox("rookie_box")));
    // An ordinary account may not grant itself items. The same request succeeds at the end of the
    // test, once the account has been made an administrator.
    EXPECT_FALSE(Await(world, referrer->AddItem("coins", 5)));

    EXPECT_TRUE(Await(world, referrer->AddExperience(120)));
    EXPECT_TRUE(Await(world, referrer->AddMedals(5)));
    // Experience, level and medals are read from the held record, so it is fetched again before
    // they are checked. Here 120 points of experience make level 3.
    EXPECT_TRUE(Await(world, referrer->RefreshReadOnlyPlayerData()));
    EXPECT_EQ(referrer->Experience(), 120);
    EXPECT_EQ(referrer->Level(), 3);
    EXPECT_EQ(referrer->GetMedals(), 5);
    EXPECT_EQ(BackendConnection::GetPreviousExperience(), 0);

    auto report = Await(world, referrer->CompletedMatch(true, 12, 40, 8, true));
    if (!report) FAIL() << "no report";
    // Points after the match minus the change give the points before it, which are 0 for a first
    // match.
    EXPECT_EQ(report->rankedPoints - report->rankedPointsChange, 0);
    EXPECT_EQ(report->matchesPlayed, 1);

    // The referred player's new account keeps its referrer, plays its first match and completes the referral.
    referred->GetPlayerData().referrerId = referrer->GetUID();
    EXPECT_TRUE(Await(world, referred->Save()));
    EXPECT_TRUE(Await(world, referred->CompletedMatch(false, 6, 30, -3, true)).has_value());
    // The referred account reports the completion, but the result shows on the other one: the
    // referrer's list gains exactly this id and its flag is set after a refresh.
    Await(world, referred->ReferralCompleted(referrer->GetUID()));
    auto ids = Await(world, referrer->GetReferralIds());
    if (!ids) FAIL() << "no ids";
    EXPECT_EQ(*ids, std::vector<std::string>{referred->GetUID()});
    EXPECT_TRUE(Await(world, referrer->RefreshReadOnlyPlayerData()));
    EXPECT_TRUE(referrer->GetReadOnlyPlayerData().hasReferredAnotherPlayer);
    auto referral = Await(world, referrer->AddItemAndReward("reward_referral", "hero_token_rogue", 1));
    if (!referral) FAIL() << "no referral";
    EXPECT_TRUE(referrer->IsRewardCollected("reward_referral")) << "the lobby must not offer it again";
    // Size first, as an assertion: the line after it indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(referral->at(0).unlockedHeroes.size(), 1u);
    EXPECT_EQ(referral->at(0).unlockedHeroes[0].name, "Rogue");

    // An administrator may grant items.
    ASSERT_EQ(backend.server.Command("grant-admin " + referrer->GetUID()), 0);
    EXPECT_TRUE(Await(world, referrer->AddItem("coins", 5)));
}

TEST(BackendConnection, ItemAndRewardRequestsGoOutCharacterForCharacter) {
    Backend backend;
    BackendConnection::Surroundings surroundings;
    surroundings.catalogue = Catalogue();
    auto connection = backendtest::Connect(backend.server, "payload-device-1", {}, surroundings);
    BringUp(*backend.world, *connection);
    auto& world = *backend.world;
    backendtest::LogLines log;
    // The results of these calls are dropped on purpose. Some are refused, as this is an ordinary
    // account with no box to open, but the request is logged either way and only its text matters.
    static_cast<void>(Await(world, connection->AddItem("coins", 5)));
    static_cast<void>(Await(world, connection->AddReward("reward_x")));
    static_cast<void>(Await(world, connection->AddItemAndReward("reward_x", "coins", 3)));
    static_cast<void>(Await(world, connection->OpenLootbox("rookie_box")));
    static_cast<void>(Await(world, connection->GiveCountdownReward()));
    EXPECT_TRUE(Await(world, connection->RefreshRewards()));
    EXPECT_TRUE(Await(world, connection->RefreshInventory()));
    const auto lines = log.Lines();
    // Whole lines are compared, so spacing counts: one payload has no space before its closing
    // brace, and a call without a payload still leaves a space after its name.
    for (const char* sent :
         {R"(Send rpc add_item { "guid": "coins", "count": 5 })",
          R"(Send rpc add_reward_rpc { "reward_id": "reward_x"})",
          R"(Send rpc add_item_and_reward { "reward_guid": "reward_x", "item_guid": "coins", "count": 3 })",
          R"(Send rpc open_lootbox { "lootboxId": "rookie_box" })", "Send rpc give_countdown_reward {}",
          "Send rpc get_rewards_rpc ", "Send rpc get_inventory {}"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), sent), lines.end()) << sent;
}

TEST(BackendConnection, ATransportFailureIsNoReplyAndIsTimed) {
    Backend backend;
    auto connection = backendtest::Connect(backend.server, "timing-device-1");
    BringUp(*backend.world, *connection);
    backendtest::TempDir profile;
    // Stands still at the epoch, as no check here depends on the time of an event. It is declared
    // before the SDK that is given it.
    struct Clock : sdk::Clock {
        std::chrono::system_clock::time_point Now() const override { return {}; }
    } clock;
    auto sdk = std::make_shared<sdk::AnalyticsSdk>(profile.Path(), clock);
    backend.world->CreateObject("Analytics").AddComponent<PlayerEvents>(sdk);
    backendtest::LogLines log;
    // A failed call gives an empty result and does not throw; the reason goes to the log and is
    // also kept as the login error.
    EXPECT_EQ(Await(*backend.world, connection->RpcRaw("no_such_procedure", "{}")), std::nullopt);
    EXPECT_TRUE(log.Contains("Error in RPC no_such_procedure: "));
    EXPECT_TRUE(connection->GetLoginError().has_value());
    std::ifstream events(sdk->EventsPath());
    // The whole file is read as text, since it is enough that the failed call left a timing event
    // and a record with a stack trace.
    std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"backend_rpc\""), std::string::npos);
    EXPECT_NE(all.find("\"stackTrace\""), std::string::npos);
}

TEST(BackendConnection, MalformedNotificationsFailTheirHandlingOnly) {
    Backend backend;
    std::vector<std::string> tickets;
    BackendConnection::Handlers handlers;
    // A notification without a usable ticket still reaches the handler; "none" makes that visible
    // in the list.
    handlers.matchmakingStarted = [&](const std::optional<std::string>& ticket) {
        tickets.push_back(ticket.value_or("none"));
    };
    auto connection = backendtest::Connect(backend.server, "notify-device-1", handlers);
    BringUp(*backend.world, *connection);
    backendtest::LogLines log;
    auto& world = *backend.world;
    // Kept as text so that the whole inventory can be compared after the broken notifications.
    const std::string heldInventory = connection->GetInventory().ToString();
    struct Case {
        std::int32_t code;
        const char* content;
        bool fails;
    };
    // Fields of the wrong type or text that is not JSON make the handling fail. A ticket of the
    // wrong type is the exception: it is treated as absent. Codes 0 and 9 have no handling and are
    // only logged, which is not a failure.
    const Case cases[] = {{3, R"({"match_id":"m","team_id":"zero","player_count":2})", true},
                          {6, R"({"someone":{"party_id":"p"}})", true},
                          {8, R"({"inventory":[1]})", true},
                          {2, "not json", true},
                          {2, R"({"ticket":7})", false},
                          {0, "{}", false},
                          {9, "{}", false}};
    for (const auto& c : cases) {
        const auto task = connection->HandleNotification({"n1", c.code, c.content, "2024-01-01T00:00:00Z"});
        // Waits with Pump because Await would throw the task's error, and here the failure itself
        // is what is checked.
        Pump(world, [&] { return task.Done(); });
        EXPECT_EQ(task.Failed(), c.fails) << c.code << " " << c.content;
    }
    // Exactly one entry: the numeric ticket reached the handler as absent, while the text that was
    // not JSON never got that far.
    EXPECT_EQ(tickets, std::vector<std::string>{"none"});
    EXPECT_TRUE(log.Contains("Unhandled code 0"));
    EXPECT_TRUE(log.Contains("Unhandled code 9"));
    EXPECT_EQ(connection->GetInventory().ToString(), heldInventory) << "an unreadable inventory replaces nothing";
}

TEST(BackendConnection, FailedLoadsReportFailureAndKeepWhatIsHeld) {
    Backend backend;
    auto connection = backendtest::Connect(backend.server, "failing-loads-device");
    BringUp(*backend.world, *connection);
    // Changed locally and never saved, so a failed reload that cleared or replaced the record
    // would show.
    connection->GetPlayerData().selectedHeroId = "tank";
    const std::string username = connection->GetUsername();
    const std::int32_t partyStatus = connection->GetReadOnlyPlayerData().partyStatus;
    // SIGKILL ends the process at once with no orderly shutdown, so the requests that follow get
    // no answer.
    backend.server.Stop(SIGKILL);
    EXPECT_FALSE(Await(*backend.world, connection->Refresh()));
    EXPECT_FALSE(Await(*backend.world, connection->RefreshReadOnlyPlayerData()));
    EXPECT_FALSE(Await(*backend.world, connection->Save()));
    EXPECT_EQ(connection->GetPlayerData().selectedHeroId, "tank");
    EXPECT_EQ(connection->GetReadOnlyPlayerData().partyStatus, partyStatus);
    EXPECT_EQ(connection->GetUsername(), username);
    EXPECT_EQ(connection->Referrals(), std::nullopt);
    EXPECT_TRUE(connection->GetLoginError().has_value());
}

TEST(BackendConnection, RepliesAndSocketEventsFinishOnTheMainThread) {
    Backend backend;
    backendtest::LogLines log;
    auto connection = backendtest::Connect(backend.server, "main-thread-device-0001");
    std::vector<std::thread::id> resumedOn;
    // The lambda is a coroutine, and its captures live in the lambda object, not in the
    // coroutine's frame. `probe` must therefore stay alive until the task is done, which a lambda
    // called as a temporary would not.
    auto probe = [&]() -> engine::Task<> {
        static_cast<void>(co_await connection->TryToLoginAndLoad());
        resumedOn.push_back(std::this_thread::get_id());
        static_cast<void>(co_await connection->Refresh());
        resumedOn.push_back(std::this_thread::get_id());
    };
    engine::Task<> probing = probe();
    ASSERT_TRUE(Pump(*backend.world, [&] { return probing.Done(); })) << "a reply finished off the main thread is lost";
    // One id is recorded after each of the two waits, and both must be this thread, the one that
    // runs the world's frames.
    EXPECT_EQ(resumedOn, std::vector<std::thread::id>(2, std::this_thread::get_id()));
    BringUp(*backend.world, *connection);
    EXPECT_TRUE(log.Contains("The backend socket connected"));
    EXPECT_FALSE(log.Contains("completed off the thread that made it"));
}

TEST(BackendConnection, PushMessagesCarryTheirLocalTime) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    // The world is built by hand so that the local zone is fixed at one hour ahead of UTC,
    // whatever the machine's own setting. The task queue is therefore added here too.
    engine::Environment environment;
    environment.zoneOffset = [](auto) { return std::chrono::minutes(60); };
    engine::World world(environment);
    world.CreateObject("Queue").AddComponent<MainThreadTaskQueue>();
    auto connection = backendtest::Connect(server, "push-device-00001");
    BringUp(world, *connection);
    backendtest::LogLines log;
    // 2021-03-01 17:30:00 UTC
    const auto pushAt = std::chrono::system_clock::time_point(std::chrono::seconds(1614619800));
    // 17:30 UTC is sent as 18:30 with the offset +01:00, the same instant in local form. Absent
    // data is written as null, not left out.
    EXPECT_TRUE(Await(world, connection->SchedulePushNotification(pushAt, "T", "B", std::nullopt)));
    EXPECT_TRUE(log.Contains(
        R"(Send rpc send_push_notification {"pushAt":"2021-03-01T18:30:00+01:00","title":"T","body":"B","data":null})"));
    // A fraction of a second appears only when there is one, without trailing zeros: 250 ms
    // becomes ".25".
    EXPECT_TRUE(Await(world, connection->SchedulePushNotification(pushAt + std::chrono::milliseconds(250), "T", "B",
                                                                  std::map<std::string, std::string>{{"k", "v"}})));
    EXPECT_TRUE(log.Contains(R"("pushAt":"2021-03-01T18:30:00.25+01:00","title":"T","body":"B","data":{"k":"v"}})"));
}
