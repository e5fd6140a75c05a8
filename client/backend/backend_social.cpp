#include "client/backend/backend_connection.h"
#include "client/backend/json_text.h"
#include "client/backend/online_call.h"
#include "client/backend/progression.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/kit/log.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"

#include <boost/json/serialize.hpp>

#include <charconv>
#include <set>

namespace client {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Join(const std::vector<std::string>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + ids[i];
    return text;
}

std::string StatusText(UserStatus status) {
    if (auto name = UserStatusName(status)) return std::string(*name);
    return std::to_string(static_cast<std::int32_t>(status));
}

const std::vector<online::Friend> noEdges;
} // namespace

engine::Task<bool> BackendConnection::FriendTask(std::optional<std::vector<std::string>> ids,
                                                 std::optional<std::vector<std::string>> usernames,
                                                 FriendTaskType type) {
    if (!co_await EnsureSessionIsValid()) co_return false;
    std::vector<std::string> idList = ids.value_or(std::vector<std::string>{});
    std::vector<std::string> nameList = usernames.value_or(std::vector<std::string>{});
    online::Result<online::Done> result;
    switch (type) {
    case FriendTaskType::AddFriend:
    case FriendTaskType::AcceptFriendRequest:
        result = co_await AwaitCall<online::Done>(
            [&](auto done) { client_->AddFriends(*session_, idList, nameList, std::move(done)); });
        break;
    case FriendTaskType::RemoveFriend:
    case FriendTaskType::UnblockPlayer:
    case FriendTaskType::RejectFriendRequest:
        result = co_await AwaitCall<online::Done>(
            [&](auto done) { client_->DeleteFriends(*session_, idList, nameList, std::move(done)); });
        break;
    case FriendTaskType::BlockPlayer:
        result = co_await AwaitCall<online::Done>(
            [&](auto done) { client_->BlockFriends(*session_, idList, nameList, std::move(done)); });
        break;
    default:
        engine::Logger::Error("BackendConnection: Unsupported operation.");
        co_return false;
    }
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error(kit::Format("Exception in FriendTask({0}): {1}", FriendTaskName(type), result.error));
        co_return false;
    }
    static_cast<void>(co_await RefreshFriends());
    co_return true;
}

engine::Task<bool> BackendConnection::FriendTaskById(std::string id, FriendTaskType type) {
    return FriendTask(std::vector<std::string>{std::move(id)}, std::nullopt, type);
}

engine::Task<bool> BackendConnection::FriendTaskByUsername(std::string username, FriendTaskType type) {
    return FriendTask(std::nullopt, std::vector<std::string>{Lower(std::move(username))}, type);
}

engine::Task<bool> BackendConnection::RefreshFriends() {
    return refreshFriendsThrottle_.Enqueue([this] { return RefreshFriendsBody(); });
}

engine::Task<bool> BackendConnection::RefreshFriendsBody() {
    if (!co_await EnsureSessionIsValid()) co_return false;
    engine::Logger::Info("Refreshing friends..");
    auto edges = co_await ListFriends();
    if (!edges) co_return false;
    std::map<std::string, online::Friend> confirmed;
    std::vector<online::Friend> received;
    std::vector<std::string> ids;
    for (const auto& edge : *edges) {
        ids.push_back(edge.user.id);
        if (edge.state == static_cast<std::int32_t>(FriendState::Friends)) confirmed[edge.user.id] = edge;
        if (edge.state == static_cast<std::int32_t>(FriendState::FriendRequestReceived)) received.push_back(edge);
    }
    backendFriendEdges_ = std::move(*edges);
    confirmedFriendsById_ = std::move(confirmed);
    friendRequestsReceived_ = std::move(received);
    auto publicData = co_await GetFieldsFromBackend<PublicUserData>(ids);
    if (!publicData) co_return false;
    friendsReadOnlyData_ = std::move(*publicData);
    co_await UpdateFollows();
    if (handlers_.friendsUpdated) handlers_.friendsUpdated();
    co_return true;
}

