/*
 * Holds the backend to its bounds on match pay, referrals, logins, operator text, file modes, and
 * on who may follow or invite whom. The report, referral and login tests call the API directly
 * through Bench, whose clock stands still until a test moves it, so an hour passes at once and
 * waiting times come out exact. The Harassment tests run a server with socket clients instead;
 * there messages arrive on a loop, so a test waits for an event before it reads what a player has
 * received.
 */
#include "platform/online/base64.h"
#include "server/backend/api.h"
#include "server/backend/backend.h"
#include "server/backend/operator_text.h"
#include "server/backend/settings.h"
#include "tests/server/small_catalogue.h"
#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace servertest {
namespace {

// The backend's clock counts milliseconds, so an hour is 60 * Minute = 3,600,000.
constexpr std::int64_t Minute = 60'000;

/// A backend served through its API with a clock the test moves, from addresses and connections it names.
class Bench {
public:
    // The clock callback captures this and reads now on each call, so a test moves time by
    // assigning to now. A Bench must therefore stay where it was built: the callback of a copied
    // or moved one would still read the old object.
    explicit Bench(server::Limits limits = {})
        : backend_(WithSmallCatalogue(dir_.Path()), [this] { return now; }, std::nullopt, limits), api_(backend_) {}

    // A refused login leaves userId and token empty. The waiting time is kept twice, once from the
    // reply's body and once from the response's own field, so a test can check that the two agree.
    struct Login {
        int status = 0;
        std::string userId;
        std::string token;
        std::int64_t retryAfter = 0;
        std::int64_t retryHeader = 0;
    };

    // With "create" set, a device's first login makes an account and later ones return to it. That
    // is why a device name decides whether a login also counts as a new account. By default all
    // logins share one address and one connection, so tests of the login bounds must name their
    // own.
    Login LogIn(const std::string& device, const std::string& address = "198.51.100.7", std::uint64_t connection = 1) {
        // The JSON is joined by hand, so a device name must not hold quotes or backslashes. The
        // server key goes in as the user name of Basic authentication, with nothing after the
        // colon.
        server::HttpRequest request{"POST",
                                    "/v1/auth/device",
                                    "Basic " + online::EncodeBase64(backend_.secrets.serverKey + ":"),
                                    "{\"id\":\"" + device + "\",\"create\":true}",
                                    address,
                                    connection};
        const auto response = api_.Handle(request);
        const auto body = boost::json::parse(response.body).as_object();
        Login login;
        login.status = response.status;
        login.retryHeader = response.retryAfterSeconds;
        if (response.status == 200) {
            login.userId = std::string(body.at("user_id").as_string());
            login.token = std::string(body.at("token").as_string());
        } else if (const auto* wait = body.if_contains("retry_after")) {
            login.retryAfter = wait->as_int64();
        }
        return login;
    }

    /// A procedure's reply text, or "ERROR <status>".
    std::string Rpc(const Login& who, const std::string& name, const std::string& payload) {
        const auto response = api_.Handle({"POST", "/v1/rpc/" + name, "Bearer " + who.token, payload, "", 0});
        return response.status == 200 ? response.body : "ERROR " + std::to_string(response.status);
    }

    std::string Report(const Login& who, int medals, int experience, int ranked) {
        return Rpc(who, "completed_match_rpc",
                   "{\"won\":true,\"medals\":" + std::to_string(medals) +
                       ",\"experience\":" + std::to_string(experience) + ",\"rankedPoints\":" + std::to_string(ranked) +
                       ",\"onlineMatch\":true}");
    }

    // The collection is the player's own id, and the text is turned into a JSON value first. A
    // failed ASSERT only leaves this helper; the calling test goes on.
    void Store(const Login& who, const std::string& key, const std::string& text) {
        const boost::json::object object{
            {"collection", who.userId}, {"key", key}, {"value", server::PlayerRecords::Jsonify(text)}};
        const auto body = boost::json::serialize(boost::json::object{{"objects", boost::json::array{object}}});
        ASSERT_EQ(api_.Handle({"POST", "/v1/storage/write", "Bearer " + who.token, body, "", 0}).status, 200);
    }

    // A field that was never written reads as empty text, the same as one stored empty.
    std::string Field(const Login& who, const std::string& key) {
        return backend_.records.Field(who.userId, key).value_or("");
    }

    const std::filesystem::path& Dir() const { return dir_.Path(); }

