/*
 * Drives the in-match screens without a real match: the bad network icon, the leave button, the
 * region settings and the end of a match that has no menus. Each test builds a world, adds the
 * component under test, runs frames by hand and reads public fields such as alpha or text. The
 * match link test also runs a relay, a client link and a session over a simulated network, moving
 * their clock and the world's forward together. Preferences and installed callbacks live outside
 * the world, so tests that change them put them back or clear them.
 */
#include "client/backend/game_region.h"
#include "client/flow/match_screens/in_match_screens.h"
#include "client/flow/match_start/local_match_end.h"
#include "client/flow/match_start/match_link_health.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/match/game_manager.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/relay/relay_client.h"
#include "platform/kit/relay/relay_server.h"
#include "platform/kit/relay/simulated_network.h"
#include "platform/kit/session/session.h"
#include "tests/flow/flow_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One pong of 350 is over the threshold of 200 and lasts a single frame. The counts run from
// there: still fading at 59 frames, full at 65 and 115, gone at 195. The good pong of 40 must not
// cut the cycle short.
TEST(BadNetworkIndicator, ABadPingForOneFrameShowsTheIconForItsWholeMinimum) {
    flow_test::RealtimeWorld rt;
    auto& icon = rt.world.CreateObject("Icon").AddComponent<client::BadNetworkIndicator>();
    icon.badPingThreshold = 200;
    rt.Frames(10);
    EXPECT_EQ(icon.alpha, 0);
    client::RealtimeClient::Instance()->ReportPong(350);
    rt.Frames(1);
    client::RealtimeClient::Instance()->ReportPong(40);
    rt.Frames(58);
    EXPECT_LT(icon.alpha, 1) << "it fades in over a second";
    rt.Frames(6);
    EXPECT_EQ(icon.alpha, 1);
    rt.Frames(50);
    EXPECT_EQ(icon.alpha, 1) << "shown for at least a second once in";
    rt.Frames(80);
    EXPECT_EQ(icon.alpha, 0) << "then faded out";
}

/// A game without state, for a session that only carries inputs.
struct BareFrame final : kit::FrameBase {
    // With no state to hash, the tick number stands in, so two frames of the same number agree.
    std::uint64_t CalculateChecksum() override { return static_cast<std::uint64_t>(Number); }
    void CopyFrom(const kit::FrameBase& other) override { CopyBaseFrom(other); }
    std::vector<std::uint8_t> Serialize() override { return {}; }
    // Serialize writes no bytes, so there is nothing to read back.
    void Deserialize(std::span<const std::uint8_t>) override {}
};
struct BareGame final : kit::Simulation {
    std::unique_ptr<kit::FrameBase> CreateFrame() override { return std::make_unique<BareFrame>(); }
    void InitializeFrame(kit::FrameBase&) override {}
    void SimulateTick(kit::FrameBase&) override {}
};

// The icon's threshold is 250 ms. A round trip of 40 shows nothing, 600 shows the icon alone, and
// 3600 shows the icon and the message.
TEST(BadNetworkIndicator, FollowsTheMatchLinkAndSaysWhenItsRoundTripIsBeyondReach) {
    struct Case {
        std::int64_t roundTripMs;
        bool icon;
        bool told;
    };
    for (const Case c : {Case{40, false, false}, Case{600, true, false}, Case{3600, true, true}}) {
        flow_test::RealtimeWorld rt;
        // The rooms' round trip is fine: only the match link can make the icon show.
        client::RealtimeClient::Instance()->ReportPong(30);
        auto& icon = rt.world.CreateObject("Icon").AddComponent<client::BadNetworkIndicator>();
        icon.badPingThreshold = 250;
        auto& line = rt.world.CreateObject("Message").AddComponent<engine::Text>();
        icon.message = line;

        kit::SimulatedNetwork network(7);
        constexpr kit::PeerId relayNode = 100;
        kit::RelaySettings settings;
        settings.MatchConfig = {1, 2, 3};
        kit::RelayServer relay(network.Endpoint(relayNode), settings);
        relay.Admit(0, 0);
        // The whole round trip goes on the client's profile, so 600 ms becomes 600,000
        // microseconds; the relay's endpoint gets no profile.
        network.SetProfile(0, {.LatencyMicroseconds = c.roundTripMs * 1000});
        kit::RelayClient link(network.Endpoint(0), relayNode);
        BareGame game;
        // Declared after the link and the game it is given, so it is destroyed before them.
        std::unique_ptr<kit::Session> session;
        client::MatchLinkWatch watch;
        watch.MakeCurrent();
        bool shown = false, told = false;
        // Integer division gives 16,666 microseconds, so the loop makes 720 passes and the last
        // 360 of them are judged.
        constexpr std::int64_t frame = 1'000'000 / 60;
        for (std::int64_t now = frame; now < 12'000'000; now += frame) {
            // Time moves on the network first, so that the relay and then the client act on what
            // has arrived by now.
            network.AdvanceTo(now);
            relay.Update(now);
            // Until the configuration arrives the loop advances and flushes the link itself;
            // afterwards it updates only the session, which has the link as its channel.
            if (session) {
                session->UpdateMicroseconds(frame);
            } else {
                link.Advance(frame);
                if (link.HasConfiguration()) {
                    kit::SessionStart start;
                    start.Mode = kit::SessionMode::Multiplayer;
                    start.Config.PlayerCount = 1;
                    start.Channel = &link;
                    start.InitialTick = link.InitialTick();
                    start.PollInput = [](std::int32_t, std::int32_t, kit::PlayerInput& input) {
                        input.Flags = kit::InputRepeatable;
                    };
                    session = std::make_unique<kit::Session>(game, std::move(start));
                    // Set before the flush below, which still runs in the pass that creates the
                    // session.
                    link.SetReady(true);
                }
                link.Flush();
            }
            // The session pointer is null until the link has its configuration, so the watch is
            // fed from the connecting phase onwards. Its time is in seconds, the loop's in
            // microseconds.
            watch.Observe(link, session.get(), static_cast<double>(now) / 1e6);
            rt.Frames(1);
            // Judged once the link has settled.
            if (now < 6'000'000) continue;
            // Both flags latch: one judged frame at full alpha counts as shown, while a partly
            // faded icon does not.
            shown = shown || icon.alpha == 1;
            told = told || line.text == client::BadNetworkIndicator::BeyondReachText;
        }
        EXPECT_EQ(shown, c.icon) << c.roundTripMs << " ms";
        EXPECT_EQ(told, c.told) << c.roundTripMs << " ms";
        if (!c.told) EXPECT_EQ(line.text, "");
    }
}

