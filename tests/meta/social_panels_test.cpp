/*
 * Runs the friends panel, its overlays and the party panel against a real backend process, with a
 * second account acting as the other player. Most tests act through a button handler, pump frames
 * until the backend's answer has changed the panel, then check rows, texts and reported events.
 * Stopping the server process stands for a backend out of reach. The tests of status words, sort
 * priorities and member looks need no server and go through tables of cases.
 */
#include "client/flow/flow_types.h"
#include "client/meta/social/add_friend_overlays.h"
#include "client/meta/social/friends_list.h"
#include "client/meta/social/party_panel.h"
#include "platform/engine/widgets/panel.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <tuple>

using namespace client;

namespace {

TEST(FriendsList, PresenceSortsOnlineFirstAndOfflineLast) {
    // A higher priority sorts nearer the top. Several statuses share one value, and a number such
    // as 99 falls to the middle value 0 instead of failing.
    const std::pair<std::int32_t, int> priorities[] = {{-1, -100}, {0, 2}, {1, -2}, {2, -2}, {3, 0}, {4, 1},
                                                       {5, 1},     {6, 0}, {7, 0},  {-2, 0}, {99, 0}};
    for (const auto& [status, priority] : priorities)
        EXPECT_EQ(UI::FriendScrollView::SortPriority(status), priority) << status;
    // Unknown reads the same as Offline. Choosing a hero alone is plain "online", but with a party
    // the word becomes "in party".
    const std::pair<UserStatus, const char*> words[] = {
        {UserStatus::Unknown, "offline"},
        {UserStatus::Offline, "offline"},
        {UserStatus::Online, "online"},
        {UserStatus::InGameWithParty, "in battle with party"},
        {UserStatus::ChoosingHero, "online"},
        {UserStatus::ChoosingHeroWithParty, "in party"},
        {UserStatus::InMatchmakingWithParty, "matchmaking with party"},
    };
    for (const auto& [status, word] : words) EXPECT_EQ(UI::FriendEntry::StatusWord(status), word);
}

/// The friends panel of the lobby with the player signed in, and a second account on the same server.
class FriendsPanel : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests use panel_ and
    // other_ without null checks. The second account's name holds a tag, which lets each test see
    // whether names are drawn literally.
    void SetUp() override {
        panel_ = &player_.Screen("meta/screens/friends_panel.json");
        ASSERT_TRUE(player_.BringUp());
        other_ = backendtest::Connect(*server_.process, "panel-device-0002");
        backendtest::BringUp(*player_.world, *other_);
        ASSERT_TRUE(player_.Await(other_->UpdateUsername("Wren<b>Longname")));
        panel_->GetComponent<engine::Modal>()->Open();
        player_.Frames(2);
    }
    UI::FriendScrollView& List() { return *panel_->GetComponentInChildren<UI::FriendScrollView>(true); }
    UI::AddFriendOverlay& Add() { return *panel_->GetComponentInChildren<UI::AddFriendOverlay>(true); }
    // The lookup includes inactive objects, so the overlay is found while it is still closed. The
    // result is dereferenced unchecked: the panel's JSON must contain it.
    UI::AddFriendConfirmationOverlay& Sent() {
        return *panel_->GetComponentInChildren<UI::AddFriendConfirmationOverlay>(true);
    }

    // The order of these members matters. player_ is built from server_, and members are destroyed
    // in reverse, so the other account's connection goes before the player's world and the server
    // it uses.
    metatest::Server server_;
    metatest::Player player_{server_, "panel-device-0001"};
    // Points into the screen that player_ loaded; the fixture does not own it.
    engine::Object* panel_ = nullptr;
    std::unique_ptr<BackendConnection> other_;
};

