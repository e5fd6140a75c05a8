// Parties and matchmaking on one backend whose clock the test moves: kicking, the age of an invitation, and the
// members a matchmaking ticket covers.

#include "server/backend/backend.h"
#include "tests/server/small_catalogue.h"
#include "tests/server/test_server.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace servertest {
namespace {

using server::Parties;

/// A live socket that keeps the notifications sent to it.
struct Socket final : server::LiveConnection {
    void Send(std::string text) override { frames.push_back(std::move(text)); }
    void Close() override {}
    /// The contents of the notifications of `code`, oldest first.
    std::vector<boost::json::object> Notified(std::int64_t code) const {
        // The content of a notification is itself JSON text held in a string, so a frame is parsed
        // once for its envelope and the content a second time. Frames without a notification, or
        // with another code, are skipped.
        std::vector<boost::json::object> found;
        for (const auto& frame : frames) {
            const boost::json::value parsed = boost::json::parse(frame);
            const auto* notification = parsed.as_object().if_contains("notification");
            if (notification == nullptr || notification->as_object().at("code").as_int64() != code) continue;
            found.push_back(boost::json::parse(notification->as_object().at("content").as_string()).as_object());
        }
        return found;
    }
    std::vector<std::string> frames;
};

class PartiesTest : public ::testing::Test {
protected:
    PartiesTest() {
        WriteSmallCatalogue(dir_.Path());
        // The catalogue has to be on disk first, because the backend throws at construction
        // without one. The clock reads now_ on each call, so moving now_ moves the backend's time.
        // backend_ is the last member, so it is destroyed before the clock value and the folder
        // that it uses.
        backend_ = std::make_unique<server::Backend>(dir_.Path(), [this] { return now_; });
    }
    std::string User(const std::string& device) {
        return backend_->accounts.AuthenticateDevice(device, true, now_).userId;
    }
    std::shared_ptr<Socket> Connect(const std::string& user) {
        auto socket = std::make_shared<Socket>();
        backend_->hub.Attach(user, socket);
        return socket;
    }
    /// `user` joins `host`'s party on a fresh invitation.
    void Together(const std::string& host, const std::string& user) {
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_TRUE(backend_->parties.Invite(host, user));
        ASSERT_EQ(backend_->parties.Join(user, backend_->parties.PartyOf(host)), Parties::JoinResult::Success);
    }

    static constexpr std::int64_t Minute = 60'000;
    TempDir dir_;
    std::int64_t now_ = 1'800'000'000'000;
    std::unique_ptr<server::Backend> backend_;
};

TEST_F(PartiesTest, AnyMemberMayKickAFellowMemberButNoOneElse) {
    const auto first = User("device-party-0001");
    const auto second = User("device-party-0002");
    const auto third = User("device-party-0003");
    const auto outsider = User("device-party-0004");
    Together(first, second);
    Together(first, third);
    Parties& parties = backend_->parties;
    const std::string party = parties.PartyOf(first);

    EXPECT_FALSE(parties.Kick(third, third)) << "oneself";
    EXPECT_FALSE(parties.Kick(third, outsider)) << "someone of another party";
    EXPECT_FALSE(parties.Kick(outsider, first)) << "from outside the party";
    // Joining last gives no lower standing: the party keeps its id and its other two members when
    // the one who invited them is kicked.
    EXPECT_TRUE(parties.Kick(third, first)) << "the last to join kicks the first";
    EXPECT_FALSE(parties.IsMember(first, party));
    EXPECT_EQ(parties.Members(party), (std::vector<std::string>{second, third}));
    EXPECT_TRUE(parties.Kick(second, third));
    EXPECT_EQ(parties.Members(party), std::vector<std::string>{second});
}

TEST_F(PartiesTest, AnInvitationThirtyMinutesOldCanNoLongerBeAccepted) {
    const auto host = User("device-party-0011");
    const auto guest = User("device-party-0012");
    Parties& parties = backend_->parties;
    const std::string party = parties.PartyOf(host);
    // Ages are in milliseconds: 30 * 60,000 = 1,800,000 is already too old, while 1,799,999 is
    // still accepted.
    const struct {
        std::int64_t age;
        Parties::JoinResult result;
    } cases[] = {
        {30 * Minute - 1, Parties::JoinResult::Success},
        {30 * Minute, Parties::JoinResult::InternalError},
        {24 * 60 * Minute, Parties::JoinResult::InternalError},
    };
    for (const auto& c : cases) {
        // Time runs on from case to case without a reset, so the age counts from the invitation
        // made in this round.
        ASSERT_TRUE(parties.Invite(host, guest));
        now_ += c.age;
        EXPECT_EQ(parties.Join(guest, party), c.result) << c.age;
        // The accepted case leaves the guest in the host's party, and the next round has to begin
        // with a guest who is outside it.
        parties.Leave(guest);
    }
    // A new invitation starts the half hour again; a refused one is gone.
    ASSERT_TRUE(parties.Invite(host, guest));
    now_ += 20 * Minute;
    ASSERT_TRUE(parties.Invite(host, guest));
    // Now 40 minutes have passed since the first invitation but 20 since the second, so the join
    // succeeds only if the newer one sets the age.
    now_ += 20 * Minute;
    EXPECT_EQ(parties.Join(guest, party), Parties::JoinResult::Success);
}

TEST_F(PartiesTest, AMatchmakingTicketCoversOnlyTheMembersOnTheLiveSocket) {
    const auto host = User("device-party-0021");
    const auto away = User("device-party-0022");
    const auto there = User("device-party-0023");
    Together(host, away);
    Together(host, there);
    // The party has three members, but away gets no socket, so the ticket should count two
    // players.
    const auto hostSocket = Connect(host);
    const auto thereSocket = Connect(there);

    const auto reply = backend_->matchmaker.Start(host, true, 0, 6);
    ASSERT_TRUE(reply.contains("ticket")) << boost::json::serialize(reply);
    for (const auto& socket : {hostSocket, thereSocket}) {
        const auto matched = socket->Notified(3);
        ASSERT_EQ(matched.size(), 1u);
        EXPECT_EQ(matched[0].at("player_count").as_int64(), 2) << "the room waits for no one who is not there";
    }
    // With no socket there are no frames to look at for away, so its stored notifications are
    // searched as text, which finds a match_id at whatever depth it stands.
    const auto stored = backend_->hub.ListNotifications(away, 100, "");
    EXPECT_EQ(boost::json::serialize(stored).find("match_id"), std::string::npos) << boost::json::serialize(stored);
}

} // namespace
} // namespace servertest