    std::int64_t now = 1'800'000'000'000;

private:
    // The order of these members matters: the backend is built on the folder's path and the API on
    // the backend, and they are destroyed in reverse, so the folder outlasts both.
    TempDir dir_;
    server::Backend backend_;
    server::Api api_;
};

// A granted report answers with a JSON object, while Rpc turns a refusal into text that starts
// with "ERROR".
bool Granted(const std::string& reply) {
    return reply.starts_with("{");
}

TEST(MatchReports, GiveAtMostWhatOneMatchPaysWithTheLiveBonuses) {
    // The small table's most: 80 experience, 20 medals, ranked points from -10 to 12; a new player's medals are
    // topped up to 50.
    struct Case {
        // The rows sit on both sides of each bound: 50 and 51 medals, 80 and 81 experience, 12 and
        // 13 or -10 and -11 ranked points. All run on one account with the clock standing still;
        // only three are granted, well within what an hour allows.
        int medals, experience, ranked;
        bool granted;
    } const cases[] = {
        {20, 80, 12, true}, {50, 0, 0, true},   {0, 0, -10, true}, {51, 0, 0, false},     {0, 81, 0, false},
        {0, 0, 13, false},  {0, 0, -11, false}, {-1, 0, 0, false}, {0, 100000, 0, false}, {100000, 0, 0, false},
    };
    {
        Bench bench;
        const auto a = bench.LogIn("device-bounds-0001");
        for (const auto& c : cases)
            EXPECT_EQ(Granted(bench.Report(a, c.medals, c.experience, c.ranked)), c.granted)
                << c.medals << " medals, " << c.experience << " experience, " << c.ranked << " ranked points";
    }
    // A party of three at half a bonus each and a bonus window that doubles: 80 + 80 + 80 experience.
    Bench bench;
    // The file is written after the backend was built, so the test also needs the bonuses to be
    // read later than at start. The temporary stream closes at the end of the statement, which
    // puts the text on disk before the first report.
    std::ofstream(bench.Dir() / "remote_config.json")
        << R"({"perPartyMemberXPBonus": "0.5", "perPartyMemberMedalBonus": "0.5", "onboardingBonusMedalsTarget": "10",
               "xpBonusWindow": {"US": "{\"startHour\": 18, \"xpMultiplier\": 1}", "SEA": "{\"xpMultiplier\": 0.5}"}})";
    const auto a = bench.LogIn("device-bounds-0002");
    // Medals reach 60 the same way: 20, plus 2 x 0.5 x 20 for the party, plus 20 for the window.
    // The largest multiplier of any region counts, since SEA's 0.5 would stop experience at 200.
    // The onboarding target of 10 does not lower the bound.
    EXPECT_TRUE(Granted(bench.Report(a, 60, 240, 12)));
    // A report too large for one match gets 400; one that only comes too soon in the hour gets
    // 429, as in the next test.
    EXPECT_EQ(bench.Report(a, 61, 0, 0), "ERROR 400");
    EXPECT_EQ(bench.Report(a, 0, 241, 0), "ERROR 400");
}

