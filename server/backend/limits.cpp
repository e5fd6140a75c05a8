/*
 * Derives the most a match can pay from the catalogue's base rewards and the remote configuration,
 * and holds two bounds by key: a token bucket per key and a sliding hour of gains per account.
 * Both work from timestamps the caller passes in and use no timer: buckets refill by arithmetic
 * when read, and stale entries are cleared during later calls. Admit only checks a gain and Record
 * only stores one, so a caller admits first and records once the gain is made. A bound of 0 or
 * less switches either limiter off.
 */
#include "server/backend/limits.h"

#include "server/backend/api_error.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

constexpr std::int64_t HourMs = 3'600'000;

/// A remote configuration value's number: the text of a number, or a per-region object of them (the largest
/// counts, since a player may play in any region).
double ConfigNumber(const boost::json::value& value, double fallback) {
    // Worked example: {"eu": "0.1", "us": 0.25} gives 0.25. A member that holds no number counts
    // as the fallback and still takes part in the maximum.
    if (value.is_number()) return value.to_number<double>();
    if (value.is_object()) {
        // Starting from no value rather than 0 lets a negative number be the largest, and lets an
        // empty object give the fallback.
        std::optional<double> most;
        for (const auto& [key, member] : value.as_object()) {
            const double number = ConfigNumber(member, fallback);
            most = most ? std::max(*most, number) : number;
        }
        return most.value_or(fallback);
    }
    if (!value.is_string()) return fallback;
    boost::system::error_code error;
    const auto parsed = boost::json::parse(value.as_string(), error);
    // Text is unwrapped once: if the parsed value is itself a string, the fallback is used instead
    // of parsing again.
    if (error || parsed.is_string()) return fallback;
    return ConfigNumber(parsed, fallback);
}

double ConfigNumber(const boost::json::object& config, std::string_view key, double fallback) {
    const auto* value = config.if_contains(key);
    return value ? ConfigNumber(*value, fallback) : fallback;
}

/// The bonus window's multiplier: its setting is a JSON text with "xpMultiplier", or a per-region object of such
/// texts.
double WindowMultiplier(const boost::json::value& value) {
    if (value.is_string()) {
        boost::system::error_code error;
        const auto parsed = boost::json::parse(value.as_string(), error);
        return error || parsed.is_string() ? 0 : WindowMultiplier(parsed);
    }
    if (!value.is_object()) return 0;
    const auto& object = value.as_object();
    // An object with this key is the setting itself, and its other members are ignored. Without
    // the key, each member is read as one region's setting, where a bare number gives 0.
    if (const auto* multiplier = object.if_contains("xpMultiplier"))
        return multiplier->is_number() ? multiplier->to_number<double>() : 0;
    double most = 0;
    for (const auto& [key, member] : object) most = std::max(most, WindowMultiplier(member));
    return most;
}

/// The reward rules' sum, in the client's single precision with each product truncated.
std::int32_t WithBonuses(std::int32_t base, float partyFraction, int otherMembers, float window) {
    // Base 100, fraction 0.25, 3 other members and window 0.5 give 75 + 50, so 225 in all. Each
    // product is cut to an integer before the sum; adding the floats first could carry two
    // fractions into one more point. A negative bonus counts as 0.
    const auto party =
        static_cast<std::int32_t>((partyFraction * static_cast<float>(base)) * static_cast<float>(otherMembers));
    const auto bonus = static_cast<std::int32_t>(window * static_cast<float>(base));
    return base + std::max(party, 0) + std::max(bonus, 0);
}

} // namespace

// The stored count is only right for atMs; this adds what came back since. A clock that went
// backwards regains nothing, and the cap keeps a long idle key from saving up more than one burst.
double RateLimiter::TokensAt(const Bucket& bucket, std::int64_t nowMs) const {
    const double regained =
        static_cast<double>(std::max<std::int64_t>(nowMs - bucket.atMs, 0)) * burst_ / static_cast<double>(periodMs_);
    return std::min<double>(burst_, bucket.tokens + regained);
}

std::optional<std::int64_t> RateLimiter::Peek(std::string_view key, std::int64_t nowMs) const {
    if (burst_ <= 0) return std::nullopt;
    const auto found = buckets_.find(std::string(key));
    const double tokens = found == buckets_.end() ? burst_ : TokensAt(found->second, nowMs);
    if (tokens >= 1) return std::nullopt;
    // The missing part of a token, turned into time and rounded up so that a retry after the wait
    // isn't early: with burst 60 per 60000 ms and 0.25 tokens left, 0.75 * 60000 / 60 = 750 ms.
    return static_cast<std::int64_t>(std::ceil((1 - tokens) * static_cast<double>(periodMs_) / burst_));
}

