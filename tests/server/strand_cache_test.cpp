#include "platform/online/base64.h"
#include "server/backend/api.h"
#include "server/backend/backend.h"
#include "tests/server/small_catalogue.h"
#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

// The strand keeps the accounts and player records it has read in memory. What it keeps must never answer for an
// account or a field that was changed or deleted: not later in the same round, not after a rollback undid the
// write it kept, and not after another process (an operator's command) changed the database.
namespace servertest {
namespace {

class StrandCache : public ::testing::Test {
protected:
    StrandCache() : backend_(WithSmallCatalogue(dir_.Path()), [] { return 1'800'000'000'000; }), api_(backend_) {}

    struct Player {
        std::string userId;
        std::string token;
    };

    Player LogIn(const std::string& device, bool create = true) {
        const auto response =
            Handle("/v1/auth/device", "Basic " + online::EncodeBase64(backend_.secrets.serverKey + ":"),
                   "{\"id\":\"" + device + "\",\"create\":" + (create ? "true" : "false") + "}");
        if (response.status != 200) return {};
        const auto body = boost::json::parse(response.body).as_object();
        return {std::string(body.at("user_id").as_string()), std::string(body.at("token").as_string())};
    }

    server::HttpResponse Handle(const std::string& path, const std::string& authorization, const std::string& body) {
        server::HttpRequest request{"POST", path, authorization, body};
        api_.Prepare(request);
        return api_.Handle(request);
    }
    server::HttpResponse Call(const Player& who, const std::string& path, const std::string& body = "{}") {
        return Handle(path, "Bearer " + who.token, body);
    }

    /// The stored value of `key` as `/v1/storage/read` gives it to `reader`, or "none".
    std::string Read(const Player& reader, const std::string& owner, const std::string& key) {
        const boost::json::object id{{"collection", owner}, {"key", key}, {"user_id", owner}};
        const auto response = Call(reader, "/v1/storage/read",
                                   boost::json::serialize(boost::json::object{{"objects", boost::json::array{id}}}));
        EXPECT_EQ(response.status, 200) << response.body;
        const auto objects = boost::json::parse(response.body).at("objects").as_array();
        return objects.empty() ? "none" : std::string(objects.at(0).at("value").as_string());
    }

    /// Everything the strand knows of `who`, read so that it is kept.
    void Touch(const Player& who) {
        ASSERT_EQ(Call(who, "/v1/account").status, 200);
        static_cast<void>(Read(who, who.userId, "medals"));
        static_cast<void>(backend_.records.Field(who.userId, "canBeAdmin"));
    }

    /// Opens a round in which the strand keeps everything of `owner`, and `reader` has read its experience.
    void OpenRoundKeeping(const Player& owner, const Player& reader) {
        backend_.db.BeginBatch();
        Touch(owner);
        ASSERT_EQ(Read(reader, owner.userId, "experience"), R"({ "value": "0" })");
    }