TEST(MatchReports, AnHourPaysNoMoreThanTheMatchesItHolds) {
    Bench bench;
    // A player at a real match's pace, one report every three minutes for three hours, never meets the bound.
    for (int match = 0; match < 60; ++match, bench.now += 3 * Minute) {
        // A session lasts an hour; the game logs in again.
        const auto honest = bench.LogIn("device-bounds-0003");
        // Twenty such reports fall in any one hour, against a bound of thirty.
        ASSERT_TRUE(Granted(bench.Report(honest, 50, 80, 8))) << "match " << match;
    }

    // Invented reports a second apart: the hour's thirty matches pass, the next is refused until the hour has
    // let the first one go.
    const auto cheat = bench.LogIn("device-bounds-0004");
    const auto start = bench.now;
    for (int report = 0; report < 30; ++report, bench.now += 1000)
        ASSERT_TRUE(Granted(bench.Report(cheat, 20, 80, 12))) << "report " << report;
    // Even an empty report is refused, so the number of matches is bounded and not just what they
    // pay. The fields read next show the thirty granted reports alone: 30 x 20 = 600 medals.
    EXPECT_EQ(bench.Report(cheat, 0, 0, 0), "ERROR 429");
    EXPECT_EQ(bench.Field(cheat, "medals"), "600");
    EXPECT_EQ(bench.Field(cheat, "rankedPoints"), std::to_string(30 * 12 + 28)) << "with the streak's bonus points";
    // One millisecond past the hour frees the first report's place only, as the second came a
    // second later. The login is repeated because the old session has run out as well.
    bench.now = start + 60 * Minute + 1;
    EXPECT_TRUE(Granted(bench.Report(bench.LogIn("device-bounds-0004"), 20, 80, 12)));

    // Direct awards share the hour: thirty matches' worth of medals (30 x 50), then nothing.
    const auto awards = bench.LogIn("device-bounds-0005");
    const auto award = [&](const char* name, int amount) {
        return bench.Rpc(awards, name,
                         "{ \"amount\": " + std::to_string(amount) + ", \"user_id\": \"" + awards.userId + "\" }");
    };
    // The clock stands still through all the awards, so nothing is freed between them. Medals stop
    // at 3 x 500 = 1500, and experience has its own sum, 4 x 600 = 2400, which is thirty matches
    // of 80.
    for (int call = 0; call < 3; ++call) ASSERT_EQ(award("add_medals", 500), "{}");
    EXPECT_EQ(award("add_medals", 1), "ERROR 429");
    for (int call = 0; call < 4; ++call) ASSERT_EQ(award("add_experience", 600), "{}");
    EXPECT_EQ(award("add_experience", 1), "ERROR 429");
    EXPECT_EQ(bench.Field(awards, "medals"), "1500");
    // The account has reported no match yet, but its awards have used up the hour, so a report
    // worth one medal is refused too.
    EXPECT_EQ(bench.Report(awards, 1, 0, 0), "ERROR 429");
}

TEST(Referrals, CountOnlyForTheReferrerANewAccountKeptOnceItHasPlayed) {
    Bench bench;
    const auto referrer = bench.LogIn("device-bounds-0100");
    const auto other = bench.LogIn("device-bounds-0101");
    // The first player makes the call, the second is the one named as referrer. The reply is "{}"
    // whether or not the referral counts, so tests have to look at the referrer's field and list
    // instead.
    const auto complete = [&](const Bench::Login& who, const Bench::Login& whom) {
        return bench.Rpc(who, "referral_completed", "{ \"referrerId\": \"" + whom.userId + "\" }");
    };
    const auto counted = [&] { return bench.Field(referrer, "hasReferredAnotherPlayer") == "True"; };

    // Throw-away accounts that name the referrer without keeping it, or after their first match, count nothing.
    const auto stranger = bench.LogIn("device-bounds-0102");
    bench.Report(stranger, 1, 1, 0);
    EXPECT_EQ(complete(stranger, referrer), "{}");
    const auto late = bench.LogIn("device-bounds-0103");
    bench.Report(late, 1, 1, 0);
    // Here the referrer is stored only after the first match, when the account is no longer new;
    // the next account stores its referrer in time, but names another one.
    bench.Store(late, "referrerId", referrer.userId);
    EXPECT_EQ(complete(late, referrer), "{}");
    // A new account that kept another referrer cannot spend its referral on this one.
    const auto elsewhere = bench.LogIn("device-bounds-0104");
    bench.Store(elsewhere, "referrerId", other.userId);
    bench.Report(elsewhere, 1, 1, 0);
    EXPECT_EQ(complete(elsewhere, referrer), "{}");
    EXPECT_FALSE(counted());
    EXPECT_EQ(bench.Rpc(referrer, "get_referrals", "{}"), "{}");

    // The honest road: kept while new, completed before the first match, counted by that match, once.
    const auto friendly = bench.LogIn("device-bounds-0105");
    bench.Store(friendly, "referrerId", referrer.userId);
    EXPECT_EQ(complete(friendly, referrer), "{}");
    EXPECT_FALSE(counted()) << "not before the new player has played";
    ASSERT_TRUE(Granted(bench.Report(friendly, 12, 40, 8)));
    EXPECT_TRUE(counted());
    // Repeating both the call and the match must not add a second entry, so the list below holds
    // this player exactly once.
    EXPECT_EQ(complete(friendly, referrer), "{}");
    ASSERT_TRUE(Granted(bench.Report(friendly, 12, 40, 8)));
    EXPECT_EQ(bench.Rpc(referrer, "get_referrals", "{}"), "[{\"user_id\":\"" + friendly.userId + "\"}]");
    // One account did keep this referrer and play a match, but it never completed the referral for
    // them, so the list stays empty.
    EXPECT_EQ(bench.Rpc(other, "get_referrals", "{}"), "{}");
}

