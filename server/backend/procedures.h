#pragma once

#include "server/backend/accounts.h"
#include "server/backend/clock.h"
#include "server/backend/friends.h"
#include "server/backend/limits.h"
#include "server/backend/live_hub.h"
#include "server/backend/matchmaker.h"
#include "server/backend/parties.h"
#include "server/backend/progression.h"
#include "server/backend/storage.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// A push message a player scheduled, as the operator lists them.
struct ScheduledPush {
    std::string userId;
    std::string pushAt;
    std::string title;
    std::string body;
    std::string data;
};

/// The remote procedures the game client calls by name. Each takes the payload text and answers the exact
/// reply text the client compares against ("{}", "true", a list); a refusal is an `ApiError`.
class Procedures {
public:
    struct Services {
        Database& db;
        Accounts& accounts;
        PlayerRecords& records;
        Progression& progression;
        Friends& friends;
        Parties& parties;
        Matchmaker& matchmaker;
        LiveHub& hub;
        Clock clock;
        const Catalogue& catalogue;
        Earnings& earnings;
        const Limits& limits;
        /// The remote configuration as it stands, whose bonuses raise what a match may pay.
        std::function<boost::json::object()> remoteConfig;
    };

    explicit Procedures(Services services);

    /// Runs the procedure `name` for `userId`.
    std::string Call(const std::string& userId, std::string_view name, std::string_view payload);
    [[nodiscard]] static const std::vector<std::string_view>& Names();

    /// Operator's view of the scheduled pushes, oldest first.
    static std::vector<ScheduledPush> ListPushes(Database& db);
    /// A player's stored record changed a field that party members see.
    void RecordChanged(const std::string& userId, const std::vector<std::string>& keys);

private:
    void SendInventory(const std::string& userId);
    /// The most one match's report may give now.
    MatchPay MostOneMatchPays();
    bool IsAdmin(const std::string& userId);

    Services s_;
};

} // namespace server
