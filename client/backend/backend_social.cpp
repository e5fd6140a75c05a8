/*
 * Keeps the player's friends, the followed users and the player's own status in step with the
 * backend. A successful change to a friendship is followed by RefreshFriends, which reloads the
 * edge list, sorts it into caches and calls UpdateFollows. Follows cover confirmed friends and
 * party members; their statuses come from a first read of the user records and then from
 * OnStatusUpdated. The getters read these caches and do not go to the network. In the other
 * direction ComputeStatus derives the player's status and SendStatus publishes it.
 */
#include "client/backend/backend_connection.h"
#include "client/backend/json_text.h"
#include "client/backend/online_call.h"
#include "client/backend/progression.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/kit/ascii_case.h"
#include "platform/kit/log.h"
#include "platform/online/backend_client.h"
#include "platform/online/backend_socket.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace client {

namespace {
// Puts a separator before each id but the first: "a" and "b" give "a, b", and an empty list gives
// an empty text.
std::string Join(const std::vector<std::string>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + ids[i];
    return text;
}

// Falls back to the number, because StatusFromIntWithWarn lets values without a name through.
std::string StatusText(UserStatus status) {
    if (auto name = UserStatusName(status)) return std::string(*name);
    return std::to_string(static_cast<std::int32_t>(status));
}

// Lives as long as the program, so getters can return a reference to it while no list has been
// loaded.
const std::vector<online::Friend> NoEdges;
} // namespace

// Flattens the outcome for callers that need no reason: Unreachable and Refused both become false.
engine::Task<bool> BackendConnection::FriendTask(std::optional<std::vector<std::string>> ids,
                                                 std::optional<std::vector<std::string>> usernames,
                                                 FriendTaskType type) {
    co_return co_await FriendTaskOutcome(std::move(ids), std::move(usernames), type) == Outcome::Done;
}

// Either list may be absent and then goes out as an empty one. Without a valid session nothing is
// sent and the answer is Unreachable; a failed call gets its outcome from the result's status.
engine::Task<BackendConnection::Outcome>
BackendConnection::FriendTaskOutcome(std::optional<std::vector<std::string>> ids,
                                     std::optional<std::vector<std::string>> usernames, FriendTaskType type) {
    if (!co_await EnsureSessionIsValid()) co_return Outcome::Unreachable;
    std::vector<std::string> idList = ids.value_or(std::vector<std::string>{});
    std::vector<std::string> nameList = usernames.value_or(std::vector<std::string>{});
    online::Result<online::Done> result;
    switch (type) {
    // Accepting a request is the same backend call as making one, and below, removing, unblocking
    // and rejecting all delete the edge.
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
        co_return Outcome::Refused;
    }
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error(kit::Format("Exception in FriendTask({0}): {1}", FriendTaskName(type), result.error));
        co_return FailureOutcome(result.status);
    }
    // Waits for the refresh, so that a caller resuming on Done normally finds the change in the
    // caches. A refresh that returns false does not alter the outcome, since the backend has
    // already accepted the change.
    static_cast<void>(co_await RefreshFriends());
    co_return Outcome::Done;
}

engine::Task<bool> BackendConnection::FriendTaskById(std::string id, FriendTaskType type) {
    return FriendTask(std::vector<std::string>{std::move(id)}, std::nullopt, type);
}

// Names go out in lowercase, so "Bob" and "BOB" are both sent as "bob".
engine::Task<bool> BackendConnection::FriendTaskByUsername(std::string username, FriendTaskType type) {
    username = kit::AsciiLowercase(username);
    return FriendTask(std::nullopt, std::vector<std::string>{std::move(username)}, type);
}

engine::Task<BackendConnection::Outcome> BackendConnection::SendFriendRequestByUsername(std::string username) {
    username = kit::AsciiLowercase(username);
    return FriendTaskOutcome(std::nullopt, std::vector<std::string>{std::move(username)}, FriendTaskType::AddFriend);
}

// Call this rather than the body, so that the throttle decides when a refresh runs; each
// successful friend change asks for one.
engine::Task<bool> BackendConnection::RefreshFriends() {
    return refreshFriendsThrottle_.Enqueue([this] { return RefreshFriendsBody(); });
}