engine::Task<std::optional<std::vector<online::Friend>>> BackendConnection::ListFriends() {
    std::vector<online::Friend> edges;
    std::map<std::string, std::int32_t> seen;
    std::string cursor;
    while (true) {
        auto page = co_await AwaitCall<online::FriendPage>(
            [&](auto done) { client_->ListFriends(*session_, 100, cursor, std::move(done)); });
        if (!page.value) {
            SetLastError(page.error);
            engine::Logger::Error("Error listing friends: " + page.error);
            co_return std::nullopt;
        }
        for (auto& edge : page.value->friends) {
            auto [place, added] = seen.emplace(edge.user.id, edge.state);
            if (added) {
                edges.push_back(std::move(edge));
            } else if (place->second != edge.state) {
                engine::Logger::Warn(
                    kit::Format("Friend {0} is in the table with state {1} but was returned with state {2}. Skipping.",
                                edge.user.id, place->second, edge.state));
            }
        }
        if (page.value->cursor.empty()) co_return edges;
        cursor = page.value->cursor;
    }
}

const std::vector<online::Friend>& BackendConnection::GetAllFriends() const {
    return backendFriendEdges_ ? *backendFriendEdges_ : noEdges;
}

std::vector<online::Friend> BackendConnection::GetFriends() const {
    std::vector<online::Friend> friends;
    if (confirmedFriendsById_)
        for (const auto& [id, edge] : *confirmedFriendsById_) friends.push_back(edge);
    return friends;
}

const std::vector<online::Friend>& BackendConnection::GetFriendRequestsReceieved() const {
    return friendRequestsReceived_ ? *friendRequestsReceived_ : noEdges;
}

bool BackendConnection::IsFriend(const std::string& userId) const {
    return confirmedFriendsById_ && confirmedFriendsById_->contains(userId);
}

std::optional<FriendState> BackendConnection::FriendStateByUsername(const std::string& username) const {
    for (const auto& edge : GetAllFriends())
        if (edge.user.username == username) return static_cast<FriendState>(edge.state);
    return std::nullopt;
}

bool BackendConnection::IsPlayerIdBlocked(const std::string& id) const {
    const auto& edges = GetAllFriends();
    return std::any_of(edges.begin(), edges.end(), [&](const auto& e) {
        return e.user.id == id && e.state == static_cast<std::int32_t>(FriendState::PlayerBlocked);
    });
}

bool BackendConnection::IsPlayerUsernameBlocked(const std::string& username) const {
    const auto& edges = GetAllFriends();
    return std::any_of(edges.begin(), edges.end(), [&](const auto& e) {
        return e.user.username == username && e.state == static_cast<std::int32_t>(FriendState::PlayerBlocked);
    });
}

std::optional<std::int32_t> BackendConnection::GetFriendLevel(const std::string& friendId) const {
    auto found = friendsReadOnlyData_.find(friendId);
    if (found == friendsReadOnlyData_.end()) return std::nullopt;
    return LevelCurve::ExperienceToLevel(found->second.experience);
}

engine::Task<> BackendConnection::UpdateFollows() {
    if (updateFollowTask_.Valid() && !updateFollowTask_.Done()) {
        engine::Task<> running = updateFollowTask_;
        try {
            co_await running;
        } catch (const engine::TaskCancelled&) {
            throw;
        } catch (...) {
            // The running update's failure is its own; this call starts afresh.
            engine::Logger::Info("The earlier follow update failed; starting a new one");
        }
    }
    if (!updateFollowTask_.Valid() || updateFollowTask_.Done()) {
        updateFollowTask_ = UpdateFollowsBody();
        TaskExtensions::DontWaitForCompletion(updateFollowTask_);
    }
    engine::Task<> current = updateFollowTask_;
    co_await current;
}

