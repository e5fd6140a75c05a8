/*
 * Runs real client connections against a server process on loopback and checks friends, blocking,
 * parties, chat, matchmaking and presence from the player's side. A Player wraps one connection,
 * and its handlers append what the server pushes to plain records that the tests read. Pushed news
 * arrives some frames after the call that caused it, so the tests start a task, wait for its
 * answer, and then run frames until the other side's records or queries show the effect. A
 * connection goes through BringUp before anything else is asked of it. RunAll and the helpers
 * built on it tick the listed players on each frame, while a plain Await runs the world's frames
 * without ticking a Player.
 */
#include "client/backend/backend_connection.h"
#include "platform/online/backend_client.h"
#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <future>

using namespace client;
using backendtest::Await;
using backendtest::BringUp;

namespace {

/// One player as the game runs it: a connection whose update step runs every frame, and what it heard.
struct Player {
    // The party comes first and the sender second, both kept optional as the handler received
    // them, so a test can tell a missing party from an empty name.
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> invites;
    std::vector<std::string> messages;
    std::vector<std::string> tickets;
    // Match and team together, so comparing two players' entries checks both that they share the
    // match and that they are on the same side.
    std::vector<std::pair<std::string, std::int32_t>> matches;
    int friendsUpdates = 0;
    int partyUpdates = 0;
    std::vector<std::string> joined;
    // Declared after the records its handlers write to: members are destroyed in reverse order, so
    // the connection is gone before the vectors are.
    std::unique_ptr<BackendConnection> connection;
    // The update in progress; it is empty until the first Tick.
    engine::Task<> step;

    // The handlers capture `this`, so a Player must stay where it was built. The tests keep
    // players as locals and pass references or pointers to them.
    Player(const backendtest::ServerProcess& server, const std::string& device) {
        BackendConnection::Handlers handlers;
        handlers.partyInviteReceived = [this](const auto& party, const auto& sender) {
            invites.emplace_back(party, sender);
        };
        // Only the content is kept, so a test that cares about the room has to arrange for the
        // message to come from just one.
        handlers.onMessageReceived = [this](const std::string&, const std::string& content, auto) {
            messages.push_back(content);
        };
        // A missing ticket is stored as an empty string, so the size of the list still counts the
        // calls.
        handlers.matchmakingStarted = [this](const auto& ticket) { tickets.push_back(ticket.value_or("")); };
        handlers.matchmakingSucceeded = [this](const auto& match, std::int32_t team, std::int32_t) {
            matches.emplace_back(match.value_or(""), team);
        };
        handlers.friendsUpdated = [this] { ++friendsUpdates; };
        handlers.partyUpdated = [this] { ++partyUpdates; };
        handlers.partyMemberJoined = [this](const std::string& id) { joined.push_back(id); };
        connection = backendtest::Connect(server, device, std::move(handlers));
    }
    // Starts the next update only when the last one has finished, so a step that spans several
    // frames is never overlapped by another from here. Calling it on every frame is therefore
    // harmless.
    void Tick() {
        if (!step.Valid() || step.Done()) step = connection->Update();
    }
    // Through these two operators `alice->` reaches the connection while `alice.` reaches the
    // records. With a Player pointer it takes one more step: `(*player)->` is the connection and
    // `player->` the records.
    BackendConnection& operator*() { return *connection; }
    BackendConnection* operator->() { return connection.get(); }
};

/// Runs every player's update step until `done` holds.
bool RunAll(engine::World& world, const std::vector<Player*>& players, const std::function<bool()>& done,
            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // False means that the limit passed first. The condition is evaluated again and again, so it
    // should only look at state and not change it.
    return backendtest::Pump(
        world,
        [&] {
            // Players are ticked before the condition is asked, so it sees whatever this frame's
            // steps have already changed.
            for (Player* player : players) player->Tick();
            return done();
        },
        limit);
}

// Like Await, but the listed players' update steps go on during the wait. The task is already
// running when it is passed in; a timeout throws instead of giving false, which also ends the
// test.
template <class T>
T AwaitAll(engine::World& world, const std::vector<Player*>& players, const engine::Task<T>& task) {
    if (!RunAll(world, players, [&] { return task.Done(); }))
        throw std::runtime_error("The task did not finish in time");
    return task.Result();
}

/// Runs both players' update steps until `done` holds.
bool RunBoth(engine::World& world, Player& a, Player& b, const std::function<bool()>& done) {
    return RunAll(world, {&a, &b}, done);
}

template <class T>
T AwaitBoth(engine::World& world, Player& a, Player& b, const engine::Task<T>& task) {
    return AwaitAll(world, {&a, &b}, task);
}

} // namespace