// Without a session or a list the old caches stay untouched. If only the public data fails, the
// new lists are already in place, but the result is false and friendsUpdated is not raised.
engine::Task<bool> BackendConnection::RefreshFriendsBody() {
    if (!co_await EnsureSessionIsValid()) co_return false;
    engine::Logger::Info("Refreshing friends..");
    auto edges = co_await ListFriends();
    if (!edges) co_return false;
    std::map<std::string, online::Friend> confirmed;
    std::vector<online::Friend> received;
    std::vector<std::string> ids;
    for (const auto& edge : *edges) {
        // Taken for each edge whatever its state, so GetFriendLevel can also answer for requesters
        // and blocked players.
        ids.push_back(edge.user.id);
        if (edge.state == static_cast<std::int32_t>(FriendState::Friends)) confirmed[edge.user.id] = edge;
        if (edge.state == static_cast<std::int32_t>(FriendState::FriendRequestReceived)) received.push_back(edge);
    }
    // The three caches are replaced with no co_await between them, so main-thread code cannot see
    // lists from different refreshes. The loop above must come first, because this move empties
    // the edges.
    backendFriendEdges_ = std::move(*edges);
    confirmedFriendsById_ = std::move(confirmed);
    friendRequestsReceived_ = std::move(received);
    auto publicData = co_await GetFieldsFromBackend<PublicUserData>(ids);
    if (!publicData) co_return false;
    friendsReadOnlyData_ = std::move(*publicData);
    co_await UpdateFollows();
    // Raised last, when lists, public data and follows are all renewed; an exception from
    // UpdateFollows skips it.
    if (handlers_.friendsUpdated) handlers_.friendsUpdated();
    co_return true;
}

// Reads pages of up to 100 until the backend returns an empty cursor: 250 edges in full pages take
// three calls. An error on a later page drops the earlier ones, so a partial list is not taken for
// a whole one. session_ must be set, which RefreshFriendsBody ensures first.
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
            // An id can turn up twice, and the first entry wins; a repeat is logged only if its
            // state differs. The edge is moved only when it was added, so the warning can still
            // read its id.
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
    return backendFriendEdges_ ? *backendFriendEdges_ : NoEdges;
}

std::vector<online::Friend> BackendConnection::GetFriends() const {
    std::vector<online::Friend> friends;
    if (confirmedFriendsById_)
        for (const auto& [id, edge] : *confirmedFriendsById_) friends.push_back(edge);
    return friends;
}

const std::vector<online::Friend>& BackendConnection::GetFriendRequestsReceieved() const {
    return friendRequestsReceived_ ? *friendRequestsReceived_ : NoEdges;
}

bool BackendConnection::IsFriend(const std::string& userId) const {
    return confirmedFriendsById_ && confirmedFriendsById_->contains(userId);
}

// Compares the name exactly, without the lowercasing done for outgoing requests. An empty result
// means no edge of any kind with that user.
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

