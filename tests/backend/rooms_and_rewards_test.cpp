/*
 * Exercises chat rooms, party invites, rewards and analytics reports, mostly through the real
 * backend facade talking to a server process. Game builds the server, the world and the facade,
 * and BringUp pumps frames until the facade is initialized, which has to come before anything that
 * needs the connection. Results are read from the components, from the captured log lines, and
 * from the events file and user properties of the analytics SDK. The invite test needs no server
 * and runs on a bare world.
 */
#include "client/backend/backend_singleton.h"
#include "client/backend/chat.h"
#include "client/backend/game_region.h"
#include "client/backend/party_invites.h"
#include "client/backend/reward.h"
#include "client/foundation/player_events.h"
#include "tests/backend/server_process.h"
#include "tests/server/small_catalogue.h"
#include "tests/services/sdk/sdk_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace client;
using backendtest::Await;
using backendtest::Pump;

namespace {

using sdk::test::PropertyOf;

using sdk::test::FixedClock;

/// A running server and a world whose backend facade is up.
struct Game {
    // Members are built in the order written here, and later ones read earlier ones: the server
    // needs dir, the SDK needs profile and clock, and backend needs world, sdk and server. They
    // are destroyed in reverse, so the world goes before the server it is connected to.
    backendtest::TempDir dir;
    std::unique_ptr<backendtest::ServerProcess> server =
        std::make_unique<backendtest::ServerProcess>(servertest::WithSmallCatalogue(dir.Path()));
    backendtest::TempDir profile;
    FixedClock clock;
    std::shared_ptr<sdk::AnalyticsSdk> sdk = std::make_shared<sdk::AnalyticsSdk>(profile.Path(), clock);
    std::unique_ptr<engine::World> world = backendtest::MakeWorld("game-device-0001");
    // Runs while Game is being built. The facade's fields are filled in before any frame is run,
    // so the address, port and key are in place when BringUp starts pumping.
    BackendSingleton& backend = [this]() -> BackendSingleton& {
        world->CreateObject("Analytics").AddComponent<PlayerEvents>(sdk);
        auto& facade = world->CreateObject("Backend").AddComponent<BackendSingleton>();
        facade.ipAddress = "127.0.0.1";
        facade.useCustomPort = true;
        facade.port = server->Port();
        facade.serverKey = server->ServerKey();
        facade.keepLogOn = true;
        facade.surroundings.catalogue.items = {{"rookie_box", "Rookie box", "", ""}};
        return facade;
    }();

    // Returns void because the ASSERT macros can only be used in such a function.
    void BringUp() {
        ASSERT_TRUE(Pump(*world, [] { return BackendSingleton::InstanceInitialized(); }));
    }
    // Reads the file afresh on each call and keeps its order, which the reward test relies on. It
    // searches the raw text, so it needs one event per line and no space after the colons.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        std::ifstream file(sdk->EventsPath());
        std::string line;
        while (std::getline(file, line))
            if (line.find("\"type\":\"event\"") != std::string::npos) {
                // The searched text is 8 characters long, so start lands on the first character of
                // the value; a line with "name":"login" gives login.
                const auto start = line.find("\"name\":\"") + 8;
                names.push_back(line.substr(start, line.find('"', start) - start));
            }
        return names;
    }
};

// Display makes the overlay visible by itself, as a real one would be, and it stays busy until the
// test sets visible to false.
struct FakeOverlay : PartyInviteOverlay {
    bool visible = false;
    std::vector<std::string> shown;
    bool IsVisible() const override { return visible; }
    void Display(const std::optional<std::string>& partyId, const std::optional<std::string>&) override {
        // Only the party id is recorded; the second argument is not looked at.
        shown.push_back(partyId.value_or(""));
        visible = true;
    }
};

} // namespace

