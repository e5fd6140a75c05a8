#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace online {

/// An account's public record.
struct User {
    std::string id;
    std::string username;
    std::string displayName;
    /// ISO 8601 UTC.
    std::string createTime;
    bool online = false;
};

/// One stored object as clients name it: the collection is the owner's user id, the key a field name.
struct StorageObjectId {
    std::string collection;
    std::string key;
    std::string userId;
};

struct StorageObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value;
};

struct Notification {
    std::string id;
    std::int32_t code = 0;
    /// JSON text of an object.
    std::string content;
    std::string createTime;
};

struct NotificationPage {
    std::vector<Notification> notifications;
    /// Empty on the last page.
    std::string cursor;
};

/// A friend edge: 0 friends, 1 request sent, 2 request received, 3 blocked.
struct Friend {
    User user;
    std::int32_t state = 0;
};

struct FriendPage {
    std::vector<Friend> friends;
    std::string cursor;
};

/// One user's presence as the live socket reports it.
struct UserPresence {
    std::string userId;
    std::string username;
    std::string status;
};

struct PresenceEvent {
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

struct ChannelMessage {
    std::string channelId;
    std::string messageId;
    std::string senderId;
    std::string content;
    std::string updateTime;
};

} // namespace online