engine::Task<> BackendConnection::UpdateFollowsBody() {
    std::set<std::string> desired;
    for (const auto& member : partyMembers_) desired.insert(member.user_id);
    if (confirmedFriendsById_)
        for (const auto& [id, edge] : *confirmedFriendsById_) desired.insert(id);
    std::vector<std::string> follows;
    std::vector<std::string> unfollows;
    for (const auto& id : desired) {
        auto found = followStatusById_.find(id);
        if (found == followStatusById_.end() || !found->second.IsFollowing()) follows.push_back(id);
    }
    for (const auto& [id, entry] : followStatusById_)
        if (entry.IsFollowing() && !desired.contains(id)) unfollows.push_back(id);
    for (const auto& id : follows) followStatusById_[id].followStatus = FollowStatus::FollowingPossiblyStale;
    for (const auto& id : unfollows) followStatusById_.erase(id);
    std::vector<engine::Task<>> calls;
    if (!follows.empty()) calls.push_back(FollowUsers(follows));
    if (!unfollows.empty()) calls.push_back(UnfollowUsers(unfollows));
    co_await engine::WhenAll(std::move(calls));

    std::optional<std::vector<online::User>> users;
    if (session_) {
        auto read = co_await AwaitCall<std::vector<online::User>>(
            [&](auto done) { client_->GetUsers(*session_, follows, std::move(done)); });
        if (read.value)
            users = std::move(*read.value);
        else
            engine::Logger::Error("Error reading followed users: " + read.error);
    }
    auto publicData = co_await GetFieldsFromBackend<PublicUserData>(follows);
    if (!publicData) throw std::runtime_error("The public data of followed users could not be read");
    for (const auto& [id, data] : *publicData) {
        auto entry = followStatusById_.find(id);
        if (entry == followStatusById_.end() || entry->second.followStatus != FollowStatus::FollowingPossiblyStale)
            continue;
        entry->second.followStatus = FollowStatus::FollowingUpToDate;
        UserStatus status = UserStatus::Offline;
        if (users) {
            auto user = std::find_if(users->begin(), users->end(), [&](const auto& u) { return u.id == id; });
            if (user == users->end()) throw std::runtime_error("The user records lack the followed user " + id);
            if (user->online) status = StatusFromIntWithWarn(data.partyStatus);
        }
        entry->second.userStatus = status;
    }
}

engine::Task<> BackendConnection::FollowUsers(std::vector<std::string> ids) {
    engine::Logger::Info(kit::Format("FollowUsers({0})", Join(ids)));
    co_await EnsureSocketIsOpen();
    auto result = co_await AwaitCall<std::vector<online::UserPresence>>(
        [&](auto done) { webSocket_->Follow(ids, std::move(done)); });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error following users: " + result.error);
    }
}

engine::Task<> BackendConnection::UnfollowUsers(std::vector<std::string> ids) {
    engine::Logger::Info(kit::Format("UnfollowUsers({0})", Join(ids)));
    co_await EnsureSocketIsOpen();
    auto result = co_await AwaitCall<online::Done>([&](auto done) { webSocket_->Unfollow(ids, std::move(done)); });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error unfollowing users: " + result.error);
    }
}

engine::Task<> BackendConnection::OnStatusUpdated(online::PresenceEvent event) {
    for (const auto& join : event.joins) {
        auto entry = followStatusById_.find(join.userId);
        if (entry == followStatusById_.end()) {
            if (join.userId != GetUID())
                engine::Logger::Info("Skipping update for " + join.username + " because we are not following them");
            continue;
        }
        std::int32_t number{};
        auto [end, error] = std::from_chars(join.status.data(), join.status.data() + join.status.size(), number);
        UserStatus status = UserStatus::Unknown;
        if (!join.status.empty() && error == std::errc() && end == join.status.data() + join.status.size())
            status = StatusFromIntWithWarn(number);
        else
            engine::Logger::Error("BackendConnection: This user status string is not valid: " + join.status);
        entry->second.userStatus = status;
        entry->second.followStatus = FollowStatus::FollowingUpToDate;
        engine::Logger::Info(join.username + " is now online. (" + StatusText(status) + ") ");
    }
    for (const auto& leave : event.leaves) {
        const bool rejoined = std::any_of(event.joins.begin(), event.joins.end(),
                                          [&](const auto& join) { return join.userId == leave.userId; });
        if (rejoined) {
            engine::Logger::Info(leave.username + " has updated their status.");
            continue;
        }
        auto entry = followStatusById_.find(leave.userId);
        if (entry == followStatusById_.end()) {
            engine::Logger::Info("Skipping update for " + leave.username + " because we are not following them");
            continue;
        }
        entry->second.userStatus = UserStatus::Offline;
        entry->second.followStatus = FollowStatus::FollowingUpToDate;
        engine::Logger::Info(leave.username + " is now offline.");
    }
    if (handlers_.friendsStatusUpdated) handlers_.friendsStatusUpdated();
    co_return;
}

UserStatus BackendConnection::StatusFromIntWithWarn(std::int32_t statusInt) {
    if (!UserStatusName(static_cast<UserStatus>(statusInt)))
        engine::Logger::Warn("BackendConnection: This status int is not defined in the client: " +
                             std::to_string(statusInt));
    return static_cast<UserStatus>(statusInt);
}

UserStatus BackendConnection::GetUserStatus(const std::string& id) const {
    auto found = followStatusById_.find(id);
    return found == followStatusById_.end() ? UserStatus::Unknown : found->second.userStatus;
}

