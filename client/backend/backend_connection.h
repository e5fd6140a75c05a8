#pragma once

#include "client/backend/backend_types.h"
#include "client/backend/inventory.h"
#include "client/backend/onboarding_state.h"
#include "client/backend/player_records.h"
#include "client/foundation/one_task_at_a_time.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/tasks/task_owner.h"
#include "platform/online/backend_types.h"
#include "platform/online/backoff.h"
#include "platform/online/session.h"

#include <boost/json/object.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace online {
class BackendClient;
class BackendSocket;
} // namespace online

namespace client {

/// The client's one connection to the game backend: device login and session, the live socket and its
/// reconnection, stored and live notifications, remote procedures, the player's records, inventory and
/// rewards, friends, presence, parties, matchmaking and chat. Built once per run by `BackendSingleton`,
/// which the rest of the client goes through. Main thread only, except the socket's events (they hand their
/// work to the main thread) and the notification queue (under its own lock).
class BackendConnection {
public:
    using Clock = std::chrono::system_clock;
    using PartyInviteEvent =
        std::function<void(std::optional<std::string> partyId, std::optional<std::string> senderId)>;
    using PartyInviteRejectedEvent =
        std::function<void(std::optional<std::string> partyId, std::optional<std::string> inviteeId)>;
    using YouChangedParties =
        std::function<void(std::optional<std::string> oldPartyId, std::optional<std::string> newPartyId)>;
    using PartyMemberJoined = std::function<void(const std::string& memberId)>;
    using PartyMemberLeft = std::function<void(const std::string& memberId)>;
    using MatchmakingStarted = std::function<void(std::optional<std::string> ticket)>;
    using MatchmakingSucceeded =
        std::function<void(std::optional<std::string> matchId, std::int32_t teamId, std::int32_t playerCount)>;
    using InventoryChanged = std::function<void(const Inventory& inventory)>;
    using OnMessageReceivedCallback =
        std::function<void(const std::string& senderId, const std::string& content, Clock::time_point timestamp)>;
    using NotificationReceived = std::function<void(std::int32_t code, const boost::json::object& content)>;
    using StartResult = std::variant<Ticket, StartMatchmakingError>;
    /// How a request ended: done, refused by the backend (a name in use, an unknown user), or no answer came.
    enum class Outcome { Done, Refused, Unreachable };
    /// The outcome a failed call's status stands for: only an answer about the request itself is a refusal;
    /// silence and the server's own faults are not.
    static Outcome FailureOutcome(int status) {
        return status >= 400 && status < 500 ? Outcome::Refused : Outcome::Unreachable;
    }

    /// The event handlers; an absent one does nothing.
    struct Handlers {
        std::function<void()> sessionRenewed;
        NotificationReceived notificationReceived;
        std::function<void()> friendsUpdated;
        std::function<void()> friendsStatusUpdated;
        PartyInviteEvent partyInviteReceived;
        PartyInviteRejectedEvent partyInviteRejected;
        std::function<void()> partyUpdated;
        YouChangedParties youChangedParties;
        PartyMemberJoined partyMemberJoined;
        PartyMemberLeft partyMemberLeft;
        std::function<void()> partyChanged;
        MatchmakingStarted matchmakingStarted;
        MatchmakingSucceeded matchmakingSucceeded;
        std::function<void()> matchmakingCanceled;
        InventoryChanged inventoryChanged;
        OnMessageReceivedCallback onMessageReceived;
    };

    /// What the connection asks of the rest of the client; each may be absent.
    struct Surroundings {
        /// The matchmaking overlay exists and is not stopped.
        std::function<bool()> isMatchmaking;
        /// Ends the overlay's search without a trace (unless a match was found).
        std::function<void()> silentAbandon;
        /// The overlay's room-join time limit in seconds (5 without an overlay).
        std::function<float()> roomJoinTimeoutInSeconds;
        /// The remote matchmaking time limit in seconds (14 without a configuration).
        std::function<float()> matchmakingMaxTime;
        /// Whether the menu is choosing a hero; none without a menu driver.
        std::function<std::optional<bool>()> isChoosingHero;
        /// The party id of a party invitation that opened the app.
        std::function<std::optional<std::string>()> openingPartyInvite;
        /// The item assets and heroes that grants are shown with.
        ItemCatalogue catalogue;
        /// The TLS authority to trust instead of the system's (a deployment's own, or a test's).
        std::optional<std::string> caFile;
        /// HTTP connections open at once to the backend; none keeps the library's limit.
        std::optional<std::size_t> httpConnections;
    };

