/*
 * Calls the server's procedures through a Player and compares whole reply texts, where a failure
 * reads as ERROR and its status. Calls within a test build on one another, so their order matters:
 * a claim refused early may be granted later, and a repeated one refused. Some tests also open the
 * running server's database file, to grant the administrator right or to read scheduled pushes
 * that no reply shows. The Catalogue tests at the end put their own table in the data folder
 * before a server or backend starts.
 */
#include "server/backend/accounts.h"
#include "server/backend/backend.h"
#include "server/backend/database.h"
#include "server/backend/procedures.h"
#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace servertest {
namespace {

// Sets the right through a second connection to the database of the running server, closed again
// on return. The account must exist already. The player's next call is judged by the new right,
// with no new session or restart.
void GrantAdmin(const RunningServer& server, const std::string& userId, bool allowed = true) {
    server::Database db(server.DataDir() / "skirlane.db");
    server::PlayerRecords records(db);
    server::Accounts accounts(db, records);
    ASSERT_TRUE(accounts.SetCanBeAdmin(userId, allowed));
}

class Procedures : public ::testing::Test {
protected:
    RunningServer server_;
    TestLoop loop_;
};

TEST_F(Procedures, AnswerTheExactTextsTheClientCompares) {
    Player a(loop_, server_, "device-rpc-00001");
    const auto uid = a.session.userId;
    struct Case {
        const char* name;
        std::string payload;
        std::string reply;
    };
    // The cases run in this order on one account. A party status must be a whole 32-bit number
    // from its first character to its last: 5 and -2 pass, while a leading space, trailing
    // letters, an empty text and 2147483648, one above the largest such number, give 400. A player
    // alone is still listed as a member of a party. Inviting oneself answers false, but naming
    // oneself as referrer answers like a success.
    const Case cases[] = {
        {"get_inventory", "{}", "{}"},
        {"get_rewards_rpc", "", "{}"},
        {"get_referrals", "{}", "{}"},
        {"check_client_version", "{ \"version\": \"1a2b3c4d\" }", "{}"},
        {"set_onboarding_state", "{\"field\":\"lootboxTutorialComplete\",\"value\":true}", "{}"},
        {"set_onboarding_state", "{\"field\":\"noSuchFlag\",\"value\":true}", "ERROR 400"},
        {"update_party_status", "{ \"value\": \"5\" }", "{}"},
        {"update_party_status", "{ \"value\": \"-2\" }", "{}"},
        {"update_party_status", "{ \"value\": \"abc\" }", "ERROR 400"},
        {"update_party_status", "{ \"value\": \"5abc\" }", "ERROR 400"},
        {"update_party_status", "{ \"value\": \" 5\" }", "ERROR 400"},
        {"update_party_status", "{ \"value\": \"\" }", "ERROR 400"},
        {"update_party_status", "{ \"value\": \"2147483648\" }", "ERROR 400"},
        {"list_party_members", "{}", "[\"" + uid + "\"]"},
        {"request_party_update", "{}", "{}"},
        {"leave_party", "{}", "{}"},
        {"stop_matchmaking", "{}", "{}"},
        {"party_exists", "{ \"party_id\": \"nope\" }", "false"},
        {"invite_to_party", "{ \"user_id\": \"" + uid + "\" }", "false"},
        {"send_push_notification",
         "{\"pushAt\":\"2021-03-01T18:30:00+01:00\",\"title\":\"T\",\"body\":\"B\",\"data\":null}", "{}"},
        {"referral_completed", "{ \"referrerId\": \"" + uid + "\" }", "{}"},
        {"no_such_procedure", "{}", "ERROR 404"},
    };
    // The payload is printed too, because several cases share a procedure name.
    for (const auto& c : cases) EXPECT_EQ(a.Rpc(c.name, c.payload), c.reply) << c.name << " " << c.payload;
    // The flag set by the accepted case reads back as true, and the refused noSuchFlag has not
    // added a tenth entry.
    const auto state = boost::json::parse(a.Rpc("get_onboarding_state", "{}")).as_object();
    EXPECT_EQ(state.size(), 9u);
    EXPECT_TRUE(state.at("lootboxTutorialComplete").as_bool());
    EXPECT_FALSE(state.at("controlsLearned").as_bool());
    // Adding or removing a procedure changes this count, so the number here has to follow.
    EXPECT_EQ(server::Procedures::Names().size(), 28u);
    server::Database db(server_.DataDir() / "skirlane.db");
    // The reply to a push is an empty object either way it is handled later, so the stored row is
    // what shows that it was scheduled.
    ASSERT_EQ(server::Procedures::ListPushes(db).size(), 1u);
    EXPECT_EQ(server::Procedures::ListPushes(db)[0].title, "T");
}

TEST_F(Procedures, DeletingAnAccountDropsOnlyItsScheduledPushes) {
    Player kept(loop_, server_, "device-push-kept1");
    Player deleted(loop_, server_, "device-push-gone1");
    // Both accounts schedule the same push, so the rows differ by owner: one for kept and two for
    // deleted. Of the three, one may remain.
    const std::string push = R"({"pushAt":"2021-03-01T18:30:00+01:00","title":"Day one","body":"B","data":null})";
    EXPECT_EQ(kept.Rpc("send_push_notification", push), "{}");
    EXPECT_EQ(deleted.Rpc("send_push_notification", push), "{}");
    EXPECT_EQ(deleted.Rpc("send_push_notification", push), "{}");
    EXPECT_EQ(deleted.Rpc("delete_user", "{}"), "{}");
    server::Database db(server_.DataDir() / "skirlane.db");
    const auto pushes = server::Procedures::ListPushes(db);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].userId, kept.session.userId);
}

