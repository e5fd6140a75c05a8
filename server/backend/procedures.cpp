/*
 * Runs the remote procedures a client can call by name. Call compares the name with one branch
 * after another, reads the JSON payload where it is needed, hands the work to the service
 * concerned and gives back JSON text. Refusals are thrown as ApiError, while some outcomes of
 * parties and matchmaking come back as ordinary answers. Experience and medals a player claims
 * pass the earnings check before they are stored and are recorded there afterwards. Changed
 * inventories and rosters also go out as notifications, beside the answer.
 */
#include "server/backend/procedures.h"

#include "server/backend/api_error.h"

#include <algorithm>
#include <charconv>

namespace server {

namespace {

constexpr std::string_view Empty = "{}";

} // namespace

// The services are moved into the member first, so the body must use s_ and not the moved-from
// parameter. Both statements leave an existing table and its rows alone, so starting again on the
// same database keeps the scheduled pushes.
Procedures::Procedures(Services services) : s_(std::move(services)) {
    s_.db.ExecuteScript("CREATE TABLE IF NOT EXISTS pushes (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "user_id TEXT NOT NULL, push_at TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, "
                        "data TEXT NOT NULL);"
                        "CREATE INDEX IF NOT EXISTS pushes_user ON pushes (user_id);");
}

// Each name here has a branch in Call, and the two must be changed together: a name without a
// branch ends in NotFound. The list is built once, and its views point at literals, which last as
// long as the program.
const std::vector<std::string_view>& Procedures::Names() {
    static const std::vector<std::string_view> names = {
        "add_experience",
        "add_medals",
        "add_item",
        "add_item_and_reward",
        "add_reward_rpc",
        "check_client_version",
        "completed_match_rpc",
        "delete_user",
        "get_inventory",
        "get_onboarding_state",
        "get_referrals",
        "get_rewards_rpc",
        "give_countdown_reward",
        "invite_to_party",
        "join_party",
        "kick_user",
        "leave_party",
        "list_party_members",
        "open_lootbox",
        "party_exists",
        "referral_completed",
        "reject_party_invite",
        "request_party_update",
        "send_push_notification",
        "set_onboarding_state",
        "start_matchmaking",
        "stop_matchmaking",
        "update_party_status",
    };
    return names;
}

bool Procedures::IsAdmin(const std::string& userId) {
    return s_.records.BoolField(userId, "canBeAdmin");
}

void Procedures::SendInventory(const std::string& userId) {
    s_.hub.Notify(userId, 8, {{"inventory", s_.progression.Inventory(userId)}});
}

// The upper bound for one match, used both to refuse a single report and to feed the earnings
// check. Without match data in the catalogue it falls back to flat ceilings, where the loss bound
// is the gain bound negated. Otherwise it is worked out from the live configuration, if there is
// one, and a full party of three; nothing is kept here between calls, so a configuration change
// counts from the next one.
MatchPay Procedures::MostOneMatchPays() {
    const auto base = s_.catalogue.Match();
    if (!base)
        return {Progression::MaxExperiencePerCall, Progression::MaxMedalsPerCall, Progression::MaxRankedPointsPerMatch,
                -Progression::MaxRankedPointsPerMatch};
    return MatchPay::Most(*base, s_.remoteConfig ? s_.remoteConfig() : boost::json::object{},
                          static_cast<int>(Parties::MaxMembers));
}

// Must run after the new values are stored, because the roster is read back from the records.
// However many of the three roster keys changed, the party gets one roster.
void Procedures::RecordChanged(const std::string& userId, const std::vector<std::string>& keys) {
    if (std::find(keys.begin(), keys.end(), "referrerId") != keys.end()) s_.progression.ReferrerStored(userId);
    if (std::find(keys.begin(), keys.end(), "selectedHeroId") != keys.end() ||
        std::find(keys.begin(), keys.end(), "experience") != keys.end() ||
        std::find(keys.begin(), keys.end(), "names") != keys.end())
        s_.parties.SendRoster(userId);
}

std::string Procedures::Call(const std::string& userId, std::string_view name, std::string_view payload) {
    // Parsing waits until a branch asks, so procedures without arguments ignore whatever payload
    // they get. Each call parses again, so branches that need several fields keep the result.
    const auto body = [&] { return ParseObject(payload.empty() ? std::string_view("{}") : payload); };
    if (name == "check_client_version") {
        s_.parties.SetVersion(userId, RequireString(body(), "version", 64));
        return std::string(Empty);
    }
    if (name == "delete_user") {
        // Parties come first, while the account still exists, because leaving sends rosters that
        // look the name up. Party state is in memory, so it is not undone if the transaction below
        // fails.
        s_.parties.DeleteUser(userId);
        Transaction transaction(s_.db);
        s_.progression.DeleteUser(userId);
        s_.friends.DeleteUser(userId);
        s_.hub.DeleteUser(userId);
        s_.db.Execute("DELETE FROM pushes WHERE user_id = ?", {userId});
        s_.accounts.Delete(userId);
        transaction.Commit();
        return std::string(Empty);
    }
    if (name == "send_push_notification") {
        const auto request = body();
        const auto* data = request.if_contains("data");
        if (data && !data->is_null() && !data->is_object()) throw ApiError::BadRequest("data is an object or null");
        const auto held = s_.db.QueryOne("SELECT COUNT(*) FROM pushes WHERE user_id = ?", {userId});
        // With a limit of 5, the fifth push is stored and the sixth refused; a limit of 0 or less
        // switches the check off.
        if (s_.limits.scheduledPushesPerUser > 0 && held && held->Int(0) >= s_.limits.scheduledPushesPerUser)
            throw ApiError::Forbidden("Too many scheduled pushes");
        // An absent data field and an explicit null are both stored as the text null, so readers
        // meet one form. The pushAt text is kept as sent, without being parsed here as a time.
        s_.db.Execute("INSERT INTO pushes (user_id, push_at, title, body, data) VALUES (?, ?, ?, ?, ?)",
                      {userId, RequireString(request, "pushAt", 64), RequireString(request, "title", 256),
                       RequireString(request, "body", 1024), data ? boost::json::serialize(*data) : "null"});
        return std::string(Empty);
    }
    if (name == "get_onboarding_state") return boost::json::serialize(s_.progression.OnboardingState(userId));
    if (name == "set_onboarding_state") {
        const auto request = body();
        s_.progression.SetOnboardingFlag(userId, RequireString(request, "field", 64), RequireBool(request, "value"));
        return std::string(Empty);
    }
    if (name == "get_inventory") return boost::json::serialize(s_.progression.Inventory(userId));
    if (name == "get_rewards_rpc") return s_.progression.RewardList(userId);
    if (name == "get_referrals") return s_.progression.ReferralList(userId);
    if (name == "add_item") {
        // Checked before the payload is read, so a player who is no administrator is refused
        // whatever the payload holds.
        if (!IsAdmin(userId)) throw ApiError::Forbidden("Administrators only");
        const auto request = body();
        s_.progression.AddItem(userId, RequireString(request, "guid"), RequireInt(request, "count"));
        SendInventory(userId);
        return std::string(Empty);
    }
    if (name == "add_reward_rpc") {
        if (!IsAdmin(userId)) throw ApiError::Forbidden("Administrators only");
        s_.progression.AddReward(userId, RequireString(body(), "reward_id"));
        return std::string(Empty);
    }
    if (name == "add_item_and_reward") {
        const auto request = body();
        s_.progression.AddItemAndReward(userId, RequireString(request, "reward_guid"),
                                        RequireString(request, "item_guid"), RequireInt(request, "count"));
        SendInventory(userId);
        return std::string(Empty);
    }
    if (name == "give_countdown_reward") {
        s_.progression.GiveCountdownReward(userId, s_.clock());
        SendInventory(userId);
        return std::string(Empty);
    }
    if (name == "open_lootbox") {
        const auto granted = s_.progression.OpenLootbox(userId, RequireString(body(), "lootboxId"));
        SendInventory(userId);
        return boost::json::serialize(granted);
    }
    if (name == "add_experience" || name == "add_medals") {
        const auto request = body();
        const auto amount = RequireInt(request, "amount");
        if (RequireString(request, "user_id") != userId) throw ApiError::Forbidden("Awards go only to the caller");
        const bool admin = IsAdmin(userId);
        if (amount < 0 && !admin) throw ApiError::Forbidden("Administrators only");
        // Administrators' awards are theirs to give; a player's own count against what matches pay in an hour.
        const std::int64_t experience = name == "add_experience" ? amount : 0;
        const std::int64_t medals = name == "add_medals" ? amount : 0;
        const auto now = s_.clock();
        // Admit's result is not used, so a refusal has to arrive as an exception, before anything
        // is stored. Record follows the award, so an award that throws is not counted against the
        // player.
        if (!admin) s_.earnings.Admit(userId, MostOneMatchPays(), experience, medals, false, now);
        if (name == "add_experience") {
            s_.progression.AddExperience(userId, amount);
            // Medals are not part of a roster, so only experience sends one.
            RecordChanged(userId, {"experience"});
        } else {
            s_.progression.AddMedals(userId, amount);
        }
        if (!admin) s_.earnings.Record(userId, experience, medals, false, now);
        return std::string(Empty);
    }
    if (name == "completed_match_rpc") {
        const auto request = body();
        MatchReport report;
        report.won = RequireBool(request, "won");
        // Clamped while still 64 bits wide, then narrowed: 5,000,000,000 becomes 1,048,576 rather
        // than wrapping round to 705,032,704. Any negative value becomes -1, so it stays
        // recognisable as negative.
        report.medals = static_cast<std::int32_t>(std::clamp<std::int64_t>(RequireInt(request, "medals"), -1, 1 << 20));
        report.experience =
            static_cast<std::int32_t>(std::clamp<std::int64_t>(RequireInt(request, "experience"), -1, 1 << 20));
        report.rankedPoints = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(RequireInt(request, "rankedPoints"), -(1 << 20), 1 << 20));
        report.onlineMatch = RequireBool(request, "onlineMatch");
        // The client computes what its match earned; no real match pays more than the most of any mode's result
        // with every live bonus, nor more matches than an hour holds.
        const auto most = MostOneMatchPays();
        // The loss bound is itself negative: if it is -30, a result of -30 passes and -31 is
        // refused.
        if (report.medals > most.medals || report.experience > most.experience ||
            report.rankedPoints > most.rankedPoints || report.rankedPoints < most.rankedPointsLoss)
            throw ApiError::BadRequest("More than one match pays");
        const auto now = s_.clock();
        s_.earnings.Admit(userId, most, report.experience, report.medals, true, now);
        const auto result = s_.progression.CompleteMatch(userId, report);
        s_.earnings.Record(userId, report.experience, report.medals, true, now);
        if (report.experience != 0) RecordChanged(userId, {"experience"});
        return boost::json::serialize(boost::json::object{{"rankedPoints", result.rankedPoints},
                                                          {"winLossStreak", result.winLossStreak},
                                                          {"rankedPointsChange", result.rankedPointsChange},
                                                          {"bonusTrophies", result.bonusTrophies},
                                                          {"matchesPlayed", result.matchesPlayed}});
    }
    if (name == "referral_completed") {
        s_.progression.CompleteReferral(userId, RequireString(body(), "referrerId"));
        return std::string(Empty);
    }
    if (name == "update_party_status") {
        const auto status = RequireString(body(), "value", 16);
        // The whole text is one 32-bit number, as every reader of the stored status parses it.
        std::int32_t number = 0;
        const auto [end, error] = std::from_chars(status.data(), status.data() + status.size(), number);
        // The parse only tests the text, which is then stored as sent. "-3" passes, while "+3", "
        // 3", "3x" and "99999999999" do not.
        if (status.empty() || error != std::errc() || end != status.data() + status.size())
            throw ApiError::BadRequest("A status is a whole number");
        s_.records.SetField(userId, "partyStatus", status);
        return std::string(Empty);
    }
    if (name == "invite_to_party")
        return s_.parties.Invite(userId, RequireString(body(), "user_id")) ? "true" : "false";
    if (name == "join_party") {
        const auto result = s_.parties.Join(userId, RequireString(body(), "party_id"));
        if (result == Parties::JoinResult::Success) return std::string(Empty);
        // The enum's numbers go out to the client, so PartyFull reads {"error":2}; renumbering
        // JoinResult would change the protocol.
        return boost::json::serialize(boost::json::object{{"error", static_cast<int>(result)}});
    }
    if (name == "reject_party_invite") {
        const auto request = body();
        s_.parties.Reject(userId, RequireString(request, "sender_id"), RequireString(request, "party_id"));
        return std::string(Empty);
    }
    if (name == "list_party_members") {
        boost::json::array ids;
        // PartyOf makes a party when there is none, so the list holds at least the caller.
        for (const auto& member : s_.parties.Members(s_.parties.PartyOf(userId)))
            ids.push_back(boost::json::string(member));
        return boost::json::serialize(ids);
    }
    if (name == "leave_party") {
        s_.parties.Leave(userId);
        return std::string(Empty);
    }
    if (name == "kick_user") {
        if (!s_.parties.Kick(userId, RequireString(body(), "user_id")))
            throw ApiError::Forbidden("Only the party's first member moves others out");
        return std::string(Empty);
    }
    if (name == "request_party_update") {
        s_.parties.SendRosterTo(userId);
        return std::string(Empty);
    }
    if (name == "party_exists") return s_.parties.Exists(RequireString(body(), "party_id")) ? "true" : "false";
    if (name == "start_matchmaking") {
        const auto request = body();
        const bool instant = RequireBool(request, "instant");
        const auto maxCount = RequireInt(request, "max_count");
        // An instant start need not send min_count; it takes max_count, so both are equal when
        // they reach Start.
        const auto minCount = instant ? maxCount : RequireInt(request, "min_count");
        return boost::json::serialize(s_.matchmaker.Start(userId, instant, minCount, maxCount));
    }
    if (name == "stop_matchmaking") {
        s_.matchmaker.Stop(userId);
        return std::string(Empty);
    }
    throw ApiError::NotFound("No such procedure");
}

std::vector<ScheduledPush> Procedures::ListPushes(Database& db) {
    // Works on the database it is given and not on s_, so it makes sure of the table itself before
    // reading; on a new database the result is an empty list.
    db.ExecuteScript("CREATE TABLE IF NOT EXISTS pushes (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "user_id TEXT NOT NULL, push_at TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, "
                     "data TEXT NOT NULL);");
    std::vector<ScheduledPush> pushes;
    // Ordered by when the pushes were scheduled, not by push_at, and over all users; the table's
    // sequence numbers only grow.
    for (const auto& row : db.Query("SELECT user_id, push_at, title, body, data FROM pushes ORDER BY seq"))
        pushes.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4)});
    return pushes;
}

} // namespace server
