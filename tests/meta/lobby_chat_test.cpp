/*
 * Covers the lobby's social parts: the chat log, the phrase buttons, the bubbles over party slots,
 * the member dialogue and the notice of a lost party. Chat carries phrase indices, not free text,
 * so messages are fed in as small JSON strings and the outcome is read from the log, the bubbles
 * and the captured log lines. Tests that need a party connect a second account through
 * JoinPlayersParty, and its connection has to stay alive as long as the party matters. Server
 * effects arrive over time, hence the use of Await for a request and Pump for a state that follows
 * from it.
 */
#include "client/flow/flow_types.h"
#include "client/meta/social/lobby_chat.h"
#include "client/meta/social/party_panel.h"
#include "platform/engine/widgets/button.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;
using UI::Chat::ChatLogEntry;
using namespace std::chrono_literals;

namespace {

// Copies the lines out as they read on screen, oldest first, so a result stays unchanged while the
// log goes on. A line with a sender reads "Ann: first", one without a sender is its text alone.
std::vector<std::string> Texts(const UI::Chat::ChatLog& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) texts.push_back(ChatLogEntry::LineText(line));
    return texts;
}

TEST(ChatLog, KeepsTheNewestLinesInTimeOrderAndArrivalOrderAmongEquals) {
    auto world = backendtest::MakeWorld();
    auto& log = world->CreateObject("Log").AddComponent<UI::Chat::ChatLog>();
    const UI::TimePoint start{};
    for (int i = 0; i < 25; ++i) log.Add({std::nullopt, "line " + std::to_string(i), start + i * 1s});
    auto texts = Texts(log);
    ASSERT_EQ(texts.size(), 20u);
    EXPECT_EQ(texts.front(), "line 5");
    EXPECT_EQ(texts.back(), "line 24");
    log.Add({std::nullopt, "too old", start}); // Older than the 20 kept: gone at once.
    EXPECT_EQ(Texts(log).front(), "line 5");
    // Both lines carry the same time, so arrival order alone decides that "first" takes index 18
    // and "second" index 19. They push out the two oldest lines, and the tags in the sender's name
    // must come through as plain characters.
    log.Add({std::string("Ann"), "first", start + 30s});
    log.Add({std::string("<b>Bo</b>"), "second", start + 30s});
    texts = Texts(log);
    EXPECT_EQ(texts[18], "Ann: first");
    EXPECT_EQ(texts[19], "<b>Bo</b>: second");
}

TEST(ChatOptions, SplitsPhrasesOverRowsInOrder) {
    const struct {
        int phrases, rows;
        // Row r holds the phrases from starts[r] up to, but not including, starts[r + 1], so there
        // is one entry more than rows. With 7 phrases over 2 rows the first row gets 0 to 2 and
        // the second 3 to 6. With 3 over 4 the first row stays empty, and with no rows the single
        // start is 0 and nothing may be divided by the row count.
        std::vector<int> starts;
    } cases[] = {{7, 2, {0, 3, 7}}, {10, 2, {0, 5, 10}}, {3, 4, {0, 0, 1, 2, 3}}, {5, 0, {0}}};
    for (const auto& c : cases)
        for (int r = 0; r < static_cast<int>(c.starts.size()); ++r)
            EXPECT_EQ(UI::Chat::ChatOptions::RowStart(r, c.phrases, c.rows), c.starts[static_cast<std::size_t>(r)])
                << c.phrases << " over " << c.rows << " row " << r;
}

