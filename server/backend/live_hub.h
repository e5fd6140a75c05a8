#pragma once

#include "server/backend/accounts.h"
#include "server/backend/clock.h"
#include "server/backend/database.h"

#include <boost/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

/// One player's open live socket, as the hub sees it. `Send` queues a text frame and never blocks; a
/// connection whose queue is full closes itself.
class LiveConnection {
public:
    virtual ~LiveConnection() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
    /// The address of the far end, as text; empty when unknown.
    [[nodiscard]] virtual std::string RemoteAddress() const { return {}; }
};

/// The live side of the backend: who is connected, notifications (delivered live to a connected player,
/// else stored until listed, never both), the published presence statuses and who follows them, and chat
/// channels. All calls come from the server's one logic thread.
class LiveHub {
public:
    /// Whether `userId` is a member of the party `partyId`; party channels pass messages only between members.
    using PartyCheck = std::function<bool(std::string_view userId, std::string_view partyId)>;

    LiveHub(Database& db, Accounts& accounts, Clock clock);

    void SetPartyCheck(PartyCheck check) { partyCheck_ = std::move(check); }
    /// Whether `follower` may follow `followed`'s presence; without a check anyone may.
    void SetFollowCheck(std::function<bool(const std::string& follower, const std::string& followed)> check) {
        followCheck_ = std::move(check);
    }
    /// How many notifications are stored for a player who is away; past it the oldest go. 0 keeps them all.
    void SetStoredLimit(int limit) { storedLimit_ = limit; }
    /// Ends the follows between `a` and `b`, both ways (a block).
    void EndFollows(const std::string& a, const std::string& b);
    /// Called with the player's id when that player's last socket has closed (not when a new socket replaces it).
    void SetGoneOffline(std::function<void(const std::string&)> handler) { goneOffline_ = std::move(handler); }

    /// A socket of `userId` opened; an older socket of the same player is closed.
    void Attach(const std::string& userId, std::shared_ptr<LiveConnection> connection);
    /// A socket closed: its channels are left and its followers see it go offline.
    void Detach(const std::string& userId, const LiveConnection* connection);
    [[nodiscard]] bool IsOnline(std::string_view userId) const;

    /// Sends a notification to `userId`: over the socket when connected, else into storage.
    void Notify(std::string_view userId, int code, const boost::json::object& content);
    /// One page of stored notifications, oldest first, with the cursor of the next page (empty at the end).
    boost::json::object ListNotifications(std::string_view userId, std::int64_t limit, std::string_view cursor);
    /// Deletes the caller's notifications of `ids`; unknown ids are ignored, so deleting twice succeeds.
    void DeleteNotifications(std::string_view userId, const std::vector<std::string>& ids);

    /// Handles one text frame of `userId`'s socket and gives the reply frame (empty when none is due).
    std::string HandleMessage(const std::string& userId, std::string_view text);

    void DeleteUser(std::string_view userId);

private:
    struct Online {
        std::shared_ptr<LiveConnection> connection;
        std::string status;
        bool appearOnline = false;
        std::set<std::string> following;
        std::set<std::string> channels;
        /// The same channels, oldest join first.
        std::vector<std::string> joinOrder;
    };

    /// Forgets `connection` of `userId` when it is the player's current one; gives whether it was.
    bool Forget(const std::string& userId, const LiveConnection* connection);
    boost::json::object Dispatch(const std::string& userId, const boost::json::object& message);
    boost::json::object Presence(const std::string& userId, const std::string& status) const;
    void BroadcastPresence(const std::string& userId, const boost::json::array& joins,
                           const boost::json::array& leaves);
    void SendTo(std::string_view userId, const boost::json::object& frame);
    /// Sends `text` to those of `receivers` who are online.
    void SendToEach(const std::vector<std::string>& receivers, const std::string& text);

    Database& db_;
    Accounts& accounts_;
    Clock clock_;
    PartyCheck partyCheck_;
    std::function<bool(const std::string&, const std::string&)> followCheck_;
    int storedLimit_ = 0;
    std::function<void(const std::string&)> goneOffline_;
    std::unordered_map<std::string, Online> online_;
    /// followed user -> followers
    std::unordered_map<std::string, std::set<std::string>> followers_;
    /// channel name -> members
    std::map<std::string, std::set<std::string>> channels_;
    std::int64_t messageSeq_ = 0;
};

} // namespace server