// A call made while an update runs waits for it and then wants another, as the running one may
// have read friends and party before the latest change. If two callers wait, the first to resume
// starts the new update and the second finds it running and shares it.
engine::Task<> BackendConnection::UpdateFollows() {
    if (updateFollowTask_.Valid() && !updateFollowTask_.Done()) {
        // A copy of the handle, because another caller may assign updateFollowTask_ while this one
        // is suspended.
        engine::Task<> running = updateFollowTask_;
        try {
            co_await running;
        } catch (const engine::TaskCancelled&) {
            // Cancellation has to pass through; caught by the handler below, it would let a
            // cancelled caller start a new update.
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

// Works out the difference between who should be followed and who is. With A and B wanted and B
// and C followed, A is followed, C is dropped and B is left alone.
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
    // The entries must exist before the call goes out: OnStatusUpdated skips ids without one, so a
    // presence arriving during the call would be lost.
    for (const auto& id : follows) followStatusById_[id].followStatus = FollowStatus::FollowingPossiblyStale;
    // Erased here and not in the loop above, because erasing the current element of a map inside a
    // range-based loop invalidates its iterator.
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
        // While the reads were pending, the entry may have been dropped, or a presence event may
        // have set a newer status and marked it up to date; neither is overwritten.
        if (entry == followStatusById_.end() || entry->second.followStatus != FollowStatus::FollowingPossiblyStale)
            continue;
        entry->second.followStatus = FollowStatus::FollowingUpToDate;
        UserStatus status = UserStatus::Offline;
        if (users) {
            auto user = std::find_if(users->begin(), users->end(), [&](const auto& u) { return u.id == id; });
            if (user == users->end()) throw std::runtime_error("The user records lack the followed user " + id);
            // The stored party status counts only while the user record says online; otherwise the
            // user stays Offline whatever number was stored last.
            if (user->online) status = StatusFromIntWithWarn(data.partyStatus);
        }
        entry->second.userStatus = status;
    }
}

// The presences in the reply are not used, as UpdateFollowsBody reads the statuses itself. A
// failed follow call is logged and recorded but not thrown.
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

// UpdateFollowsBody has already erased the entries, so presences that still arrive for these ids
// are skipped by OnStatusUpdated.
engine::Task<> BackendConnection::UnfollowUsers(std::vector<std::string> ids) {
    engine::Logger::Info(kit::Format("UnfollowUsers({0})", Join(ids)));
    co_await EnsureSocketIsOpen();
    auto result = co_await AwaitCall<online::Done>([&](auto done) { webSocket_->Unfollow(ids, std::move(done)); });
    if (!result.value) {
        SetLastError(result.error);
        engine::Logger::Error("Error unfollowing users: " + result.error);
    }
}

// A status change can arrive as a leave and a join of the same user in one event. The joins are
// applied first, and a leave with a matching join does not set the user offline.
engine::Task<> BackendConnection::OnStatusUpdated(online::PresenceEvent event) {
    for (const auto& join : event.joins) {
        auto entry = followStatusById_.find(join.userId);
        if (entry == followStatusById_.end()) {
            // The player's own presence has no entry either, but it is expected here and goes
            // unlogged.
            if (join.userId != GetUID())
                engine::Logger::Info("Skipping update for " + join.username + " because we are not following them");
            continue;
        }
        std::int32_t number{};
        auto [end, error] = std::from_chars(join.status.data(), join.status.data() + join.status.size(), number);
        UserStatus status = UserStatus::Unknown;
        // The whole text must be a number: "3" is taken, while "3x" and an empty text are logged
        // and give Unknown.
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
    // Raised once per event, even when each entry in it was skipped.
    if (handlers_.friendsStatusUpdated) handlers_.friendsStatusUpdated();
    co_return;
}

// Only warns: a number without a name is still stored in the enum, so callers must not assume that
// a UserStatus has one.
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

// The first match wins: a game, then matchmaking, then the hero choice, then plain presence, and
// party membership selects the variant. A party member in a game while matchmaking runs gets
// InGameWithParty. A hook that is not set counts as no.
UserStatus BackendConnection::ComputeStatus() const {
    const bool inParty = !partyMembers_.empty();
    if (inGame_) return inParty ? UserStatus::InGameWithParty : UserStatus::InGameSolo;
    if (surroundings_.isMatchmaking && surroundings_.isMatchmaking())
        return inParty ? UserStatus::InMatchmakingWithParty : UserStatus::InMatchmaking;
    const std::optional<bool> choosing = surroundings_.isChoosingHero ? surroundings_.isChoosingHero() : std::nullopt;
    if (!choosing || !*choosing) return inParty ? UserStatus::InParty : UserStatus::Online;
    return inParty ? UserStatus::ChoosingHeroWithParty : UserStatus::ChoosingHero;
}

// Reports whether the value changed, so a caller can skip a send that would repeat it;
// SetInGameStatus sends regardless.
bool BackendConnection::UpdateCachedStatus() {
    const UserStatus computed = ComputeStatus();
    const bool changed = computed != status_;
    status_ = computed;
    return changed;
}

// The queued body reads status_ when it runs, not when it is queued, so a send that had to wait
// carries the newer status.
engine::Task<bool> BackendConnection::SendStatus() {
    return statusSends_.Enqueue([this] { return SendCurrentStatus(); });
}

// The remote call goes first; if it fails, the presence on the socket is not updated either.
engine::Task<bool> BackendConnection::SendCurrentStatus() {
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

// The status travels as text, and only the exact reply "{}" counts as success.
engine::Task<bool> BackendConnection::UpdatePartyStatusRpc(UserStatus status) {
    auto reply =
        co_await RpcRaw("update_party_status",
                        HandBuiltPayload().Text("value", std::to_string(static_cast<std::int32_t>(status))).Build());
    co_return reply == "{}";
}

// The cached status has to be recomputed before the send, because the send reads status_ and takes
// no argument.
engine::Task<bool> BackendConnection::SetInGameStatus(bool inGame) {
    inGame_ = inGame;
    UpdateCachedStatus();
    co_return co_await SendStatus();
}

} // namespace client
