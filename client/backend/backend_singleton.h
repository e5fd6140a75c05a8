/*
 * Gives the screens one object to talk to, whether or not a connection exists yet. The public
 * fields hold the settings, the handler lists carry the connection's events outwards, and the
 * inline methods pass calls inwards to the same connection_. Calls that go through Connection()
 * throw std::logic_error until the first login attempt with a known host has built it;
 * HasConnection, Initialized, WebsocketIsConnected and GetLoginError can be asked at any time.
 */
#pragma once

#include "client/backend/backend_connection.h"
#include "client/foundation/singleton.h"
#include "platform/kit/events/handler_list.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace client {

/// The client's way to the game backend: builds the one `BackendConnection` of the run from its settings,
/// drives its update step once per rendered frame (one step at a time), re-raises its events and forwards the
/// screens' calls to it. It also switches the engine's log: in production builds the log stays off until the
/// backend is ready and then follows the player's administrator view. Main thread; the events may be
/// subscribed from any thread.
class BackendSingleton : public PersistentSingleton<BackendSingleton> {
public:
    // DeviceId handles these three; a number cast to this type that matches none of them makes it
    // throw.
    enum class DeviceIdSource : std::int32_t { Real = 0, Random = 1, Custom = 2 };

    // When on, the host comes from the remote configuration and ipAddress is ignored; the port is
    // still chosen by the fields below.
    bool useProduction = false;
    std::string ipAddress = "localhost";
    // Also decides the port while useCustomPort is off: 22222 with it, 7350 without.
    bool useSsl = false;
    // When on, port is used exactly as given, whatever useSsl says; when off, port is not read at
    // all.
    bool useCustomPort = false;
    std::int32_t port = 7350;
    DeviceIdSource deviceIdSource = DeviceIdSource::Real;
    // Read only for DeviceIdSource::Custom and taken as it is, even when empty.
    std::string deviceIdOverride;
    /// The key that the backend requires from its game clients.
    std::string serverKey;
    /// Keeps the log on whatever the build (the command line's --verbose, tools and tests).
    bool keepLogOn = false;
    /// Real seconds the update step waits after a failed login before it tries again.
    float loginRetrySeconds = 1;
    /// What the connection asks of the rest of the client.
    BackendConnection::Surroundings surroundings;

    // These lists mirror the connection's handlers and are raised by the lambdas of Relays. They
    // belong to this object, so screens can subscribe before any connection exists.
    kit::HandlerList<> friendsUpdated;
    kit::HandlerList<> friendsStatusUpdated;
    kit::HandlerList<std::optional<std::string>, std::optional<std::string>> partyInviteReceived;
    // The party comes first, then the invitee.
    kit::HandlerList<std::optional<std::string>, std::optional<std::string>> partyInviteRejected;
    kit::HandlerList<> partyUpdated;
    // The party before the change, then the party after it; either may be empty.
    kit::HandlerList<std::optional<std::string>, std::optional<std::string>> youChangedParties;
    kit::HandlerList<std::string> partyMemberJoined;
    kit::HandlerList<std::string> partyMemberLeft;
    kit::HandlerList<> partyChanged;
    kit::HandlerList<std::optional<std::string>> matchmakingStarted;
    // The match, the team and the player count, in that order; the last two are both plain
    // integers and easy to exchange by mistake.
    kit::HandlerList<std::optional<std::string>, std::int32_t, std::int32_t> matchmakingSucceeded;
    kit::HandlerList<> matchmakingCanceled;
    kit::HandlerList<Inventory> inventoryChanged;
    // Sender, then content, then time; the first two have the same type, so a handler that swaps
    // them still compiles.
    kit::HandlerList<std::string, std::string, BackendConnection::Clock::time_point> onMessageReceived;

    /// The device id, decided once per run; throws std::invalid_argument for an undefined source.
    std::string DeviceId();
    /// 12 random decimal digits from the engine's generator.
    static std::string RandomDeviceId();
    std::optional<std::string> GetIPAddress() const;
    std::int32_t GetPort() const;
    bool UseSSL() const { return useSsl; }
    // False covers both a host that is not known yet and a login that did not succeed. On a first
    // attempt HasConnection tells them apart, since a missing host leaves no connection behind.
    engine::Task<bool> TryToLoginAndLoad();
    // One step of the connection. The rule of one step at a time is kept by Update, so a caller
    // that runs this directly bypasses it.
    engine::Task<> UpdateAsync();