// One long chain in which each stage builds on the one before: the friendship, the party, the
// room, the match, then the way back out. ASSERT guards what later stages need, EXPECT the rest.
TEST(Social, TwoPlayersBefriendPartyChatAndAreMatchedTogether) {
    // The order of these locals matters: they are destroyed from the last to the first, so the
    // players close their connections, then the server stops, and only then is its data folder
    // removed.
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    Player alice(server, "alice-device-0001");
    Player bob(server, "bob-device-00001");
    BringUp(*world, *alice);
    BringUp(*world, *bob);
    backendtest::LogLines follows;
    // The user ids are known only after BringUp, so these texts are built here and not with the
    // players.
    const std::string followsBob = "FollowUsers(" + bob->GetUID() + ")";
    const std::string unfollowsBob = "UnfollowUsers(" + bob->GetUID() + ")";

    ASSERT_TRUE(AwaitBoth(*world, alice, bob, alice->AddFriendById(bob->GetUID())));
    EXPECT_EQ(alice->FriendStateByUsername(bob->GetUsername()), FriendState::FriendRequestSent);
    // Alice's own list is right as soon as her task ends, but bob learns of the request later, so
    // his side is waited for.
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] { return !bob->GetFriendRequestsReceieved().empty(); }));
    ASSERT_TRUE(AwaitBoth(*world, alice, bob, bob->AcceptFriendRequest(alice->GetUsername())));
    ASSERT_TRUE(
        RunBoth(*world, alice, bob, [&] { return alice->IsFriend(bob->GetUID()) && bob->IsFriend(alice->GetUID()); }));
    EXPECT_EQ(alice->GetFriendLevel(bob->GetUID()), 1);
    EXPECT_GT(alice.friendsUpdates, 0);
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] { return alice->GetUserStatus(bob->GetUID()) == UserStatus::Online; }));

    ASSERT_TRUE(AwaitBoth(*world, alice, bob, alice->InviteToParty(bob->GetUID())));
    // The second invitation is refused while the first still stands. Once bob has joined,
    // HasInvitedFriendToParty is expected to be false again.
    EXPECT_FALSE(AwaitBoth(*world, alice, bob, alice->InviteToParty(bob->GetUID())));
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] { return !bob.invites.empty(); }));
    EXPECT_EQ(bob.invites[0].second, alice->GetUID());
    const auto invitedTo = bob.invites[0].first;
    // FAIL() returns from the test, so the optional is dereferenced below only when it holds a
    // party.
    if (!invitedTo) FAIL() << "the invitation names no party";
    ASSERT_EQ(AwaitBoth(*world, alice, bob, bob->JoinParty(*invitedTo)), JoinPartyResult::Success);
    // The join event is waited for along with both sizes, because `alice.joined` is compared a few
    // lines further down and need not be filled at the moment the sizes agree.
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] {
        return alice->GetPartySize() == 2 && bob->GetPartySize() == 2 && !alice.joined.empty();
    }));
    EXPECT_EQ(alice->GetPartyId(), bob->GetPartyId());
    EXPECT_TRUE(alice->IsUserInParty(bob->GetUID()));
    EXPECT_FALSE(alice->HasInvitedFriendToParty(bob->GetUID()));
    EXPECT_EQ(alice.joined, std::vector<std::string>{bob->GetUID()});
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] { return alice->Status() == UserStatus::InParty; }));
    ASSERT_TRUE(
        RunBoth(*world, alice, bob, [&] { return alice->GetUserStatus(bob->GetUID()) == UserStatus::InParty; }));
    EXPECT_EQ(follows.Count(followsBob), 1u) << "a friend who joins the party is followed once";

    const auto partyId = alice->GetPartyId();
    if (!partyId) FAIL() << "alice is in no party";
    const std::string room = "party." + *partyId;
    ASSERT_TRUE(AwaitBoth(*world, alice, bob, alice->JoinRoom(room)));
    ASSERT_TRUE(AwaitBoth(*world, alice, bob, bob->JoinRoom(room)));
    // Bob has not joined this room, so the send must give false.
    EXPECT_FALSE(AwaitBoth(*world, alice, bob, bob->SendChatMessage("elsewhere", R"({"messageIdx":1})")));
    ASSERT_TRUE(AwaitBoth(*world, alice, bob, alice->SendChatMessage(room, R"({"messageIdx":3})")));
    // A successful send says nothing yet about delivery, so bob's record is waited for.
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] { return !bob.messages.empty(); }));
    EXPECT_EQ(bob.messages[0], R"({"messageIdx":3})");
    EXPECT_TRUE(AwaitBoth(*world, alice, bob, bob->LeaveRoom(room)));
    // Leaving a room that was already left counts as success too.
    EXPECT_TRUE(AwaitBoth(*world, alice, bob, bob->LeaveRoom(room)));

    // Only alice asks for a match; bob is brought along as a member of her party.
    auto started = AwaitBoth(*world, alice, bob, alice->JoinMatchmakingPool(2, 2));
    ASSERT_TRUE(std::holds_alternative<Ticket>(started));
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] { return !alice.matches.empty() && !bob.matches.empty(); }));
    EXPECT_EQ(alice.matches[0], bob.matches[0]);
    EXPECT_FALSE(alice.tickets.empty());

    // Presence texts as the socket could send them.
    backendtest::LogLines log;
    // A status text that is no number must end as Unknown, with a log line, and not as an error
    // out of the task.
    const online::UserPresence odd{bob->GetUID(), "bob", "abc"};
    Await(*world, alice->OnStatusUpdated({{odd}, {}}));
    EXPECT_EQ(alice->GetUserStatus(bob->GetUID()), UserStatus::Unknown);
    EXPECT_TRUE(log.Contains("BackendConnection: This user status string is not valid: abc"));
    // The first list holds the joins and the second the leaves. With bob in both, the join's 12 is
    // what remains and not the leave's 5, and a number without an enumerator is kept as it is.
    Await(*world, alice->OnStatusUpdated({{{bob->GetUID(), "bob", "12"}}, {{bob->GetUID(), "bob", "5"}}}));
    EXPECT_EQ(static_cast<int>(alice->GetUserStatus(bob->GetUID())), 12);
    EXPECT_TRUE(log.Contains("BackendConnection: This status int is not defined in the client: 12"));
    EXPECT_TRUE(log.Contains("bob has updated their status."));
    Await(*world, alice->OnStatusUpdated({{{"stranger", "carol", "0"}}, {}}));
    EXPECT_TRUE(log.Contains("Skipping update for carol because we are not following them"));
    // The player's own presence comes back to it: its join is passed over in silence, its leave is not.
    const online::UserPresence self{alice->GetUID(), "alice-self", "0"};
    Await(*world, alice->OnStatusUpdated({{self}, {}}));
    EXPECT_FALSE(log.Contains("Skipping update for alice-self"));
    Await(*world, alice->OnStatusUpdated({{}, {self}}));
    EXPECT_TRUE(log.Contains("Skipping update for alice-self because we are not following them"));

    // Leaving the party keeps a friend followed; the friend's removal ends the follow and forgets the status.
    const int partyUpdates = alice.partyUpdates;
    EXPECT_TRUE(AwaitBoth(*world, alice, bob, bob->LeaveParty()));
    // After the leave each of the two counts as a party of one. Alice's update counter must also
    // pass the value it had before, which shows that she was told of the change.
    ASSERT_TRUE(RunBoth(*world, alice, bob, [&] {
        return alice->GetPartySize() == 1 && bob->GetPartySize() == 1 && alice.partyUpdates > partyUpdates;
    }));
    EXPECT_EQ(follows.Count(unfollowsBob), 0u);
    EXPECT_TRUE(AwaitBoth(*world, alice, bob, alice->RemoveFriendByUsername(bob->GetUsername())));
    EXPECT_FALSE(alice->IsFriend(bob->GetUID()));
    EXPECT_EQ(follows.Count(unfollowsBob), 1u);
    EXPECT_EQ(alice->GetUserStatus(bob->GetUID()), UserStatus::Unknown);
}

