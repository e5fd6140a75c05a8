#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

/// The backend's notification codes.
enum class NotificationCode : std::int32_t {
    FriendInviteAccepted = -3,
    FriendInviteReceived = -2,
    RefreshFriends = 1,
    MatchmakingStarted = 2,
    MatchmakingSucceeded = 3,
    PartyInviteReceived = 4,
    PartyInviteRejected = 5,
    PartyUpdated = 6,
    MatchmakingCanceled = 7,
    InventoryChanged = 8,
};

/// A player's presence, published as its decimal number.
enum class UserStatus : std::int32_t {
    Unknown = -2,
    Offline = -1,
    Online = 0,
    InGameSolo = 1,
    InGameWithParty = 2,
    ChoosingHero = 3,
    ChoosingHeroWithParty = 4,
    InParty = 5,
    InMatchmaking = 6,
    InMatchmakingWithParty = 7,
};

/// The status's name, or none for a number outside the enumeration.
std::optional<std::string_view> UserStatusName(UserStatus status);

enum class FollowStatus : std::int32_t { NotFollowing = 0, FollowingPossiblyStale = 1, FollowingUpToDate = 2 };

/// One user of the follow table.
struct FollowEntry {
    UserStatus userStatus = UserStatus::Unknown;
    FollowStatus followStatus = FollowStatus::NotFollowing;
    bool IsFollowing() const { return followStatus != FollowStatus::NotFollowing; }
};

/// The backend's friend edge states.
enum class FriendState : std::int32_t {
    Friends = 0,
    FriendRequestSent = 1,
    FriendRequestReceived = 2,
    PlayerBlocked = 3
};

enum class FriendTaskType : std::int32_t {
    AddFriend = 0,
    RemoveFriend = 1,
    BlockPlayer = 2,
    UnblockPlayer = 3,
    AcceptFriendRequest = 4,
    RejectFriendRequest = 5,
};

std::string_view FriendTaskName(FriendTaskType type);

enum class JoinPartyResult : std::int32_t {
    Success = 0,
    PartyEmpty = 1,
    PartyFull = 2,
    InternalError = 3,
    VersionMismatch = 4
};

/// One party member as the party-updated notification carries it.
struct PartyMember {
    std::string user_id;
    std::string display_name;
    std::string party_id;
    std::string selected_hero_id;
    std::int32_t experience = 0;
    std::string username;
};

/// A matchmaking ticket.
struct Ticket {
    std::optional<std::string> value;
};

enum class StartMatchmakingError : std::int32_t { TransientError = 0, PartyInGame = 1 };

/// The backend's answer to a match report.
struct MatchCompletedResult {
    std::int32_t rankedPoints = 0;
    std::int32_t winLossStreak = 0;
    std::int32_t rankedPointsChange = 0;
    std::int32_t bonusTrophies = 0;
    std::int32_t matchesPlayed = 0;
};

/// The error answer {"error": n} of some procedures.
struct ErrorCode {
    std::int32_t error = 0;

    /// The record when `json` is an object with no member but an integer "error" (the empty object gives 0);
    /// none for anything else.
    static std::optional<ErrorCode> Parse(std::string_view json);
};

} // namespace client
