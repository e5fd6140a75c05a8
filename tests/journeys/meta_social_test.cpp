#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/meta_server_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

using namespace std::chrono_literals;

namespace {

// Where the lobby, the friends panel, the party slots and the invitation put their buttons in 1280 x 720.
constexpr int FriendsX = 174, FriendsY = 375;
constexpr int AddByNameX = 942, AddByNameY = 226;
constexpr int NameFieldX = 640, NameFieldY = 346;
constexpr int SendRequestX = 762, SendRequestY = 474;
constexpr int RequestSentOkX = 640, RequestSentOkY = 448;
constexpr int FirstRowAcceptX = 1086, FirstRowAcceptY = 380;
constexpr int FirstRowInviteX = 1189, FirstRowInviteY = 380;
constexpr int CloseFriendsX = 1165, CloseFriendsY = 226;
constexpr int AcceptInviteX = 520, AcceptInviteY = 198;
constexpr int FirstSlotX = 538, FirstSlotY = 647;
constexpr int KickX = 811, KickY = 576;
constexpr int ConfirmKickX = 752, ConfirmKickY = 526;
constexpr int LeavePartyX = 780, LeavePartyY = 52;
constexpr int ReferAFriendX = 174, ReferAFriendY = 662;
constexpr int ShareAgainX = 782, ShareAgainY = 480;
constexpr int ShareMyLinkX = 870, ShareMyLinkY = 414;
constexpr int CopyLinkX = 762, CopyLinkY = 488;
constexpr int CloseSheetX = 528, CloseSheetY = 488;
constexpr int ReferBackX = 52, ReferBackY = 45;
constexpr int AddReferrerX = 510, AddReferrerY = 484;
constexpr int ReferrerAddedOkX = 640, ReferrerAddedOkY = 448;
constexpr int QuickChatX = 1167, QuickChatY = 134;
constexpr int FirstPhraseX = 435, FirstPhraseY = 480;
constexpr int BattleX = 1092, BattleY = 632;
constexpr int ResultsNextX = 640, ResultsNextY = 642;
constexpr int RankDoneX = 640, RankDoneY = 588;
constexpr int RewardsDoneX = 770, RewardsDoneY = 598;
constexpr int CollectReferralRewardX = 922, CollectReferralRewardY = 532;
constexpr int RevealOkX = 640, RevealOkY = 530;
constexpr int LevelUpOkX = 640, LevelUpOkY = 498;

/// Repeats `act` until the log holds `text` `count` times: a press lands only once its screen has been drawn.
bool Until(const journey::Game& game, const std::function<void()>& act, const std::string& text, int count = 1) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        act();
        if (game.WaitFor(text, std::chrono::seconds(2), count)) return true;
    }
    return false;
}

/// Opens the friends list and accepts the request in its first row.
bool AcceptFirstRequest(const journey::Game& game) {
    return Until(
        game,
        [&] {
            game.Click(FriendsX, FriendsY);
            game.Click(FirstRowAcceptX, FirstRowAcceptY);
        },
        "Track event: friend_request_accepted");
}

/// `host` invites the first friend of its list, for the `count`th time, and closes the list; `guest` accepts the
/// invitation once it shows, within `shown`, and asks to join the party.
::testing::AssertionResult InviteIntoParty(const journey::Game& host, const journey::Game& guest, int count,
                                           std::chrono::seconds shown) {
    const bool invited = Until(
        host,
        [&] {
            host.Click(FriendsX, FriendsY);
            host.Click(FirstRowInviteX, FirstRowInviteY);
        },
        "Friend invited.", count);
    if (!invited) return ::testing::AssertionFailure() << "invitation " << count << " was not sent";
    host.Click(CloseFriendsX, CloseFriendsY);
    if (!guest.WaitFor("Show PartyInviteOverlay", shown, count))
        return ::testing::AssertionFailure() << "invitation " << count << " did not show";
    if (!Until(guest, [&] { guest.Click(AcceptInviteX, AcceptInviteY); }, "Send rpc join_party", count))
        return ::testing::AssertionFailure() << "invitation " << count << " was not accepted";
    return ::testing::AssertionSuccess();
}

