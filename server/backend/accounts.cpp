/*
 * Creates, finds, renames and deletes accounts in the `users` table, with two maps in memory in
 * front of it. Lookups by id and by device hash ask the database about other writers first, then
 * try their map, and fill it from the table on a miss. Lookups by user name go straight to the
 * table. Changes drop the kept entries they affect before they write.
 */
#include "server/backend/accounts.h"

#include "platform/kit/ascii_case.h"
#include "server/backend/api_error.h"
#include "server/backend/secrets.h"
#include "server/backend/utc_text.h"

#include <algorithm>
#include <unordered_set>

namespace server {

namespace {

UserRecord ToUser(const DbRow& row) {
    return {row.Text(0), row.Text(1), row.Text(2), row.Text(3)};
}

/// A fresh id in the 8-4-4-4-12 form.
std::string NewUserId() {
    const auto hex = RandomHex(16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

} // namespace

Accounts::Accounts(Database& db, PlayerRecords& records, std::string deviceKey)
    : db_(db), records_(records), deviceKey_(std::move(deviceKey)) {
    db_.ExecuteScript("CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, device_hash TEXT NOT NULL UNIQUE, "
                      "username TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL, create_time TEXT NOT NULL);");
    // Both maps go together, since nothing tells which of the kept accounts the change touched.
    db_.OnStale([this] {
        byId_.clear();
        byDevice_.clear();
    });
}

// Only hits are kept. An unknown device is asked for again each time, so an account made later is
// found without dropping anything.
std::optional<std::string> Accounts::UserOfDevice(const std::string& hash) {
    db_.CheckOtherWriters();
    if (auto found = byDevice_.find(hash); found != byDevice_.end()) return found->second;
    auto row = db_.QueryOne("SELECT id FROM users WHERE device_hash = ?", {hash});
    if (!row) return std::nullopt;
    if (byDevice_.size() >= MaxCached) byDevice_.clear();
    return byDevice_.emplace(hash, row->Text(0)).first->second;
}

// The device hash is known only from the row, so this has to run while the row still exists.
void Accounts::Forget(std::string_view userId) {
    const std::string id(userId);
    byId_.erase(id);
    if (auto row = db_.QueryOne("SELECT device_hash FROM users WHERE id = ?", {id})) byDevice_.erase(row->Text(0));
}

bool Accounts::IsValidName(std::string_view name) {
    if (name.size() < 4 || name.size() > 16) return false;
    // Bytes above 127 fail whether `char` is signed or not: as negative values they are below the
    // blank, as positive ones above 126.
    return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127; });
}

bool Accounts::IsValidDeviceId(std::string_view deviceId) {
    if (deviceId.size() < 10 || deviceId.size() > 128) return false;
    return std::all_of(deviceId.begin(), deviceId.end(), [](char c) { return c >= ' ' && c < 127; });
}

DeviceLogin Accounts::AuthenticateDevice(std::string_view deviceId, bool create, std::int64_t nowMs) {
    if (!IsValidDeviceId(deviceId)) throw ApiError::BadRequest("Invalid device id");
    if (deviceKey_.empty()) throw std::logic_error("Device logins need the device key");
    const auto hash = Sha256Hex(HmacSha256(deviceKey_, deviceId));
    // A known device logs in here whatever `create` says; the flag matters only for an unknown
    // one.
    if (auto known = UserOfDevice(hash)) return {*known, false};
    if (!create) throw ApiError::NotFound("No account for this device");
    Transaction transaction(db_);
    const auto id = NewUserId();
    // Draws names until one is free. ffffffff is 4294967295, whose remainder is 94967295, giving
    // "Player94967295". Eight digits at most keep the name at 14 characters, within the 16 that
    // `IsValidName` allows.
    for (;;) {
        const auto digits = std::to_string(std::stoull(RandomHex(4), nullptr, 16) % 100000000);
        const auto display = "Player" + digits;
        // User names are stored in lower case, so the lower-case form is the one to look for.
        if (db_.QueryOne("SELECT 1 FROM users WHERE username = ?", {kit::AsciiLowercase(display)})) continue;
        db_.Execute("INSERT INTO users (id, device_hash, username, display_name, create_time) VALUES (?, ?, ?, ?, ?)",
                    {id, hash, kit::AsciiLowercase(display), display, UtcSecondsText(nowMs)});
        break;
    }
    // Seeded before the commit, so that the account and its records appear together.
    records_.Seed(id);
    transaction.Commit();
    return {id, true};
}

// Does not check the form of the id; a caller that cares asks `IsValidDeviceId` first.
bool Accounts::HasDevice(std::string_view deviceId) {
    if (deviceKey_.empty()) throw std::logic_error("Device logins need the device key");
    return UserOfDevice(Sha256Hex(HmacSha256(deviceKey_, deviceId))).has_value();
}

std::optional<UserRecord> Accounts::Find(std::string_view userId) {
    db_.CheckOtherWriters();
    std::string id(userId);
    if (auto found = byId_.find(id); found != byId_.end()) return found->second;
    auto row = db_.QueryOne("SELECT id, username, display_name, create_time FROM users WHERE id = ?", {id});
    if (!row) return std::nullopt;
    if (byId_.size() >= MaxCached) byId_.clear();
    return byId_.emplace(std::move(id), ToUser(*row)).first->second;
}

// Matches the stored lower-case name exactly, so callers pass it in lower case.
std::optional<UserRecord> Accounts::FindByUsername(std::string_view username) {
    auto row = db_.QueryOne("SELECT id, username, display_name, create_time FROM users WHERE username = ?",
                            {std::string(username)});
    if (!row) return std::nullopt;
    return ToUser(*row);
}

std::vector<UserRecord> Accounts::FindMany(const std::vector<std::string>& ids) {
    std::vector<UserRecord> users;
    std::unordered_set<std::string> seen;
    for (const auto& id : ids) {
        // Marked as seen before the lookup, so an unknown id that is repeated is looked up once
        // too.
        if (!seen.insert(id).second) continue;
        if (auto user = Find(id)) users.push_back(std::move(*user));
    }
    return users;
}

void Accounts::UpdateNames(std::string_view userId, std::string_view username, std::string_view displayName) {
    if (!IsValidName(username) || kit::AsciiLowercase(username) != username)
        throw ApiError::BadRequest("A user name has 4 to 16 printable characters without blanks, in lower case");
    // Tying the display name to the unique user name keeps two accounts from showing names that
    // differ only in letter case: "Ann_Lee" needs the user name "ann_lee".
    if (!displayName.empty() && (!IsValidName(displayName) || kit::AsciiLowercase(displayName) != username))
        throw ApiError::BadRequest("A display name is empty or the user name in any letter case");
    Transaction transaction(db_);
    // Finding the user's own account is no conflict, so a player can change just the letter case
    // of the display name.
    if (auto other = FindByUsername(username); other && other->id != userId)
        throw ApiError::Conflict("This user name is taken");
    // Only the entry by id holds names. The one by device maps to the id, which stays the same.
    byId_.erase(std::string(userId));
    if (db_.Execute("UPDATE users SET username = ?, display_name = ? WHERE id = ?",
                    {std::string(username), std::string(displayName), std::string(userId)}) == 0)
        throw ApiError::NotFound("No such user");
    transaction.Commit();
}

bool Accounts::SetCanBeAdmin(std::string_view userIdOrName, bool allowed) {
    // Tried as an id first, then as a name in any letter case.
    auto user = Find(userIdOrName);
    if (!user) user = FindByUsername(kit::AsciiLowercase(userIdOrName));
    if (!user) return false;
    Transaction transaction(db_);
    records_.SetField(user->id, "canBeAdmin", allowed ? "True" : "False");
    if (!allowed) records_.SetField(user->id, "viewAsAdmin", "False");
    transaction.Commit();
    return true;
}

void Accounts::Delete(std::string_view userId) {
    // Has to come before the DELETE, since `Forget` reads the device hash from the row.
    Forget(userId);
    db_.Execute("DELETE FROM users WHERE id = ?", {std::string(userId)});
    records_.DeleteUser(userId);
}

} // namespace server