TEST(Logins, AreBoundedPerConnectionAndAddressAndSayWhenToComeBack) {
    // The three bounds differ so that each is met by itself: the connection stops at 3, new
    // accounts at 4, and the address as a whole at 5.
    server::Limits limits;
    limits.loginsPerConnectionPerMinute = 3;
    limits.loginsPerAddressPerMinute = 5;
    limits.accountsPerAddressPerHour = 4;
    Bench bench(limits);
    // Guesses over one connection: the fourth waits its turn, twenty seconds for a bucket of three a minute.
    for (int guess = 0; guess < 3; ++guess)
        ASSERT_EQ(bench.LogIn("device-guess-" + std::to_string(1000 + guess)).status, 200);
    // The clock does not move, so nothing refills between these calls: 60 seconds / 3 logins = 20
    // seconds until the next one.
    const auto refused = bench.LogIn("device-guess-1003");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.retryAfter, 20);
    EXPECT_EQ(refused.retryHeader, 20);
    // New connections of the same address: its fourth account is its last of the hour, while logins of existing
    // accounts go on until the address's own bound.
    EXPECT_EQ(bench.LogIn("device-guess-1004", "198.51.100.7", 2).status, 200);
    // Connection 3 is fresh, so the refusal is not the connection's. The wait shows which bound
    // was met: 3600 seconds / 4 accounts = 900, where a login bound would ask for seconds only.
    const auto account = bench.LogIn("device-guess-1005", "198.51.100.7", 3);
    EXPECT_EQ(account.status, 429);
    EXPECT_EQ(account.retryAfter, 15 * 60);
    // The device has its account already and the connection is new, which leaves the address's
    // login bound as the only reason to refuse.
    EXPECT_EQ(bench.LogIn("device-guess-1000", "198.51.100.7", 4).status, 429) << "past five logins a minute";
    // Another address is its own; an IPv6 subscriber's /64 is one address.
    EXPECT_EQ(bench.LogIn("device-guess-2000", "203.0.113.9", 5).status, 200);
    for (int host = 1; host <= 4; ++host)
        EXPECT_EQ(
            bench.LogIn("device-guess-300" + std::to_string(host), "2001:db8:1:2::" + std::to_string(host), 10 + host)
                .status,
            200);
    // The last 64 bits differ but the first four groups match, so this would be a fifth account
    // for the same subscriber. The next address differs in the fourth group and starts afresh.
    EXPECT_EQ(bench.LogIn("device-guess-3005", "2001:db8:1:2:ffff::5", 20).status, 429);
    EXPECT_EQ(bench.LogIn("device-guess-3006", "2001:db8:1:3::1", 21).status, 200);
    // A minute later the address logs in again; the honest player whose login was refused is served.
    bench.now += Minute;
    // A minute is enough because this device has an account; a new one would still wait for the
    // hourly bound.
    EXPECT_EQ(bench.LogIn("device-guess-1000", "198.51.100.7", 30).status, 200);
}