TEST(Social, ARefusedInvitationCanBeSentAgain) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    Player alice(server, "alice-device-0002");
    BringUp(*world, *alice);
    EXPECT_FALSE(Await(*world, alice->InviteToParty("nobody-at-all")));
    // A failed invitation must leave no mark behind, or the same user would count as already
    // invited.
    EXPECT_FALSE(alice->HasInvitedFriendToParty("nobody-at-all"));
    const auto result = Await(*world, alice->JoinParty("no-such-party"));
    EXPECT_EQ(result, JoinPartyResult::PartyEmpty);
    auto error = Await(*world, alice->StartMatchNow(6));
    // Either outcome will do: the test asks that the call comes to an answer, and that stopping
    // afterwards succeeds in both cases.
    EXPECT_TRUE(std::holds_alternative<Ticket>(error) || std::holds_alternative<StartMatchmakingError>(error));
    EXPECT_TRUE(Await(*world, alice->StopMatchmaking()));
}

TEST(Friends, EdgesArePagedInTheirOrderAndBlocksAreToldApart) {
    backendtest::TempDir dir;
    // The other accounts are all made from this one address and connection, far past an honest address's bounds.
    backendtest::ServerProcess server(
        dir.Path(), 0, {"--logins-per-minute", "0", "--logins-per-connection", "0", "--accounts-per-hour", "0"});
    auto world = backendtest::MakeWorld();
    Player alice(server, "alice-device-0003");
    BringUp(*world, *alice);

    // 230 other accounts, each asked by alice: three pages of 100, 100 and 30 edges.
    online::Endpoint endpoint;
    endpoint.port = server.Port();
    // The test waits on each answer itself, so the other accounts' replies run where they arrive.
    online::BackendClient others(endpoint, server.ServerKey(), [](const std::function<void()>& work) { work(); });
    std::vector<std::string> ids;
    for (int i = 0; i < 230; ++i) {
        // The callback writes to this local by reference, which holds because the loop waits for
        // the answer before the promise goes out of scope.
        std::promise<online::Result<online::Session>> login;
        others.AuthenticateDevice("paged-friend-" + std::to_string(1000 + i), true,
                                  [&](online::Result<online::Session> result) { login.set_value(std::move(result)); });
        // Blocks the test's thread, so no frame runs meanwhile. That works only because the client
        // above runs its callbacks directly; replies queued for the main thread would never arrive
        // here.
        const auto session = login.get_future().get();
        if (!session.value) FAIL() << session.error;
        ids.push_back(session.value->userId);
    }
    ASSERT_TRUE(Await(*world, alice->FriendTask(ids, std::nullopt, FriendTaskType::AddFriend)));

    std::vector<std::string> listed;
    for (const auto& edge : alice->GetAllFriends()) {
        listed.push_back(edge.user.id);
        EXPECT_EQ(edge.state, static_cast<std::int32_t>(FriendState::FriendRequestSent));
    }
    EXPECT_EQ(listed, ids) << "every page, in the order asked";
    // An edge alone makes no friend: requests that were sent but not accepted appear in neither of
    // these lists.
    EXPECT_TRUE(alice->GetFriends().empty());
    EXPECT_TRUE(alice->GetFriendRequestsReceieved().empty());
    EXPECT_FALSE(alice->IsFriend(ids.back()));
    EXPECT_EQ(alice->GetFriendLevel(ids.back()), 1) << "the public data of the last page is read too";

    // A blocked user stays among the edges and is no friend; unblocking by name lowers its letters on the way.
    ASSERT_TRUE(Await(*world, alice->BlockPlayerById(ids[0])));
    // Blocking changes the state of the existing edge, so the count stays at 230.
    ASSERT_EQ(alice->GetAllFriends().size(), ids.size());
    const std::string username = alice->GetAllFriends().front().user.username;
    EXPECT_TRUE(alice->IsPlayerIdBlocked(ids[0]));
    EXPECT_TRUE(alice->IsPlayerUsernameBlocked(username));
    EXPECT_EQ(alice->FriendStateByUsername(username), FriendState::PlayerBlocked);
    EXPECT_FALSE(alice->IsFriend(ids[0]));
    EXPECT_FALSE(alice->IsPlayerIdBlocked(ids[1]));
    std::string shouted = username;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // If the name had no letters to raise, both texts would be equal and the checks on case below
    // would prove nothing.
    ASSERT_NE(shouted, username);
    EXPECT_FALSE(alice->IsPlayerUsernameBlocked(shouted)) << "queries compare the text unchanged";
    ASSERT_TRUE(Await(*world, alice->UnBlockPlayerByUsername(shouted)));
    EXPECT_FALSE(alice->IsPlayerIdBlocked(ids[0]));
    // Unblocking drops the edge altogether and does not bring back the earlier request: 229 edges
    // remain of 230.
    EXPECT_EQ(alice->GetAllFriends().size(), ids.size() - 1);
}