/// Taps the first party slot, then kick, then confirms.
bool KickFirstSlot(const journey::Game& game) {
    return Until(
        game,
        [&] {
            game.Click(FirstSlotX, FirstSlotY);
            game.Click(KickX, KickY);
            game.Click(ConfirmKickX, ConfirmKickY);
        },
        "Send rpc kick_user");
}

/// Leaves the party by the lobby's leave button, which shows once the party has another member.
bool LeaveParty(const journey::Game& game) {
    return Until(game, [&] { game.Click(LeavePartyX, LeavePartyY); }, "Send rpc leave_party");
}

struct TwoPlayers : ::testing::Test {
    void SetUp() override {
        journey::FinishOnboarding(folder.Path(), "adaline", *server);
        journey::FinishOnboarding(folder.Path(), "bowie", *server);
    }
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server =
        std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");
};

// Two players meet by name: a friend request, its acceptance, a party invitation, leaving, and the kick.
TEST_F(TwoPlayers, BefriendByNameInviteLeaveAndKick) {
    journey::Game ada(folder.Path(), "adaline", *server);
    journey::Game bo(folder.Path(), "bowie", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    ASSERT_TRUE(bo.WaitFor("Show Lobby", 30s));

    ASSERT_TRUE(Until(
        ada,
        [&] {
            ada.Click(FriendsX, FriendsY);
            ada.Click(AddByNameX, AddByNameY);
        },
        "Track event: send_friend_request_considered"));
    // The name is typed into the field afresh on each try, and sent.
    ASSERT_TRUE(Until(
        ada,
        [&] {
            ada.Click(NameFieldX, NameFieldY);
            ada.Press("BackSpace", 12);
            ada.Type("bowie");
            ada.Click(SendRequestX, SendRequestY);
        },
        "Track event: friend_request_sent"));
    ada.Click(RequestSentOkX, RequestSentOkY);

    ASSERT_TRUE(AcceptFirstRequest(bo));
    bo.Click(CloseFriendsX, CloseFriendsY);

    ASSERT_TRUE(Until(ada, [&] { ada.Click(FirstRowInviteX, FirstRowInviteY); }, "Friend invited."));
    ada.Click(CloseFriendsX, CloseFriendsY);

    ASSERT_TRUE(bo.WaitFor("Show PartyInviteOverlay", 20s));
    ASSERT_TRUE(Until(bo, [&] { bo.Click(AcceptInviteX, AcceptInviteY); }, "Send rpc join_party"));

    ASSERT_TRUE(LeaveParty(bo));

    // Invited again and back in, Bo is kicked from his slot.
    ASSERT_TRUE(InviteIntoParty(ada, bo, 2, 20s));
    EXPECT_TRUE(KickFirstSlot(ada));
}

/// The last match of `pattern`'s first group in the log of profile `name`, or empty.
std::string LastInLog(const std::filesystem::path& folder, const std::string& name, const std::regex& pattern) {
    std::ifstream file(folder / (name + ".log"));
    const std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string found;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pattern); it != std::sregex_iterator(); ++it)
        found = (*it)[1].str();
    return found;
}

struct ReferredFriend : ::testing::Test {
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server = [this] {
        journey::WriteTeamMatchServerFolder(folder.Path() / "server");
        return std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");
    }();