    static constexpr float matchmakingStartedNotificationTtlBuffer = 10;
    static constexpr float matchmakingSucceededNotificationTtlBuffer = 10;
    static constexpr std::chrono::minutes partyInviteExpiration{30};
    static constexpr int maxReadBatch = 7;

    /// Creates the library client; makes no network call. `deviceId` is required.
    BackendConnection(std::string host, int port, bool useSsl, std::function<std::string()> deviceId,
                      std::function<std::optional<std::string>()> loadAuthToken,
                      std::function<void(const std::string&)> saveAuthToken, std::string serverKey, Handlers handlers,
                      Surroundings surroundings = {});
    virtual ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    /// The coroutines of this connection; they end with it.
    engine::TaskOwner& Tasks() { return tasks_; }

    // Session and login.
    /// Logs in and reloads everything; false at once while another login runs, or while the wait after a failed
    /// one has not passed (it grows with each failure in a row, to a few seconds, and a success clears it). A
    /// session that is still good is kept: only a lost or expired one signs in again.
    virtual engine::Task<bool> TryToLoginAndLoad();
    /// Seconds of real time until a login may be tried again (0 when it may be now).
    double LoginWait() const;
    /// Login-and-load attempts that reached the network, since the connection was made.
    std::int64_t LoginAttempts() const { return loginAttempts_; }
    engine::Task<bool> Login();
    /// One renewal at a time: callers during a renewal share it.
    engine::Task<bool> RenewSession();
    engine::Task<bool> RenewSessionInner();
    /// None, expired, or 20 seconds or less left.
    bool IsSessionExpired(const std::optional<online::Session>& session) const;
    engine::Task<bool> EnsureSessionIsValid();
    /// Logged in, every piece loaded and the socket connected once.
    bool Initialized() const;
    /// Logged in and every piece loaded; the socket may not have connected yet.
    bool Loaded() const;
    const std::optional<std::string>& GetLoginError() const { return lastError_; }
    bool CreatedNewAccount() const { return createdAccount_; }
    /// The held token without a session check; never log it.
    std::string AuthToken() const { return session_ ? session_->token : std::string(); }
    std::string GetConnectionScheme() const { return useSsl_ ? "https" : "http"; }
    virtual void Dispose();
    /// One update step: login while not ready, session, socket, live notifications and presence.
    engine::Task<> Update();

    // Live socket.
    engine::Task<> EnsureSocketIsOpen();
    void OnWebsocketDisconnect();
    engine::Task<> OnWebsocketConnect();
    bool WebsocketIsConnected() const;

    // Notifications.
    void SocketReceivedNotification(online::Notification notification);
    engine::Task<> HandleQueuedNotifications();
    engine::Task<> HandleNotification(online::Notification notification);
    engine::Task<std::optional<std::vector<online::Notification>>> ListNotifications();
    engine::Task<bool> DeleteNotifications(std::vector<std::string> ids);
    engine::Task<> CatchUpOnNotifications();
    bool NotificationsCatchingUp() const { return notificationsCatchingUp_; }

    // Remote procedures.
    engine::Task<std::optional<std::string>> RpcRaw(std::string name, std::string data);
    engine::Task<bool> CheckClientVersion(std::string version);
    engine::Task<bool> DeleteUser();
    engine::Task<bool> SchedulePushNotification(Clock::time_point pushAt, std::string title, std::string body,
                                                std::optional<std::map<std::string, std::string>> data);

    // Player records.
    template <class T>
    engine::Task<std::optional<std::map<std::string, T>>> GetFieldsFromBackend(std::vector<std::string> ids);
    template <class T>
    engine::Task<std::optional<T>> GetUserFieldsFromBackend();
    engine::Task<bool> RefreshPlayerDataInner();
    engine::Task<bool> RefreshReadOnlyPlayerDataInner();
    engine::Task<bool> SaveInner();
    /// The held records themselves; they require a completed load.
    PlayerData& GetPlayerData();
    const ReadOnlyPlayerData& GetReadOnlyPlayerData() const;

    // Onboarding.
    engine::Task<bool> RefreshOnboardingState();
    OnboardingState GetOnboardingState() const;
    engine::Task<bool> SetOnboardingState(std::string fieldName, bool value);