UserStatus BackendConnection::OnlineStatus(const std::string& followedUserId) const {
    if (!followStatusById_.contains(followedUserId))
        engine::Logger::Warn("Queried follow status for someone we're not following: " + followedUserId);
    return GetUserStatus(followedUserId);
}

UserStatus BackendConnection::ComputeStatus() const {
    const bool inParty = !partyMembers_.empty();
    if (inGame_) return inParty ? UserStatus::InGameWithParty : UserStatus::InGameSolo;
    if (surroundings_.isMatchmaking && surroundings_.isMatchmaking())
        return inParty ? UserStatus::InMatchmakingWithParty : UserStatus::InMatchmaking;
    const std::optional<bool> choosing = surroundings_.isChoosingHero ? surroundings_.isChoosingHero() : std::nullopt;
    if (!choosing || !*choosing) return inParty ? UserStatus::InParty : UserStatus::Online;
    return inParty ? UserStatus::ChoosingHeroWithParty : UserStatus::ChoosingHero;
}

bool BackendConnection::UpdateCachedStatus() {
    const UserStatus computed = ComputeStatus();
    const bool changed = computed != status_;
    status_ = computed;
    return changed;
}

engine::Task<bool> BackendConnection::SendStatus() {
    if (!co_await UpdatePartyStatusRpc(status_)) co_return false;
    co_await EnsureSocketIsOpen();
    auto result = co_await AwaitCall<online::Done>([&](auto done) {
        webSocket_->UpdateStatus(std::to_string(static_cast<std::int32_t>(status_)), std::move(done));
    });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error updating status: {0}", result.error));
        co_return false;
    }
    co_return true;
}

engine::Task<bool> BackendConnection::UpdatePartyStatusRpc(UserStatus status) {
    auto reply =
        co_await RpcRaw("update_party_status",
                        HandBuiltPayload().Text("value", std::to_string(static_cast<std::int32_t>(status))).Build());
    co_return reply == "{}";
}

engine::Task<bool> BackendConnection::SetInGameStatus(bool inGame) {
    inGame_ = inGame;
    UpdateCachedStatus();
    co_return co_await SendStatus();
}

engine::Task<bool> BackendConnection::InviteToParty(std::string user_id) {
    if (HasInvitedFriendToParty(user_id)) co_return false;
    partyInviteFriends_.push_back(user_id);
    auto reply = co_await RpcRaw("invite_to_party", HandBuiltPayload().Text("user_id", user_id).Build());
    if (reply == "true") co_return true;
    // A refused invitation may be sent again.
    std::erase(partyInviteFriends_, user_id);
    co_return false;
}

engine::Task<JoinPartyResult> BackendConnection::JoinParty(std::string party_id) {
    auto reply = co_await RpcRaw("join_party", HandBuiltPayload().Text("party_id", party_id).Build());
    if (!reply) throw std::invalid_argument("The party join got no reply");
    const boost::json::object object = ReadJsonObject(*reply);
    if (object.contains("error")) co_return static_cast<JoinPartyResult>(Narrow(IntegerMember(object, "error")));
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

engine::Task<bool> BackendConnection::RequestPartyUpdate() {
    co_return co_await RpcRaw("request_party_update", "{}") == "{}";
}

engine::Task<bool> BackendConnection::PartyExists(std::optional<std::string> partyId) {
    co_return co_await RpcRaw("party_exists", HandBuiltPayload().Text("party_id", partyId.value_or("")).Build()) ==
        "true";
}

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
    if (invitee) std::erase(partyInviteFriends_, *invitee);
    if (handlers_.partyInviteRejected) handlers_.partyInviteRejected(TextMember(content, "party_id"), invitee);
    co_return;
}

void BackendConnection::UpdatePartyAnalytics(const PartyMember& ourEntry, std::int32_t newPartySize) {
    const std::string changed = analyticsLastPartyId_ != ourEntry.party_id ? "True" : "False";
    PlayerEvents* hub = PlayerEvents::Instance();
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
    analyticsLastPartySize_ = newPartySize;
    analyticsLastPartyId_ = ourEntry.party_id;
}