    /// A failed journey keeps the games' logs, under the temporary folder, named for the test.
    void TearDown() override {
        if (!HasFailure()) return;
        journey::KeepLogs(folder.Path(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

// Ada shares her link; Bo opens the game with it on a new account, befriends her from the offer it brings, joins
// her party and greets her in the quick chat. Ada kicks him and invites him back, and he plays a team match beside
// her. Bo leaves the party; Ada, who brought a new player, collects the referral reward.
TEST_F(ReferredFriend, ComesByTheLinkPlaysOnTheSameTeamAndEarnsTheReferrerHerReward) {
    journey::FinishOnboarding(folder.Path(), "adaline", *server);
    journey::Game ada(folder.Path(), "adaline", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 40s));
    ASSERT_TRUE(ada.ClickUntil(ReferAFriendX, ReferAFriendY, "Show AddFriendScreen", 20s));
    ASSERT_TRUE(ada.ClickUntil(ShareMyLinkX, ShareMyLinkY, "Track event: opened_share_link", 20s));
    ASSERT_TRUE(ada.ClickUntil(CopyLinkX, CopyLinkY, "ShareSheetScreen: copied the shared text", 20s));
    // The shared text carries a link the game opens by its own scheme.
    const std::string link =
        LastInLog(folder.Path(), "adaline", std::regex(R"(copied the shared text: [^\n]*?(skirlane://[^\s]+))"));
    ASSERT_FALSE(link.empty());
    // The sheet lies over the back button until it has closed.
    ASSERT_TRUE(ada.ClickUntil(CloseSheetX, CloseSheetY, "ShareSheetScreen: closed", 20s));
    ASSERT_TRUE(ada.ClickUntil(ReferBackX, ReferBackY, "Hide AddFriendScreen", 20s));

    // A new account made by the game opened with the link: it keeps the referrer, then starts the walkthrough.
    journey::PrepareProfile(folder.Path(), "bowie");
    {
        journey::Game first(folder.Path(), "bowie", *server, "127.0.0.1", link);
        ASSERT_TRUE(first.WaitFor("DeepLinkSingleton: Referrer ID has been set in the backend.", 40s));
        ASSERT_TRUE(first.WaitFor("Loaded scene Match", 40s));
        first.Kill();
    }
    // Bo's first steps are taken off-screen; the offer to befriend the referrer is left for the lobby.
    journey::FinishOnboarding(folder.Path(), "bowie", *server, {"hasConsideredFriendingReferrer"});
    journey::Game bo(folder.Path(), "bowie", *server);
    ASSERT_TRUE(bo.WaitFor("Show AddReferrerOverlay", 40s)) << "the offer names the referrer";
    ASSERT_TRUE(bo.ClickUntil(AddReferrerX, AddReferrerY, "Track event: friend_request_sent_to_referrer", 20s));
    EXPECT_TRUE(bo.WaitFor("Send rpc referral_completed", 10s));
    // The card that names the referrer is dismissed before anything else.
    ASSERT_TRUE(bo.ClickUntil(ReferrerAddedOkX, ReferrerAddedOkY, "AddFriendConfirmationOverlay: Closed", 20s));

    ASSERT_TRUE(AcceptFirstRequest(ada));
    // The list shows Bo as a friend once it has caught up with the answer; then Ada invites Bo.
    ASSERT_TRUE(ada.WaitFor("Refreshing friends..", 20s));
    ASSERT_TRUE(InviteIntoParty(ada, bo, 1, 30s));

    // A quick-chat phrase from Bo reaches Ada.
    ASSERT_TRUE(Until(bo, [&] { bo.Click(QuickChatX, QuickChatY); }, "The phrase panel opened"));
    ASSERT_TRUE(Until(bo, [&] { bo.Click(FirstPhraseX, FirstPhraseY); }, "said phrase"));
    EXPECT_TRUE(ada.WaitFor("said phrase", 20s));

    // Ada kicks Bo from his slot, then invites him back for the match.
    ASSERT_TRUE(KickFirstSlot(ada));
    ASSERT_TRUE(ada.WaitFor(" left the party", 30s));
    ASSERT_TRUE(InviteIntoParty(ada, bo, 2, 30s));
    ASSERT_TRUE(ada.WaitFor(" joined the party", 30s, 2)) << "Bo is back in Ada's party";

    // The party leader starts the search; both land in one match, on one team.
    const int levelUps = ada.Count("Show LevelUpPopup");
    int boLevelUps = bo.Count("Show LevelUpPopup");
    ASSERT_TRUE(Until(ada, [&] { ada.Click(BattleX, BattleY); }, "Track event: matchmaking_start"));
    ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 90s));
    ASSERT_TRUE(bo.WaitFor("Loaded scene Match", 90s, 2));
    const std::regex team(R"(MatchmakingSucceeded\(([^)]*), playerCount)");
    EXPECT_EQ(LastInLog(folder.Path(), "adaline", team), LastInLog(folder.Path(), "bowie", team))
        << "the same match and team id";
    ASSERT_TRUE(ada.WaitFor("Track event: game_end", 600s)) << "the team match ends";
    ASSERT_TRUE(bo.WaitFor("Track event: game_end", 60s));
    for (const journey::Game* game : {&ada, &bo}) {
        ASSERT_TRUE(game->WaitFor("Show EndGameScreen", 60s));
        ASSERT_TRUE(game->ClickUntil(ResultsNextX, ResultsNextY, "Show EndGameRankScreen", 30s));
        ASSERT_TRUE(game->ClickUntil(RankDoneX, RankDoneY, "Show EndGameRewardsScreen", 40s));
        ASSERT_TRUE(game->ClickUntil(RewardsDoneX, RewardsDoneY, "Show Lobby", 40s));
    }

    // The match's experience may have raised Bo's level too: its popup takes every click until it is closed.
    ASSERT_TRUE(Until(
        bo,
        [&] {
            if (bo.Count("Show LevelUpPopup") > boLevelUps) {
                bo.ClickUntil(LevelUpOkX, LevelUpOkY, "Hide LevelUpPopup", 20s);
                boLevelUps = bo.Count("Show LevelUpPopup");
            }
            bo.Click(LeavePartyX, LeavePartyY);
        },
        "Send rpc leave_party"));

    // Ada's record now says she brought someone: the referral reward opens by itself, and collecting it shows it.
    ASSERT_TRUE(ada.WaitFor("Show ReferralRewardScreen", 60s));
    // The match's experience may have raised Ada's level: that popup comes first.
    if (ada.Count("Show LevelUpPopup") > levelUps)
        ASSERT_TRUE(ada.ClickUntil(LevelUpOkX, LevelUpOkY, "Hide LevelUpPopup", 20s));
    int levelUpsSeen = ada.Count("Show LevelUpPopup");
    ASSERT_TRUE(ada.ClickUntil(CollectReferralRewardX, CollectReferralRewardY, "Show RewardsScreen", 30s));
    ASSERT_TRUE(ada.ClickUntil(RevealOkX, RevealOkY, "Show Lobby", 30s)) << "the reveal leads back to the lobby";
    EXPECT_GE(ada.Count("Hide ReferralRewardScreen"), 1);

    // With her reward collected, refer-a-friend asks first (after a level-up that waited for the lobby), and
    // its share button shares her link without showing the reward's offer again.
    const int offers = ada.Count("Show AddFriendScreen");
    const int shares = ada.Count("Track event: opened_share_link");
    const auto dismissNewLevelUp = [&] {
        if (ada.Count("Show LevelUpPopup") <= levelUpsSeen) return;
        ada.ClickUntil(LevelUpOkX, LevelUpOkY, "Hide LevelUpPopup", 20s);
        levelUpsSeen = ada.Count("Show LevelUpPopup");
    };
    ASSERT_TRUE(Until(
        ada,
        [&] {
            dismissNewLevelUp();
            ada.Click(ReferAFriendX, ReferAFriendY);
        },
        "Lobby: The referral reward is collected, asking how to add a friend"));
    // A level-up that waited for the lobby may open over the question at the same moment.
    EXPECT_TRUE(Until(
        ada,
        [&] {
            dismissNewLevelUp();
            ada.Click(ShareAgainX, ShareAgainY);
        },
        "Track event: opened_share_link", shares + 1));
    EXPECT_EQ(ada.Count("Track event: opened_share_link"), shares + 1);
    EXPECT_EQ(ada.Count("Show AddFriendScreen"), offers);
}

} // namespace