    // Inventory and rewards.
    Inventory::ReadOnly GetInventory() const;
    engine::Task<bool> RefreshInventory();
    engine::Task<bool> RefreshRewards();
    const std::vector<std::string>& GetRewards() const;
    bool IsRewardCollected(const std::string& rewardId) const;
    engine::Task<bool> AddItem(std::string guid, std::int32_t count);
    engine::Task<bool> AddReward(std::string rewardGuid);
    engine::Task<bool> GiveCountdownReward();
    engine::Task<std::optional<std::vector<InventoryChange>>>
    AddItemAndReward(std::string rewardGuid, std::string itemGuid, std::int32_t count);
    engine::Task<std::optional<std::vector<InventoryChange>>> OpenLootbox(std::string lootboxId);

    // Progression.
    engine::Task<bool> AddExperience(std::int32_t experience);
    engine::Task<bool> AddMedals(std::int32_t medals);
    std::int32_t Experience() const { return GetReadOnlyPlayerData().experience; }
    std::int32_t GetMedals() const { return GetReadOnlyPlayerData().medals; }
    std::int32_t Level() const;
    std::int32_t ExperienceGainedForNextLevel() const;
    std::int32_t ExperienceNeededForNextLevel() const;
    static std::int32_t ExperienceNeededForLevel(std::int32_t level);
    /// The experience before the last award (preference "previous_experience").
    static std::int32_t GetPreviousExperience();
    engine::Task<std::optional<MatchCompletedResult>> CompletedMatch(bool won, std::int32_t giveMedals,
                                                                     std::int32_t giveExperience,
                                                                     std::int32_t giveRankedPoints, bool online);

    // Referrals.
    engine::Task<std::optional<std::vector<std::string>>> GetReferralIds();
    engine::Task<> ReferralCompleted(std::string referrerId);
    engine::Task<bool> RefreshReferrals();
    const std::optional<std::vector<std::string>>& Referrals() const { return referrals_; }

    // Accounts and names.
    std::string GetUID() const { return session_ ? session_->userId : std::string(); }
    std::string GetUsername() const { return user_ ? user_->username : std::string(); }
    std::string GetDisplayName() const { return user_ ? user_->displayName : std::string(); }
    engine::Task<std::string> GetAuthToken();
    engine::Task<std::optional<std::vector<online::User>>> GetUsers(std::vector<std::string> ids);
    engine::Task<std::optional<online::User>> GetUser();
    engine::Task<std::optional<std::string>> GetDisplayNameFromUID(std::string uid);
    engine::Task<std::optional<std::string>> GetUsernameFromId(std::string id);
    engine::Task<std::optional<Clock::time_point>> GetUserCreateTime();
    engine::Task<Outcome> ChangeAccountNames(std::string username, std::string displayname);
    engine::Task<bool> UpdateAccountNames(std::string username, std::string displayname);
    /// Stores `username` as the display name and its lower case as the user name.
    engine::Task<Outcome> ChangeUsername(std::string username);
    engine::Task<bool> UpdateUsername(std::string username);
    engine::Task<bool> ClearDisplayName();
    void LogBackendInfo() const;

    // Refresh and save.
    engine::Task<bool> Refresh();
    engine::Task<bool> RefreshReadOnlyPlayerData();
    engine::Task<bool> Save();
    void SetUserAgeInHours(double hours);