    TempDir dir_;
    server::Backend backend_;
    server::Api api_;
};

TEST_F(StrandCache, ADeletedAccountIsGoneInTheRoundThatDeletesIt) {
    const auto bo = LogIn("device-cache-bo-01");
    const auto ann = LogIn("device-cache-ann-1");
    ASSERT_NO_FATAL_FAILURE(OpenRoundKeeping(bo, ann));
    ASSERT_EQ(Call(bo, "/v1/rpc/delete_user").status, 200);
    // Later in the same round every way in finds nothing of it.
    EXPECT_EQ(Call(bo, "/v1/account").status, 401);
    EXPECT_FALSE(backend_.accounts.Find(bo.userId));
    EXPECT_FALSE(backend_.records.Field(bo.userId, "medals"));
    EXPECT_EQ(Read(ann, bo.userId, "experience"), "none");
    EXPECT_EQ(LogIn("device-cache-bo-01", false).userId, "");
    backend_.db.CommitBatch();
    // Its device makes a new account, not the old one back.
    const auto again = LogIn("device-cache-bo-01");
    EXPECT_NE(again.userId, "");
    EXPECT_NE(again.userId, bo.userId);
}

TEST_F(StrandCache, AChangeIsSeenLaterInTheSameRound) {
    const auto bo = LogIn("device-cache-bo-02");
    const auto ann = LogIn("device-cache-ann-2");
    ASSERT_NO_FATAL_FAILURE(OpenRoundKeeping(bo, ann));
    ASSERT_EQ(Call(bo, "/v1/account/update", R"({"username":"bocache","display_name":"BoCache"})").status, 200);
    ASSERT_EQ(Call(bo, "/v1/rpc/add_medals", R"({"user_id":")" + bo.userId + R"(","amount":7})").status, 200);
    ASSERT_EQ(Call(bo, "/v1/rpc/add_experience", R"({"user_id":")" + bo.userId + R"(","amount":9})").status, 200);
    ASSERT_EQ(Call(bo, "/v1/storage/write",
                   R"({"objects":[{"collection":")" + bo.userId +
                       R"(","key":"selectedHeroId","value":"{ \"value\": \"mage\" }"}]})")
                  .status,
              200);
    ASSERT_TRUE(backend_.accounts.SetCanBeAdmin(bo.userId, true));

    const auto account = boost::json::parse(Call(bo, "/v1/account").body).at("user").as_object();
    EXPECT_EQ(account.at("username").as_string(), "bocache");
    EXPECT_EQ(account.at("display_name").as_string(), "BoCache");
    EXPECT_EQ(backend_.records.IntField(bo.userId, "medals"), 7);
    EXPECT_EQ(Read(ann, bo.userId, "experience"), R"({ "value": "9" })");
    EXPECT_EQ(Read(bo, bo.userId, "selectedHeroId"), R"({ "value": "mage" })");
    EXPECT_TRUE(backend_.records.BoolField(bo.userId, "canBeAdmin"));
    backend_.db.CommitBatch();
}

TEST_F(StrandCache, WritesThatWereRolledBackAreNotKept) {
    const auto bo = LogIn("device-cache-bo-03");
    Touch(bo);
    {
        // A request's transaction that fails after its writes.
        backend_.db.BeginBatch();
        server::Transaction failed(backend_.db);
        backend_.records.SetField(bo.userId, "medals", "40");
        ASSERT_EQ(backend_.records.IntField(bo.userId, "medals"), 40);
    }
    EXPECT_EQ(backend_.records.IntField(bo.userId, "medals"), 0);
    backend_.db.CommitBatch();

    // A round whose commit is abandoned.
    backend_.db.BeginBatch();
    backend_.records.SetField(bo.userId, "medals", "41");
    ASSERT_EQ(Call(bo, "/v1/account/update", R"({"username":"borolled","display_name":"BoRolled"})").status, 200);
    ASSERT_EQ(backend_.records.IntField(bo.userId, "medals"), 41);
    ASSERT_NE(Call(bo, "/v1/account").body.find(R"("username":"borolled")"), std::string::npos);
    backend_.db.RollbackBatch();
    EXPECT_EQ(backend_.records.IntField(bo.userId, "medals"), 0);
    const auto account = Call(bo, "/v1/account");
    ASSERT_EQ(account.status, 200);
    EXPECT_NE(account.body.find(R"("username":"player)"), std::string::npos) << account.body;
}

TEST_F(StrandCache, AnotherProcessesCommitsAreSeenByTheNextRound) {
    const auto bo = LogIn("device-cache-bo-04");
    const auto ann = LogIn("device-cache-ann-4");
    backend_.db.BeginBatch();
    Touch(bo);
    Touch(ann);
    backend_.db.CommitBatch();
    {
        // An operator's command on the running server's folder.
        server::Database db(dir_.Path() / "skirlane.db");
        server::PlayerRecords records(db);
        server::Accounts accounts(db, records);
        ASSERT_TRUE(accounts.SetCanBeAdmin(bo.userId, true));
        accounts.Delete(ann.userId);
    }
    // Outside a round as inside one.
    EXPECT_TRUE(backend_.records.BoolField(bo.userId, "canBeAdmin"));
    EXPECT_FALSE(backend_.accounts.Find(ann.userId));
    backend_.db.BeginBatch();
    EXPECT_TRUE(backend_.records.BoolField(bo.userId, "canBeAdmin"));
    EXPECT_EQ(Call(ann, "/v1/account").status, 401);
    EXPECT_EQ(LogIn("device-cache-ann-4", false).userId, "");
    backend_.db.CommitBatch();
}

} // namespace
} // namespace servertest
