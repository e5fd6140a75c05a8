/*
 * Keeps per-player progress in two places: SQL tables hold items, collected rewards, referrals and
 * onboarding flags, while experience, medals, ranked points, streak and countdown time are fields
 * of the player record. Methods that read a value, decide on it and write it back open a
 * transaction first and commit last, so a refusal thrown in between never reaches the commit. The
 * private helpers AddItemInside and CountReferral open none of their own and rely on the caller's.
 * Match reports and referrals meet in CountReferral, which whichever of the two comes second
 * brings to completion.
 */
#include "server/backend/progression.h"

#include "server/backend/api_error.h"
#include "server/backend/secrets.h"

#include <algorithm>
#include <array>

namespace server {

namespace {

// The complete set of accepted flag names: SetOnboardingFlag refuses others, and OnboardingState
// reports each of these even when nothing is stored.
constexpr std::array<std::string_view, 9> OnboardingFlags = {
    "controlsLearned",           "practiceGameComplete",     "setUsernameComplete",
    "rookieSelectionComplete",   "hasPlayedMultiplayerGame", "hasConsideredFriendingReferrer",
    "consideredInvitingFriends", "lootboxTutorialComplete",  "hasTrackedCompletion",
};

// Wraps the first column of each row as `{member: text}`, so a query passed here must select the
// wanted value first. No rows gives an object, not an empty array.
std::string ListReply(const std::vector<DbRow>& rows, std::string_view member) {
    if (rows.empty()) return "{}";
    boost::json::array list;
    for (const auto& row : rows) list.push_back(boost::json::object{{member, row.Text(0)}});
    return boost::json::serialize(list);
}

// Saturates instead of wrapping: 2147483650 becomes 2147483647, so a large total cannot turn
// negative when narrowed.
std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

Progression::Progression(Database& db, PlayerRecords& records, const Catalogue& catalogue)
    : db_(db), records_(records), catalogue_(catalogue), random_(std::stoull(RandomHex(8), nullptr, 16)) {
    // Runs at each construction, hence IF NOT EXISTS. The primary keys matter beyond lookup: the
    // ON CONFLICT and OR IGNORE clauses below depend on them, and keying both referral tables by
    // referee gives a referee at most one referrer in each.
    db_.ExecuteScript(
        "CREATE TABLE IF NOT EXISTS inventory (user_id TEXT NOT NULL, item TEXT NOT NULL, count INTEGER NOT NULL, "
        "seq INTEGER NOT NULL, PRIMARY KEY (user_id, item));"
        "CREATE TABLE IF NOT EXISTS rewards (user_id TEXT NOT NULL, reward TEXT NOT NULL, seq INTEGER NOT NULL, "
        "PRIMARY KEY (user_id, reward));"
        "CREATE TABLE IF NOT EXISTS referrals (referee TEXT PRIMARY KEY, referrer TEXT NOT NULL, seq INTEGER);"
        "CREATE TABLE IF NOT EXISTS referrers (referee TEXT PRIMARY KEY, referrer TEXT NOT NULL, "
        "asked INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS onboarding (user_id TEXT NOT NULL, flag TEXT NOT NULL, value INTEGER NOT NULL, "
        "PRIMARY KEY (user_id, flag));");
}

boost::json::object Progression::Inventory(std::string_view userId) {
    boost::json::object inventory;
    for (const auto& row :
         db_.Query("SELECT item, count FROM inventory WHERE user_id = ? ORDER BY seq", {std::string(userId)}))
        inventory[row.Text(0)] = boost::json::object{{"count", row.Int(1)}};
    return inventory;
}

std::string Progression::RewardList(std::string_view userId) {
    return ListReply(db_.Query("SELECT reward FROM rewards WHERE user_id = ? ORDER BY seq", {std::string(userId)}),
                     "reward_id");
}

std::string Progression::ReferralList(std::string_view userId) {
    return ListReply(db_.Query("SELECT referee FROM referrals WHERE referrer = ? ORDER BY seq", {std::string(userId)}),
                     "user_id");
}

std::int64_t Progression::Count(std::string_view userId, std::string_view itemGuid) {
    auto row = db_.QueryOne("SELECT count FROM inventory WHERE user_id = ? AND item = ?",
                            {std::string(userId), std::string(itemGuid)});
    // A missing row means none held, which matches AddItemInside removing rows that reach zero.
    return row ? row->Int(0) : 0;
}

// Applies a signed change to one item. It reads the count and then writes an absolute total, so
// the caller must hold a transaction or two changes could overwrite each other.
void Progression::AddItemInside(std::string_view userId, std::string_view itemGuid, std::int64_t count) {
    const auto next = Count(userId, itemGuid) + count;
    // Refuses to take more than is held: 2 held with a change of -3 gives -1 and throws before
    // anything is written.
    if (next < 0) throw ApiError::BadRequest("Not enough of this item");
    // A new item gets the player's highest seq plus one, which puts it last in the inventory. An
    // item already held keeps its seq, because the conflict branch changes only the count.
    db_.Execute("INSERT INTO inventory (user_id, item, count, seq) VALUES (?, ?, ?, "
                "(SELECT COALESCE(MAX(seq), 0) + 1 FROM inventory WHERE user_id = ?)) "
                "ON CONFLICT (user_id, item) DO UPDATE SET count = excluded.count",
                {std::string(userId), std::string(itemGuid), next, std::string(userId)});
    // Zero counts are not kept, so the inventory lists held items only, and an item gained again
    // later joins at the end.
    if (next == 0)
        db_.Execute("DELETE FROM inventory WHERE user_id = ? AND item = ?",
                    {std::string(userId), std::string(itemGuid)});
}

void Progression::AddItem(std::string_view userId, std::string_view itemGuid, std::int64_t count) {
    if (!catalogue_.IsItem(itemGuid)) throw ApiError::NotFound("No such item");
    // Checks both signs, since a negative count takes items away: -1000 to 1000 is accepted,
    // except 0.
    if (count == 0 || count > MaxItemsPerCall || count < -MaxItemsPerCall) throw ApiError::BadRequest("Bad count");
    Transaction transaction(db_);
    AddItemInside(userId, itemGuid, count);
    transaction.Commit();
}

void Progression::AddReward(std::string_view userId, std::string_view rewardGuid) {
    if (!catalogue_.Reward(rewardGuid)) throw ApiError::NotFound("No such reward");
    // Repeating the call changes nothing. The row also blocks AddItemAndReward for this reward,
    // which then answers with a conflict and gives no item.
    db_.Execute("INSERT OR IGNORE INTO rewards (user_id, reward, seq) VALUES (?, ?, "
                "(SELECT COALESCE(MAX(seq), 0) + 1 FROM rewards WHERE user_id = ?))",
                {std::string(userId), std::string(rewardGuid), std::string(userId)});
}

void Progression::AddItemAndReward(std::string_view userId, std::string_view rewardGuid, std::string_view itemGuid,
                                   std::int64_t count) {
    const auto reward = catalogue_.Reward(rewardGuid);
    if (!reward) throw ApiError::NotFound("No such reward");
    // The caller's item and count are only compared with the catalogue, so they cannot select a
    // different or larger grant.
    if (reward->itemGuid != itemGuid || reward->count != count)
        throw ApiError::BadRequest("The item and count are not this reward's");
    Transaction transaction(db_);
    // Referral rewards depend on the flag that CountReferral sets; others need at least
    // unlockMedals medals. Medals are compared, not spent.
    const bool unlocked = reward->referral ? records_.BoolField(userId, "hasReferredAnotherPlayer")
                                           : records_.IntField(userId, "medals") >= reward->unlockMedals;
    if (!unlocked) throw ApiError::Forbidden("This reward is locked");
    // Looked up inside the same transaction as the insert and the grant, so the claim and its item
    // are recorded together.
    if (db_.QueryOne("SELECT 1 FROM rewards WHERE user_id = ? AND reward = ?",
                     {std::string(userId), std::string(rewardGuid)}))
        throw ApiError::Conflict("This reward was collected already");
    db_.Execute("INSERT INTO rewards (user_id, reward, seq) VALUES (?, ?, "
                "(SELECT COALESCE(MAX(seq), 0) + 1 FROM rewards WHERE user_id = ?))",
                {std::string(userId), std::string(rewardGuid), std::string(userId)});
    AddItemInside(userId, itemGuid, count);
    transaction.Commit();
}

boost::json::object Progression::OpenLootbox(std::string_view userId, std::string_view lootboxGuid) {
    const auto box = catalogue_.Lootbox(lootboxGuid);
    if (!box || box->entries.empty()) throw ApiError::NotFound("No such lootbox");
    Transaction transaction(db_);
    if (Count(userId, lootboxGuid) < 1) throw ApiError::Forbidden("No such lootbox is held");
    // The box is taken before the rolls, within the same transaction, so the contents are not
    // committed without its removal.
    AddItemInside(userId, lootboxGuid, -1);
    std::int64_t total = 0;
    // Negative weights count as zero, here and in the loop below; both must treat them alike or
    // the draw would not match the total.
    for (const auto& entry : box->entries) total += std::max(entry.weight, 0);
    boost::json::object granted;
    for (int roll = 0; roll < std::max(box->rolls, 1); ++roll) {
        // Gives a number from 0 to total - 1. The lower bound of 1 avoids a modulo by zero when no
        // entry has a positive weight.
        auto draw = static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(std::max<std::int64_t>(total, 1)));
        // Used when the loop picks nothing, which happens when all weights are zero or less: the
        // last entry is then given.
        const LootboxEntry* chosen = &box->entries.back();
        for (const auto& entry : box->entries) {
            // Walks the weights until the draw falls below zero. With weights 5, 3, 2 and a draw
            // of 6, the first entry leaves 1 and the second leaves -2, so the second is chosen.
            draw -= std::max(entry.weight, 0);
            if (draw < 0) {
                chosen = &entry;
                break;
            }
        }
        AddItemInside(userId, chosen->itemGuid, chosen->count);
        const auto* held = granted.if_contains(chosen->itemGuid);
        // Repeated draws of an item are summed under one key: 2 and then 3 are reported as 5, at
        // the position of the first draw.
        granted[chosen->itemGuid] = (held ? held->as_int64() : 0) + chosen->count;
    }
    transaction.Commit();
    return granted;
}

void Progression::GiveCountdownReward(std::string_view userId, std::int64_t nowMs) {
    Transaction transaction(db_);
    // A reward due exactly at nowMs is granted.
    if (records_.IntField(userId, "nextRewardTime") > nowMs) throw ApiError::Forbidden("The reward is not due yet");
    for (const auto& [item, count] : catalogue_.CountdownGrant()) AddItemInside(userId, item, count);
    // The next time counts from this claim, not from the previous due time, so waiting does not
    // pile up rewards: due at 1000, claimed at 5000 with an interval of 300, it is next due at
    // 5300.
    records_.SetField(userId, "nextRewardTime", std::to_string(nowMs + catalogue_.CountdownIntervalMs()));
    transaction.Commit();
}

void Progression::AddExperience(std::string_view userId, std::int64_t amount) {
    if (amount > MaxExperiencePerCall || amount < -MaxExperiencePerCall) throw ApiError::BadRequest("Too much");
    Transaction transaction(db_);
    // The total stops at zero: 100 with a change of -250 becomes 0 and the call still succeeds.
    const auto next = std::max<std::int64_t>(records_.IntField(userId, "experience") + amount, 0);
    records_.SetField(userId, "experience", std::to_string(Clamp32(next)));
    transaction.Commit();
}

void Progression::AddMedals(std::string_view userId, std::int64_t amount) {
    if (amount > MaxMedalsPerCall || amount < -MaxMedalsPerCall) throw ApiError::BadRequest("Too many");
    Transaction transaction(db_);
    const auto next = std::max<std::int64_t>(records_.IntField(userId, "medals") + amount, 0);
    records_.SetField(userId, "medals", std::to_string(Clamp32(next)));
    transaction.Commit();
}

MatchResult Progression::CompleteMatch(std::string_view userId, const MatchReport& report) {
    // Medals and experience may not be negative in a report, so the sums below need no lower
    // bound; ranked points may move either way.
    if (report.medals < 0 || report.medals > MaxMedalsPerCall || report.experience < 0 ||
        report.experience > MaxExperiencePerCall || report.rankedPoints > MaxRankedPointsPerMatch ||
        report.rankedPoints < -MaxRankedPointsPerMatch)
        throw ApiError::BadRequest("A match report beyond its caps");
    Transaction transaction(db_);
    const auto before = records_.IntField(userId, "rankedPoints");
    auto streak = records_.IntField(userId, "winLossStreak");
    // The sign carries the direction: wins count up from 1, losses down from -1. A win at -4 gives
    // 1, and a loss at 3 gives -1.
    streak = report.won ? (streak > 0 ? streak + 1 : 1) : (streak < 0 ? streak - 1 : -1);
    MatchResult result;
    // Uses the streak after this match, so the third win in a row is the first to earn the bonus,
    // which comes on top of the per-match cap.
    result.bonusTrophies = report.won && streak >= 3 ? 1 : 0;
    const auto after = std::max<std::int64_t>(before + report.rankedPoints + result.bonusTrophies, 0);
    result.rankedPoints = Clamp32(after);
    // Reports the change really applied after the floor at zero: 5 points with a report of -20 end
    // at 0 with a change of -5.
    result.rankedPointsChange = Clamp32(after - before);
    result.winLossStreak = Clamp32(streak);
    result.matchesPlayed = Clamp32(records_.IntField(userId, "matchesPlayed") + 1);
    records_.SetField(userId, "rankedPoints", std::to_string(result.rankedPoints));
    records_.SetField(userId, "winLossStreak", std::to_string(result.winLossStreak));
    records_.SetField(userId, "matchesPlayed", std::to_string(result.matchesPlayed));
    records_.SetField(userId, "experience",
                      std::to_string(Clamp32(records_.IntField(userId, "experience") + report.experience)));
    records_.SetField(userId, "medals", std::to_string(Clamp32(records_.IntField(userId, "medals") + report.medals)));
    // Must follow the matchesPlayed write: CountReferral requires at least one match, and a first
    // match would otherwise not complete a pending referral.
    CountReferral(userId);
    transaction.Commit();
    return result;
}

void Progression::ReferrerStored(std::string_view userId) {
    Transaction transaction(db_);
    if (records_.IntField(userId, "matchesPlayed") > 0) return;
    const auto referrer = records_.Field(userId, "referrerId").value_or("");
    // Clearing the field or naming oneself withdraws the referrer kept earlier.
    if (referrer.empty() || referrer == userId)
        db_.Execute("DELETE FROM referrers WHERE referee = ?", {std::string(userId)});
    else
        db_.Execute("INSERT INTO referrers (referee, referrer, asked) VALUES (?, ?, 0) "
                    "ON CONFLICT (referee) DO UPDATE SET referrer = excluded.referrer, asked = 0",
                    {std::string(userId), referrer});
    transaction.Commit();
}

bool Progression::CompleteReferral(std::string_view refereeId, std::string_view referrerId) {
    Transaction transaction(db_);
    const auto kept = db_.QueryOne("SELECT referrer FROM referrers WHERE referee = ?", {std::string(refereeId)});
    if (!kept || kept->Text(0) != referrerId) return false;
    // Remembered even if the referral cannot count yet: with no match played, CountReferral
    // returns false, this mark is committed, and CompleteMatch picks it up later.
    db_.Execute("UPDATE referrers SET asked = 1 WHERE referee = ?", {std::string(refereeId)});
    const bool counted = CountReferral(refereeId);
    transaction.Commit();
    return counted;
}

bool Progression::CountReferral(std::string_view refereeId) {
    if (records_.IntField(refereeId, "matchesPlayed") < 1) return false;
    const auto kept =
        db_.QueryOne("SELECT referrer FROM referrers WHERE referee = ? AND asked = 1", {std::string(refereeId)});
    if (!kept) return false;
    const auto referrer = kept->Text(0);
    // The pending row is used up before the remaining checks, so a referral that fails them is not
    // tried again.
    db_.Execute("DELETE FROM referrers WHERE referee = ?", {std::string(refereeId)});
    // A referrer whose record has no experience field gets no credit.
    if (!records_.Field(referrer, "experience")) return false;
    // Zero changed rows means this referee was counted before. The seq here runs across all
    // players, unlike the per-player one of items and rewards.
    if (db_.Execute("INSERT OR IGNORE INTO referrals (referee, referrer, seq) VALUES (?, ?, "
                    "(SELECT COALESCE(MAX(seq), 0) + 1 FROM referrals))",
                    {std::string(refereeId), referrer}) == 0)
        return false;
    // This is the field AddItemAndReward reads to unlock referral rewards.
    records_.SetField(referrer, "hasReferredAnotherPlayer", "True");
    return true;
}

boost::json::object Progression::OnboardingState(std::string_view userId) {
    boost::json::object state;
    // Starts from false for each known flag, then lets stored rows override, so a new player gets
    // the full set.
    for (auto flag : OnboardingFlags) state[flag] = false;
    for (const auto& row : db_.Query("SELECT flag, value FROM onboarding WHERE user_id = ?", {std::string(userId)}))
        state[row.Text(0)] = row.Int(1) != 0;
    return state;
}

void Progression::SetOnboardingFlag(std::string_view userId, std::string_view flag, bool value) {
    if (std::find(OnboardingFlags.begin(), OnboardingFlags.end(), flag) == OnboardingFlags.end())
        throw ApiError::BadRequest("No such onboarding flag");
    db_.Execute("INSERT INTO onboarding (user_id, flag, value) VALUES (?, ?, ?) "
                "ON CONFLICT (user_id, flag) DO UPDATE SET value = excluded.value",
                {std::string(userId), std::string(flag), std::int64_t{value ? 1 : 0}});
}

void Progression::DeleteUser(std::string_view userId) {
    const std::vector<DbValue> id{std::string(userId)};
    db_.Execute("DELETE FROM inventory WHERE user_id = ?", id);
    db_.Execute("DELETE FROM rewards WHERE user_id = ?", id);
    db_.Execute("DELETE FROM onboarding WHERE user_id = ?", id);
    // Clears pending referrals in both directions, those this player would complete and those
    // naming this player as referrer.
    db_.Execute("DELETE FROM referrers WHERE referee = ? OR referrer = ?", {std::string(userId), std::string(userId)});
}

} // namespace server