TEST(LobbyChat, ShowsPhrasesByIndexAndDropsAnythingElse) {
    metatest::Server server;
    metatest::Player player(server, "chat-device-0001");
    engine::Object& screen = player.Screen("meta/screens/lobby_chat.json");
    ASSERT_TRUE(player.BringUp());
    player.Frames(2);
    auto& chat = *screen.GetComponentInChildren<UI::LobbyChatUI>();
    auto& log = *chat.chatLog.Get();
    // The controller writes this line itself when the lobby shows, so the log counts below begin
    // at one.
    EXPECT_EQ(Texts(log), std::vector<std::string>{"You joined the party"});

    const std::string me = player.backend->GetUID();
    const std::string name = player.backend->GetDisplayName();
    // Created before the messages are fed in, so that their dropped-message lines are captured.
    backendtest::LogLines lines;
    // In order: an index past the last phrase, a negative one, one too large for 32 bits, plain
    // text that is not JSON, and JSON without an index. 4294967296 is 2 to the power of 32 and
    // would turn into 0, a valid phrase, if it were cut to 32 bits before the range check.
    for (const char* content : {R"({"messageIdx": 99})", R"({"messageIdx": -1})", R"({"messageIdx": 4294967296})",
                                "<b>hi</b>", R"({"text": "x"})"})
        chat.MessageReceived(me, content, player.world->UtcNow());
    chat.MessageReceived(me, R"({"messageIdx": 1})", player.world->UtcNow());
    // Two lines are the joined line and the one valid phrase. The five further frames leave time
    // for a wrongly accepted message to show up before the last line is checked.
    ASSERT_TRUE(player.Pump([&] { return log.Lines().size() == 2; }));
    player.Frames(5);
    EXPECT_EQ(Texts(log).back(), name + ": Ready?");
    EXPECT_EQ(lines.Count("Dropped a chat message that is not a phrase"), 5u);
    EXPECT_EQ(chat.myChatBubble.Get()->text.Get()->text, "Ready?");
    // Markup stays off in the bubble, so its text is drawn as it stands and tags in it have no
    // effect.
    EXPECT_FALSE(chat.myChatBubble.Get()->text.Get()->markup);

    // Without party members the phrase panel stays hidden; its buttons come from the catalogue.
    auto& options = *screen.GetComponentInChildren<UI::Chat::ChatOptions>(true);
    EXPECT_FALSE(options.GetObject().ActiveInHierarchy());
    // The panel is hidden, so its buttons are built by a direct call, and the search below passes
    // true to take in inactive objects. The buttons stand in catalogue order, which is why index 1
    // is again "Ready?".
    options.Rebuild();
    const auto buttons = options.GetObject().GetComponentsInChildren<UI::Chat::ChatButton>(true);
    ASSERT_EQ(buttons.size(), UI::CataloguePhrases().messages.size());
    EXPECT_EQ(buttons[1]->text.Get()->text, "Ready?");

    // The panel opens from its own button and closes once a phrase is pressed. Looked at without a party
    // here, so the controller is kept from closing it.
    engine::Object& phrases = *options.GetObject().Parent();
    for (const auto& shown : chat.enableInParty) shown.Get()->SetActive(true);
    chat.closeOutOfParty.clear();
    engine::Button* opener = nullptr;
    // The button is told apart by its object's name. If none matches, opener stays null and the
    // assertion stops the test before the click.
    for (engine::Button* button : screen.GetComponentsInChildren<engine::Button>(true))
        if (button->GetObject().Name() == "Chat button") opener = button;
    ASSERT_NE(opener, nullptr);
    opener->Click();
    EXPECT_TRUE(options.GetObject().ActiveInHierarchy());
    player.Frames(2);
    // Searched without true this time, so the button pressed is one the player could see.
    const auto shownButtons = options.GetObject().GetComponentsInChildren<UI::Chat::ChatButton>();
    ASSERT_FALSE(shownButtons.empty());
    shownButtons.front()->button.Get()->Click();
    EXPECT_FALSE(phrases.ActiveSelf());

    // Showing the party-only log panel, as a party member's arrival does, keeps the lines written so far.
    for (const auto& shown : chat.enableInParty) shown.Get()->SetActive(true);
    EXPECT_EQ(Texts(log).size(), 2u);

    // Going from no party to "p2" clears both old lines and writes the joined line afresh.
    chat.YouChangedParties(std::nullopt, std::string("p2"));
    EXPECT_EQ(Texts(log), std::vector<std::string>{"You joined the party"});

    // The lobby shown again after a match: the log's own clearing comes before the controller's first line.
    chat.MessageReceived(me, R"({"messageIdx": 1})", player.world->UtcNow());
    ASSERT_TRUE(player.Pump([&] { return log.Lines().size() == 2; }));
    screen.SetActive(false);
    screen.SetActive(true);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"You joined the party"});
    player.Frames(2);
    // The drawn entries are checked besides the stored lines: an entry object left over from
    // before the lobby was hidden would make this two.
    const auto drawn = log.spawnUnder.Get()->GetComponentsInChildren<UI::Chat::ChatLogEntry>(true);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->text.Get()->text, "You joined the party");
}

