/*
 * Keeps each player's fields as rows in SQLite, with a cache of whole records in front. Reads go
 * through Load, which lets the database notice other writers before it serves or fills the cache.
 * SetField writes the row first and then the cached copy, if there is one. Client requests enter
 * through Read and Write, which decide what a caller may see or change; the other methods check no
 * caller. A value is stored as a JSON object with one member and decoded to text when Field first
 * asks for it.
 */
#include "server/backend/storage.h"

#include "platform/kit/ascii_case.h"
#include "server/backend/api_error.h"

#include <algorithm>
#include <charconv>

namespace server {

namespace {

struct FieldDefault {
    const char* key;
    const char* text;
};

// This table is also the permission list: IsClientField is answered from its keys, so a row added
// here is both seeded for new players and writable by clients.
constexpr FieldDefault ClientDefaults[] = {
    {"viewAsAdmin", "False"}, {"selectedHeroId", ""},   {"pushNotificationToken", ""},
    {"referrerId", ""},       {"userAgeInHours", "-1"},
};

// Write refuses these keys because they are not in the client table. Other players can read only
// those that IsPublic names.
constexpr FieldDefault ServerDefaults[] = {
    {"canBeAdmin", "False"},
    {"experience", "0"},
    {"medals", "0"},
    {"rankedPoints", "0"},
    {"winLossStreak", "0"},
    {"partyStatus", "-2"},
    {"hasReferredAnotherPlayer", "False"},
    {"matchesPlayed", "0"},
    {"nextRewardTime", "0"},
};

std::vector<std::string> Keys(const auto& table) {
    std::vector<std::string> keys;
    for (const auto& field : table) keys.emplace_back(field.key);
    return keys;
}

/// The text of a stored or sent value object: a string's contents, or the literal of a number or boolean.
std::string ValueText(std::string_view value) {
    const auto object = ParseObject(value);
    const auto* member = object.if_contains("value");
    if (!member || object.size() != 1) throw ApiError::BadRequest("A stored value holds exactly one member value");
    if (member->is_string()) return std::string(member->as_string());
    // Spelled as in the default tables; TextIsTrue ignores case when reading it back.
    if (member->is_bool()) return member->as_bool() ? "True" : "False";
    if (member->is_int64()) return std::to_string(member->as_int64());
    if (member->is_uint64()) return std::to_string(member->as_uint64());
    if (member->is_double()) {
        char text[64];
        // Gives the shortest text that reads back as the same double, whatever the locale: 0.5
        // becomes `0.5`. It adds no terminating zero, so the end pointer sets the length.
        const auto end = std::to_chars(text, text + sizeof text, member->as_double()).ptr;
        return std::string(text, end);
    }
    throw ApiError::BadRequest("A stored value is a text, a number or a boolean");
}

bool TextIsTrue(std::string_view text) {
    return kit::AsciiLowercase(text) == "true";
}

} // namespace

PlayerRecords::PlayerRecords(Database& db) : db_(db) {
    db_.ExecuteScript("CREATE TABLE IF NOT EXISTS storage (user_id TEXT NOT NULL, key TEXT NOT NULL, "
                      "value TEXT NOT NULL, PRIMARY KEY (user_id, key)) WITHOUT ROWID;");
    // The callback captures `this`, so this object must stay in place for as long as the database
    // may call it.
    db_.OnStale([this] { byUser_.clear(); });
}

// The reference lasts only until the cache is next cleared, which another Load can do, so callers
// finish with it first. A player without rows is kept as an empty record, which spares the next
// query.
PlayerRecords::Record& PlayerRecords::Load(std::string_view userId) {
    // Has to precede the lookup, since it can empty the cache through the OnStale callback and a
    // record found earlier would be gone.
    db_.CheckOtherWriters();
    std::string id(userId);
    if (auto found = byUser_.find(id); found != byUser_.end()) return found->second;
    Record record;
    for (const auto& row : db_.Query("SELECT key, value FROM storage WHERE user_id = ?", {id}))
        record.emplace(row.Text(0), Stored{row.Text(1), std::nullopt});
    // Cleared before the insertion, so the record being returned survives.
    if (byUser_.size() >= MaxCached) byUser_.clear();
    return byUser_.emplace(std::move(id), std::move(record)).first->second;
}

const std::vector<std::string>& PlayerRecords::ClientFields() {
    static const auto keys = Keys(ClientDefaults);
    return keys;
}

const std::vector<std::string>& PlayerRecords::ServerFields() {
    static const auto keys = Keys(ServerDefaults);
    return keys;
}

bool PlayerRecords::IsPublic(std::string_view key) {
    return key == "experience" || key == "partyStatus";
}

bool PlayerRecords::IsClientField(std::string_view key) {
    const auto& keys = ClientFields();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Numbers and booleans become strings too: the text 5 gives `{ "value": "5" }`. The serializer
// escapes quotes and control characters, so any text stays inside its string.
std::string PlayerRecords::Jsonify(std::string_view text) {
    return "{ \"value\": " + boost::json::serialize(boost::json::value(boost::json::string_view(text))) + " }";
}

// SetField overwrites, so seeding a player who already has records resets these fields to their
// defaults.
void PlayerRecords::Seed(std::string_view userId) {
    for (const auto& field : ClientDefaults) SetField(userId, field.key, field.text);
    for (const auto& field : ServerDefaults) SetField(userId, field.key, field.text);
}

void PlayerRecords::DeleteUser(std::string_view userId) {
    byUser_.erase(std::string(userId));
    db_.Execute("DELETE FROM storage WHERE user_id = ?", {std::string(userId)});
}

std::optional<std::string> PlayerRecords::Field(std::string_view userId, std::string_view key) {
    auto& record = Load(userId);
    const auto found = record.find(std::string(key));
    if (found == record.end()) return std::nullopt;
    auto& stored = found->second;
    // Decoded once and kept in the cached record; SetField replaces the entry with one that has no
    // text, so an old text does not outlive its value.
    if (!stored.text) stored.text = ValueText(stored.value);
    return stored.text;
}

// Missing, empty, non-numeric and out-of-range texts all give 0. std::stoll stops at the first
// character that does not fit, so `7.9` gives 7.
std::int64_t PlayerRecords::IntField(std::string_view userId, std::string_view key) {
    const auto text = Field(userId, key);
    if (!text || text->empty()) return 0;
    try {
        return std::stoll(*text);
    } catch (const std::exception&) {
        return 0;
    }
}

bool PlayerRecords::BoolField(std::string_view userId, std::string_view key) {
    const auto text = Field(userId, key);
    return text && TextIsTrue(*text);
}

void PlayerRecords::SetField(std::string_view userId, std::string_view key, std::string_view text) {
    std::string id(userId);
    auto value = Jsonify(text);
    db_.Execute("INSERT INTO storage (user_id, key, value) VALUES (?, ?, ?) "
                "ON CONFLICT (user_id, key) DO UPDATE SET value = excluded.value",
                {id, std::string(key), value});
    // Kept records are whole: one that is not kept is read whole when next asked for. The text is read back from
    // the stored value when asked for, as from the database.
    if (auto found = byUser_.find(id); found != byUser_.end())
        found->second.insert_or_assign(std::string(key), Stored{std::move(value), std::nullopt});
}

std::vector<StorageObject> PlayerRecords::Read(std::string_view callerId, const std::vector<StorageObjectId>& ids) {
    std::vector<StorageObject> objects;
    for (const auto& id : ids) {
        // A record's collection is its owner's id. Objects that fail this test, are private to
        // another player or do not exist are left out without an error, so the result can be
        // shorter than `ids`.
        if (id.collection != id.userId) continue;
        if (id.userId != callerId && !IsPublic(id.key)) continue;
        const auto& record = Load(id.userId);
        const auto found = record.find(id.key);
        if (found == record.end()) continue;
        objects.push_back({id.collection, id.key, id.userId, found->second.value});
    }
    return objects;
}

std::vector<std::string> PlayerRecords::Write(std::string_view callerId, const std::vector<StorageObject>& objects) {
    // Every object is checked and decoded before the transaction starts, so a bad last object
    // refuses the request with nothing written.
    std::vector<std::pair<std::string, std::string>> fields;
    for (const auto& object : objects) {
        // The user id may be left empty, but the collection must name the caller.
        if (object.collection != callerId || (!object.userId.empty() && object.userId != callerId))
            throw ApiError::Forbidden("Players write only their own records");
        if (!IsClientField(object.key)) throw ApiError::Forbidden("The field " + object.key + " is read-only");
        if (object.value.size() > MaxValueBytes) throw ApiError::BadRequest("Stored value too large");
        // Only the decoded text goes on; SetField wraps it again, so a sent `{"value":true}` is
        // stored as `{ "value": "True" }`.
        fields.emplace_back(object.key, ValueText(object.value));
    }
    // Taken from the stored record. It is a server field, so the loop above has already refused a
    // request that tries to set it alongside `viewAsAdmin`.
    const bool canBeAdmin = BoolField(callerId, "canBeAdmin");
    Transaction transaction(db_);
    std::vector<std::string> written;
    for (auto& [key, text] : fields) {
        if (key == "viewAsAdmin" && !canBeAdmin) text = "False";
        SetField(callerId, key, text);
        written.push_back(key);
    }
    transaction.Commit();
    return written;
}

} // namespace server