TEST(OperatorText, EscapesWhatCouldForgeOrColourALine) {
    // Escaping goes byte by byte as \x and two lower-case hex digits, and a backslash is doubled
    // so that escaped text cannot be confused with typed text. Valid UTF-8 passes unchanged except
    // for control characters, also those of two bytes. The "c1" literals are split because a hex
    // escape would otherwise swallow the digits 31 after it.
    const std::pair<std::string, std::string> cases[] = {
        {"Day one", "Day one"},
        {"Zoë 🎉", "Zoë 🎉"},
        {"a\nb\r\tc", "a\\x0ab\\x0d\\x09c"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"back\\slash", "back\\\\slash"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\xc2\\x9b31m"},
        {"bad \xff\xc3", "bad \\xff\\xc3"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(server::OperatorText(text), shown);
}

std::uint32_t Mode(const std::filesystem::path& path) {
    // The braces zero the struct, so if stat fails the mode reads as 0 and the caller's comparison
    // fails too. The mask drops the file type and keeps the permission bits.
    struct stat info{};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

void ExpectPrivate(const std::filesystem::path& dir) {
    EXPECT_EQ(Mode(dir), 0700u);
    // A missing file fails here as well, so the database must still be open when this runs: SQLite
    // removes the -wal and -shm files when the last connection closes.
    for (const char* file :
         {"skirlane.db", "skirlane.db-wal", "skirlane.db-shm", "server.key", "remote_config.json", "catalogue.json"})
        EXPECT_EQ(Mode(dir / file), 0600u) << file;
}

TEST(DataFolder, IsPrivateToTheServersUserAlsoWhenItExistedBefore) {
    {
        // A new folder, whose journal files SQLite makes while the server runs.
        TempDir dir;
        WriteSmallCatalogue(dir.Path());
        server::Backend backend(dir.Path(), server::SystemNowMs);
        // A write makes sure that the journal files exist before their modes are read.
        backend.db.Execute("CREATE TABLE probe (x INTEGER)");
        ExpectPrivate(dir.Path());
    }
    // A folder an earlier server left world-readable, with its journal files still there.
    TempDir dir;
    WriteSmallCatalogue(dir.Path());
    // This connection stays open until the test ends, which keeps its journal files on disk for
    // the new backend to find.
    server::Database earlier(dir.Path() / "skirlane.db");
    earlier.Execute("CREATE TABLE probe (x INTEGER)");
    std::ofstream(dir.Path() / "server.key") << "abcdefghij\n";
    std::ofstream(dir.Path() / "remote_config.json") << "{}";
    chmod(dir.Path().c_str(), 0755);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) chmod(entry.path().c_str(), 0644);
    // Confirms that the journal file exists and is readable by others; without this the final
    // check could pass with nothing to tighten.
    ASSERT_EQ(Mode(dir.Path() / "skirlane.db-wal"), 0644u);
    server::Backend backend(dir.Path(), server::SystemNowMs);
    ExpectPrivate(dir.Path());
}

class Harassment : public ::testing::Test {
protected:
    // Friendship takes a call from each side: the first is only a request, and the second, from
    // the other player, accepts it.
    void Befriend(Player& a, Player& b) {
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
            ASSERT_TRUE(loop_
                            .Await<online::Result<online::Done>>([&](auto done) {
                                from->client.AddFriends(from->session, {to->session.userId}, {}, done);
                            })
                            .Ok());
    }
    // Counts the presences returned for one followed player, so 1 means the follow was granted and
    // that player is online with a status. 0 alone does not tell a refusal from an absent player,
    // so tests set a status first.
    std::size_t Follow(Player& follower, Player& followed) {
        return ValueOf(loop_.Await<online::Result<std::vector<online::UserPresence>>>(
                           [&](auto done) { follower.socket->Follow({followed.session.userId}, done); }))
            .size();
    }
    void Status(Player& p, const std::string& status) {
        ASSERT_TRUE(
            loop_.Await<online::Result<online::Done>>([&](auto done) { p.socket->UpdateStatus(status, done); }).Ok());
    }
    std::string Invite(Player& from, Player& to) {
        return from.Rpc("invite_to_party", "{ \"user_id\": \"" + to.session.userId + "\" }");
    }
    /// The party of the invitation that reaches `p` live.
    std::string InvitedTo(Player& p) {
        std::string party;
        EXPECT_TRUE(loop_.RunUntil([&] {
            // The invitation comes over the socket apart from the inviter's reply, hence the wait.
            // The list is never cleared and the last match wins, so a second call for the same
            // player could return the earlier party before the new invitation arrives.
            for (const auto& n : p.notifications)
                if (n.code == 4) party = std::string(boost::json::parse(n.content).at("party_id").as_string());
            return !party.empty();
        }));
        return party;
    }
    std::vector<online::Notification> Stored(Player& p) {
        return ValueOf(loop_.Await<online::Result<online::NotificationPage>>(
                           [&](auto done) { p.client.ListNotifications(p.session, 100, "", done); }))
            .notifications;
    }

    RunningServer server_;
    TestLoop loop_;
};

TEST_F(Harassment, FollowingNeedsFriendshipOrAPartyAndABlockEndsFollowsAndInvitationsBothWays) {
    Player ada(loop_, server_, "device-harass-01");
    Player bo(loop_, server_, "device-harass-02");
    Player cy(loop_, server_, "device-harass-03");
    Player stranger(loop_, server_, "device-harass-04");
    Befriend(ada, bo);
    Befriend(cy, bo);
    for (auto* p : {&ada, &bo, &cy, &stranger}) p->ConnectSocket();
    Status(bo, "5");
    Status(ada, "5");
    EXPECT_EQ(Follow(stranger, bo), 0u) << "a stranger learns nothing";
    EXPECT_EQ(Follow(ada, bo), 1u);
    EXPECT_EQ(Follow(bo, ada), 1u);
    EXPECT_EQ(Follow(cy, bo), 1u);
    EXPECT_EQ(Invite(ada, bo), "true");
    const std::string adasParty = InvitedTo(bo);
    Status(bo, "3");
    // Once both followers have bo's new status, the stranger's empty list means something; checked
    // at once, it could be empty only because nothing had arrived yet.
    ASSERT_TRUE(loop_.RunUntil([&] { return !ada.presences.empty() && !cy.presences.empty(); }));
    EXPECT_TRUE(stranger.presences.empty());

    ASSERT_TRUE(loop_
                    .Await<online::Result<online::Done>>(
                        [&](auto done) { bo.client.BlockFriends(bo.session, {ada.session.userId}, {}, done); })
                    .Ok());
    // The lists still hold what came before the block, so the checks compare sizes from here on
    // rather than expect empty lists.
    const auto adaSaw = ada.presences.size();
    const auto boSaw = bo.presences.size();
    const auto cySaw = cy.presences.size();
    Status(bo, "6");
    Status(ada, "6");
    // Cy, still a friend, serves as the marker: when bo's status has reached cy, it has been sent
    // round, and ada's unchanged count shows that she was left out.
    ASSERT_TRUE(loop_.RunUntil([&] { return cy.presences.size() > cySaw; })) << "a friend still follows";
    EXPECT_EQ(ada.presences.size(), adaSaw) << "the blocked player no longer follows";
    EXPECT_EQ(bo.presences.size(), boSaw) << "nor does the blocker follow the blocked";
    EXPECT_EQ(Follow(ada, bo), 0u);
    EXPECT_EQ(Invite(ada, bo), "false");
    EXPECT_EQ(Invite(bo, ada), "false");
    EXPECT_EQ(bo.Rpc("join_party", "{ \"party_id\": \"" + adasParty + "\" }"), "{\"error\":3}")
        << "the invitation from before the block is gone";

    // Party members who are not friends follow each other.
    EXPECT_EQ(Invite(cy, stranger), "true");
    const std::string cysParty = InvitedTo(stranger);
    EXPECT_EQ(stranger.Rpc("join_party", "{ \"party_id\": \"" + cysParty + "\" }"), "{}");
    // Cy has set no status so far, and without one the follow could return nothing even when it is
    // allowed.
    Status(cy, "5");
    EXPECT_EQ(Follow(stranger, cy), 1u);
}

TEST_F(Harassment, StoredNotificationsAndScheduledPushesPerPlayerAreBounded) {
    Player sender(loop_, server_, "device-harass-10");
    Player away(loop_, server_, "device-harass-11");
    // The receiver never connects a socket, and each repeated invitation is still accepted. With
    // the friend request that makes 121 notifications, of which the 21 oldest must go.
    for (int invite = 0; invite < 120; ++invite) ASSERT_EQ(Invite(sender, away), "true");
    ASSERT_TRUE(loop_
                    .Await<online::Result<online::Done>>(
                        [&](auto done) { sender.client.AddFriends(sender.session, {away.session.userId}, {}, done); })
                    .Ok());
    // The newest stay, the friend request among them; the oldest invitations went.
    std::vector<online::Notification> stored;
    std::string cursor;
    // Reading goes on until the cursor is empty. A single page of 100 would show 100 entries even
    // if more were stored.
    do {
        auto page = ValueOf(loop_.Await<online::Result<online::NotificationPage>>(
            [&](auto done) { away.client.ListNotifications(away.session, 100, cursor, done); }));
        stored.insert(stored.end(), page.notifications.begin(), page.notifications.end());
        cursor = page.cursor;
    } while (!cursor.empty());
    EXPECT_EQ(stored.size(), 100u);
    // The list runs from oldest to newest, so the friend request, sent last, is at its end.
    EXPECT_EQ(stored.back().code, -2);

    const std::string push = R"({"pushAt":"2031-03-01T18:30:00+01:00","title":"Day one","body":"B","data":null})";
    // The same push is sent each time, so equal pushes count separately; the thirty-third is
    // refused.
    for (int scheduled = 0; scheduled < 32; ++scheduled) ASSERT_EQ(away.Rpc("send_push_notification", push), "{}");
    EXPECT_EQ(away.Rpc("send_push_notification", push), "ERROR 403");
    EXPECT_EQ(sender.Rpc("send_push_notification", push), "{}") << "each player has their own";
}

} // namespace
} // namespace servertest