std::optional<std::int64_t> RateLimiter::Take(std::string_view key, std::int64_t nowMs) {
    if (burst_ <= 0) return std::nullopt;
    // A refused call returns before anything is written, so repeated tries neither cost tokens nor
    // push the wait further out.
    if (auto wait = Peek(key, nowMs)) return wait;
    // Pruning has to come before the lookup: a new bucket starts full, so pruning afterwards could
    // erase it and leave the reference below dangling.
    Prune(nowMs);
    auto [found, fresh] = buckets_.try_emplace(std::string(key), Bucket{static_cast<double>(burst_), nowMs});
    auto& bucket = found->second;
    bucket.tokens = TokensAt(bucket, nowMs) - 1;
    bucket.atMs = nowMs;
    return std::nullopt;
}

void RateLimiter::Prune(std::int64_t nowMs) {
    if (nowMs < nextPruneMs_) return;
    nextPruneMs_ = nowMs + periodMs_;
    // Forgetting a full bucket changes no answer, since Peek and Take treat a missing key as full.
    // The scan runs at most once per period, because it visits every bucket.
    std::erase_if(buckets_, [&](const auto& entry) { return TokensAt(entry.second, nowMs) >= burst_; });
}

MatchPay MatchPay::Most(const CatalogueMatch& base, const boost::json::object& remoteConfig, int partySize) {
    const auto xpFraction = static_cast<float>(ConfigNumber(remoteConfig, "perPartyMemberXPBonus", 0));
    const auto medalFraction = static_cast<float>(ConfigNumber(remoteConfig, "perPartyMemberMedalBonus", 0));
    const auto* window = remoteConfig.if_contains("xpBonusWindow");
    // The window's multiplier is applied to medals as well as experience, despite its key's name.
    const auto multiplier = static_cast<float>(window ? WindowMultiplier(*window) : 0);
    const auto target = static_cast<std::int32_t>(ConfigNumber(remoteConfig, "onboardingBonusMedalsTarget", 50));
    const int others = std::max(partySize - 1, 0);
    MatchPay most;
    most.experience = WithBonuses(base.experience, xpFraction, others, multiplier);
    // The target is a floor, not an addition: 30 medals with bonuses and a target of 50 give 50,
    // while 80 stay 80.
    most.medals = std::max(WithBonuses(base.medals, medalFraction, others, multiplier), target);
    most.rankedPoints = base.rankedPoints;
    most.rankedPointsLoss = base.rankedPointsLoss;
    return most;
}

void Earnings::Admit(const std::string& userId, const MatchPay& most, std::int64_t experience, std::int64_t medals,
                     bool match, std::int64_t nowMs) {
    if (limits_.matchesPerHour <= 0) return;
    if (nowMs >= nextSweepMs_) {
        nextSweepMs_ = nowMs + HourMs;
        // Reading back() needs a non-empty deque. Record adds an entry whenever it creates an
        // account, and the code below erases an account whose last entry lapsed. The newest entry
        // is at the back, so if it has lapsed, the whole account has.
        std::erase_if(ledger_, [&](const auto& account) { return account.second.back().atMs <= nowMs - HourMs; });
    }
    std::int64_t matches = match ? 1 : 0, xp = std::max<std::int64_t>(experience, 0),
                 gained = std::max<std::int64_t>(medals, 0);
    // Enough of the hour's gains lapse at the earliest with its oldest one; a gain too large for any hour waits
    // the whole hour.
    std::int64_t waitMs = HourMs;
    if (const auto found = ledger_.find(userId); found != ledger_.end()) {
        // Entries are in order of time, so lapsed ones are at the front. One exactly an hour old
        // no longer counts.
        auto& entries = found->second;
        while (!entries.empty() && entries.front().atMs <= nowMs - HourMs) entries.pop_front();
        for (const auto& entry : entries) {
            matches += entry.match ? 1 : 0;
            xp += entry.experience;
            gained += entry.medals;
        }
        if (entries.empty())
            ledger_.erase(found);
        else
            waitMs = entries.front().atMs + HourMs - nowMs;
    }
    // The 64-bit type keeps the products below from overflowing 32 bits. With 30 matches at 225
    // experience the bound is 6750: 6700 already gained plus 50 fits, plus 100 is refused.
    const std::int64_t hours = limits_.matchesPerHour;
    if (matches <= hours && xp <= hours * most.experience && gained <= hours * most.medals) return;
    throw ApiError::TooMany("More than matches pay in an hour", std::max<std::int64_t>(waitMs, 1000));
}

void Earnings::Record(const std::string& userId, std::int64_t experience, std::int64_t medals, bool match,
                      std::int64_t nowMs) {
    if (limits_.matchesPerHour <= 0) return;
    if (!match && experience <= 0 && medals <= 0) return;
    // Negative amounts are stored as 0, so a loss can't make room for further gains within the
    // hour.
    ledger_[userId].push_back({nowMs, std::max<std::int64_t>(experience, 0), std::max<std::int64_t>(medals, 0), match});
}

} // namespace server