TEST(Presence, TheOwnStatusFollowsTheGameAndIsStoredBeforeItIsPublished) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    // The connection reads these two through the lambdas below whenever it computes its status, so
    // they are declared before it and outlive it.
    bool matchmaking = false;
    std::optional<bool> choosingHero;
    BackendConnection::Surroundings surroundings;
    surroundings.isMatchmaking = [&] { return matchmaking; };
    surroundings.isChoosingHero = [&] { return choosingHero; };
    auto connection = backendtest::Connect(server, "status-device-0001", {}, std::move(surroundings));
    BringUp(*world, *connection);
    // Subscribed only after BringUp, so the counts below leave out whatever was sent while the
    // connection was coming up.
    backendtest::LogLines log;

    struct Case {
        bool matchmaking;
        std::optional<bool> choosingHero;
        UserStatus status;
    };
    // No answer about the hero counts like a plain no, and matchmaking wins over choosing a hero
    // when both hold.
    const Case cases[] = {{false, std::nullopt, UserStatus::Online},
                          {false, false, UserStatus::Online},
                          {false, true, UserStatus::ChoosingHero},
                          {true, true, UserStatus::InMatchmaking}};
    for (const auto& c : cases) {
        matchmaking = c.matchmaking;
        choosingHero = c.choosingHero;
        EXPECT_EQ(connection->ComputeStatus(), c.status) << static_cast<int>(c.status);
    }

    // In a match the game's state counts no more.
    ASSERT_TRUE(Await(*world, connection->SetInGameStatus(true)));
    // The last case left both matchmaking and hero choice switched on, so this result shows that
    // being in a game outranks them.
    EXPECT_EQ(connection->Status(), UserStatus::InGameSolo);
    // The status travels as its number in quotes: 1 for InGameSolo here, then 0 for Online and 7
    // for InMatchmakingWithParty below.
    EXPECT_TRUE(log.Contains(R"(Send rpc update_party_status { "value": "1" })"));
    matchmaking = false;
    choosingHero.reset();
    EXPECT_TRUE(Await(*world, connection->SetInGameStatus(false)));
    EXPECT_TRUE(Await(*world, connection->SetInGameStatus(false)));
    EXPECT_EQ(connection->Status(), UserStatus::Online);
    EXPECT_EQ(log.Count(R"(Send rpc update_party_status { "value": "0" })"), 2u) << "sent even when unchanged";
    // Nothing has changed since the last send, so there is no new status to take over and the
    // answer is false.
    EXPECT_FALSE(connection->UpdateCachedStatus());
    EXPECT_TRUE(Await(*world, connection->UpdatePartyStatusRpc(UserStatus::InMatchmakingWithParty)));
    EXPECT_TRUE(log.Contains(R"(Send rpc update_party_status { "value": "7" })"));

    // Without the stored party status the send ends there: the socket is not asked.
    server.Stop(SIGKILL);
    EXPECT_FALSE(Await(*world, connection->SendStatus()));
    // The absence of this line is the evidence that the send stopped after the failed party
    // status.
    EXPECT_FALSE(log.Contains("Error updating status"));
}

