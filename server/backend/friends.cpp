/*
 * Stores how two players stand to each other as up to two rows, one seen from each side, and
 * changes both together. `Add`, `Delete` and `Block` work through `State`, `Set` and `Remove`
 * inside one `Transaction`, so a failure part way leaves neither side changed. The other player's
 * notice and the block handler come after that transaction's scope has ended.
 */
#include "server/backend/friends.h"

#include "server/backend/api_error.h"
#include "server/backend/page.h"

namespace server {

Friends::Friends(Database& db, Accounts& accounts, LiveHub& hub) : db_(db), accounts_(accounts), hub_(hub) {
    // UNIQUE on the pair is what the upsert in `Set` conflicts on. AUTOINCREMENT does not hand out
    // a deleted row's `seq` again, so a pair removed and added anew sorts after the cursors
    // already given.
    db_.ExecuteScript("CREATE TABLE IF NOT EXISTS friends (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "user_id TEXT NOT NULL, other_id TEXT NOT NULL, state INTEGER NOT NULL, "
                      "UNIQUE (user_id, other_id));");
}

std::optional<int> Friends::State(const std::string& from, const std::string& to) {
    auto row = db_.QueryOne("SELECT state FROM friends WHERE user_id = ? AND other_id = ?", {from, to});
    if (!row) return std::nullopt;
    return static_cast<int>(row->Int(0));
}

// An existing row keeps its `seq` when its state changes, so the edge holds its place in `List`.
void Friends::Set(const std::string& from, const std::string& to, int state) {
    db_.Execute("INSERT INTO friends (user_id, other_id, state) VALUES (?, ?, ?) "
                "ON CONFLICT (user_id, other_id) DO UPDATE SET state = excluded.state",
                {from, to, std::int64_t{state}});
}

void Friends::Remove(const std::string& from, const std::string& to) {
    db_.Execute("DELETE FROM friends WHERE user_id = ? AND other_id = ?", {from, to});
}

// Ids come first, then names. A player given both ways appears twice, which `Add` tolerates: its
// second pass finds the state the first one wrote and skips.
std::vector<std::string> Friends::Resolve(const std::vector<std::string>& ids,
                                          const std::vector<std::string>& usernames) {
    std::vector<std::string> resolved;
    for (const auto& id : ids)
        if (accounts_.Find(id)) resolved.push_back(id);
    for (const auto& name : usernames)
        if (auto user = accounts_.FindByUsername(name)) resolved.push_back(user->id);
    return resolved;
}

void Friends::Add(const std::string& userId, const std::vector<std::string>& targets) {
    std::vector<std::pair<std::string, int>> notices;
    {
        Transaction transaction(db_);
        for (const auto& target : targets) {
            if (target == userId) continue;
            // A missing row is an empty optional, which equals no number, so strangers reach the
            // last branch. When A adds B, A's row gets 1, B's gets 2 and B is sent -2; when B then
            // adds A, B's own 2 turns both rows to 0 and A is sent -3.
            const auto theirs = State(target, userId);
            if (theirs == 3) continue;
            const auto mine = State(userId, target);
            if (mine == 0 || mine == 1) continue;
            if (mine == 2) {
                Set(userId, target, 0);
                Set(target, userId, 0);
                notices.emplace_back(target, -3);
            } else {
                Set(userId, target, 1);
                Set(target, userId, 2);
                notices.emplace_back(target, -2);
            }
        }
        transaction.Commit();
    }
    // An exception above rolls back and leaves the function before anybody is told.
    for (const auto& [target, code] : notices) hub_.Notify(target, code, {});
}

void Friends::Delete(const std::string& userId, const std::vector<std::string>& targets) {
    Transaction transaction(db_);
    for (const auto& target : targets) {
        Remove(userId, target);
        // The other side's block outlives the deletion, while the caller's own row goes whatever
        // its state, a block included.
        if (State(target, userId) != 3) Remove(target, userId);
    }
    transaction.Commit();
}

void Friends::Block(const std::string& userId, const std::vector<std::string>& targets) {
    {
        Transaction transaction(db_);
        for (const auto& target : targets) {
            if (target == userId) continue;
            Set(userId, target, 3);
            if (State(target, userId) != 3) Remove(target, userId);
        }
        transaction.Commit();
    }
    if (blocked_)
        for (const auto& target : targets)
            if (target != userId) blocked_(userId, target);
}

bool Friends::AreFriends(const std::string& a, const std::string& b) {
    // Both directions must hold 0; a missing row is not 0, so strangers give false.
    return State(a, b) == 0 && State(b, a) == 0;
}

bool Friends::Blocked(const std::string& a, const std::string& b) {
    return State(a, b) == 3 || State(b, a) == 3;
}

boost::json::object Friends::List(const std::string& userId, std::int64_t limit, std::string_view cursor) {
    const Page page = Page::Read(limit, cursor);
    boost::json::array list;
    std::int64_t last = page.after;
    const auto rows = db_.Query("SELECT seq, other_id, state FROM friends WHERE user_id = ? AND seq > ? "
                                "ORDER BY seq LIMIT ?",
                                {userId, page.after, page.limit});
    for (const auto& row : rows) {
        // Advances before the user lookup, so that a row whose user is unknown is still passed.
        // With rows 5 and 9 and no user for 9, the list has one entry but the position is 9, and
        // the row count given to `NextCursor` is 2.
        last = row.Int(0);
        const auto user = accounts_.Find(row.Text(1));
        if (!user) continue;
        list.push_back(boost::json::object{{"user",
                                            {{"id", user->id},
                                             {"username", user->username},
                                             {"display_name", user->displayName},
                                             {"online", hub_.IsOnline(user->id)}}},
                                           {"state", row.Int(2)}});
    }
    return {{"friends", std::move(list)}, {"cursor", page.NextCursor(rows.size(), last)}};
}

void Friends::DeleteUser(std::string_view userId) {
    db_.Execute("DELETE FROM friends WHERE user_id = ? OR other_id = ?", {std::string(userId), std::string(userId)});
}

} // namespace server
