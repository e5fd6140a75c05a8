#pragma once

#include "server/backend/accounts.h"
#include "server/backend/clock.h"
#include "server/backend/live_hub.h"
#include "server/backend/storage.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

/// Parties: every player is always in exactly one, alone or with up to two others. Joining needs an
/// invitation and the same client version; each change of roster, hero, name or experience sends every
/// member the whole roster (code 6, the receiver included).
class Parties {
public:
    static constexpr std::size_t MaxMembers = 3;
    /// An invitation this old is gone, as the client treats it: joining on it is refused.
    static constexpr std::int64_t InvitationLifetimeMs = 30 * 60 * 1000;

    enum class JoinResult { Success = 0, PartyEmpty = 1, PartyFull = 2, InternalError = 3, VersionMismatch = 4 };

    Parties(Accounts& accounts, PlayerRecords& records, LiveHub& hub, Clock clock);

    /// Called with a party's id whenever its roster changes (the matchmaker cancels its ticket).
    void SetRosterChanged(std::function<void(const std::string&)> handler) { rosterChanged_ = std::move(handler); }

    /// Whether either of two players has blocked the other; such players never invite or join each other.
    void SetBlockCheck(std::function<bool(const std::string&, const std::string&)> check) {
        blockCheck_ = std::move(check);
    }
    /// Drops the invitations between the parties of `a` and `b`, both ways (a block).
    void ForgetInvitations(const std::string& a, const std::string& b);

    /// The caller's party id, making a party of one when the player has none.
    const std::string& PartyOf(const std::string& userId);
    [[nodiscard]] std::vector<std::string> Members(std::string_view partyId) const;
    [[nodiscard]] bool Exists(std::string_view partyId) const;
    [[nodiscard]] bool IsMember(std::string_view userId, std::string_view partyId) const;

    /// The last version the player sent; an unknown version matches any.
    void SetVersion(const std::string& userId, std::string version) { versions_[userId] = std::move(version); }

    /// Invites `inviteeId` to the caller's party (code 4 to the invitee). False for oneself or no such user.
    bool Invite(const std::string& senderId, const std::string& inviteeId);
    JoinResult Join(const std::string& userId, const std::string& partyId);
    /// Declines an invitation (code 5 to its sender).
    void Reject(const std::string& userId, const std::string& senderId, const std::string& partyId);
    /// Moves the caller into a party of their own.
    void Leave(const std::string& userId);
    /// Any member may move a fellow member out. False for oneself or someone outside the caller's party.
    bool Kick(const std::string& userId, const std::string& targetId);

    /// Sends code 6 to every member of `userId`'s party, or to the one player.
    void SendRoster(const std::string& userId);
    void SendRosterTo(const std::string& userId);

    void DeleteUser(const std::string& userId);

private:
    std::string NewParty(const std::string& userId);
    void MoveTo(const std::string& userId, const std::string& partyId);
    boost::json::object Roster(const std::string& partyId);

    Accounts& accounts_;
    PlayerRecords& records_;
    LiveHub& hub_;
    std::function<void(const std::string&)> rosterChanged_;
    std::function<bool(const std::string&, const std::string&)> blockCheck_;
    /// Whether `userId` has blocked, or is blocked by, a member of `partyId`.
    bool BlockedInParty(const std::string& userId, const std::string& partyId) const;
    std::unordered_map<std::string, std::string> partyOf_;
    /// party id -> members, oldest first
    std::unordered_map<std::string, std::vector<std::string>> members_;
    Clock clock_;
    /// invitee -> parties invited to, with the time of the latest invitation to each
    std::unordered_map<std::string, std::map<std::string, std::int64_t>> invitations_;
    std::unordered_map<std::string, std::string> versions_;
};

} // namespace server
