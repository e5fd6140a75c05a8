/*
 * Follows a referral from the link that starts the game to the friend request and the reward
 * screen. LinkedGame joins a live server, a player and a deep link platform; DeepLinkSingleton
 * takes the referrer out of the link and stores it in the preferences, and AddReferrerOverlay
 * looks that player up and makes the offer. Several tests stop the server at a chosen moment, so
 * that one particular request goes unanswered. The platform, share sheet and hero view factory are
 * set through static functions and must be taken back after use.
 */
#include "client/flow/flow_types.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/meta/onboarding/tutorial_overlay.h"
#include "client/meta/progression/referral_reward_screen.h"
#include "client/meta/social/deep_link_singleton.h"
#include "client/meta/social/referral_screens.h"
#include "platform/engine/platform/preferences.h"
#include "platform/sdk/deep_link.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace client;

namespace {

// Keeps its own copy of the text, since a string_view need not outlive the call.
struct FakeClipboard : sdk::Clipboard {
    std::string text;
    void SetText(std::string_view copied) override { text = copied; }
};

/// A player whose game was started with `launch` as its arguments.
struct LinkedGame {
    explicit LinkedGame(std::vector<std::string> launch, const std::string& device = "link-device-0001")
        : player(server, device) {
        // The session is opened and the platform set before the component is created, so the
        // singleton starts with the launch link already waiting.
        links.OpenSession(launch);
        DeepLinkSingleton::SetPlatform(&links);
        UI::AddFriendScreen::SetShareSheet(&sheet);
        singleton = &player.world->CreateObject("Deep links").AddComponent<DeepLinkSingleton>();
    }
    // The static pointers lead to members of this object. The destructor's body runs before the
    // members are destroyed, so they are cleared while still valid and the next game does not find
    // dangling ones.
    ~LinkedGame() {
        DeepLinkSingleton::SetPlatform(nullptr);
        UI::AddFriendScreen::SetShareSheet(nullptr);
    }
    // Members are built in the order written, and that order matters: the player needs the server,
    // the links need the folder and the player's clock, and the sheet needs the clipboard.
    metatest::Server server;
    metatest::Player player;
    backendtest::TempDir sdkFolder;
    sdk::DeepLinkSdk links{sdkFolder.Path(), player.clock, MainThreadTaskQueue::Executor()};
    FakeClipboard clipboard;
    sdk::ShareSheet sheet{clipboard};
    // Belongs to the player's world, so it is valid only as long as the player is.
    DeepLinkSingleton* singleton = nullptr;
};

TEST(DeepLinks, ALaunchLinkStoresItsReferrerForANewAccount) {
    // The option in front shows that the link is found among other launch arguments.
    LinkedGame game({"--verbose", "skirlane://open?channel=Referral&referrerId=friend-42"});
    ASSERT_TRUE(game.player.BringUp());
    ASSERT_TRUE(game.player.Pump([&] { return DeepLinkSingleton::InstanceInitialized(); }));
    EXPECT_EQ(game.singleton->Referrers(), std::vector<std::string>{"friend-42"});
    EXPECT_EQ(game.player.world->Prefs().GetString(DeepLinkSingleton::referrerKeyName), R"(["friend-42"])");
    EXPECT_EQ(game.player.backend->GetPlayerData().referrerId, "friend-42");

    // This referrer is already stored, so registering it again must not add a second entry.
    game.singleton->RegisterReferrer("friend-42");
    game.singleton->RegisterReferrer(game.player.backend->GetUID()); // One's own link refers nobody.
    EXPECT_EQ(game.singleton->Referrers().size(), 1u);
    // Removing an id that is not in the list leaves the stored referrer alone.
    game.singleton->RemoveReferrer("nobody");
    EXPECT_EQ(game.singleton->GetFirstReferrer(), "friend-42");
    game.singleton->RemoveReferrer("friend-42");
    EXPECT_FALSE(game.singleton->HasUnhandledReferrals());
    // Removal is written through to the preferences as an empty list, so a handled referrer does
    // not come back on a reload.
    EXPECT_EQ(game.player.world->Prefs().GetString(DeepLinkSingleton::referrerKeyName), "[]");
}

TEST(DeepLinks, RefusedLinksAndStoredGarbageLeaveNoReferrer) {
    // One link for each reason to refuse: a space in the id, an overlong id, angle brackets, and
    // the same parameter given twice.
    for (const std::string& link : std::vector<std::string>{
             "skirlane://open?referrerId=a b", "skirlane://open?referrerId=" + std::string(3000, 'x'),
             "skirlane://open?referrerId=<script>", "skirlane://open?referrerId=1&referrerId=2"}) {
        LinkedGame game({link});
        EXPECT_TRUE(game.links.DeepLinkError().has_value()) << link;
        ASSERT_TRUE(game.player.BringUp());
        // A referrer that must not appear cannot be waited for, so a few frames give a wrong one
        // the chance to show up.
        game.player.Frames(3);
        EXPECT_FALSE(game.singleton->HasUnhandledReferrals()) << link;
        EXPECT_EQ(game.player.backend->GetPlayerData().referrerId, "") << link;
    }
    LinkedGame game({});
    // The number makes the whole list invalid: the well-formed "a" before it is dropped too.
    game.player.world->Prefs().SetString(DeepLinkSingleton::referrerKeyName, R"(["a", 3])");
    game.singleton->ReloadReferrers();
    EXPECT_FALSE(game.singleton->HasUnhandledReferrals());
}

TEST(DeepLinks, TheShareLinkIsAnsweredInALaterFrameAndCopiedFromTheSheet) {
    LinkedGame game({});
    RegisterFlowTypes(); // The screen shows its hero through the lobby's hero display.
    game.player.Screen("meta/screens/add_friend_screen.json");
    ASSERT_TRUE(game.player.BringUp());
    EXPECT_EQ(
        DeepLinkSingleton::ShareLinkRequest("u1"),
        R"({ "channel": "Referral", "feature": "Referral Link", "campaign": "Offer Referral Hero", "branch": "prod", "referrerId": "u1" })");
    auto& screen = *UI::AddFriendScreen::Instance();
    screen.ReferralLinkPressed();
    screen.FriendLinkPressed(); // Still waiting for the first: ignored.
    EXPECT_TRUE(screen.IsProcessing());
    EXPECT_FALSE(game.sheet.Pending());
    ASSERT_TRUE(game.player.Pump([&] { return !screen.IsProcessing(); }));
    ASSERT_TRUE(game.sheet.Pending());
    const std::string text = game.sheet.Pending().value_or(sdk::ShareContent{}).text;
    const std::string prefix = "Let's be friends on Skirlane! ";
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the prefix.
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    EXPECT_NE(text.find(game.player.backend->GetUID()), std::string::npos);
    EXPECT_TRUE(game.sheet.CopyText());
    EXPECT_EQ(game.clipboard.text, text);
    // The shared link itself opens a game that names this player as its referrer.
    const std::string link = text.substr(prefix.size());
    ASSERT_EQ(link.rfind("skirlane://", 0), 0u) << link;
    // The parsed parameters carry the id under "ReferrerId" with a capital R, while the link
    // request above spells it "referrerId".
    EXPECT_EQ(sdk::ParseDeepLink(link).at("ReferrerId"), game.player.backend->GetUID());
}

TEST(ReferrerOffer, AnUnknownReferrerIsDroppedAndTheOfferClosesOnce) {
    LinkedGame game({"skirlane://open?referrerId=no-such-player"});
    game.player.Screen("meta/screens/add_referrer_overlay.json");
    ASSERT_TRUE(game.player.BringUp());
    // The singleton takes in the launch link during later frames; until then GetFirstReferrer has
    // nothing to hand to the offer.
    ASSERT_TRUE(game.player.Pump([&] { return game.singleton->HasUnhandledReferrals(); }));
    auto& offer = *UI::AddReferrerOverlay::Instance();
    offer.DisplayReferrer(game.singleton->GetFirstReferrer().value_or(""));
    // Here the server does answer, and says that there is no such player. That is final, so the
    // offer closes and the referrer is forgotten, unlike a look-up that gets no answer, which is
    // tried again.
    ASSERT_TRUE(game.player.Pump([&] { return !offer.IsShowingReferrer(); }));
    EXPECT_FALSE(UI::AddReferrerOverlay::IsScreenVisible());
    EXPECT_FALSE(game.singleton->HasUnhandledReferrals()); // Later prompts are not held back.

    // A real player: the offer shows their name, literally.
    auto other = backendtest::Connect(*game.server.process, "link-device-0002");
    backendtest::BringUp(*game.player.world, *other);
    ASSERT_TRUE(game.player.Await(other->UpdateUsername("tag<b>")));
    offer.DisplayReferrer(other->GetUID());
    // The overlay becomes visible only after the look-up has brought the name, so the text can be
    // checked from here on.
    ASSERT_TRUE(game.player.Pump([] { return UI::AddReferrerOverlay::IsScreenVisible(); }));
    EXPECT_FALSE(offer.requestField.Get()->markup);
    offer.Close();
    // The second Close finds no offer and must change nothing. Turning the offer down still counts
    // as having considered it, which the onboarding flag below records.
    offer.Close();
    EXPECT_FALSE(offer.IsShowingReferrer());
    EXPECT_TRUE(game.player.backend->GetOnboardingState().hasConsideredFriendingReferrer);

    // Accepting sends one request and the confirmation names the referrer, literally.
    offer.DisplayReferrer(other->GetUID());
    ASSERT_TRUE(game.player.Pump([] { return UI::AddReferrerOverlay::IsScreenVisible(); }));
    offer.AddReferrerPressed();
    // The second press comes while the first request is still out, and the count of one event
    // below shows that it sent nothing.
    offer.AddReferrerPressed();
    ASSERT_TRUE(game.player.Pump([&] { return !offer.IsShowingReferrer(); }));
    UI::AddFriendConfirmationOverlay& sent = *offer.confirmOverlay.Get();
    EXPECT_TRUE(sent.GetObject().ActiveSelf());
    EXPECT_EQ(sent.usernameText.Get()->text, "tag<b>");
    EXPECT_FALSE(sent.usernameText.Get()->markup);
    EXPECT_EQ(game.player.Events("friend_request_sent"), 1);
    sent.ConfirmPressed();
    EXPECT_FALSE(sent.GetObject().ActiveSelf());
}

TEST(ReferrerOffer, AFriendRequestThatDoesNotGetThroughHoldsTheOfferThenClosesItSayingSo) {
    LinkedGame game({});
    game.player.Screen("meta/screens/add_referrer_overlay.json");
    ASSERT_TRUE(game.player.BringUp());
    auto other = backendtest::Connect(*game.server.process, "link-device-0003");
    backendtest::BringUp(*game.player.world, *other);
    ASSERT_TRUE(game.player.Await(other->UpdateUsername("Marlow")));
    auto& offer = *UI::AddReferrerOverlay::Instance();
    offer.DisplayReferrer(other->GetUID());
    ASSERT_TRUE(game.player.Pump([] { return UI::AddReferrerOverlay::IsScreenVisible(); }));
    // Stopped only once the offer is visible: the look-up has succeeded, and the friend request is
    // what fails.
    game.server.process->Stop(SIGTERM);
    offer.AddReferrerPressed();
    // Both buttons are locked while the request is out, so it can be neither repeated nor
    // dismissed before its outcome is known.
    EXPECT_FALSE(offer.addButton.Get()->interactable);
    EXPECT_FALSE(offer.dismissButton.Get()->interactable);
    offer.Close(); // A dismiss while the request is out waits for its answer.
    EXPECT_TRUE(offer.IsShowingReferrer());
    ASSERT_TRUE(game.player.Pump([&] { return !offer.IsShowingReferrer(); }));
    EXPECT_FALSE(UI::AddReferrerOverlay::IsScreenVisible());
    UI::AddFriendConfirmationOverlay& told = *offer.confirmOverlay.Get();
    ASSERT_TRUE(told.GetObject().ActiveSelf());
    EXPECT_TRUE(told.ShowsFailure());
    EXPECT_EQ(told.titleText.Get()->text, "Request not sent");
    EXPECT_EQ(told.usernameText.Get()->text, "Marlow");
    // A request that failed is counted under its own event and must not show up among those sent.
    EXPECT_EQ(game.player.Events("friend_request_sent"), 0);
    EXPECT_EQ(game.player.Events("friend_request_not_sent"), 1);
    EXPECT_TRUE(offer.addButton.Get()->interactable) << "the next offer takes presses again";

    // A request that went restores the confirmation's own words.
    told.Activate("Marlow");
    EXPECT_EQ(told.titleText.Get()->text, "Request sent");
    EXPECT_EQ(told.captionText.Get()->text, "Your friend request went to");
}

TEST(ReferrerOffer, WaitsLongerAfterEachUnansweredLookUpUpToAMinute) {
    // The wait is two to the power of the failures, in seconds, capped at 60: five failures give
    // 32, and six would give 64 and so give 60. Forty checks that a large count stays at the cap
    // instead of overflowing.
    for (auto [failures, seconds] : {std::pair{1, 2.0f}, {2, 4.0f}, {3, 8.0f}, {5, 32.0f}, {6, 60.0f}, {40, 60.0f}})
        EXPECT_EQ(UI::AddReferrerOverlay::RetryDelay(failures), seconds) << failures;
}

TEST(ReferrerOffer, ALookUpWithoutAnswerIsAskedAgainUntilAnsweredAndHoldsNoPromptBackMeanwhile) {
    LinkedGame game({});
    // The tutorial overlay chooses which prompt comes next, and the lobby and matchmaking overlay
    // are set up for it to do so.
    engine::Object& lobbyObject = game.player.world->CreateObject("Lobby");
    auto& lobby = lobbyObject.AddComponent<UI::Lobby>();
    lobby.panel = &game.player.world->CreateObject("Lobby panel", &lobbyObject);
    game.player.world->CreateObject("Matchmaking").AddComponent<MatchmakingOverlay>();
    game.player.Screen("meta/screens/tutorial_overlay.json");
    game.player.Screen("meta/screens/add_referrer_overlay.json");
    const UI::TutorialOverlay& director = *UI::TutorialOverlay::Instance();
    ASSERT_TRUE(game.player.BringUp());
    // With these steps marked as done, the director has only the later prompts left to choose
    // from, which here are PressPlay and Referrer.
    for (const char* flag : {"setUsernameComplete", "controlsLearned", "practiceGameComplete",
                             "rookieSelectionComplete", "lootboxTutorialComplete"})
        ASSERT_TRUE(game.player.Await(game.player.backend->SetOnboardingState(flag, true)));
    auto other = backendtest::Connect(*game.server.process, "link-device-0004");
    backendtest::BringUp(*game.player.world, *other);
    ASSERT_TRUE(game.player.Await(other->UpdateUsername("Quill")));
    UI::Lobby::ShowScreen();

    // The port is noted while the process still runs, because the server started later must listen
    // where the player already looks for it.
    const std::uint16_t port = game.server.process->Port();
    game.server.process->Stop(SIGTERM);
    // Registered after the server has gone, so the very first look-up already gets no answer.
    game.singleton->RegisterReferrer(other->GetUID());
    auto& offer = *UI::AddReferrerOverlay::Instance();
    // The two states differ on purpose: the offer keeps its referrer between attempts, yet gives
    // up its hold on the other prompts until it has something to show.
    ASSERT_TRUE(game.player.Pump([&] { return offer.IsShowingReferrer() && !offer.HoldsPrompts(); }));
    game.player.Frames(2);
    EXPECT_EQ(director.LastStep(), UI::TutorialOverlay::Step::PressPlay) << "the next prompt is not held back";
    EXPECT_FALSE(UI::AddReferrerOverlay::IsScreenVisible());
    EXPECT_EQ(game.singleton->GetFirstReferrer(), other->GetUID()) << "the referrer stays stored";
    game.player.Frames(400); // Several waits of no answer.
    EXPECT_TRUE(offer.IsShowingReferrer());

    // The same folder and port bring back the same server with its accounts, so the next attempt
    // finds Quill without the referrer being registered again.
    game.server.process = std::make_unique<backendtest::ServerProcess>(game.server.dir.Path(), port);
    ASSERT_TRUE(game.player.Pump([] { return UI::AddReferrerOverlay::IsScreenVisible(); }));
    EXPECT_TRUE(offer.HoldsPrompts());
    EXPECT_EQ(offer.requestField.Get()->text.rfind("Quill invited you", 0), 0u);
    game.player.Frames(2);
    // Now that the offer is on screen it holds the prompts, and the director moves from PressPlay
    // to the referrer step.
    EXPECT_EQ(director.LastStep(), UI::TutorialOverlay::Step::Referrer);
    // Counted once for the offer shown, not once for each look-up that was tried.
    EXPECT_EQ(game.player.Events("send_friend_request_considered"), 1);
}

// The referral reward's own screen: its hero on a spotlit stage, the thanks naming the reward, and the card's count;
// all of it goes when the screen hides.
TEST(ReferralReward, TheScreenStandsTheRewardsHeroOnItsStageAndThanksThePlayer) {
    metatest::Server server;
    metatest::Player player(server, "referral-reward-device-0001");
    player.Screen("meta/screens/referral_reward_screen.json");
    ASSERT_TRUE(player.BringUp());
    RoomCatalogue heroes;
    heroes.heroes = {{"tarvick", "hero/tarvick", "Tarvick", true}, {"fennowy", "hero/fennowy", "Fennowy", false}};
    // The catalogue and the view factory must be in place before ShowScreen, which puts the hero
    // on stage at once: no frame runs before the checks.
    RoomCatalogue::Install(heroes);
    // A bare object named after the hero is enough of a model here, as the test asks only which
    // hero stands on the stage and whether one does.
    MenuHeroManager::SetViewFactory([](const RoomCatalogue::Hero& hero, engine::Object& parent) {
        return &parent.GetWorld().CreateObject(hero.name, &parent);
    });
    UI::ReferralRewardScreen::ShowScreen();
    auto& screen = *UI::ReferralRewardScreen::Instance();
    EXPECT_EQ(screen.cardCount.Get()->text, "+2");
    EXPECT_EQ(screen.thankYouText.Get()->text,
              "You did it! Someone joined the fight in Skirlane thanks to you. Here's your Friend Bonus!");
    MenuHeroManager& stage = *screen.heroManager.Get();
    EXPECT_EQ(stage.ShowingHeroId(), "hero/fennowy");
    EXPECT_TRUE(screen.heroSpotlight.Get()->ActiveSelf());
    EXPECT_EQ(screen.heroImage.Get()->colour.w, 0) << "the portrait gives way to the model";
    EXPECT_TRUE(screen.milestoneAnimator.Get()->GetBool("unlockedNotCollected"));

    // Hiding also takes effect within the call, so the stage, spotlight and animator are checked
    // without running a frame.
    UI::ReferralRewardScreen::HideScreen();
    EXPECT_EQ(stage.HeroInstance(), nullptr);
    EXPECT_FALSE(screen.heroSpotlight.Get()->ActiveSelf());
    EXPECT_FALSE(screen.milestoneAnimator.Get()->GetBool("unlockedNotCollected"));
    // The factory is static and would stay in place for later tests, so an empty one replaces it.
    MenuHeroManager::SetViewFactory({});
}

} // namespace