TEST_F(Procedures, AdministratorAwardsNeedTheRightAndGoOnlyToTheCaller) {
    Player a(loop_, server_, "device-rpc-00002");
    Player b(loop_, server_, "device-rpc-00003");
    const auto uid = a.session.userId;
    // A negative amount needs the right even for one's own account; the same payload is refused
    // here and accepted once the right is granted.
    const std::string award = "{ \"amount\": -5, \"user_id\": \"" + uid + "\" }";
    const std::string item = "{ \"guid\": \"coins\", \"count\": 5 }";
    const std::string reward = "{ \"reward_id\": \"reward_coins_50\"}";
    for (const auto* name : {"add_experience", "add_medals"}) EXPECT_EQ(a.Rpc(name, award), "ERROR 403") << name;
    EXPECT_EQ(a.Rpc("add_item", item), "ERROR 403");
    EXPECT_EQ(a.Rpc("add_reward_rpc", reward), "ERROR 403");
    // The same 5 medals are refused when b sends them to a and accepted when a adds them to
    // itself. An amount of 501 is a bad request, 400, and not a missing right, 403.
    EXPECT_EQ(b.Rpc("add_medals", "{ \"amount\": 5, \"user_id\": \"" + uid + "\" }"), "ERROR 403");
    EXPECT_EQ(a.Rpc("add_medals", "{ \"amount\": 5, \"user_id\": \"" + uid + "\" }"), "{}");
    EXPECT_EQ(a.Rpc("add_medals", "{ \"amount\": 501, \"user_id\": \"" + uid + "\" }"), "ERROR 400");
    // The refused add_item has left nothing behind, and medals are not part of the inventory.
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "{}");

    GrantAdmin(server_, uid);
    EXPECT_EQ(a.Rpc("add_experience", award), "{}");
    EXPECT_EQ(a.Rpc("add_item", item), "{}");
    // An unknown item gives 404 to an administrator; without the right even the known item above
    // gave 403.
    EXPECT_EQ(a.Rpc("add_item", "{ \"guid\": \"no-such-item\", \"count\": 5 }"), "ERROR 404");
    EXPECT_EQ(a.Rpc("add_reward_rpc", reward), "{}");
    // Adding a reward only lists it for the player. The inventory shows the 5 coins of add_item
    // and nothing from the reward.
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "{\"coins\":{\"count\":5}}");
    EXPECT_EQ(a.Rpc("get_rewards_rpc", ""), "[{\"reward_id\":\"reward_coins_50\"}]");
}