    // Friends.
    engine::Task<Outcome> FriendTaskOutcome(std::optional<std::vector<std::string>> ids,
                                            std::optional<std::vector<std::string>> usernames, FriendTaskType type);
    engine::Task<bool> FriendTask(std::optional<std::vector<std::string>> ids,
                                  std::optional<std::vector<std::string>> usernames, FriendTaskType type);
    /// Sends a friend request to (or accepts one from) the user named `username` in any letter case.
    engine::Task<Outcome> SendFriendRequestByUsername(std::string username);
    engine::Task<bool> FriendTaskById(std::string id, FriendTaskType type);
    engine::Task<bool> FriendTaskByUsername(std::string username, FriendTaskType type);
    engine::Task<bool> RefreshFriends();
    engine::Task<std::optional<std::vector<online::Friend>>> ListFriends();
    const std::vector<online::Friend>& GetAllFriends() const;
    std::vector<online::Friend> GetFriends() const;
    const std::vector<online::Friend>& GetFriendRequestsReceieved() const;
    bool IsFriend(const std::string& userId) const;
    std::optional<FriendState> FriendStateByUsername(const std::string& username) const;
    bool IsPlayerIdBlocked(const std::string& id) const;
    bool IsPlayerUsernameBlocked(const std::string& username) const;
    std::optional<std::int32_t> GetFriendLevel(const std::string& friendId) const;
    engine::Task<bool> AddFriendByUsername(std::string username) {
        return FriendTaskByUsername(std::move(username), FriendTaskType::AddFriend);
    }
    engine::Task<bool> AddFriendById(std::string id) {
        return FriendTaskById(std::move(id), FriendTaskType::AddFriend);
    }
    engine::Task<bool> AcceptFriendRequest(std::string username) {
        return FriendTaskByUsername(std::move(username), FriendTaskType::AcceptFriendRequest);
    }
    engine::Task<bool> RejectFriendRequest(std::string username) {
        return FriendTaskByUsername(std::move(username), FriendTaskType::RejectFriendRequest);
    }
    engine::Task<bool> RemoveFriendByUsername(std::string username) {
        return FriendTaskByUsername(std::move(username), FriendTaskType::RemoveFriend);
    }
    engine::Task<bool> RemoveFriendById(std::string id) {
        return FriendTaskById(std::move(id), FriendTaskType::RemoveFriend);
    }
    engine::Task<bool> BlockPlayerByUsername(std::string username) {
        return FriendTaskByUsername(std::move(username), FriendTaskType::BlockPlayer);
    }
    engine::Task<bool> BlockPlayerById(std::string id) {
        return FriendTaskById(std::move(id), FriendTaskType::BlockPlayer);
    }
    engine::Task<bool> UnBlockPlayerByUsername(std::string username) {
        return FriendTaskByUsername(std::move(username), FriendTaskType::UnblockPlayer);
    }
    engine::Task<bool> UnBlockPlayerById(std::string id) {
        return FriendTaskById(std::move(id), FriendTaskType::UnblockPlayer);
    }

    // Presence.
    engine::Task<> UpdateFollows();
    engine::Task<> FollowUsers(std::vector<std::string> ids);
    engine::Task<> UnfollowUsers(std::vector<std::string> ids);
    engine::Task<> OnStatusUpdated(online::PresenceEvent event);
    static UserStatus StatusFromIntWithWarn(std::int32_t statusInt);
    UserStatus GetUserStatus(const std::string& id) const;
    UserStatus OnlineStatus(const std::string& followedUserId) const;
    UserStatus ComputeStatus() const;
    bool UpdateCachedStatus();
    /// Sends the status to the backend and the socket once every send before it has finished, so that the
    /// status last computed is the one that stays, whichever way the requests would have crossed.
    engine::Task<bool> SendStatus();
    engine::Task<bool> UpdatePartyStatusRpc(UserStatus status);
    engine::Task<bool> SetInGameStatus(bool inGame);
    UserStatus Status() const { return status_; }

    // Parties.
    engine::Task<bool> InviteToParty(std::string user_id);
    engine::Task<JoinPartyResult> JoinParty(std::string party_id);
    engine::Task<> RejectPartyInvite(std::optional<std::string> sender_id, std::optional<std::string> party_id);
    engine::Task<std::optional<std::vector<std::string>>> ListPartyMembers();
    engine::Task<bool> LeaveParty();
    engine::Task<bool> KickUserInParty(std::string userId);
    engine::Task<bool> RequestPartyUpdate();
    engine::Task<bool> PartyExists(std::optional<std::string> partyId);
    const std::optional<std::string>& GetPartyId() const { return partyId_; }
    const std::vector<PartyMember>& GetPartyMembers() const { return partyMembers_; }
    std::int32_t GetPartySize() const { return static_cast<std::int32_t>(partyMembers_.size()) + 1; }
    bool IsUserInParty(const std::string& userId) const;
    bool HasInvitedFriendToParty(const std::string& friendId) const;
    void UpdatePartyAnalytics(const PartyMember& ourEntry, std::int32_t newPartySize);

    // Matchmaking.
    engine::Task<StartResult> JoinMatchmakingPool(std::int32_t minPlayers, std::int32_t maxPlayers);
    engine::Task<StartResult> StartMatchNow(std::int32_t maxPlayers);
    engine::Task<StartResult> StartMatchmakingInner(std::string request);
    engine::Task<bool> StopMatchmaking();

