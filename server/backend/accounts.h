#pragma once

#include "server/backend/database.h"
#include "server/backend/storage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

/// The public record of one account.
struct UserRecord {
    std::string id;
    std::string username;
    std::string displayName;
    /// ISO 8601 UTC, for example "2026-12-28T22:01:18Z".
    std::string createTime;
};

struct DeviceLogin {
    std::string userId;
    bool created = false;
};

/// Accounts made by device login. The device id is stored only as its HMAC-SHA-256 under a key of the
/// server's, so that a copy of the database alone does not give away logins, even of short device ids. A new account
/// gets a unique user name and a display name that lower-cases to it, and both player records are seeded in the same
/// transaction, so that no account exists without them.
///
/// The accounts asked for are kept in memory, by id and by device. Every write of an account goes through this
/// class, on the one logic strand, and drops what it changes before it writes, so that a kept account never
/// outlives its change or its delete; a rollback or another process's commit drops them all.
class Accounts {
public:
    /// Accounts kept at most; past this the cache starts again empty (a bound on memory, not an eviction policy:
    /// a region's playing accounts fit).
    static constexpr std::size_t MaxCached = 65536;

    /// `deviceKey` keys the stored hashes of device ids; tools that never log in may pass an empty one.
    Accounts(Database& db, PlayerRecords& records, std::string deviceKey = {});

    /// True for 4 to 16 printable ASCII characters without blanks.
    [[nodiscard]] static bool IsValidName(std::string_view name);
    /// True for a device id the server accepts (10 to 128 printable ASCII characters).
    [[nodiscard]] static bool IsValidDeviceId(std::string_view deviceId);

    /// Logs in by device id, creating the account when `create` is set. Throws `ApiError` otherwise.
    DeviceLogin AuthenticateDevice(std::string_view deviceId, bool create, std::int64_t nowMs);
    /// Whether a device id has an account already.
    [[nodiscard]] bool HasDevice(std::string_view deviceId);

    [[nodiscard]] std::optional<UserRecord> Find(std::string_view userId);
    [[nodiscard]] std::optional<UserRecord> FindByUsername(std::string_view username);
    /// The known users of `ids`, in the order asked, each once.
    [[nodiscard]] std::vector<UserRecord> FindMany(const std::vector<std::string>& ids);

    /// Sets both names. The user name must be a valid name in lower case and free; the display name empty or
    /// a valid name that lower-cases to the user name.
    void UpdateNames(std::string_view userId, std::string_view username, std::string_view displayName);

    /// Grants or revokes the administrator right; revoking also clears `viewAsAdmin`. False for no such user.
    bool SetCanBeAdmin(std::string_view userIdOrName, bool allowed);

    /// Removes the account and its records.
    void Delete(std::string_view userId);

private:
    [[nodiscard]] std::optional<std::string> UserOfDevice(const std::string& hash);
    void Forget(std::string_view userId);

    Database& db_;
    PlayerRecords& records_;
    std::string deviceKey_;
    std::unordered_map<std::string, UserRecord> byId_;
    /// device hash -> user id
    std::unordered_map<std::string, std::string> byDevice_;
};

} // namespace server
