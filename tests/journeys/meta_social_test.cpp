#include "tests/journeys/journey_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace std::chrono_literals;

namespace {

// Where the lobby, the friends panel, the party slots and the invitation put their buttons in 1280 x 720.
constexpr int FriendsX = 174, FriendsY = 375;
constexpr int AddByNameX = 942, AddByNameY = 226;
constexpr int NameFieldX = 640, NameFieldY = 346;
constexpr int SendRequestX = 762, SendRequestY = 474;
constexpr int RequestSentOkX = 640, RequestSentOkY = 448;
constexpr int FirstRowAcceptX = 1086, FirstRowAcceptY = 324;
constexpr int FirstRowInviteX = 1189, FirstRowInviteY = 324;
constexpr int CloseFriendsX = 1165, CloseFriendsY = 226;
constexpr int AcceptInviteX = 520, AcceptInviteY = 198;
constexpr int FirstSlotX = 538, FirstSlotY = 647;
constexpr int KickX = 811, KickY = 576;
constexpr int ConfirmKickX = 752, ConfirmKickY = 526;
constexpr int LeavePartyX = 780, LeavePartyY = 52;

/// Repeats `act` until the log holds `text` `count` times: a press lands only once its screen has been drawn.
bool Until(const journey::Game& game, const std::function<void()>& act, const std::string& text, int count = 1) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        act();
        if (game.WaitFor(text, std::chrono::seconds(2), count)) return true;
    }
    return false;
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

    ASSERT_TRUE(Until(
        bo,
        [&] {
            bo.Click(FriendsX, FriendsY);
            bo.Click(FirstRowAcceptX, FirstRowAcceptY);
        },
        "Track event: friend_request_accepted"));
    bo.Click(CloseFriendsX, CloseFriendsY);

    ASSERT_TRUE(Until(ada, [&] { ada.Click(FirstRowInviteX, FirstRowInviteY); }, "Friend invited."));
    ada.Click(CloseFriendsX, CloseFriendsY);

    ASSERT_TRUE(bo.WaitFor("Show PartyInviteOverlay", 20s));
    ASSERT_TRUE(Until(bo, [&] { bo.Click(AcceptInviteX, AcceptInviteY); }, "Send rpc join_party"));

    // Bo leaves by the lobby's leave button, which shows once the party has another member.
    ASSERT_TRUE(Until(bo, [&] { bo.Click(LeavePartyX, LeavePartyY); }, "Send rpc leave_party"));

    // Invited again and back in, Bo is kicked: Ada taps Bo's slot, then kick, then confirms.
    ASSERT_TRUE(Until(
        ada,
        [&] {
            ada.Click(FriendsX, FriendsY);
            ada.Click(FirstRowInviteX, FirstRowInviteY);
        },
        "Friend invited.", 2));
    ada.Click(CloseFriendsX, CloseFriendsY);
    ASSERT_TRUE(bo.WaitFor("Show PartyInviteOverlay", 20s, 2));
    ASSERT_TRUE(Until(bo, [&] { bo.Click(AcceptInviteX, AcceptInviteY); }, "Send rpc join_party", 2));
    EXPECT_TRUE(Until(
        ada,
        [&] {
            ada.Click(FirstSlotX, FirstSlotY);
            ada.Click(KickX, KickY);
            ada.Click(ConfirmKickX, ConfirmKickY);
        },
        "Send rpc kick_user"));
}

} // namespace