// The mate is put into the second slot by hand, so no second account is needed. A bubble is looked
// up by user id: the mate's id gives that slot's bubble, the player's own id gives myChatBubble,
// and an unknown id gives null.
TEST(LobbyChat, APhraseShowsOverTheSlotOfItsSenderOnly) {
    metatest::Server server;
    metatest::Player player(server, "chat-device-0002");
    RegisterFlowTypes(); // The slots show heroes through the lobby's hero display.
    engine::Object& screen = player.Screen("meta/screens/lobby_chat.json");
    player.Screen("meta/screens/party_panel.json");
    ASSERT_TRUE(player.BringUp());
    player.Frames(2);
    auto& chat = *screen.GetComponentInChildren<UI::LobbyChatUI>();
    UI::PartyUI& party = *player.world->FindFirst<UI::PartyUI>(true);
    ASSERT_EQ(party.entries.size(), 2u);
    UI::PartyMemberEntry& second = *party.entries[1].Get();
    PartyMember mate;
    mate.user_id = "mate-1";
    mate.display_name = "Mate";
    second.ShowPartyMember(mate);
    EXPECT_EQ(chat.ChatBubbleFor("mate-1"), second.chatBubble.Get());
    EXPECT_NE(chat.ChatBubbleFor("mate-1"), nullptr);
    EXPECT_EQ(chat.ChatBubbleFor(player.backend->GetUID()), chat.myChatBubble.Get());
    EXPECT_EQ(chat.ChatBubbleFor("stranger"), nullptr);
    second.ClearPartyMember(1);
    EXPECT_EQ(chat.ChatBubbleFor("mate-1"), nullptr) << "an empty slot never matches";
}

} // namespace

