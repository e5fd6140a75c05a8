/*
 * Keeps one current socket per player and routes presence, chat and notifications through it.
 * HandleMessage parses a frame, Dispatch changes the hub's state and sends to others, and the
 * reply goes back to the caller. Follows and channel memberships are held twice, in the player's
 * own entry and in the shared maps from followed user or channel to players, so each change has to
 * update both sides. Sending may close a connection and remove entries, so state is changed first
 * and receivers are copied before anything is sent.
 */
#include "server/backend/live_hub.h"

#include "server/backend/api_error.h"
#include "server/backend/page.h"
#include "server/backend/secrets.h"
#include "server/backend/utc_text.h"

namespace server {

namespace {

constexpr std::size_t MaxFollows = 512;
// Reaching this limit drops the channel joined first, while reaching MaxFollows is answered with
// an error.
constexpr std::size_t MaxChannels = 16;
constexpr std::size_t MaxChatBytes = 2048;

// A missing key gives an empty list, but a value of the wrong type is an error. The whole list is
// checked before the caller acts on it, so a bad last item means none of the items is applied.
std::vector<std::string> StringList(const boost::json::object& object, std::string_view key) {
    std::vector<std::string> list;
    const auto* value = object.if_contains(key);
    if (!value) return list;
    if (!value->is_array()) throw ApiError::BadRequest("Expected a list: " + std::string(key));
    for (const auto& item : value->as_array()) {
        if (!item.is_string() || item.as_string().size() > 128) throw ApiError::BadRequest("Bad list item");
        list.emplace_back(item.as_string());
    }
    return list;
}

} // namespace

LiveHub::LiveHub(Database& db, Accounts& accounts, Clock clock)
    : db_(db), accounts_(accounts), clock_(std::move(clock)) {
    // AUTOINCREMENT never gives out a seq twice, even after the newest rows are deleted, so seq
    // can serve both as the order of age and as the paging cursor. The index covers the lookups by
    // user in that order.
    db_.ExecuteScript("CREATE TABLE IF NOT EXISTS notifications (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "id TEXT NOT NULL UNIQUE, user_id TEXT NOT NULL, code INTEGER NOT NULL, "
                      "content TEXT NOT NULL, create_time TEXT NOT NULL);"
                      "CREATE INDEX IF NOT EXISTS notifications_user ON notifications (user_id, seq);");
}

// The new socket starts with a blank entry: status, follows and channels of the old one are not
// carried over, and the client has to send them again.
void LiveHub::Attach(const std::string& userId, std::shared_ptr<LiveConnection> connection) {
    if (auto found = online_.find(userId); found != online_.end()) {
        auto old = found->second.connection;
        // Forgetting comes before closing, so that a Detach arriving for the old socket finds no
        // match and doesn't report the player as gone offline. The shared pointer copied above
        // keeps the connection alive once its entry is erased.
        Forget(userId, old.get());
        old->Close();
    }
    online_[userId].connection = std::move(connection);
}

void LiveHub::Detach(const std::string& userId, const LiveConnection* connection) {
    // The handler runs after the entry is gone, so IsOnline already gives false inside it. A
    // socket that was replaced earlier doesn't reach it.
    if (Forget(userId, connection) && goneOffline_) goneOffline_(userId);
}

// Comparing the pointer, not just the player, keeps the late close of an old socket from removing
// the newer one.
bool LiveHub::Forget(const std::string& userId, const LiveConnection* connection) {
    auto found = online_.find(userId);
    if (found == online_.end() || found->second.connection.get() != connection) return false;
    // The entry is moved out and erased before any frame is sent, so code reached through the
    // broadcast sees the player as offline.
    Online state = std::move(found->second);
    online_.erase(found);
    // Only the follows this player made are removed. Those who follow this player stay in
    // followers_, so they hear of the next status published after a reconnect.
    for (const auto& followed : state.following) {
        auto& set = followers_[followed];
        set.erase(userId);
        if (set.empty()) followers_.erase(followed);
    }
    for (const auto& channel : state.channels) {
        auto& members = channels_[channel];
        members.erase(userId);
        if (members.empty()) channels_.erase(channel);
    }
    // A player who published no status was never shown as online, so no leave is sent.
    if (state.appearOnline) BroadcastPresence(userId, {}, {Presence(userId, state.status)});
    return true;
}

bool LiveHub::IsOnline(std::string_view userId) const {
    return online_.contains(std::string(userId));
}

void LiveHub::SendTo(std::string_view userId, const boost::json::object& frame) {
    auto found = online_.find(std::string(userId));
    if (found != online_.end()) found->second.connection->Send(boost::json::serialize(frame));
}

// The content travels as JSON text inside the frame, the same form the table stores, so a client
// reads live and listed notifications alike.
void LiveHub::Notify(std::string_view userId, int code, const boost::json::object& content) {
    const auto id = RandomHex(12);
    const auto time = UtcMillisecondsText(clock_());
    const auto text = boost::json::serialize(content);
    if (IsOnline(userId)) {
        SendTo(userId, {{"notification", {{"id", id}, {"code", code}, {"content", text}, {"create_time", time}}}});
        return;
    }
    db_.Execute("INSERT INTO notifications (id, user_id, code, content, create_time) VALUES (?, ?, ?, ?, ?)",
                {id, std::string(userId), std::int64_t{code}, text, time});
    // Offset 0 is the newest row, so the subquery finds the newest one past the limit. With a
    // limit of 3 and seqs 1, 2, 3 and 5 it gives 1, and that row goes. With fewer rows it gives
    // NULL, which matches nothing.
    if (storedLimit_ > 0)
        db_.Execute("DELETE FROM notifications WHERE user_id = ? AND seq <= (SELECT seq FROM notifications "
                    "WHERE user_id = ? ORDER BY seq DESC LIMIT 1 OFFSET ?)",
                    {std::string(userId), std::string(userId), std::int64_t{storedLimit_}});
}

// Both sides of each follow are removed, and no presence frame is sent. A pair that doesn't follow
// each other is left as it was.
void LiveHub::EndFollows(const std::string& a, const std::string& b) {
    const auto unfollow = [this](const std::string& follower, const std::string& followed) {
        if (auto online = online_.find(follower); online != online_.end()) online->second.following.erase(followed);
        if (auto found = followers_.find(followed); found != followers_.end()) {
            found->second.erase(follower);
            if (found->second.empty()) followers_.erase(found);
        }
    };
    unfollow(a, b);
    unfollow(b, a);
}

// Listing doesn't delete: a notification is listed again until DeleteNotifications removes it or
// the stored limit pushes it out.
boost::json::object LiveHub::ListNotifications(std::string_view userId, std::int64_t limit, std::string_view cursor) {
    const Page page = Page::Read(limit, cursor);
    boost::json::array list;
    // Starting from the cursor's own position keeps it in place when the page is empty. Paging by
    // seq rather than by row count means that deleting rows already listed doesn't make the next
    // page skip any.
    std::int64_t last = page.after;
    for (const auto& row : db_.Query("SELECT seq, id, code, content, create_time FROM notifications "
                                     "WHERE user_id = ? AND seq > ? ORDER BY seq LIMIT ?",
                                     {std::string(userId), page.after, page.limit})) {
        last = row.Int(0);
        list.push_back(boost::json::object{
            {"id", row.Text(1)}, {"code", row.Int(2)}, {"content", row.Text(3)}, {"create_time", row.Text(4)}});
    }
    const std::string nextCursor = page.NextCursor(list.size(), last);
    return {{"notifications", std::move(list)}, {"cursor", nextCursor}};
}

void LiveHub::DeleteNotifications(std::string_view userId, const std::vector<std::string>& ids) {
    Transaction transaction(db_);
    // The user is part of the condition, so an id belonging to another player matches nothing. The
    // commit is reached only after each deletion has run.
    for (const auto& id : ids)
        db_.Execute("DELETE FROM notifications WHERE user_id = ? AND id = ?", {std::string(userId), id});
    transaction.Commit();
}

// An account that can't be found gives an empty username instead of an error, so a leave can still
// be announced for it.
boost::json::object LiveHub::Presence(const std::string& userId, const std::string& status) const {
    const auto user = accounts_.Find(userId);
    return {{"user_id", userId}, {"username", user ? user->username : std::string()}, {"status", status}};
}

// The frame is serialized once for all followers. They are copied out of the set because a
// receiver that closes during the sending would change the set being walked.
void LiveHub::BroadcastPresence(const std::string& userId, const boost::json::array& joins,
                                const boost::json::array& leaves) {
    auto found = followers_.find(userId);
    if (found == followers_.end()) return;
    const boost::json::object frame{{"status_presence", {{"joins", joins}, {"leaves", leaves}}}};
    const auto text = boost::json::serialize(frame);
    SendToEach(std::vector<std::string>(found->second.begin(), found->second.end()), text);
}

void LiveHub::SendToEach(const std::vector<std::string>& receivers, const std::string& text) {
    // Each connection is looked up as its turn comes, and held while it is given the text: a receiver that closes
    // while it is sent to leaves the sets of followers and channel members, and may take another one's socket
    // with it.
    for (const auto& receiver : receivers)
        if (auto online = online_.find(receiver); online != online_.end()) {
            const auto connection = online->second.connection;
            connection->Send(text);
        }
}

// The cid ties a reply to its request. Without one a successful request gets no reply, so the
// presences from a follow are not returned, but errors are still sent, with an empty cid.
std::string LiveHub::HandleMessage(const std::string& userId, std::string_view text) {
    std::string cid;
    try {
        const auto message = ParseObject(text);
        // Read before Dispatch, so that an error thrown there still carries the cid.
        if (const auto* id = message.if_contains("cid"); id && id->is_string()) cid = std::string(id->as_string());
        auto reply = Dispatch(userId, message);
        if (cid.empty()) return {};
        reply["cid"] = cid;
        return boost::json::serialize(reply);
    } catch (const ApiError& error) {
        return boost::json::serialize(
            boost::json::object{{"cid", cid}, {"error", {{"code", error.Status()}, {"message", error.what()}}}});
    } catch (const std::exception&) {
        // The exception's own text is left out, so internal details such as database messages
        // don't reach the client.
        return boost::json::serialize(
            boost::json::object{{"cid", cid}, {"error", {{"code", 500}, {"message", "Internal error"}}}});
    }
}

// Handles one request per message: if several keys are present, the first one tested here wins and
// the rest are ignored.
boost::json::object LiveHub::Dispatch(const std::string& userId, const boost::json::object& message) {
    auto socket = online_.find(userId);
    if (socket == online_.end()) throw ApiError::Unauthorized("This socket was replaced");
    // This refers into online_, and sending can erase the player's own entry. Each branch
    // therefore finishes with it before it broadcasts or sends.
    auto& self = socket->second;
    if (const auto* body = message.if_contains("status_update")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad status update");
        const auto status = OptionalString(body->as_object(), "status", 64);
        boost::json::array leaves;
        // Built before the status is overwritten, since a leave has to name the old one. Going
        // from "a" to "b" sends a leave with "a" and a join with "b" in one frame; the first
        // status sends only the join.
        if (self.appearOnline) leaves.push_back(Presence(userId, self.status));
        self.status = status;
        self.appearOnline = true;
        BroadcastPresence(userId, {Presence(userId, status)}, leaves);
        return {};
    }
    if (const auto* body = message.if_contains("follow")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad follow");
        boost::json::array presences;
        for (const auto& id : StringList(body->as_object(), "user_ids")) {
            // Skipped before the limit is tested, so repeating a follow at the limit isn't an
            // error. The presence of someone already followed isn't given again.
            if (id == userId || self.following.contains(id)) continue;
            if (self.following.size() >= MaxFollows) throw ApiError::BadRequest("Too many follows");
            // Unknown and disallowed ids are passed over without an error, so one of them doesn't
            // stop the rest of the list.
            if (!accounts_.Find(id)) continue;
            // A stranger's presence is not given away: following needs friendship or a shared party.
            if (followCheck_ && !followCheck_(userId, id)) continue;
            self.following.insert(id);
            followers_[id].insert(userId);
            // A player who is offline or has no published status is followed all the same, and
            // shows up through BroadcastPresence on publishing one.
            if (auto online = online_.find(id); online != online_.end() && online->second.appearOnline)
                presences.push_back(Presence(id, online->second.status));
        }
        return {{"status", {{"presences", presences}}}};
    }
    if (const auto* body = message.if_contains("unfollow")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad unfollow");
        for (const auto& id : StringList(body->as_object(), "user_ids")) {
            // Erasing an id that isn't followed does nothing, so an unfollow can be repeated.
            self.following.erase(id);
            if (auto found = followers_.find(id); found != followers_.end()) {
                found->second.erase(userId);
                if (found->second.empty()) followers_.erase(found);
            }
        }
        return {};
    }
    if (const auto* body = message.if_contains("channel_join")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad channel join");
        const auto target = RequireString(body->as_object(), "target", 128);
        if (target.empty()) throw ApiError::BadRequest("A channel needs a name");
        // A join is never refused (the game retries until it succeeds): past the limit, the channel joined
        // first is left to make room.
        if (!self.channels.contains(target) && self.channels.size() >= MaxChannels) {
            // The name is copied because the next line removes the element it comes from.
            const auto oldest = self.joinOrder.front();
            self.joinOrder.erase(self.joinOrder.begin());
            self.channels.erase(oldest);
            if (auto found = channels_.find(oldest); found != channels_.end()) {
                found->second.erase(userId);
                if (found->second.empty()) channels_.erase(found);
            }
        }
        // Joining again keeps the channel's first place: after A, B, A the order is still A, B,
        // and A is the first to be left. The insert result keeps joinOrder free of duplicates.
        if (self.channels.insert(target).second) self.joinOrder.push_back(target);
        channels_[target].insert(userId);
        return {{"channel", {{"id", target}, {"room_name", target}}}};
    }
    if (const auto* body = message.if_contains("channel_leave")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad channel leave");
        const auto channel = RequireString(body->as_object(), "channel_id", 128);
        self.channels.erase(channel);
        // joinOrder must hold the same names as channels. A name left behind here would later be
        // evicted in place of a joined channel, and the limit would be passed.
        std::erase(self.joinOrder, channel);
        if (auto found = channels_.find(channel); found != channels_.end()) {
            found->second.erase(userId);
            if (found->second.empty()) channels_.erase(found);
        }
        return {};
    }
    if (const auto* body = message.if_contains("channel_message_send")) {
        if (!body->is_object()) throw ApiError::BadRequest("Bad channel message");
        const auto channel = RequireString(body->as_object(), "channel_id", 128);
        const auto content = RequireString(body->as_object(), "content", MaxChatBytes);
        if (!self.channels.contains(channel)) throw ApiError::BadRequest("Not in this channel");
        // The counter starts over with each hub, so message ids are distinct only within one hub's
        // lifetime.
        const auto messageId = std::to_string(++messageSeq_);
        const auto time = UtcMillisecondsText(clock_());
        const boost::json::object frame{{"channel_message",
                                         {{"channel_id", channel},
                                          {"message_id", messageId},
                                          {"sender_id", userId},
                                          {"content", content},
                                          {"update_time", time}}}};
        const auto textFrame = boost::json::serialize(frame);
        std::optional<std::string> party;
        // The prefix is 6 characters long, so "party.42" gives the party id "42". Other channel
        // names leave this empty and skip the party checks.
        if (channel.starts_with("party.")) party = channel.substr(6);
        // With no check set, nobody counts as a member of a party. This also guards the call in
        // the loop below, which is reached for a party channel only when partyCheck_ is set.
        const bool senderInParty = !party || (partyCheck_ && partyCheck_(userId, *party));
        // The sender always receives the message too. In a party channel, members are checked
        // again for each message, so someone who left the party but not the channel gets nothing
        // more; a sender outside the party reaches only themselves.
        std::vector<std::string> receivers;
        if (auto members = channels_.find(channel); members != channels_.end())
            for (const auto& member : members->second)
                if (member == userId || (senderInParty && (!party || partyCheck_(member, *party))))
                    receivers.push_back(member);
        SendToEach(receivers, textFrame);
        return {{"channel_message_ack", {{"channel_id", channel}, {"message_id", messageId}}}};
    }
    // The pong is returned like any other reply, so a ping without a cid gets no answer.
    if (message.contains("ping")) return {{"pong", boost::json::object{}}};
    throw ApiError::BadRequest("Unknown message");
}

void LiveHub::DeleteUser(std::string_view userId) {
    db_.Execute("DELETE FROM notifications WHERE user_id = ?", {std::string(userId)});
    if (auto found = online_.find(std::string(userId)); found != online_.end()) {
        // Detach erases the entry, so the connection is held here in order to close it afterwards.
        // Detaching first also means that a second Detach from the close finds nothing and the
        // offline handler runs once.
        auto connection = found->second.connection;
        Detach(std::string(userId), connection.get());
        connection->Close();
    }
}

} // namespace server