TEST_F(Procedures, RewardsAreCheckedAgainstTheCatalogueAndGrantedOnce) {
    Player a(loop_, server_, "device-rpc-00004");
    a.ConnectSocket();
    // The caller names the reward, the item and the count, and the server accepts the claim only
    // when they agree with its catalogue.
    const auto claim = [&](const char* reward, const char* item, int count) {
        return a.Rpc("add_item_and_reward", std::string("{ \"reward_guid\": \"") + reward + "\", \"item_guid\": \"" +
                                                item + "\", \"count\": " + std::to_string(count) + " }");
    };
    // The statuses tell the reasons apart: 400 for a wrong count or item, 404 for an unknown
    // reward, 403 for a reward not yet earned and 409 for one already taken. The referral claim
    // refused here succeeds unchanged at the end of the test.
    EXPECT_EQ(claim("reward_rookie", "rookie_box", 2), "ERROR 400");
    EXPECT_EQ(claim("reward_rookie", "coins", 1), "ERROR 400");
    EXPECT_EQ(claim("no_reward", "rookie_box", 1), "ERROR 404");
    EXPECT_EQ(claim("reward_coins_50", "coins", 50), "ERROR 403");
    EXPECT_EQ(claim("reward_referral", "hero_token_rogue", 1), "ERROR 403");
    EXPECT_EQ(claim("reward_rookie", "rookie_box", 1), "{}");
    EXPECT_EQ(claim("reward_rookie", "rookie_box", 1), "ERROR 409");
    // The notification comes over the socket, apart from the reply to the claim, so the loop has
    // to run until it is there.
    ASSERT_TRUE(loop_.RunUntil([&] { return !a.notifications.empty(); }));
    EXPECT_EQ(a.notifications.back().code, 8);
    EXPECT_EQ(a.notifications.back().content, "{\"inventory\":{\"rookie_box\":{\"count\":1}}}");

    // A new account keeps its referrer, plays its first match and completes the referral, twice over.
    Player referee(loop_, server_, "device-rpc-00005");
    referee.Write("referrerId", a.session.userId);
    // The first character is enough to tell a JSON object from a text that begins with ERROR.
    EXPECT_EQ(referee
                  .Rpc("completed_match_rpc",
                       "{\"won\":true,\"medals\":12,\"experience\":40,\"rankedPoints\":8,\"onlineMatch\":true}")
                  .substr(0, 1),
              "{");
    EXPECT_EQ(referee.Rpc("referral_completed", "{ \"referrerId\": \"" + a.session.userId + "\" }"), "{}");
    EXPECT_EQ(referee.Rpc("referral_completed", "{ \"referrerId\": \"" + a.session.userId + "\" }"), "{}");
    // Both completions were answered alike, yet the referee is listed once.
    EXPECT_EQ(a.Rpc("get_referrals", "{}"), "[{\"user_id\":\"" + referee.session.userId + "\"}]");
    EXPECT_EQ(claim("reward_referral", "hero_token_rogue", 1), "{}");
}

TEST_F(Procedures, RacingClaimsOfOneRewardGrantItOnce) {
    Player a(loop_, server_, "device-rpc-00006");
    const std::string payload = "{ \"reward_guid\": \"reward_rookie\", \"item_guid\": \"rookie_box\", \"count\": 1 }";
    // Eight clients share one session and send one claim each before the loop is run for the
    // answers, so that the claims overlap. The vector keeps the clients alive until the end of the
    // test.
    std::vector<std::unique_ptr<online::BackendClient>> clients;
    std::vector<std::string> replies;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(
            std::make_unique<online::BackendClient>(server_.Endpoint(), server_.ServerKey(), loop_.Executor()));
        clients.back()->Rpc(a.session, "add_item_and_reward", payload, [&](online::Result<std::string> reply) {
            // Failures are written in the same form that Player::Rpc gives, so the counts below
            // can compare plain texts.
            replies.push_back(reply.Ok() ? *reply.value : "ERROR " + std::to_string(reply.status));
        });
    }
    ASSERT_TRUE(loop_.RunUntil([&] { return replies.size() == 8; }));
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "{}"), 1);
    // The losers must see 409, as a late second claim would, and the inventory must hold one box,
    // not eight.
    EXPECT_EQ(std::count(replies.begin(), replies.end(), "ERROR 409"), 7);
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "{\"rookie_box\":{\"count\":1}}");
}

TEST_F(Procedures, LootboxesAreConsumedAndRolledOnTheServer) {
    Player a(loop_, server_, "device-rpc-00007");
    // A known box that the player does not own gives 403, while an item that is not a lootbox
    // gives 404.
    EXPECT_EQ(a.Rpc("open_lootbox", "{ \"lootboxId\": \"rookie_box\" }"), "ERROR 403");
    EXPECT_EQ(a.Rpc("open_lootbox", "{ \"lootboxId\": \"coins\" }"), "ERROR 404");
    // The countdown supplies the box that is opened below. A second request straight after it
    // comes before the interval is over and gives 403.
    EXPECT_EQ(a.Rpc("give_countdown_reward", "{}"), "{}");
    EXPECT_EQ(a.Rpc("give_countdown_reward", "{}"), "ERROR 403");
    const auto granted = boost::json::parse(a.Rpc("open_lootbox", "{ \"lootboxId\": \"rookie_box\" }")).as_object();
    EXPECT_FALSE(granted.empty());
    EXPECT_FALSE(granted.contains("error"));
    const auto inventory = boost::json::parse(a.Rpc("get_inventory", "{}")).as_object();
    EXPECT_FALSE(inventory.contains("rookie_box"));
    // The account owned nothing but the box, so what it holds now must equal what was rolled, item
    // by item.
    for (const auto& [guid, count] : granted)
        EXPECT_EQ(inventory.at(guid).as_object().at("count").as_int64(), count.as_int64());
    EXPECT_EQ(a.Rpc("open_lootbox", "{ \"lootboxId\": \"rookie_box\" }"), "ERROR 403");
}

