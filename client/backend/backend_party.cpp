/*
 * Handles the player's party: requests to the backend, the steps run for party messages, and the
 * cached member and invitation lists. The requests mostly judge success by the exact reply text,
 * and they leave partyId_ and partyMembers_ alone. Those two are replaced in PartyUpdatedStep,
 * which then works out who came and went and tells the handlers. partyInviteFriends_ holds the
 * invitations still open; it is what stops a friend from being invited twice, so each path that
 * settles an invitation has to remove it.
 */
#include "client/backend/backend_connection.h"
#include "client/backend/json_text.h"
#include "client/foundation/player_events.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"

#include <set>

namespace client {

engine::Task<bool> BackendConnection::InviteToParty(std::string user_id) {
    if (HasInvitedFriendToParty(user_id)) co_return false;
    // Recorded before the request is awaited, so a second call for the same friend during the wait
    // returns false instead of sending another invitation.
    partyInviteFriends_.push_back(user_id);
    auto reply = co_await RpcRaw("invite_to_party", HandBuiltPayload().Text("user_id", user_id).Build());
    if (reply == "true") co_return true;
    // A refused invitation may be sent again.
    std::erase(partyInviteFriends_, user_id);
    co_return false;
}

// A missing reply throws here, while a refusal comes back as the reply's error number cast to
// JoinPartyResult.
engine::Task<JoinPartyResult> BackendConnection::JoinParty(std::string party_id) {
    auto reply = co_await RpcRaw("join_party", HandBuiltPayload().Text("party_id", party_id).Build());
    if (!reply) throw std::invalid_argument("The party join got no reply");
    const boost::json::object object = ReadJsonObject(*reply);
    if (object.contains("error")) co_return static_cast<JoinPartyResult>(Narrow(IntegerMember(object, "error")));
    // The open invitations were made before this join. If they stayed, InviteToParty would refuse
    // those friends in the new party. The list is already empty when the handler runs.
    partyInviteFriends_.clear();
    if (handlers_.partyChanged) handlers_.partyChanged();
    co_return JoinPartyResult::Success;
}

engine::Task<> BackendConnection::RejectPartyInvite(std::optional<std::string> sender_id,
                                                    std::optional<std::string> party_id) {
    // A missing value goes as the empty id, which names nobody.
    static_cast<void>(co_await RpcRaw(
        "reject_party_invite",
        HandBuiltPayload().Text("sender_id", sender_id.value_or("")).Text("party_id", party_id.value_or("")).Build()));
}

// No reply gives nullopt, while an empty JSON list gives an empty vector. One entry that isn't
// text throws and discards the whole list. The cached partyMembers_ is neither read nor changed.
engine::Task<std::optional<std::vector<std::string>>> BackendConnection::ListPartyMembers() {
    auto reply = co_await RpcRaw("list_party_members", "{}");
    if (!reply) co_return std::nullopt;
    const boost::json::value value = ReadJson(*reply);
    if (!value.is_array()) throw std::invalid_argument("The party members are not a list");
    std::vector<std::string> ids;
    for (const auto& id : value.as_array()) {
        if (!id.is_string()) throw std::invalid_argument("A party member id is not a text");
        ids.emplace_back(id.as_string());
    }
    co_return ids;
}

engine::Task<bool> BackendConnection::LeaveParty() {
    auto reply = co_await RpcRaw("leave_party", "{}");
    if (reply != "{}") co_return false;
    // Here the handler runs before the list is cleared, so it still sees the old invitations;
    // JoinParty does it in the other order.
    if (handlers_.partyChanged) handlers_.partyChanged();
    partyInviteFriends_.clear();
    co_return true;
}

engine::Task<bool> BackendConnection::KickUserInParty(std::string userId) {
    auto reply = co_await RpcRaw("kick_user", HandBuiltPayload().Text("user_id", userId).Build());
    if (reply != "{}") co_return false;
    engine::Logger::Info("User kicked from party: " + userId);
    co_return true;
}

// True means only that the request was accepted; the reply carries no members.
engine::Task<bool> BackendConnection::RequestPartyUpdate() {
    co_return co_await RpcRaw("request_party_update", "{}") == "{}";
}

engine::Task<bool> BackendConnection::PartyExists(std::optional<std::string> partyId) {
    co_return co_await RpcRaw("party_exists", HandBuiltPayload().Text("party_id", partyId.value_or("")).Build()) ==
        "true";
}

// PartyUpdatedStep keeps the player out of partyMembers_, so asking about the player's own id
// gives false.
bool BackendConnection::IsUserInParty(const std::string& userId) const {
    return std::any_of(partyMembers_.begin(), partyMembers_.end(), [&](const auto& m) { return m.user_id == userId; });
}

bool BackendConnection::HasInvitedFriendToParty(const std::string& friendId) const {
    return std::find(partyInviteFriends_.begin(), partyInviteFriends_.end(), friendId) != partyInviteFriends_.end();
}

engine::Task<> BackendConnection::PartyInviteReceivedStep(const boost::json::object& content) {
    if (handlers_.partyInviteReceived)
        handlers_.partyInviteReceived(TextMember(content, "party_id"), TextMember(content, "sender_id"));
    co_return;
}

engine::Task<> BackendConnection::PartyInviteRejectedStep(const boost::json::object& content) {
    auto invitee = TextMember(content, "invitee_id");
    // Removed before the handler runs, so the handler can already invite the same friend again.
    // Without an invitee id nothing is removed, but the handler is still told.
    if (invitee) std::erase(partyInviteFriends_, *invitee);
    if (handlers_.partyInviteRejected) handlers_.partyInviteRejected(TextMember(content, "party_id"), invitee);
    co_return;
}

// Reports only the crossings between being alone and being in a group. Going from 1 to 3 members
// sends party_joined with size 3, going from 3 to 1 sends party_left, and going from 2 to 3 sends
// nothing.
void BackendConnection::UpdatePartyAnalytics(const PartyMember& ourEntry, std::int32_t newPartySize) {
    // Compared before the last id is overwritten at the end; afterwards the two would always be
    // equal.
    const std::string changed = analyticsLastPartyId_ != ourEntry.party_id ? "True" : "False";
    PlayerEvents* hub = PlayerEvents::Instance();
    // On the first update there is no earlier id, so nothing is sent and the values below only
    // become the baseline.
    if (analyticsLastPartyId_ && !analyticsLastPartyId_->empty() && hub) {
        if (analyticsLastPartySize_ == 1 && analyticsLastPartySize_ < newPartySize) {
            PlayerEventProperties properties;
            properties.AddProperty("PartyIdChanged", changed);
            properties.AddProperty("PartySize", newPartySize);
            hub->TrackPlayerEvent("party_joined", properties);
        } else if (newPartySize == 1 && newPartySize < analyticsLastPartySize_) {
            PlayerEventProperties properties;
            properties.AddProperty("PartyIdChanged", changed);
            hub->TrackPlayerEvent("party_left", properties);
        }
    }
    // Updated even when no event was sent, so the next call compares with the latest party.
    analyticsLastPartySize_ = newPartySize;
    analyticsLastPartyId_ = ourEntry.party_id;
}

namespace {
// The user id comes from the caller because it is the key of the entry, not a member of it.
// Missing texts become empty, and a missing experience keeps the default of PartyMember.
PartyMember ReadMember(const std::string& userId, const boost::json::value& value) {
    if (!value.is_object()) throw std::invalid_argument("A party member is not an object");
    const auto& object = value.as_object();
    PartyMember member;
    member.user_id = userId;
    member.display_name = TextMember(object, "display_name").value_or("");
    member.party_id = TextMember(object, "party_id").value_or("");
    member.selected_hero_id = TextMember(object, "selected_hero_id").value_or("");
    if (object.contains("experience")) member.experience = Narrow(IntegerMember(object, "experience"));
    member.username = TextMember(object, "username").value_or("");
    return member;
}
} // namespace

// Takes an object that maps user ids to member entries. The order matters: the old state is
// captured, the cached state replaced, follows and status brought up to date, and only then do the
// handlers run, so they see the new party.
engine::Task<> BackendConnection::PartyUpdatedStep(const boost::json::object& content) {
    std::vector<PartyMember> members;
    for (const auto& [key, value] : content) members.push_back(ReadMember(std::string(key), value));
    const std::string self = GetUID();
    auto own = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.user_id == self; });
    // Thrown before any cached party state is touched, so a malformed update leaves the previous
    // party in place.
    if (own == members.end()) throw std::invalid_argument("A party update without the player's own entry");
    UpdatePartyAnalytics(*own, static_cast<std::int32_t>(members.size()));
    const std::optional<std::string> oldPartyId = partyId_;
    partyId_ = own->party_id;
    // Starts with the player, who is missing from partyMembers_ but present in the update;
    // otherwise each update would report the player as newly joined. With old members self and A
    // and new members self and B, A has left, B has joined and self is in neither group.
    std::set<std::string> oldMembers{self};
    for (const auto& member : partyMembers_) oldMembers.insert(member.user_id);
    std::vector<std::string> newMembers;
    // Cleared and refilled without an await in between, so no other coroutine on this thread meets
    // a half-filled list.
    partyMembers_.clear();
    for (const auto& member : members) {
        newMembers.push_back(member.user_id);
        if (member.user_id != self) partyMembers_.push_back(member);
    }
    co_await UpdateFollows();
    if (UpdateCachedStatus()) static_cast<void>(co_await SendStatus());
    // An invited friend who is now a member no longer has an open invitation, and can be invited
    // again after leaving.
    std::erase_if(partyInviteFriends_, [&](const std::string& id) { return IsUserInParty(id); });
    // After a change of party the member lists belong to different parties, so their differences
    // aren't reported as joins and leaves. The first update also lands here, since an empty
    // optional differs even from an empty id.
    if (oldPartyId != partyId_) {
        if (handlers_.youChangedParties) handlers_.youChangedParties(oldPartyId, partyId_);
    } else {
        if (handlers_.partyMemberLeft)
            for (const auto& id : oldMembers)
                if (std::find(newMembers.begin(), newMembers.end(), id) == newMembers.end())
                    handlers_.partyMemberLeft(id);
        if (handlers_.partyMemberJoined)
            for (const auto& id : newMembers)
                if (!oldMembers.contains(id)) handlers_.partyMemberJoined(id);
    }
    if (handlers_.partyUpdated) handlers_.partyUpdated();
}

} // namespace client
