#pragma once

#include "server/backend/accounts.h"
#include "server/backend/catalogue.h"
#include "server/backend/clock.h"
#include "server/backend/database.h"
#include "server/backend/friends.h"
#include "server/backend/limits.h"
#include "server/backend/live_hub.h"
#include "server/backend/matchmaker.h"
#include "server/backend/parties.h"
#include "server/backend/procedures.h"
#include "server/backend/progression.h"
#include "server/backend/settings.h"
#include "server/backend/storage.h"
#include "server/backend/tokens.h"

#include <filesystem>
#include <memory>

namespace server {

/// Every service of one backend over one data folder, wired together. Used from the server's logic thread.
struct Backend {
    /// Serves `catalogueFile`, or without it the data folder's `catalogue.json`; std::runtime_error when that
    /// cannot be read.
    Backend(const std::filesystem::path& dataDir, Clock clock,
            const std::optional<std::filesystem::path>& catalogueFile = std::nullopt, Limits limits = {});

    std::filesystem::path dataDir;
    Clock clock;
    Limits limits;
    ServerSecrets secrets;
    TokenSigner tokens;
    std::unique_ptr<Catalogue> catalogue;
    Database db;
    PlayerRecords records;
    Accounts accounts;
    Progression progression;
    LiveHub hub;
    Friends friends;
    Parties parties;
    Matchmaker matchmaker;
    Earnings earnings;
    Procedures procedures;
    /// Device logins by address and by connection, and account creations by address.
    RateLimiter loginsByAddress;
    RateLimiter loginsByConnection;
    RateLimiter accountsByAddress;

    /// The user id of a valid session token, or none.
    [[nodiscard]] std::optional<std::string> UserOfToken(std::string_view token);
    /// The claims of a well-signed session token that has not expired; none otherwise. Reads no shared state, so
    /// any thread may call it.
    [[nodiscard]] std::optional<SessionClaims> SignedClaims(std::string_view token) const;
    /// The user id of a signed token's `claims`, while they have not expired and the account is there.
    [[nodiscard]] std::optional<std::string> UserOfClaims(const SessionClaims& claims);
    /// The remote configuration file, written with playable defaults at first start.
    [[nodiscard]] std::filesystem::path RemoteConfigFile() const { return dataDir / "remote_config.json"; }
    /// The remote configuration as it stands in its file; an empty object when it cannot be read.
    [[nodiscard]] boost::json::object RemoteConfig() const;
    /// Refuses (429) a device login from `address` over the connection `connectionId` past their bounds.
    void AdmitLogin(std::string_view address, std::uint64_t connectionId);
    /// Refuses (429) a new account made from `address` past its bound.
    void AdmitAccount(std::string_view address);
};

} // namespace server
