/*
 * Runs the party invitation overlay against a live server process and checks what it shows and
 * reports. Except for the message table, each test builds the server, then a player, loads the
 * overlay's screen, brings the player up and only then takes the overlay's instance. DisplayInvite
 * fills the overlay, AcceptInvite or DeclineInvite answers it, and Pump runs the game until the
 * awaited effect is there.
 */
#include "client/meta/social/party_invite_overlay.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace client;

namespace {

TEST(PartyInvites, FailureMessagesByCode) {
    // Success is no failure and 42 is no named code, so both must end in the same fallback text.
    const std::pair<JoinPartyResult, const char*> cases[] = {
        {JoinPartyResult::PartyEmpty, "There are no players left in this party."},
        {JoinPartyResult::PartyFull, "The party you attempted to join is full."},
        {JoinPartyResult::InternalError, "An internal server error prevented you from joining this party."},
        {JoinPartyResult::Success, "Couldn't join the party - unknown error"},
        {static_cast<JoinPartyResult>(42), "Couldn't join the party - unknown error"},
    };
    for (const auto& [code, message] : cases) EXPECT_EQ(UI::JoinPartyFailedOverlay::MessageFor(code), message);
    EXPECT_EQ(UI::JoinPartyFailedOverlay::CodeName(static_cast<JoinPartyResult>(42)), "42");
}

TEST(PartyInvites, EachAnswerBelongsToItsOwnInvitationAndTheSenderRowIsCleared) {
    metatest::Server server;
    metatest::Player player(server, "invite-device-0001");
    player.Screen("meta/screens/party_invite_overlay.json");
    ASSERT_TRUE(player.BringUp());
    auto& overlay = *UI::PartyInviteOverlay::Instance();
    overlay.DisplayInvite("no-such-party", "sender-one");
    // Without this wait the row would still be empty, and the later check that it is cleared would
    // prove nothing.
    ASSERT_TRUE(player.Pump([&] { return !overlay.senderName.Get()->text.empty(); }));
    overlay.AcceptInvite();
    EXPECT_FALSE(UI::PartyInviteOverlay::IsScreenVisible());
    // No frame runs between accepting and this call, so the first join is answered while the
    // second invitation is on display.
    overlay.DisplayInvite("party-two", "stranger");
    EXPECT_EQ(overlay.senderName.Get()->text, ""); // Not the previous sender's name.
    EXPECT_EQ(overlay.PartyId(), "party-two");
    // The failed join of the first invitation shows its message and leaves the second one as it is.
    auto& failure = *overlay.failureOverlay.Get();
    ASSERT_TRUE(player.Pump([&] { return failure.GetObject().ActiveSelf(); }));
    EXPECT_NE(failure.joinPartyText.Get()->text, "");
    EXPECT_EQ(overlay.PartyId(), "party-two");
    EXPECT_EQ(overlay.FriendId(), "stranger");
    EXPECT_TRUE(UI::PartyInviteOverlay::IsScreenVisible());
}

TEST(PartyInvites, AJoinTheServerNeverAnswersSaysSoAndRejectsNothing) {
    metatest::Server server;
    metatest::Player player(server, "invite-device-0004");
    player.Screen("meta/screens/party_invite_overlay.json");
    ASSERT_TRUE(player.BringUp());
    auto& overlay = *UI::PartyInviteOverlay::Instance();
    overlay.DisplayInvite("party-one", "sender-one");
    // Stopped after the invitation is up and before it is accepted, so the join is the request
    // left without an answer. That silence counts as neither a refusal nor an error in the events
    // below.
    server.process->Stop(SIGTERM);
    overlay.AcceptInvite();
    auto& failure = *overlay.failureOverlay.Get();
    ASSERT_TRUE(player.Pump([&] { return failure.GetObject().ActiveSelf(); }));
    EXPECT_EQ(failure.joinPartyText.Get()->text, "Couldn't join the party - unknown error");
    EXPECT_EQ(player.Events("party_invite_rejected"), 0);
    EXPECT_EQ(player.Events("party_invite_error"), 0);
}

TEST(PartyInvites, TheRowShowsAnInvitingFriendAndNobodyForAStranger) {
    metatest::Server server;
    metatest::Player player(server, "invite-device-0002");
    player.Screen("meta/screens/party_invite_overlay.json");
    ASSERT_TRUE(player.BringUp());
    auto other = backendtest::Connect(*server.process, "invite-device-0003");
    backendtest::BringUp(*player.world, *other);
    // The tag in the name shows whether the row draws it as typed. The look-up ignores case: the
    // lower-case spelling below finds the same player.
    ASSERT_TRUE(player.Await(other->UpdateUsername("Wren<b>")));
    ASSERT_TRUE(player.Await(other->AddFriendByUsername(player.backend->GetUsername())));
    ASSERT_TRUE(player.Await(player.backend->AddFriendByUsername("wren<b>")));
    // The friendship must reach the player's own list before DisplayInvite can match the sender to
    // a friend.
    ASSERT_TRUE(player.Pump([&] { return player.backend->GetFriends().size() == 1; }));

    auto& overlay = *UI::PartyInviteOverlay::Instance();
    UI::FriendEntry& row = *overlay.friendEntry.Get();
    overlay.DisplayInvite("party-one", other->GetUID());
    EXPECT_TRUE(row.GetObject().ActiveSelf());
    EXPECT_EQ(row.nameText.Get()->text, "Wren<b>");
    EXPECT_FALSE(row.nameText.Get()->markup);
    overlay.DeclineInvite();
    overlay.DisplayInvite("party-two", "stranger");
    EXPECT_FALSE(row.GetObject().ActiveSelf());
    EXPECT_EQ(row.nameText.Get()->text, "") << "the previous sender's row is cleared";
    EXPECT_FALSE(row.Friend().has_value());
}

} // namespace
