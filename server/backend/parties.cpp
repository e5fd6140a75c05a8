/*
 * Keeps who is in which party and tells the members about each change. Two maps mirror each other,
 * player to party and party to members, and MoveTo is the one place that takes a player from one
 * party to another, so Join, Leave and Kick go through it. After a move it first calls the roster
 * handler, then sends code 6 to both parties. Memberships, invitations and versions live in
 * memory, with no lock.
 */
#include "server/backend/parties.h"

#include "server/backend/secrets.h"

#include <algorithm>

namespace server {

Parties::Parties(Accounts& accounts, PlayerRecords& records, LiveHub& hub, Clock clock)
    : accounts_(accounts), records_(records), hub_(hub), clock_(std::move(clock)) {}

// Overwrites the player's party entry, so it is only for a player who has none.
std::string Parties::NewParty(const std::string& userId) {
    auto id = RandomHex(12);
    members_[id] = {userId};
    partyOf_[userId] = id;
    return id;
}

const std::string& Parties::PartyOf(const std::string& userId) {
    if (!partyOf_.contains(userId)) NewParty(userId);
    return partyOf_.at(userId);
}

std::vector<std::string> Parties::Members(std::string_view partyId) const {
    auto found = members_.find(std::string(partyId));
    return found == members_.end() ? std::vector<std::string>{} : found->second;
}

bool Parties::Exists(std::string_view partyId) const {
    return members_.contains(std::string(partyId));
}

bool Parties::IsMember(std::string_view userId, std::string_view partyId) const {
    auto found = partyOf_.find(std::string(userId));
    return found != partyOf_.end() && found->second == partyId;
}

bool Parties::Invite(const std::string& senderId, const std::string& inviteeId) {
    if (senderId == inviteeId || !accounts_.Find(inviteeId)) return false;
    const auto party = PartyOf(senderId);
    if (BlockedInParty(inviteeId, party)) return false;
    // A second invitation to the same party replaces the first one's time and so starts its 30
    // minutes anew.
    invitations_[inviteeId][party] = clock_();
    hub_.Notify(inviteeId, 4, {{"party_id", party}, {"sender_id", senderId}});
    return true;
}

Parties::JoinResult Parties::Join(const std::string& userId, const std::string& partyId) {
    if (PartyOf(userId) == partyId) return JoinResult::Success;
    // Looked up after PartyOf, which may insert a new party and thereby invalidate iterators.
    auto found = members_.find(partyId);
    if (found == members_.end() || found->second.empty()) return JoinResult::PartyEmpty;
    auto& invited = invitations_[userId];
    const auto invitation = invited.find(partyId);
    if (invitation == invited.end()) return JoinResult::InternalError;
    // The limit itself is already too late: at 1,800,000 ms the invitation is dropped, at
    // 1,799,999 it holds.
    if (clock_() - invitation->second >= InvitationLifetimeMs) {
        invited.erase(invitation);
        return JoinResult::InternalError;
    }
    if (found->second.size() >= MaxMembers) return JoinResult::PartyFull;
    if (BlockedInParty(userId, partyId)) return JoinResult::InternalError;
    const auto mine = versions_.find(userId);
    // Every member is compared, since the first one's version may be unknown and so say nothing
    // about the others.
    for (const auto& member : found->second) {
        const auto theirs = versions_.find(member);
        if (mine != versions_.end() && theirs != versions_.end() && mine->second != theirs->second)
            return JoinResult::VersionMismatch;
    }
    invited.erase(partyId);
    MoveTo(userId, partyId);
    return JoinResult::Success;
}

// Asked both at inviting and at joining, since blocks and members can change in between; without a
// check function nobody counts as blocked.
bool Parties::BlockedInParty(const std::string& userId, const std::string& partyId) const {
    if (!blockCheck_) return false;
    const auto members = Members(partyId);
    return std::any_of(members.begin(), members.end(),
                       [&](const std::string& member) { return member != userId && blockCheck_(userId, member); });
}

void Parties::ForgetInvitations(const std::string& a, const std::string& b) {
    // Goes by party, so an invitation that a third player sent for the same party is dropped too.
    if (auto found = invitations_.find(b); found != invitations_.end()) found->second.erase(PartyOf(a));
    if (auto found = invitations_.find(a); found != invitations_.end()) found->second.erase(PartyOf(b));
}

void Parties::Reject(const std::string& userId, const std::string& senderId, const std::string& partyId) {
    auto found = invitations_.find(userId);
    if (found == invitations_.end() || found->second.erase(partyId) == 0) return;
    hub_.Notify(senderId, 5, {{"party_id", partyId}, {"invitee_id", userId}});
}

void Parties::MoveTo(const std::string& userId, const std::string& partyId) {
    const auto old = PartyOf(userId);
    auto& oldMembers = members_[old];
    oldMembers.erase(std::remove(oldMembers.begin(), oldMembers.end(), userId), oldMembers.end());
    // Noted now, because erasing the party destroys the list that oldMembers refers to.
    const bool oldEmpty = oldMembers.empty();
    if (oldEmpty) members_.erase(old);
    members_[partyId].push_back(userId);
    partyOf_[userId] = partyId;
    if (rosterChanged_) {
        if (!oldEmpty) rosterChanged_(old);
        rosterChanged_(partyId);
    }
    // One remaining member is enough, as SendRoster reaches that member's whole party.
    if (!oldEmpty) SendRoster(members_.at(old).front());
    SendRoster(userId);
}

void Parties::Leave(const std::string& userId) {
    // A player already alone keeps the party id, so the roster handler does not run.
    if (Members(PartyOf(userId)).size() <= 1) {
        SendRosterTo(userId);
        return;
    }
    const auto id = RandomHex(12);
    members_[id];
    MoveTo(userId, id);
}

bool Parties::Kick(const std::string& userId, const std::string& targetId) {
    // A party has no leader: any member may move a fellow member out.
    if (userId == targetId) return false;
    const auto party = PartyOf(userId);
    if (!IsMember(targetId, party)) return false;
    // Two different members share this party, so Leave finds more than one and moves the target.
    Leave(targetId);
    return true;
}

boost::json::object Parties::Roster(const std::string& partyId) {
    boost::json::object roster;
    for (const auto& member : Members(partyId)) {
        // A member whose account is not found still gets an entry, with empty names.
        const auto user = accounts_.Find(member);
        roster[member] = boost::json::object{
            {"display_name", user ? user->displayName : std::string()},
            {"party_id", partyId},
            {"selected_hero_id", records_.Field(member, "selectedHeroId").value_or("")},
            {"experience", records_.IntField(member, "experience")},
            {"username", user ? user->username : std::string()},
        };
    }
    return roster;
}

void Parties::SendRoster(const std::string& userId) {
    const auto party = PartyOf(userId);
    const auto roster = Roster(party);
    for (const auto& member : Members(party)) hub_.Notify(member, 6, roster);
}

void Parties::SendRosterTo(const std::string& userId) {
    hub_.Notify(userId, 6, Roster(PartyOf(userId)));
}

void Parties::DeleteUser(const std::string& userId) {
    // Leaving first makes sure that the party erased below holds this player alone.
    Leave(userId);
    const auto party = partyOf_[userId];
    members_.erase(party);
    partyOf_.erase(userId);
    invitations_.erase(userId);
    versions_.erase(userId);
}

} // namespace server