TEST_F(Procedures, MatchReportsKeepRankedPointsNonNegativeAndRewardAThirdWin) {
    Player a(loop_, server_, "device-rpc-00008");
    // Each call reports one more match and changes the account. An ERROR reply is not JSON, so the
    // parse throws and the test fails.
    const auto report = [&](bool won, int points) {
        return boost::json::parse(
                   a.Rpc("completed_match_rpc", std::string("{\"won\":") + (won ? "true" : "false") +
                                                    ",\"medals\":12,\"experience\":40,\"rankedPoints\":" +
                                                    std::to_string(points) + ",\"onlineMatch\":true}"))
            .as_object();
    };
    // Points start at 0 and cannot fall below it, so a loss of 8 changes them by 0, though the
    // streak still goes to -1.
    auto loss = report(false, -8);
    EXPECT_EQ(loss.at("rankedPoints").as_int64(), 0);
    EXPECT_EQ(loss.at("rankedPointsChange").as_int64(), 0);
    EXPECT_EQ(loss.at("winLossStreak").as_int64(), -1);
    EXPECT_EQ(report(true, 10).at("bonusTrophies").as_int64(), 0);
    // This is a second win, not another look at the first: the points go from 10 to 20 and the
    // streak from 1 to 2.
    EXPECT_EQ(report(true, 10).at("winLossStreak").as_int64(), 2);
    auto third = report(true, 10);
    EXPECT_EQ(third.at("bonusTrophies").as_int64(), 1);
    // The third win in a row adds 10 points and 1 bonus trophy, so 20 becomes 31 and the reported
    // change is 11. The loss counts as well, which makes four matches.
    EXPECT_EQ(third.at("rankedPoints").as_int64(), 31);
    EXPECT_EQ(third.at("rankedPointsChange").as_int64(), 11);
    EXPECT_EQ(third.at("matchesPlayed").as_int64(), 4);
    // 13 points are refused where 10 were accepted with the same medals and experience. A report
    // with fields left out is refused too.
    EXPECT_EQ(a.Rpc("completed_match_rpc",
                    "{\"won\":true,\"medals\":12,\"experience\":40,\"rankedPoints\":13,\"onlineMatch\":true}"),
              "ERROR 400");
    EXPECT_EQ(a.Rpc("completed_match_rpc", "{\"won\":true}"), "ERROR 400");
}

} // namespace
} // namespace servertest

namespace servertest {
namespace {

TEST(Catalogue, TheDataFolderTableIsTheOneServed) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the table is completely written
    // before the server starts and reads it.
    std::ofstream(dir.Path() / "catalogue.json") << R"({"items": ["gem"],
        "rewards": [{"guid": "gems", "item": "gem", "count": 3, "unlockMedals": 0}],
        "lootboxes": [], "countdown": {"intervalMinutes": 1, "grants": [{"item": "gem", "count": 1}]}})";
    RunningServer server(false, dir.Path());
    TestLoop loop;
    Player a(loop, server, "device-catalog-01");
    // The other tests can claim this reward; here it is unknown, because the table in the folder
    // does not name it.
    EXPECT_EQ(a.Rpc("add_item_and_reward",
                    "{ \"reward_guid\": \"reward_rookie\", \"item_guid\": \"rookie_box\", \"count\": 1 }"),
              "ERROR 404");
    EXPECT_EQ(a.Rpc("add_item_and_reward", "{ \"reward_guid\": \"gems\", \"item_guid\": \"gem\", \"count\": 3 }"),
              "{}");
    EXPECT_EQ(a.Rpc("give_countdown_reward", "{}"), "{}");
    // The reward gives 3 gems and the countdown 1, which makes 4.
    EXPECT_EQ(a.Rpc("get_inventory", "{}"), "{\"gem\":{\"count\":4}}");
}

TEST(Catalogue, ABackendWithoutATableDoesNotStart) {
    TempDir dir;
    // The folder is still empty here. The second attempt finds a file that is valid JSON, but an
    // array where the table is an object, and must fail as well.
    EXPECT_THROW(server::Backend(dir.Path(), server::SystemNowMs), std::runtime_error);
    std::ofstream(dir.Path() / "catalogue.json") << "[1, 2]";
    EXPECT_THROW(server::Backend(dir.Path(), server::SystemNowMs), std::runtime_error);
}

} // namespace
} // namespace servertest
