/*
 * Follows a matched player from the found match to the start of the game, over a fake realtime
 * service with no backend. The overlay joins the room, the master writes the room's properties,
 * and the overlay stops once the pre-game flag is set. From there the game info screen marks the
 * player ready and starts the match when everyone is, or gives up after a time-out. Tests change
 * the fake's room or raise its events, then run frames, since much of the logic polls.
 */
#include "client/flow/matchmaking/game_info.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/flow/rooms/room_properties.h"
#include "tests/flow/flow_fixture.h"

#include <gtest/gtest.h>

using client::MatchmakingOverlay;
using State = client::MatchmakingOverlay::MatchmakingState;

namespace {

/// The overlay over the fake realtime service, without a backend: the notifications are called directly.
struct Overlay : flow_test::RealtimeWorld {
    Overlay() {
        overlay = &world.CreateObject("Matchmaking").AddComponent<MatchmakingOverlay>();
        overlay->defaultMapName = "quarry";
        overlay->defaultModeName = "Deathmatch";
        // Gives the overlay one frame before a test sends it notifications.
        Frames(1);
    }
    /// Matched into a room of `count` that this client then joins, with `present` members there.
    void MatchAndJoin(int count, int present, int master = 1) {
        // The frame after this lets the overlay send its join request, so the join event arrives
        // in the state that expects it.
        overlay->MatchmakingSucceeded("match-7", 1, count);
        Frames(1);
        // The room is filled before the event is raised, because listeners read it as they are
        // called.
        fake->EnterRoom("match-7", present, master);
        client::RealtimeClient::Instance()->Events().joinedRoom.Raise();
        Frames(1);
    }
    MatchmakingOverlay* overlay = nullptr;
};

TEST(MatchmakingOverlay, TheMasterSetsUpTheMatchedRoomAndEveryoneStops) {
    Overlay o;
    o.overlay->MatchmakingSucceeded("match-7", 1, 2);
    EXPECT_EQ(o.overlay->State(), State::MatchFound);
    // The team is set at once, ahead of the join, so it is already there when the player enters
    // the room.
    EXPECT_EQ(std::get<std::int32_t>(o.fake->PlayerProperties().at("TEAM")), 1);
    o.Frames(1);
    EXPECT_EQ(o.overlay->State(), State::JoiningRoom);
    ASSERT_EQ(o.fake->requests, (std::vector<std::string>{"join-or-create match-7"}));
    EXPECT_FALSE(o.fake->LastOptions().visible);
    EXPECT_EQ(o.fake->LastOptions().maxPlayers, 2);

    o.fake->EnterRoom("match-7", 2);
    client::RealtimeClient::Instance()->Events().joinedRoom.Raise();
    // The event changes the state directly; writing the room's properties takes the next frame.
    EXPECT_EQ(o.overlay->State(), State::WaitingForPreGame);
    o.Frames(1);
    const auto& properties = o.fake->CurrentRoom().properties;
    EXPECT_EQ(std::get<std::string>(properties.at("MAP")), "quarry");
    // The default mode is given by its display name, Deathmatch, and stored in the room as an id.
    EXPECT_EQ(std::get<std::string>(properties.at("MODE")), "mode-dm");
    EXPECT_EQ(std::get<std::string>(properties.at("CHARACTERLIST")), "AllHeroes");
    EXPECT_EQ(std::get<std::int32_t>(properties.at("BOTCOUNT")), 0);
    EXPECT_TRUE(std::get<bool>(properties.at("PREGAME")));
    // The master closes the room as it sets it up, so no one else can enter a match being
    // prepared.
    EXPECT_FALSE(o.fake->CurrentRoom().open);
    o.Frames(1);
    EXPECT_EQ(o.overlay->State(), State::Stopped);
}

TEST(MatchmakingOverlay, TheMasterWaitsForLateMembersOnlyUntilTheTimeOut) {
    Overlay o;
    // Three are expected and two are there. After 61 frames in the room the master still waits;
    // 300 frames later it has gone ahead without the third.
    o.MatchAndJoin(3, 2);
    o.Frames(60);
    EXPECT_EQ(o.fake->CurrentRoom().properties.count("PREGAME"), 0u);
    o.Frames(5 * 60);
    EXPECT_TRUE(client::RoomProperties::GetPreGame());
}

TEST(MatchmakingOverlay, LosingTheRoomWhileWaitingStopsIt) {
    Overlay o;
    // Member 2 is the master, so this client only waits for the flag and stays in that state.
    o.MatchAndJoin(2, 2, 2);
    EXPECT_EQ(o.overlay->State(), State::WaitingForPreGame);
    o.fake->state = client::RealtimeService::State::Disconnected;
    // No event is raised for the loss, so the overlay has to notice it by polling in the next
    // frame.
    o.fake->room.reset();
    o.Frames(1);
    EXPECT_EQ(o.overlay->State(), State::Stopped);
}

TEST(MatchmakingOverlay, AClosedOrFullRoomStopsAndOtherFailuresRetry) {
    for (int code : {32764, 32765, 32758}) {
        Overlay o;
        o.overlay->MatchmakingSucceeded("match-7", 1, 2);
        o.Frames(1);
        client::RealtimeClient::Instance()->Events().joinFailed.Raise(code, "no");
        // Codes 32764 and 32765 end the attempt. 32758 returns to MatchFound, the state from which
        // a frame sends the join request again.
        EXPECT_EQ(o.overlay->State(), code == 32758 ? State::MatchFound : State::Stopped) << code;
    }
}

TEST(MatchmakingOverlay, LaterNotificationsDoNotUndoAFoundMatch) {
    Overlay o;
    o.overlay->MatchmakingStarted("t-1");
    EXPECT_EQ(o.overlay->State(), State::Searching);
    // No frame runs after this, so the state stays at MatchFound and shows that neither later call
    // moved it.
    o.overlay->MatchmakingSucceeded("match-7", 0, 2);
    o.overlay->SilentAbandon();
    o.overlay->MatchmakingStarted("t-2");
    EXPECT_EQ(o.overlay->State(), State::MatchFound);
}

TEST(MatchmakingOverlay, PicksOnlyWhatBothListsHave) {
    Overlay o;
    // The pick is random, so it is drawn repeatedly; quarry and moon are each in one list only and
    // must not appear.
    for (int i = 0; i < 20; ++i) {
        const auto pick = o.overlay->GetRandomSelection({"quarry", "orchard"}, {"orchard", "moon", "orchard"});
        EXPECT_EQ(pick, "orchard");
    }
    EXPECT_EQ(o.overlay->GetRandomSelection({"quarry"}, {"moon"}), std::nullopt);
    // An empty list means no choice, not that everything is allowed.
    EXPECT_EQ(o.overlay->GetRandomSelection({"quarry"}, {}), std::nullopt);
}

/// The pre-game screen with its panel, in a matched room of two.
struct PreGame : Overlay {
    PreGame() {
        // Counts starts instead of launching a match. It holds this object's address, which is why
        // the destructor uninstalls it.
        client::MatchLauncher::Install([this](const client::MatchStartRequest&) { ++starts; });
        auto& object = world.CreateObject("Game info");
        engine::Object& panel = world.CreateObject("Panel", &object);
        screen = &object.AddComponent<client::UI::GameInfo>();
        screen->panel = &panel;
        client::RoomPlayerProperties::SetCharacter("hero-tarvick");
        MatchAndJoin(2, 2);
        // Replaces the whole property set, as if the master had finished the setup; the frame
        // after it lets the overlay see the flag.
        fake->CurrentRoom().properties = {{"MAP", std::string("quarry")},
                                          {"MODE", std::string("mode-dm")},
                                          {"BOTCOUNT", std::int32_t{0}},
                                          {"CHARACTERLIST", std::string("AllHeroes")},
                                          {"PREGAME", true}};
        Frames(1);
    }
    ~PreGame() { client::MatchLauncher::Install(nullptr); }
    bool Ready() const { return client::RoomPlayerProperties::LocalReady(); }
    client::UI::GameInfo* screen = nullptr;
    int starts = 0;
};

// Showing the screen marks the player ready. After 180 frames nothing has happened; 62 more pass
// the time-out. The overlay was never told of a ticket, so it stays stopped instead of searching
// again.
TEST(GameInfo, AtTheTimeOutEveryoneLeavesAndOnlyTheTicketHolderSearches) {
    PreGame p;
    client::UI::GameInfo::ShowScreen();
    EXPECT_TRUE(p.Ready());
    p.Frames(3 * 60);
    EXPECT_EQ(p.starts, 0) << "the other member is not ready";
    p.Frames(61 + 1);
    EXPECT_TRUE(p.screen->gameInfoError);
    EXPECT_FALSE(p.Ready());
    EXPECT_FALSE(client::RealtimeClient::InRoom()) << "a member without the ticket leaves too";
    EXPECT_EQ(p.overlay->State(), State::Stopped);
}

// Hidden after 60 frames, the screen withdraws the ready mark. The 300 frames that follow would be
// enough to time out, yet the player stays in the room.
TEST(GameInfo, HidingCancelsTheTimeOut) {
    PreGame p;
    client::UI::GameInfo::ShowScreen();
    p.Frames(60);
    client::UI::GameInfo::HideScreen();
    p.Frames(1);
    EXPECT_FALSE(p.Ready());
    p.Frames(5 * 60);
    EXPECT_FALSE(p.screen->gameInfoError);
    EXPECT_TRUE(client::RealtimeClient::InRoom());
}

TEST(GameInfo, AfterTheStartThePlayerStaysReadyUntilTheRoomIsLeft) {
    PreGame p;
    client::UI::GameInfo::ShowScreen();
    // The other member becomes ready, so all are and the match starts, once.
    p.fake->SetMemberProperty(2, "READY", true);
    p.Frames(2);
    EXPECT_EQ(p.starts, 1);
    // Unlike a hide before the start, this one keeps the ready mark; leaving the room is what
    // clears it.
    client::UI::GameInfo::HideScreen();
    p.Frames(10 * 60);
    EXPECT_TRUE(p.Ready()) << "a slower member still sees this one ready";
    EXPECT_FALSE(p.screen->gameInfoError) << "the time-out was cancelled";
    EXPECT_EQ(p.starts, 1);
    p.fake->LeaveRoom();
    p.Frames(2);
    EXPECT_FALSE(p.Ready());
}

} // namespace