TEST(LeaveButton, LeavesWithoutAnalyticsOrASessionRecord) {
    flow_test::RealtimeWorld rt;
    int left = 0;
    // Only the leave callback is given; the second is null, and the world has no analytics object.
    client::MatchLauncher::InstallRunning({[&] { ++left; }, nullptr});
    rt.world.CreateObject("Leave").AddComponent<client::LeaveButton>().LeaveGame();
    // The callback refers to the local counter, so it is taken out before the counter goes away.
    client::MatchLauncher::InstallRunning({});
    EXPECT_EQ(left, 1);
}

TEST(RegionChanger, StoresOrForgetsTheRegionAndQuits) {
    flow_test::RealtimeWorld rt;
    auto& changer = rt.world.CreateObject("Region").AddComponent<client::UI::RegionChanger>();
    changer.SetSEA();
    EXPECT_EQ(client::GameRegion::LoadFromPreferences(), client::GameRegion::Tag::SEA);
    EXPECT_TRUE(rt.world.QuitRequested());
    // Clearing removes the stored value, so loading gives an empty optional and later tests find
    // no saved region.
    changer.ClearRegion();
    EXPECT_EQ(client::GameRegion::LoadFromPreferences(), std::nullopt);
}

TEST(CurrentRegionText, NamesTheSavedRegionEachTimeItShows) {
    flow_test::RealtimeWorld rt;
    // The preference outlives a world, so a region left by another test would change the first
    // text.
    client::GameRegion::DeleteFromPreferences();
    engine::Object& dialog = rt.world.CreateObject("Region");
    engine::Object& line = rt.world.CreateObject("Current", &dialog);
    auto& text = line.AddComponent<engine::Text>();
    line.AddComponent<client::UI::CurrentRegionText>();
    EXPECT_EQ(text.text, "No region chosen yet: the game plays on the nearest.");
    // Hiding the parent also deactivates the line. The region is saved while it is hidden, so only
    // the reactivation can bring the new text.
    dialog.SetActive(false);
    client::GameRegion::SaveToPreferences(client::GameRegion::Tag::SEA);
    dialog.SetActive(true);
    EXPECT_EQ(text.text, "You play in SEA.") << "a dialog opened again shows the region saved meanwhile";
    client::GameRegion::DeleteFromPreferences();
}

TEST(LocalMatchEnd, TheTeardownOfAMatchWithoutMenusClosesTheProgram) {
    for (const bool completed : {true, false}) {
        engine::World world;
        // Declared after the world, so it goes first at the end of each pass; the check after the
        // loop relies on that to find the seam empty.
        client::LocalMatchEnd end(world);
        auto& manager = world.CreateObject("Game").AddComponent<client::GameManager>();
        world.RunFrame(1.0f / 60);
        // Both flags are tried as true and as false, because an aborted match must close the
        // program just as a completed one does.
        manager.TeardownGame(completed, completed);
        EXPECT_FALSE(world.QuitRequested()) << "the teardown finishes over the frames that follow";
        for (int frame = 0; frame < 3; ++frame) world.RunFrame(1.0f / 60);
        EXPECT_TRUE(world.QuitRequested()) << completed;
    }
    EXPECT_EQ(client::MenuSeam::Get(), nullptr) << "the seam is taken out with its owner";
}

} // namespace
