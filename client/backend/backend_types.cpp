/*
 * Maps backend enumerations to their names and reads the backend's error record from JSON text.
 * Neither name function has a default case, so a number without an enumerator falls past the
 * switch to the final return. The parser accepts or rejects a text as a whole and never returns a
 * partly filled record.
 */
#include "client/backend/backend_types.h"

#include <boost/json/parse.hpp>

namespace client {

std::optional<std::string_view> UserStatusName(UserStatus status) {
    switch (status) {
    case UserStatus::Unknown:
        return "Unknown";
    case UserStatus::Offline:
        return "Offline";
    case UserStatus::Online:
        return "Online";
    case UserStatus::InGameSolo:
        return "InGameSolo";
    case UserStatus::InGameWithParty:
        return "InGameWithParty";
    case UserStatus::ChoosingHero:
        return "ChoosingHero";
    case UserStatus::ChoosingHeroWithParty:
        return "ChoosingHeroWithParty";
    case UserStatus::InParty:
        return "InParty";
    case UserStatus::InMatchmaking:
        return "InMatchmaking";
    case UserStatus::InMatchmakingWithParty:
        return "InMatchmakingWithParty";
    }
    // Reached when a number with no enumerator, such as 8, was cast to the type.
    return std::nullopt;
}

std::string_view FriendTaskName(FriendTaskType type) {
    switch (type) {
    case FriendTaskType::AddFriend:
        return "AddFriend";
    case FriendTaskType::RemoveFriend:
        return "RemoveFriend";
    case FriendTaskType::BlockPlayer:
        return "BlockPlayer";
    case FriendTaskType::UnblockPlayer:
        return "UnblockPlayer";
    case FriendTaskType::AcceptFriendRequest:
        return "AcceptFriendRequest";
    case FriendTaskType::RejectFriendRequest:
        return "RejectFriendRequest";
    }
    return "Unknown";
}

std::optional<ErrorCode> ErrorCode::Parse(std::string_view json) {
    boost::system::error_code error;
    const boost::json::value value = boost::json::parse(boost::json::string_view(json.data(), json.size()), error);
    // Malformed text is reported through `error` instead of an exception. Valid JSON that is not
    // an object, such as [3], is turned away here too.
    if (error || !value.is_object()) return std::nullopt;
    ErrorCode code;
    for (const auto& [key, member] : value.as_object()) {
        // One foreign member rejects the whole object: {"error":3,"x":1} gives none, not 3.
        if (key != "error") return std::nullopt;
        // The range is checked before the cast, so nothing is cut to 32 bits: 2147483647 is kept
        // and 2147483648 gives none.
        if (member.is_int64() && member.as_int64() >= INT32_MIN && member.as_int64() <= INT32_MAX)
            code.error = static_cast<std::int32_t>(member.as_int64());
        else if (member.is_uint64() && member.as_uint64() <= INT32_MAX)
            code.error = static_cast<std::int32_t>(member.as_uint64());
        else
            return std::nullopt;
    }
    return code;
}

} // namespace client