TEST(ChatRoomHandle, MovesBetweenRoomsAndStopsRetryingOnceLeft) {
    Game game;
    game.BringUp();
    auto& handle = game.world->CreateObject("Chat").AddComponent<Chat::RoomHandleSingleton>();
    backendtest::LogLines log;
    game.world->CreateObject("Second").AddComponent<Chat::RoomHandleSingleton>();
    game.world->RunFrame(0.02f);
    // The first handle stays the instance; the second one only leaves a line in the log.
    EXPECT_EQ(Chat::RoomHandleSingleton::Instance(), &handle);
    EXPECT_TRUE(log.Contains("because one already exists"));
    // Having no channel is not a way to leave a room. That is what Leave is for.
    EXPECT_THROW(handle.SetChannel(std::nullopt), std::invalid_argument);

    handle.SetChannel(std::string("party.a"));
    ASSERT_TRUE(Pump(*game.world, [&] { return handle.JoinedId() == "party.a"; }));
    handle.SetChannel(std::string("party.b"));
    ASSERT_TRUE(Pump(*game.world, [&] { return handle.JoinedId() == "party.b"; }));
    // Joining the second room must also have left the first on the connection, not just changed
    // the handle's own id.
    EXPECT_FALSE(game.backend.Connection().HasJoinedRoom("party.a"));
    const Chat::DictionaryMessage message{3};
    EXPECT_EQ(message.Serialize(), R"({"messageIdx":3})");
    EXPECT_EQ(Chat::DictionaryMessage::Deserialize(message.Serialize()).messageIdx, 3);
    EXPECT_TRUE(Await(*game.world, handle.SendChatMessage(message.Serialize())));
    // Said the moment the party changes, a message waits for the new room instead of going where it is refused.
    handle.SetChannel(std::string("party.a"));
    EXPECT_TRUE(Await(*game.world, handle.SendChatMessage(message.Serialize())));
    // Nothing was pumped between SetChannel and the send, so the join must have finished while the
    // send was awaited.
    EXPECT_EQ(handle.JoinedId(), "party.a");
    EXPECT_FALSE(log.Contains("Not in this channel"));

    // With the server gone every join fails; once left, the handle stops trying.
    handle.Leave();
    // Leaving takes some frames, so it is waited for while the server can still answer.
    ASSERT_TRUE(Pump(*game.world, [&] { return !handle.JoinedId(); }));
    game.server->Stop(SIGKILL);
    // The client learns of the lost server only after a while. Waiting here makes sure that the
    // join below starts without a connection.
    ASSERT_TRUE(Pump(*game.world, [&] { return !game.backend.WebsocketIsConnected(); }));
    handle.SetChannel(std::string("party.c"));
    // Three errors from a single SetChannel show that the handle tries again on its own.
    ASSERT_TRUE(Pump(*game.world, [&] { return log.Count("Error in JoinChatAsync") >= 3; }));
    handle.Leave();
    // These frames let a join that was already under way fail before the count is taken. The 30
    // frames after it must then add nothing.
    for (int i = 0; i < 5; ++i) game.world->RunFrame(0.02f);
    const std::size_t attempts = log.Count("Error in JoinChatAsync");
    for (int i = 0; i < 30; ++i) game.world->RunFrame(0.02f);
    EXPECT_EQ(log.Count("Error in JoinChatAsync"), attempts);
    EXPECT_FALSE(handle.JoinedId());
}

TEST(PartyInvites, ShownOneAtATimeOldestFirst) {
    auto world = backendtest::MakeWorld();
    backendtest::LogLines log;
    auto& invites = world->CreateObject("Invites").AddComponent<PartyInviteSingleton>();
    world->RunFrame(0.02f);
    // This world has no backend. The component reports that but still queues and shows invites.
    EXPECT_TRUE(log.Contains("Party invite singleton requires backend."));
    invites.OnPartyInvite(std::string("p1"), std::string("u1"));
    invites.OnPartyInvite(std::string("p2"), std::string("u2"));
    // Without an overlay the invite must stay in the queue: p1 is still the first one shown
    // further down.
    invites.ShowNextInvite();
    EXPECT_TRUE(log.Contains("There is no invite overlay, we cannot show the next invite."));
    FakeOverlay overlay;
    // The overlay is asked for through a function, so it can be supplied after invites have
    // already arrived.
    invites.overlay = [&] { return &overlay; };
    invites.ShowNextInvite();
    // The overlay is still showing p1, so this call must neither show p2 nor drop it.
    invites.ShowNextInvite();
    EXPECT_EQ(overlay.shown, std::vector<std::string>{"p1"});
    overlay.visible = false;
    invites.ShowNextInvite();
    EXPECT_EQ(overlay.shown, (std::vector<std::string>{"p1", "p2"}));
    // Showing an invite takes it out of the queue, so nothing is left after the second.
    EXPECT_TRUE(invites.Invites().empty());
}