    // Chat.
    engine::Task<bool> JoinRoom(std::string channelName);
    engine::Task<bool> LeaveRoom(std::string channelName);
    engine::Task<bool> SendChatMessage(std::string channelName, std::string message);
    bool HasJoinedRoom(const std::string& channelName) const { return joinedChatChannels_.contains(channelName); }

private:
    /// One send of the status as it is now; only `SendStatus` starts it.
    engine::Task<bool> SendCurrentStatus();
    Clock::time_point UtcNow() const;
    /// Seconds of the frame clock's real time, or of the steady clock without a world.
    static double RealSeconds();
    /// Starts the wait before the next login; `atLeast` is the wait a refusing server asked for.
    void LoginFailed(double atLeast = 0);
    void SetLastError(std::string text) { lastError_ = std::move(text); }
    void AttachSocketHandlers();
    engine::Task<> ReconnectLoop();
    engine::Task<> HandleStoredNotification(online::Notification notification);
    engine::Task<> PartyInviteReceivedStep(const boost::json::object& content);
    engine::Task<> PartyInviteRejectedStep(const boost::json::object& content);
    engine::Task<> PartyUpdatedStep(const boost::json::object& content);
    engine::Task<> UpdateFollowsBody();
    engine::Task<bool> RefreshFriendsBody();
    engine::Task<bool> RefreshBody();
    engine::Task<bool> WithPlayerDataSemaphore(std::function<engine::Task<bool>()> run);
    template <class T>
    engine::Task<bool> GetFieldsFromBackendInner(std::vector<std::string> batch, std::map<std::string, T>& result);
    float RoomJoinTimeout() const;
    float MatchmakingMaxTime() const;

    std::function<std::string()> deviceId_;
    std::function<std::optional<std::string>()> loadAuthToken_;
    std::function<void(const std::string&)> saveAuthToken_;
    Handlers handlers_;
    Surroundings surroundings_;
    bool useSsl_;

    UserStatus status_ = UserStatus::Offline;
    bool inGame_ = false;
    std::vector<PartyMember> partyMembers_;
    std::optional<online::Session> session_;
    std::optional<online::User> account_;
    std::optional<online::User> user_;
    std::unique_ptr<online::BackendClient> client_;
    std::unique_ptr<online::BackendSocket> webSocket_;
    bool webSocketInitialized_ = false;
    bool notificationsCatchingUp_ = true;
    bool createdAccount_ = false;
    std::optional<std::vector<std::string>> rewardUUIDs_;
    std::optional<std::vector<std::string>> referrals_;
    std::optional<PlayerData> playerData_;
    /// What the backend holds of the player record, as of the last load or save: fields that differ from it
    /// in `playerData_` are unsaved changes, which a reload keeps.
    std::optional<PlayerData> storedPlayerData_;
    std::optional<ReadOnlyPlayerData> readOnlyPlayerData_;
    std::shared_ptr<Inventory> inventory_;
    std::optional<OnboardingState> onboardingState_;
    std::map<std::string, FollowEntry> followStatusById_;
    std::map<std::string, PublicUserData> friendsReadOnlyData_;
    std::optional<std::vector<online::Friend>> backendFriendEdges_;
    std::optional<std::map<std::string, online::Friend>> confirmedFriendsById_;
    std::optional<std::vector<online::Friend>> friendRequestsReceived_;
    std::vector<std::string> partyInviteFriends_;
    std::mutex notificationsMutex_;
    std::deque<online::Notification> unhandledNotifications_;
    std::optional<std::string> analyticsLastPartyId_;
    std::int32_t analyticsLastPartySize_ = 0;
    std::optional<Clock::time_point> userCreateTime_;
    std::optional<std::string> partyId_;
    bool loginInProgress_ = false;
    online::Backoff loginBackoff_;
    double loginNotBefore_ = 0;
    std::int64_t loginAttempts_ = 0;
    online::Backoff socketBackoff_;
    std::optional<std::string> lastError_;
    engine::Task<bool> currentRenewSession_;
    /// Seconds by which the server's clock is ahead of this device's, as the last fresh session showed. A
    /// session's life is judged by the server's clock: a device clock that is hours off would otherwise find each
    /// new session expired at once and sign in again on every step.
    std::int64_t serverClockLead_ = 0;
    std::chrono::steady_clock::time_point reconnectStart_{};
    engine::Task<> reconnectTask_;
    bool playerDataHeld_ = false;
    OneTaskAtATime<bool> refreshThrottle_;
    OneTaskAtATime<bool> saveThrottle_;
    OneTaskAtATime<bool> refreshFriendsThrottle_;
    engine::Task<> updateFollowTask_;
    OneTaskAtATime<bool> statusSends_;
    std::map<std::string, std::string> joinedChatChannels_;
    /// Whether the connection still exists, for the socket's events that the main-thread queue still holds.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    engine::TaskOwner tasks_;
};

} // namespace client