TEST_F(FriendsPanel, ARefusedOrEmptyNameShowsWhyAndTheConfirmationWaitsForSuccess) {
    UI::AddFriendOverlay& add = Add();
    add.Activate();
    // An empty name has its own message, while an unknown one is quoted back as typed.
    const std::pair<std::string, std::string> refusals[] = {{"", "Please enter a username."},
                                                            {"nobody-here", "No such user: nobody-here"}};
    for (const auto& [typed, error] : refusals) {
        // The result is left unread because a refusal is what these two cases expect; what matters
        // is the state of the overlay afterwards.
        player_.Await(add.AddFriend(typed));
        EXPECT_EQ(add.errorText.Get()->text, error);
        EXPECT_TRUE(add.errorText.Get()->GetObject().ActiveSelf());
        EXPECT_TRUE(add.GetObject().ActiveSelf()) << "the overlay stays open for a correction";
        EXPECT_FALSE(Sent().GetObject().ActiveSelf());
        // The busy flag has to be cleared after a refusal as well, or the corrected name could not
        // be sent.
        EXPECT_FALSE(add.AddingFriend());
    }
    // Typed in another case, sent and confirmed as typed; drawn literally.
    player_.Await(add.AddFriend("WREN<B>LONGNAME"));
    // Only success swaps the overlays: the one for typing closes and the confirmation opens.
    EXPECT_FALSE(add.GetObject().ActiveSelf());
    ASSERT_TRUE(Sent().GetObject().ActiveSelf());
    EXPECT_EQ(Sent().usernameText.Get()->text, "WREN<B>LONGNAME");
    EXPECT_FALSE(Sent().usernameText.Get()->markup);

    // A backend out of reach is not read as an unknown name.
    Sent().ConfirmPressed();
    server_.process->Stop(SIGTERM);
    add.Activate();
    player_.Await(add.AddFriend("Wren<b>Longname"));
    EXPECT_EQ(add.errorText.Get()->text, "Couldn't send the request, retry");
    EXPECT_TRUE(add.GetObject().ActiveSelf());
    EXPECT_FALSE(Sent().GetObject().ActiveSelf());
    // Three failures: the empty name, the unknown name and the stopped server. The empty name
    // counts too, though it never names anyone.
    EXPECT_EQ(player_.Events("friend_request_fail"), 3);
}

TEST_F(FriendsPanel, RequestsSitAboveFriendsAndAcceptingTurnsTheRowIntoAFriend) {
    UI::FriendScrollView& list = List();
    EXPECT_TRUE(list.noFriendsObject.Get()->ActiveSelf());
    ASSERT_TRUE(player_.Await(other_->AddFriendByUsername(player_.backend->GetUsername())));
    // The request reaches the player's live socket, which refreshes the lists and the panel with them.
    ASSERT_TRUE(player_.Pump([&] { return list.RequestEntries().size() == 1; }));
    EXPECT_TRUE(list.FriendEntries().empty());
    // The "no friends" object stands for an empty panel, not for an empty friend list: one waiting
    // request is enough to hide it.
    EXPECT_FALSE(list.noFriendsObject.Get()->ActiveSelf());
    UI::FriendRequestEntry& request = *list.RequestEntries().front();
    EXPECT_EQ(request.friendNameText.Get()->text, "Wren<b>Longname");
    EXPECT_EQ(request.friendLevelText.Get()->text, "1"); // No level known yet.

    request.AcceptPressed();
    request.RejectPressed(); // A second tap before the list catches up, as on the button beside: ignored.
    // The accepted request comes back as a friend row once the lists are refreshed, so the test
    // waits for the new row and not for the press itself.
    ASSERT_TRUE(player_.Pump([&] { return list.FriendEntries().size() == 1; }));
    EXPECT_TRUE(list.RequestEntries().empty());
    EXPECT_EQ(player_.Events("friend_request_accepted"), 1);
    // Zero here proves that the second tap was dropped and did not send a contrary answer after
    // the acceptance.
    EXPECT_EQ(player_.Events("friend_request_rejected"), 0);
    UI::FriendEntry& row = *list.FriendEntries().front();
    EXPECT_EQ(row.nameText.Get()->text, "Wren<b>Longname");
    EXPECT_FALSE(row.nameText.Get()->markup);
    EXPECT_EQ(row.inviteButton.Get()->State(), UI::UIInviteButton::InviteButtonState::GreenPlus);

    // Inviting marks the row at once, before the backend answers.
    row.InviteButtonPressed();
    // The row is fetched from the list again because the press may redraw the list.
    EXPECT_EQ(list.FriendEntries().front()->inviteButton.Get()->State(),
              UI::UIInviteButton::InviteButtonState::YellowArrow);
    // It is reported once the backend took it; a refused one is neither reported nor kept marked.
    ASSERT_TRUE(player_.Pump([&] { return player_.Events("party_invite_sent") == 1; }));
    // A copy of a real friend with an id the server does not know. The invitation goes through the
    // normal path and is refused only by the backend.
    BackendFriend nobody = row.Friend().value_or(BackendFriend{});
    nobody.user.id = "no-such-player";
    list.InviteFriend(nobody, "FriendList");
    ASSERT_TRUE(player_.Pump([&] { return !player_.backend->HasInvitedFriendToParty("no-such-player"); }));
    // Extra frames give a wrongly sent report time to arrive; the count must stay at the one real
    // invitation.
    player_.Frames(2);
    EXPECT_EQ(player_.Events("party_invite_sent"), 1);

    // The info overlay of the row offers no second invitation, and removal asks first.
    row.EntryPressed();
    auto& info = *panel_->GetComponentInChildren<UI::FriendInfoOverlay>(true);
    ASSERT_TRUE(info.GetObject().ActiveSelf());
    // The overlay shares the invitation state with the row, so the friend invited above shows as
    // invited here and the button is disabled.
    EXPECT_EQ(info.inviteButtonText.Get()->text, "Invite sent");
    EXPECT_FALSE(info.partyInviteButton.Get()->interactable);
    // This press only opens the prompt. The friend is removed after ConfirmPressed, and the row
    // goes once the list has caught up.
    info.RemoveFriendPressed();
    auto& remove = *panel_->GetComponentInChildren<UI::RemoveFriendOverlay>(true);
    EXPECT_EQ(remove.promptText.Get()->text, "Remove Wren<b>Longname from your friends list?");
    remove.ConfirmPressed();
    ASSERT_TRUE(player_.Pump([&] { return list.FriendEntries().empty(); }));
    EXPECT_TRUE(list.noFriendsObject.Get()->ActiveSelf());
}

