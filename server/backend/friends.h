#pragma once

#include "server/backend/accounts.h"
#include "server/backend/database.h"
#include "server/backend/live_hub.h"

#include <boost/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// Friend edges, one per pair and direction: 0 friends, 1 request sent, 2 request received, 3 blocked.
/// Adding answers a received request or sends one (code -2 to the other player; -3 when accepted);
/// a player who blocked the caller is neither asked nor told.
class Friends {
public:
    Friends(Database& db, Accounts& accounts, LiveHub& hub);

    /// Called with both ids whenever one player blocks another.
    void SetBlocked(std::function<void(const std::string&, const std::string&)> handler) {
        blocked_ = std::move(handler);
    }

    void Add(const std::string& userId, const std::vector<std::string>& targets);
    void Delete(const std::string& userId, const std::vector<std::string>& targets);
    void Block(const std::string& userId, const std::vector<std::string>& targets);
    /// One page of edges in the order made, with the cursor of the next page (empty at the end).
    boost::json::object List(const std::string& userId, std::int64_t limit, std::string_view cursor);
    /// The ids of `ids` and the users named by `usernames`, known users only.
    std::vector<std::string> Resolve(const std::vector<std::string>& ids, const std::vector<std::string>& usernames);
    /// Whether the two are confirmed friends.
    [[nodiscard]] bool AreFriends(const std::string& a, const std::string& b);
    /// Whether either of the two has blocked the other.
    [[nodiscard]] bool Blocked(const std::string& a, const std::string& b);

    void DeleteUser(std::string_view userId);

private:
    std::optional<int> State(const std::string& from, const std::string& to);
    void Set(const std::string& from, const std::string& to, int state);
    void Remove(const std::string& from, const std::string& to);

    Database& db_;
    Accounts& accounts_;
    LiveHub& hub_;
    std::function<void(const std::string&, const std::string&)> blocked_;
};

} // namespace server