    /// The instance exists, holds a connection, and that connection is initialized.
    static bool InstanceInitialized();
    // True from the first login attempt with a known host, even if that login failed; Initialized
    // is the stricter test.
    bool HasConnection() const { return connection_ != nullptr; }
    // Answers false instead of throwing when there is no connection, so it can guard the
    // forwarding calls below.
    bool Initialized() const { return connection_ && connection_->Initialized(); }
    bool WebsocketIsConnected() const { return connection_ && connection_->WebsocketIsConnected(); }
    // Empty also when no connection has been built, so an empty result does not prove that a login
    // succeeded.
    std::optional<std::string> GetLoginError() const {
        return connection_ ? connection_->GetLoginError() : std::nullopt;
    }
    /// The connection itself; it must have been built.
    BackendConnection& Connection() const;

    // The forwarders from here on are plain functions, not coroutines: without a connection they
    // throw at the call itself, before there is a task to await.
    std::string AuthToken() const { return Connection().AuthToken(); }
    std::string GetConnectionScheme() const { return Connection().GetConnectionScheme(); }
    bool CreatedNewAccount() const { return Connection().CreatedNewAccount(); }
    // Strings for tasks are taken by value and moved on, so the caller's originals may go away
    // while the task runs.
    engine::Task<bool> CheckClientVersion(std::string version) {
        return Connection().CheckClientVersion(std::move(version));
    }
    engine::Task<bool> DeleteUser() { return Connection().DeleteUser(); }
    /// Asks the backend to push a message to this player at `pushAt` (sent as local time with its offset).
    engine::Task<bool> SchedulePushNotification(BackendConnection::Clock::time_point pushAt, std::string title,
                                                std::string body,
                                                std::optional<std::map<std::string, std::string>> data) {
        return Connection().SchedulePushNotification(pushAt, std::move(title), std::move(body), std::move(data));
    }
    // Hands out a mutable reference although the method is const. Update reads viewAsAdmin through
    // this same call once the backend is ready, so changing that flag also switches the log.
    PlayerData& GetPlayerData() const { return Connection().GetPlayerData(); }
    const ReadOnlyPlayerData& GetReadOnlyPlayerData() const { return Connection().GetReadOnlyPlayerData(); }
    OnboardingState GetOnboardingState() const { return Connection().GetOnboardingState(); }
    engine::Task<bool> SetOnboardingState(std::string fieldName, bool value) {
        return Connection().SetOnboardingState(std::move(fieldName), value);
    }
    Inventory::ReadOnly GetInventory() const { return Connection().GetInventory(); }
    engine::Task<bool> AddItem(std::string guid, std::int32_t count) {
        return Connection().AddItem(std::move(guid), count);
    }
    engine::Task<bool> AddReward(std::string rewardGuid) { return Connection().AddReward(std::move(rewardGuid)); }
    engine::Task<bool> GiveCountdownReward() { return Connection().GiveCountdownReward(); }
    engine::Task<std::optional<std::vector<InventoryChange>>>
    AddItemAndReward(std::string rewardGuid, std::string itemGuid, std::int32_t count) {
        return Connection().AddItemAndReward(std::move(rewardGuid), std::move(itemGuid), count);
    }
    engine::Task<std::optional<std::vector<InventoryChange>>> OpenLootbox(std::string lootboxId) {
        return Connection().OpenLootbox(std::move(lootboxId));
    }
    const std::vector<std::string>& GetRewards() const { return Connection().GetRewards(); }
    bool IsRewardCollected(const std::string& rewardId) const { return Connection().IsRewardCollected(rewardId); }
    engine::Task<bool> AddExperience(std::int32_t experience) { return Connection().AddExperience(experience); }
    engine::Task<bool> AddMedals(std::int32_t medals) { return Connection().AddMedals(medals); }
    std::int32_t Level() const { return Connection().Level(); }
    std::int32_t GetMedals() const { return Connection().GetMedals(); }
    std::int32_t Experience() const { return Connection().Experience(); }
    std::int32_t ExperienceGainedForNextLevel() const { return Connection().ExperienceGainedForNextLevel(); }
    std::int32_t ExperienceNeededForNextLevel() const { return Connection().ExperienceNeededForNextLevel(); }
    // Uses a static function of BackendConnection, so unlike its neighbours it works before there
    // is a connection.
    std::int32_t ExperienceNeededForLevel(std::int32_t level) const {
        return BackendConnection::ExperienceNeededForLevel(level);
    }
    engine::Task<std::optional<MatchCompletedResult>> CompletedMatch(bool won, std::int32_t giveMedals,
                                                                     std::int32_t giveExperience,
                                                                     std::int32_t giveRankedPoints, bool online) {
        return Connection().CompletedMatch(won, giveMedals, giveExperience, giveRankedPoints, online);
    }
    engine::Task<> ReferralCompleted(std::string referrerId) {
        return Connection().ReferralCompleted(std::move(referrerId));
    }
    engine::Task<std::optional<std::vector<std::string>>> GetReferralIds() { return Connection().GetReferralIds(); }
    std::string GetDisplayName() const { return Connection().GetDisplayName(); }
    std::string GetUsername() const { return Connection().GetUsername(); }
    std::string GetUID() const { return Connection().GetUID(); }
    engine::Task<std::optional<online::User>> GetUser() { return Connection().GetUser(); }
    engine::Task<std::optional<BackendConnection::Clock::time_point>> GetUserCreateTime() {
        return Connection().GetUserCreateTime();
    }
    engine::Task<std::string> GetAuthToken() { return Connection().GetAuthToken(); }
    engine::Task<std::optional<std::string>> GetDisplayNameFromUID(std::string uid) {
        return Connection().GetDisplayNameFromUID(std::move(uid));
    }
    engine::Task<std::optional<std::string>> GetUsernameFromId(std::string id) {
        return Connection().GetUsernameFromId(std::move(id));
    }
    engine::Task<bool> UpdateUsername(std::string username) { return Connection().UpdateUsername(std::move(username)); }
    // Returns an Outcome where UpdateUsername returns only a bool, so a caller can tell kinds of
    // failure apart.
    engine::Task<BackendConnection::Outcome> ChangeUsername(std::string username) {
        return Connection().ChangeUsername(std::move(username));
    }
    engine::Task<bool> ClearDisplayName() { return Connection().ClearDisplayName(); }
    engine::Task<bool> Refresh() { return Connection().Refresh(); }
    engine::Task<bool> RefreshReadOnlyPlayerData() { return Connection().RefreshReadOnlyPlayerData(); }
    engine::Task<bool> Save() { return Connection().Save(); }
    void SetUserAgeInHours(double hours) { Connection().SetUserAgeInHours(hours); }
    engine::Task<bool> AcceptFriendRequest(std::string username) {
        return Connection().AcceptFriendRequest(std::move(username));
    }
    engine::Task<bool> RejectFriendRequest(std::string username) {
        return Connection().RejectFriendRequest(std::move(username));
    }
    engine::Task<bool> AddFriendByUsername(std::string username) {
        return Connection().AddFriendByUsername(std::move(username));
    }
    // The Outcome separates a backend that could not be reached from one that refused, which the
    // bool of AddFriendByUsername cannot express.
    engine::Task<BackendConnection::Outcome> SendFriendRequestByUsername(std::string username) {
        return Connection().SendFriendRequestByUsername(std::move(username));
    }
    engine::Task<bool> AddFriendById(std::string id) { return Connection().AddFriendById(std::move(id)); }
    engine::Task<bool> RemoveFriendByUsername(std::string username) {
        return Connection().RemoveFriendByUsername(std::move(username));
    }
    engine::Task<bool> RemoveFriendById(std::string id) { return Connection().RemoveFriendById(std::move(id)); }
    engine::Task<bool> BlockPlayerByUsername(std::string username) {
        return Connection().BlockPlayerByUsername(std::move(username));
    }
    engine::Task<bool> BlockPlayerById(std::string id) { return Connection().BlockPlayerById(std::move(id)); }
    engine::Task<bool> UnBlockPlayerByUsername(std::string username) {
        return Connection().UnBlockPlayerByUsername(std::move(username));
    }
    engine::Task<bool> UnBlockPlayerById(std::string id) { return Connection().UnBlockPlayerById(std::move(id)); }
    // Searches the last friend list that was read; before the first one it answers false for
    // everyone.
    bool IsPlayerIdBlocked(const std::string& id) const { return Connection().IsPlayerIdBlocked(id); }
    bool IsPlayerUsernameBlocked(const std::string& username) const {
        return Connection().IsPlayerUsernameBlocked(username);
    }
    // True only for a confirmed friendship; a pending request or a blocked player gives false.
    bool IsFriend(const std::string& userId) const { return Connection().IsFriend(userId); }
    // Refers to the connection's own list, which holds requests and blocked players as well. The
    // next refresh replaces the contents, so copy whatever must survive a co_await.
    const std::vector<online::Friend>& GetAllFriends() const { return Connection().GetAllFriends(); }
    // Builds a new vector at each call, ordered by user id, so a screen that needs it every frame
    // does better to keep the result.
    std::vector<online::Friend> GetFriends() const { return Connection().GetFriends(); }
    // A reference into the connection like that of GetAllFriends, with the same limit on how long
    // it may be kept.
    const std::vector<online::Friend>& GetFriendRequestsReceieved() const {
        return Connection().GetFriendRequestsReceieved();
    }
    std::optional<FriendState> FriendStateByUsername(const std::string& username) const {
        return Connection().FriendStateByUsername(username);
    }
    // Empty when no public data has been read for this id, which is not the same as a low level.
    std::optional<std::int32_t> GetFriendLevel(const std::string& friendId) const {
        return Connection().GetFriendLevel(friendId);
    }
    // Gives the same answer as GetUserStatus but also logs a warning for an id that is not
    // followed; use the other where that is normal.
    UserStatus OnlineStatus(const std::string& followedUserId) const {
        return Connection().OnlineStatus(followedUserId);
    }
    UserStatus GetUserStatus(const std::string& id) const { return Connection().GetUserStatus(id); }
    // False means that the new status could not be sent, not that the in-game flag was put back.
    engine::Task<bool> SetInGameStatus(bool inGame) { return Connection().SetInGameStatus(inGame); }
    engine::Task<bool> InviteToParty(std::string user_id) { return Connection().InviteToParty(std::move(user_id)); }
    engine::Task<bool> LeaveParty() { return Connection().LeaveParty(); }
    engine::Task<bool> KickUserInParty(std::string userId) { return Connection().KickUserInParty(std::move(userId)); }
    engine::Task<JoinPartyResult> JoinParty(std::string party_id) {
        return Connection().JoinParty(std::move(party_id));
    }
    // Takes the sender first and the party second, the reverse of the order in which
    // partyInviteReceived delivers them. Both are optional strings, so the compiler does not
    // notice a swap.
    engine::Task<> RejectPartyInvite(std::optional<std::string> sender_id, std::optional<std::string> party_id) {
        return Connection().RejectPartyInvite(std::move(sender_id), std::move(party_id));
    }
    engine::Task<std::optional<std::vector<std::string>>> ListPartyMembers() { return Connection().ListPartyMembers(); }
    bool HasInvitedFriendToParty(const std::string& friendId) const {
        return Connection().HasInvitedFriendToParty(friendId);
    }
    bool IsUserInParty(const std::string& userId) const { return Connection().IsUserInParty(userId); }
    const std::vector<PartyMember>& GetPartyMembers() const { return Connection().GetPartyMembers(); }
    const std::optional<std::string>& GetPartyId() const { return Connection().GetPartyId(); }
    std::int32_t GetPartySize() const { return Connection().GetPartySize(); }
    engine::Task<BackendConnection::StartResult> JoinMatchmakingPool(std::int32_t minPlayers, std::int32_t maxPlayers) {
        return Connection().JoinMatchmakingPool(minPlayers, maxPlayers);
    }
    engine::Task<BackendConnection::StartResult> StartMatchNow(std::int32_t maxPlayers) {
        return Connection().StartMatchNow(maxPlayers);
    }
    engine::Task<bool> StopMatchmaking() { return Connection().StopMatchmaking(); }
    engine::Task<bool> JoinRoom(std::string channelId) { return Connection().JoinRoom(std::move(channelId)); }
    engine::Task<bool> LeaveRoom(std::string channelId) { return Connection().LeaveRoom(std::move(channelId)); }
    engine::Task<bool> SendChatMessage(std::string channelId, std::string message) {
        return Connection().SendChatMessage(std::move(channelId), std::move(message));
    }

protected:
    // Sets the log switch in each frame, even while an earlier step is still running, and only
    // then decides whether to start a new step.
    void Update() override;
    void OnDestroy() override;

private:
    // Called when the connection is built. A new event needs a list above, a handler in
    // BackendConnection and a lambda here.
    BackendConnection::Handlers Relays();

    // Empty until the first successful DeviceId call; nothing in this class clears it.
    std::optional<std::string> cachedDeviceId_;
    // Null until the first login attempt with a known host, then kept. Its handlers point back to
    // this object, and as a later member it is destroyed before the lists that they raise.
    std::unique_ptr<BackendConnection> connection_;
    // The latest step, or an invalid task before the first frame. Replacing it while it runs would
    // let two steps work on connection_ at once.
    engine::Task<> currentUpdate_;
};

} // namespace client