/// The place of `row` among the shown rows of `list`, top first.
std::size_t ShownPlace(const UI::FriendScrollView& list, const engine::Component& row) {
    // Counts the active children that come before the row. Hidden children take no place on the
    // screen and are passed over. A row that is not under contentRoot yields the number of all
    // shown rows.
    std::size_t index = 0;
    for (const engine::Object* child : list.contentRoot.Get()->Children()) {
        if (child == &row.GetObject()) return index;
        if (child->ActiveSelf()) ++index;
    }
    return index;
}

// A request row that goes in the same rebuild as a friend row comes keeps the requests above the friends.
TEST_F(FriendsPanel, RequestsStayAboveAFriendWhoseRequestWasJustAccepted) {
    UI::FriendScrollView& list = List();
    auto third = backendtest::Connect(*server_.process, "panel-device-0003");
    backendtest::BringUp(*player_.world, *third);
    ASSERT_TRUE(player_.Await(other_->AddFriendByUsername(player_.backend->GetUsername())));
    ASSERT_TRUE(player_.Await(third->AddFriendByUsername(player_.backend->GetUsername())));
    // Both requests must be there before one is accepted, or the next step would not remove one
    // row and add another in the same list.
    ASSERT_TRUE(player_.Pump([&] { return list.RequestEntries().size() == 2; }));
    // Asking someone whose own request is waiting accepts it: the request row goes and a friend
    // row comes. The name is typed in lower case and still matches.
    ASSERT_TRUE(player_.Await(player_.backend->AddFriendByUsername("wren<b>longname")));
    ASSERT_TRUE(player_.Pump([&] { return list.RequestEntries().size() == 1 && list.FriendEntries().size() == 1; }));
    // One more frame lets the rebuilt rows settle before their order is read.
    player_.Frames(1);
    EXPECT_EQ(ShownPlace(list, *list.RequestEntries().front()), 0u);
    EXPECT_EQ(ShownPlace(list, *list.FriendEntries().front()), 1u);
}

TEST_F(FriendsPanel, AnAnswerTheServerNeverTakesShowsAtOnceThenOpensTheRowAgainWithAFailureText) {
    UI::FriendScrollView& list = List();
    ASSERT_TRUE(player_.Await(other_->AddFriendByUsername(player_.backend->GetUsername())));
    ASSERT_TRUE(player_.Pump([&] { return list.RequestEntries().size() == 1; }));
    UI::FriendRequestEntry& request = *list.RequestEntries().front();
    // Kept to show at the end that the failure text has replaced the authored caption and was not
    // reset to it.
    const std::string authored = request.captionText.Get()->text;
    // The server goes down after the request has arrived but before it is answered, so neither
    // answer can succeed.
    server_.process->Stop(SIGTERM);
    using Answer = UI::FriendRequestEntry::Answer;
    // Each case holds whether to accept, the caption while waiting, the caption after the failure
    // and the state the row ends in.
    const std::tuple<bool, const char*, const char*, Answer> answers[] = {
        {true, "Accepting...", "Couldn't accept, retry", Answer::AcceptFailed},
        {false, "Declining...", "Couldn't decline, retry", Answer::RejectFailed},
    };
    // Both cases use the same row. Declining after a failed acceptance works only because the
    // failure opened the buttons again.
    for (const auto& [accept, waiting, failed, state] : answers) {
        accept ? request.AcceptPressed() : request.RejectPressed();
        EXPECT_EQ(request.captionText.Get()->text, waiting);
        // Both buttons are locked while an answer is out, so a second and contrary answer cannot
        // follow the first.
        EXPECT_FALSE(request.acceptButton.Get()->interactable);
        EXPECT_FALSE(request.rejectButton.Get()->interactable);
        list.UpdateScrollContent(); // A redraw while the answer is out keeps it.
        EXPECT_EQ(request.captionText.Get()->text, waiting);
        // The caption and the buttons are read only after the state has changed, since the failure
        // arrives some frames after the press.
        ASSERT_TRUE(player_.Pump([&] { return request.State() == state; }));
        EXPECT_EQ(request.captionText.Get()->text, failed);
        EXPECT_TRUE(request.acceptButton.Get()->interactable);
        EXPECT_TRUE(request.rejectButton.Get()->interactable);
    }
    // An answer is reported only when the server took it, so two failed tries leave both counts at
    // zero and the request in the list.
    EXPECT_EQ(player_.Events("friend_request_accepted"), 0);
    EXPECT_EQ(player_.Events("friend_request_rejected"), 0);
    EXPECT_EQ(list.RequestEntries().size(), 1u);
    EXPECT_NE(authored, request.captionText.Get()->text);
}