TEST(Rewards, ClassRewardsReportBothEventsAndCollectOnce) {
    Game game;
    game.BringUp();
    ClassReward reward;
    reward.guid = "reward_rookie";
    reward.name = "Rookie reward";
    reward.item = {"rookie_box", "Rookie box", "Starter box", ""};
    reward.count = 1;
    reward.unlockClass = "Mage";
    // The name comes from the item's third field, not from the reward's own name or the item's
    // second field.
    EXPECT_EQ(reward.GetRewardName(), "Starter box");
    EXPECT_TRUE(reward.IsUnlocked());
    EXPECT_FALSE(reward.IsCollected());
    auto changes = Await(*game.world, reward.CollectOnServer());
    // FAIL leaves the test here, so the empty result is not dereferenced on the next line.
    if (!changes) FAIL() << "the first collection was refused";
    EXPECT_EQ(changes->at(0).count, 1);
    // The same reward collected a second time gives an empty result.
    EXPECT_FALSE(Await(*game.world, reward.CollectOnServer()));
    const auto names = game.EventNames();
    const auto first = std::find(names.begin(), names.end(), "unlock_reward");
    ASSERT_NE(first, names.end());
    // The general event comes first and the class event directly after it, with nothing in
    // between.
    EXPECT_EQ(*std::next(first), "unlock_class_reward");
    // Names are compared whole, so unlock_class_reward does not count. The total is two although
    // the second collection was refused.
    EXPECT_EQ(std::count(names.begin(), names.end(), "unlock_reward"), 2);

    ReferralReward referral;
    referral.unlockMedals = 0;
    // A threshold of 0 medals does not unlock a referral reward by itself.
    EXPECT_FALSE(referral.IsUnlocked());
}

TEST(AnalyticsHub, ThePeriodicRefreshReportsThePlayerAndLeavesAnUnsavedRegionOut) {
    Game game;
    game.BringUp();
    // MakeWorld saved US, which would otherwise be reported as the region.
    GameRegion::DeleteFromPreferences();
    PlayerEvents& hub = *PlayerEvents::Instance();
    Await(*game.world, hub.UpdateAsync());
    auto properties = game.sdk->UserProperties();
    // std::get throws if the property has another type, so this checks that the number was stored
    // as an integer as well as its value.
    EXPECT_EQ(std::get<std::int64_t>(PropertyOf(properties, "experience")), 0);
    EXPECT_EQ(std::get<std::string>(PropertyOf(properties, "username")), game.backend.GetUsername());
    EXPECT_EQ(std::get<std::int64_t>(PropertyOf(properties, "friends")), 0);
    EXPECT_TRUE(properties.contains("user_age_in_days"));
    // With no saved region the property is absent, not present with an empty text.
    EXPECT_FALSE(properties.contains("region"));
    EXPECT_GE(game.backend.GetPlayerData().userAgeInHours, 0);
    GameRegion::SaveToPreferences(GameRegion::Tag::SEA);
    Await(*game.world, hub.UpdateAsync());
    // The properties are fetched again because the copy above was taken before the second update.
    EXPECT_EQ(std::get<std::string>(PropertyOf(game.sdk->UserProperties(), "region")), "SEA");
}

TEST(AnalyticsHub, OnboardingCompletionIsReportedOncePerAccount) {
    Game game;
    std::vector<std::string> deepLinks;
    // Set before BringUp, so that a report made while the backend is starting would be counted
    // too.
    PlayerEvents::Instance()->deepLinkEvent = [&](const std::string& name, const auto&) { deepLinks.push_back(name); };
    game.BringUp();
    // Completion needs all four flags. Each one is awaited before the next is sent.
    for (const char* flag :
         {"controlsLearned", "practiceGameComplete", "rookieSelectionComplete", "hasPlayedMultiplayerGame"})
        ASSERT_TRUE(Await(*game.world, game.backend.SetOnboardingState(flag, true)));
    ASSERT_TRUE(Pump(*game.world, [&] { return game.backend.GetOnboardingState().hasTrackedCompletion; }));
    // Later frames see the same finished state, so a repeated report would turn up here.
    for (int i = 0; i < 10; ++i) game.world->RunFrame(0.02f);
    EXPECT_EQ(std::count(deepLinks.begin(), deepLinks.end(), "COMPLETE_TUTORIAL"), 1);
    const auto names = game.EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "all_onboarding_complete"), 1);
}