namespace {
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

engine::Task<> BackendConnection::PartyUpdatedStep(const boost::json::object& content) {
    std::vector<PartyMember> members;
    for (const auto& [key, value] : content) members.push_back(ReadMember(std::string(key), value));
    const std::string self = GetUID();
    auto own = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.user_id == self; });
    if (own == members.end()) throw std::invalid_argument("A party update without the player's own entry");
    UpdatePartyAnalytics(*own, static_cast<std::int32_t>(members.size()));
    const std::optional<std::string> oldPartyId = partyId_;
    partyId_ = own->party_id;
    std::set<std::string> oldMembers{self};
    for (const auto& member : partyMembers_) oldMembers.insert(member.user_id);
    std::vector<std::string> newMembers;
    partyMembers_.clear();
    for (const auto& member : members) {
        newMembers.push_back(member.user_id);
        if (member.user_id != self) partyMembers_.push_back(member);
    }
    co_await UpdateFollows();
    if (UpdateCachedStatus()) static_cast<void>(co_await SendStatus());
    std::erase_if(partyInviteFriends_, [&](const std::string& id) { return IsUserInParty(id); });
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

engine::Task<BackendConnection::StartResult> BackendConnection::JoinMatchmakingPool(std::int32_t minPlayers,
                                                                                    std::int32_t maxPlayers) {
    boost::json::object request{{"instant", false}, {"min_count", minPlayers}, {"max_count", maxPlayers}};
    return StartMatchmakingInner(boost::json::serialize(request));
}

engine::Task<BackendConnection::StartResult> BackendConnection::StartMatchNow(std::int32_t maxPlayers) {
    boost::json::object request{{"instant", true}, {"max_count", maxPlayers}};
    return StartMatchmakingInner(boost::json::serialize(request));
}

engine::Task<BackendConnection::StartResult> BackendConnection::StartMatchmakingInner(std::string request) {
    if (!co_await EnsureSessionIsValid()) co_return StartMatchmakingError::TransientError;
    auto reply = co_await RpcRaw("start_matchmaking", request);
    if (!reply) co_return StartMatchmakingError::TransientError;
    const boost::json::object object = ReadJsonObject(*reply);
    if (object.contains("error")) {
        const auto error = static_cast<StartMatchmakingError>(Narrow(IntegerMember(object, "error")));
        const std::string name = error == StartMatchmakingError::TransientError ? "TransientError"
                                 : error == StartMatchmakingError::PartyInGame
                                     ? "PartyInGame"
                                     : std::to_string(static_cast<std::int32_t>(error));
        engine::Logger::Info(kit::Format("Failed to start matchmaking: {0}", name));
        co_return error;
    }
    if (!object.contains("ticket")) throw std::invalid_argument("The matchmaking reply has neither ticket nor error");
    Ticket ticket{TextMember(object, "ticket")};
    engine::Logger::Info("Started matchmaking with ticket " + ticket.value.value_or(""));
    co_return ticket;
}

engine::Task<bool> BackendConnection::StopMatchmaking() {
    co_return co_await RpcRaw("stop_matchmaking", "{}") == "{}";
}

engine::Task<bool> BackendConnection::JoinRoom(std::string channelName) {
    if (joinedChatChannels_.contains(channelName)) co_return true;
    auto result =
        co_await AwaitCall<std::string>([&](auto done) { webSocket_->JoinChat(channelName, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error in JoinChatAsync: {0}", result.error));
        co_return false;
    }
    joinedChatChannels_[channelName] = *result.value;
    co_return true;
}

engine::Task<bool> BackendConnection::LeaveRoom(std::string channelName) {
    auto found = joinedChatChannels_.find(channelName);
    if (found == joinedChatChannels_.end()) {
        engine::Logger::Warn("User hasn't joined " + channelName + ". Skipping.");
        co_return true;
    }
    const std::string channelId = found->second;
    auto result =
        co_await AwaitCall<online::Done>([&](auto done) { webSocket_->LeaveChat(channelId, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error in LeaveChatAsync: {0}", result.error));
        co_return false;
    }
    joinedChatChannels_.erase(channelName);
    co_return true;
}

engine::Task<bool> BackendConnection::SendChatMessage(std::string channelName, std::string message) {
    auto found = joinedChatChannels_.find(channelName);
    if (found == joinedChatChannels_.end()) {
        engine::Logger::Warn("Not connected to channel " + channelName + ". Skipping message: " + message);
        co_return false;
    }
    const std::string channelId = found->second;
    auto result = co_await AwaitCall<online::Done>(
        [&](auto done) { webSocket_->WriteChat(channelId, message, std::move(done)); });
    if (!result.value) {
        engine::Logger::Error(kit::Format("Error in WriteChatMessageAsync: {0}", result.error));
        co_return false;
    }
    co_return true;
}

} // namespace client