TEST(PartyPanel, EmptySlotsCountFromTwoAndTheLeaveButtonHidesWhileAlone) {
    metatest::Server server;
    metatest::Player player(server, "party-device-0001");
    RegisterFlowTypes(); // The slots show their heroes through the lobby's hero display.
    engine::Object& party = player.Screen("meta/screens/party_panel.json");
    ASSERT_TRUE(player.BringUp());
    party.GetComponentInChildren<UI::PartyUI>(true)->RefreshPartyUI();
    player.Frames(2);
    const auto slots = party.GetComponentsInChildren<UI::PartyMemberEntry>(true);
    ASSERT_EQ(slots.size(), 2u);
    // The slots are numbered from two: index 0 reads PLAYER 2 and index 1 reads PLAYER 3.
    EXPECT_EQ(slots[0]->stateText.Get()->text, "PLAYER 2");
    EXPECT_EQ(slots[1]->stateText.Get()->text, "PLAYER 3");
    EXPECT_TRUE(slots[0]->outlineObj.Get()->ActiveSelf());
    EXPECT_FALSE(party.GetComponentInChildren<UI::LeavePartyButton>(true)->GetObject().ActiveSelf());

    // An empty slot's tap opens nothing.
    auto& kick = *party.GetComponentInChildren<UI::KickUI>(true);
    // The tap is sent to the object that carries KickUI. The dialogue it may open is a separate
    // object, kickUI, and that is the one checked below.
    auto& spin = *slots[0]->GetObject().GetComponent<CharacterSpin>();
    ASSERT_EQ(spin.callbacks.size(), 1u);
    EXPECT_EQ(spin.callbacks[0].Get(), &kick.GetObject()) << "a tap on the slot's hero tells the member dialogue";
    // The handler is called directly with the empty slot's spin, so the check rests on the handler
    // itself and not on how a tap is found.
    kick.OnCharacterSpinPressed(spin);
    EXPECT_FALSE(kick.kickUI.Get()->ActiveSelf());
}

TEST(PartyPanel, MembersAwayLookSeeThroughWithTheirStateLine) {
    // No server or screen is needed. The material comes from a static method, and the state line
    // needs no more than a bare entry in a world.
    const auto world = backendtest::MakeWorld("party-device-0002");
    const UI::PartyMemberEntry& entry = world->CreateObject("Slot").AddComponent<UI::PartyMemberEntry>();
    // Matchmaking and online members look solid and have no line. ChoosingHero is see-through and
    // reads "choosing hero" here, while the friends list calls the same status "online".
    const std::tuple<UserStatus, HeroMaterial, std::string> cases[] = {
        {UserStatus::Unknown, HeroMaterial::MenuTransparent, "offline"},
        {UserStatus::InGameWithParty, HeroMaterial::MenuTransparent, "battling"},
        {UserStatus::ChoosingHero, HeroMaterial::MenuTransparent, "choosing hero"},
        {UserStatus::InMatchmaking, HeroMaterial::MenuDiffuse, ""},
        {UserStatus::Online, HeroMaterial::MenuDiffuse, ""},
    };
    for (const auto& [status, material, line] : cases) {
        EXPECT_EQ(UI::PartyMemberEntry::MaterialFor(status), material);
        EXPECT_EQ(entry.StateLineFor(status), line);
    }
}

} // namespace