// Honest play never meets the server's bounds: three friends make a party, chat at a human pace and play match
// after match, each reporting what a real match pays.
TEST(Social, APartyOfThreeChatsAndPlaysMatchAfterMatchWithinEveryBound) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    Player alice(server, "alice-device-0003");
    Player bob(server, "bob-device-00003");
    Player carol(server, "carol-device-003");
    const std::vector<Player*> all{&alice, &bob, &carol};
    for (Player* player : all) BringUp(*world, **player);

    // The friends are taken one after the other, so carol is invited to a party that bob has
    // already joined.
    for (Player* other : {&bob, &carol}) {
        ASSERT_TRUE(AwaitAll(*world, all, alice->AddFriendById((*other)->GetUID())));
        ASSERT_TRUE(RunAll(*world, all, [&] { return !(*other)->GetFriendRequestsReceieved().empty(); }));
        ASSERT_TRUE(AwaitAll(*world, all, (*other)->AcceptFriendRequest(alice->GetUsername())));
        ASSERT_TRUE(AwaitAll(*world, all, alice->InviteToParty((*other)->GetUID())));
        ASSERT_TRUE(RunAll(*world, all, [&] { return !other->invites.empty(); }));
        const auto party = other->invites.back().first;
        if (!party) FAIL() << "the invitation names no party";
        ASSERT_EQ(AwaitAll(*world, all, (*other)->JoinParty(*party)), JoinPartyResult::Success);
    }
    // A join's answer reaches the one who joined; the others hear of it separately, so all three
    // sizes are waited for.
    ASSERT_TRUE(RunAll(*world, all, [&] {
        return alice->GetPartySize() == 3 && bob->GetPartySize() == 3 && carol->GetPartySize() == 3;
    }));

    const auto partyId = alice->GetPartyId();
    if (!partyId) FAIL() << "alice is in no party";
    const std::string room = "party." + *partyId;
    for (Player* player : all) ASSERT_TRUE(AwaitAll(*world, all, (*player)->JoinRoom(room)));
    // A quick-chat phrase every second or so, in turn, as three people talk.
    for (int line = 0; line < 9; ++line) {
        Player& sender = *all[static_cast<std::size_t>(line) % all.size()];
        ASSERT_TRUE(
            AwaitAll(*world, all, sender->SendChatMessage(room, R"({"messageIdx":)" + std::to_string(line % 5) + "}")))
            << "line " << line;
        // The condition never holds, so this runs frames for the full 900 milliseconds. It sets
        // the pace of the chat, and its false result is ignored on purpose.
        RunAll(*world, all, [] { return false; }, std::chrono::milliseconds(900));
    }
    // Six is what the two others say: nine lines less the player's own three. The comparison is
    // "at least", so it also holds if a sender hears its own lines.
    ASSERT_TRUE(RunAll(*world, all, [&] {
        return alice.messages.size() >= 6 && bob.messages.size() >= 6 && carol.messages.size() >= 6;
    }));

    for (int match = 0; match < 4; ++match) {
        // Alice's count serves for all three, since the players have been in the same matches so
        // far.
        const auto before = alice.matches.size();
        const auto started = AwaitAll(*world, all, alice->JoinMatchmakingPool(3, 3));
        ASSERT_TRUE(std::holds_alternative<Ticket>(started)) << "match " << match;
        ASSERT_TRUE(RunAll(*world, all,
                           [&] {
                               return alice.matches.size() > before && bob.matches.size() > before &&
                                      carol.matches.size() > before;
                           }))
            << "match " << match;
        EXPECT_EQ(alice.matches.back(), bob.matches.back());
        EXPECT_EQ(alice.matches.back(), carol.matches.back());
        for (Player* player : all) {
            // The first argument alternates from match to match, starting with true, so both
            // outcomes are reported.
            const auto report = AwaitAll(*world, all, (*player)->CompletedMatch(match % 2 == 0, 12, 60, 8, true));
            ASSERT_TRUE(report.has_value()) << "match " << match << " was not counted";
            // The server counts for each player separately and starts from a fresh data folder, so
            // the fourth round (match = 3) must report 4.
            EXPECT_EQ(report->matchesPlayed, match + 1);
        }
        // These matches take no time, and the server keeps a matched ticket for a minute so that a repeated
        // request finds it: the party leaves the pool before it asks again.
        ASSERT_TRUE(AwaitAll(*world, all, alice->StopMatchmaking()));
    }
}