namespace {

/// A second account on `server` that befriends `player` and joins the player's party.
std::unique_ptr<BackendConnection> JoinPlayersParty(metatest::Server& server, metatest::Player& player,
                                                    const std::string& device) {
    // The caller receives ownership of this connection. Letting it go would destroy the second
    // account's client, so the tests hold it to their end.
    auto other = backendtest::Connect(*server.process, device);
    backendtest::BringUp(*player.world, *other);
    EXPECT_TRUE(player.Await(other->UpdateUsername("Matefriend")));
    // Each side adds the other before the invitation is sent. The second account is looked up as
    // "matefriend" although it was named "Matefriend", since usernames are found in lower case.
    EXPECT_TRUE(player.Await(other->AddFriendByUsername(player.backend->GetUsername())));
    EXPECT_TRUE(player.Await(player.backend->AddFriendByUsername("matefriend")));
    EXPECT_TRUE(player.Await(player.backend->InviteToParty(other->GetUID())));
    // The join's own result is dropped; what counts is that the player's roster shows the
    // newcomer. The roster leaves out the player, so a party of two has one member here.
    static_cast<void>(player.Await(other->JoinParty(player.backend->GetPartyId().value_or(""))));
    EXPECT_TRUE(player.Pump([&] { return player.backend->GetPartyMembers().size() == 1; }));
    return other;
}

// The phrase panel and the member dialogue belong to the party: when it goes, they close.
TEST(LobbyChat, ThePhrasePanelAndTheMemberDialogueCloseWhenThePartyGoes) {
    metatest::Server server;
    metatest::Player player(server, "chat-device-0003");
    RegisterFlowTypes(); // The slots show heroes through the lobby's hero display.
    engine::Object& screen = player.Screen("meta/screens/lobby_chat.json");
    engine::Object& partyScreen = player.Screen("meta/screens/party_panel.json");
    ASSERT_TRUE(player.BringUp());
    const auto other = JoinPlayersParty(server, player, "chat-device-0004");
    ASSERT_EQ(player.backend->GetPartyMembers().size(), 1u);
    player.Frames(2);

    auto& options = *screen.GetComponentInChildren<UI::Chat::ChatOptions>(true);
    engine::Object& phrases = *options.GetObject().Parent();
    engine::Button* opener = nullptr;
    for (engine::Button* button : screen.GetComponentsInChildren<engine::Button>(true))
        if (button->GetObject().Name() == "Chat button") opener = button;
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(opener->GetObject().ActiveInHierarchy()) << "the chat button shows in a party";
    opener->Click();
    ASSERT_TRUE(phrases.ActiveSelf());
    UI::PartyUI& party = *partyScreen.GetComponentInChildren<UI::PartyUI>(true);
    // The slots are refreshed at once, so that entry 0 shows the mate before its CharacterSpin is
    // used to open the dialogue.
    party.RefreshPartyUI();
    auto& kick = *partyScreen.GetComponentInChildren<UI::KickUI>(true);
    kick.OnCharacterSpinPressed(*party.entries[0].Get()->GetObject().GetComponent<CharacterSpin>());
    // Both panels must be seen open before the party goes, or the checks that they closed would
    // pass without anything having happened.
    ASSERT_TRUE(kick.kickUI.Get()->ActiveSelf());

    ASSERT_TRUE(player.Await(other->LeaveParty()));
    // The roster empties first; the party event that closes the member dialogue follows it.
    ASSERT_TRUE(player.Pump([&] { return player.backend->GetPartyMembers().empty(); }));
    EXPECT_TRUE(player.Pump([&] { return !kick.kickUI.Get()->ActiveSelf(); }));
    player.Frames(2);
    EXPECT_FALSE(phrases.ActiveSelf());
    EXPECT_FALSE(opener->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(kick.kickUI.Get()->ActiveSelf());
    // The confirmation step belongs to the same dialogue and must not stay up by itself.
    EXPECT_FALSE(kick.confirmUI.Get()->ActiveSelf());
}

// A phrase pressed while the party's room is still being joined is not lost: it goes once the room is joined.
TEST(LobbyChat, APhrasePressedWhileThePartysRoomIsBeingJoinedGoesOnceItIsJoined) {
    metatest::Server server;
    metatest::Player player(server, "chat-device-0005");
    ASSERT_TRUE(player.BringUp());
    const auto other = JoinPlayersParty(server, player, "chat-device-0006");
    const std::string party = player.backend->GetPartyId().value_or("");
    ASSERT_FALSE(party.empty());
    auto& room = player.world->CreateObject("Chat room").AddComponent<client::Chat::RoomHandleSingleton>();
    auto& phrase = player.world->CreateObject("Phrase").AddComponent<UI::Chat::ChatButton>();
    // Index 1 names the phrase to send; the button needs no screen around it to do so.
    phrase.messageIdx = 1;
    // The channel name is "party." followed by the party's id. No frame may run between this call
    // and the press, since the join could then finish and the wait for it would go untested.
    room.SetChannel("party." + party);
    ASSERT_FALSE(room.JoinedId()) << "the join is still under way";
    backendtest::LogLines lines;
    EXPECT_TRUE(player.Await(phrase.SendChatMessageAsync()));
    // This is the log line of a message sent to a room not yet joined, so its absence shows that
    // the phrase waited.
    EXPECT_EQ(lines.Count("Not in this channel"), 0u);
}

} // namespace

namespace {

// The server keeps parties in memory: when it restarts, the player finds itself alone and is told why, and a
// party that forms again takes the notice down. A member who leaves while the server stays up brings no notice.
TEST(PartyNotice, APartyLostToAServerRestartIsToldAndAPartyLeftIsNot) {
    metatest::Server server;
    metatest::Player player(server, "party-device-0001");
    RegisterFlowTypes(); // The slots show heroes through the lobby's hero display.
    engine::Object& panel = player.Screen("meta/screens/party_panel.json");
    ASSERT_TRUE(player.BringUp());
    engine::Object& notice = *panel.Find("Party ended");
    const auto other = JoinPlayersParty(server, player, "party-device-0002");
    // First half: the member leaves while the server stays up. The frames after the roster empties
    // give a mistaken notice time to appear.
    static_cast<void>(player.Await(other->LeaveParty()));
    ASSERT_TRUE(player.Pump([&] { return player.backend->GetPartyMembers().empty(); }));
    player.Frames(5);
    EXPECT_FALSE(notice.ActiveSelf()) << "a member who left is no news of the server";
    // Second half: the friendship still stands, so an invitation and a join are enough to form the
    // party again.
    ASSERT_TRUE(player.Await(player.backend->InviteToParty(other->GetUID())));
    static_cast<void>(player.Await(other->JoinParty(player.backend->GetPartyId().value_or(""))));
    ASSERT_TRUE(player.Pump([&] { return player.backend->GetPartyMembers().size() == 1; }));
    player.Frames(2);
    // The port is read before the reset, because the process object is gone afterwards.
    const std::uint16_t port = server.process->Port();
    server.process.reset();
    // The client must notice the lost connection before a new server starts, so that the restart
    // is seen as a break and not missed.
    ASSERT_TRUE(player.Pump([&] { return !player.backend->WebsocketIsConnected(); }));
    player.Frames(2);
    // The same directory keeps the accounts and the same port lets the player's connection find
    // the server again. The party does not come back with them.
    server.process = std::make_unique<backendtest::ServerProcess>(server.dir.Path(), port);
    ASSERT_TRUE(player.Pump([&] { return notice.ActiveSelf(); })) << "the player hears that the party ended";
    EXPECT_TRUE(player.backend->GetPartyMembers().empty());
}

} // namespace
