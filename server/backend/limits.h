#pragma once

#include "server/backend/catalogue.h"

#include <boost/json.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

/// What one address, connection or account may do, as the operator sets it on the command line. A bound of 0
/// lifts that bound.
struct Limits {
    /// Device logins per address, and account creations per address.
    int loginsPerAddressPerMinute = 60;
    int accountsPerAddressPerHour = 30;
    /// Device logins over one kept-alive connection.
    int loginsPerConnectionPerMinute = 10;
    /// Match reports per account; with the most one match pays, also the hourly bound of experience and medals.
    int matchesPerHour = 30;
    /// Notifications stored for a player who is away (the oldest go first), and push messages one player may have
    /// scheduled.
    int storedNotificationsPerUser = 100;
    int scheduledPushesPerUser = 32;
};

/// Buckets of `burst` tokens by key, each regaining `burst` tokens evenly over `periodMs`. Keys whose bucket is
/// full again are forgotten, so a stream of new keys keeps no memory past a period.
class RateLimiter {
public:
    RateLimiter(int burst, std::int64_t periodMs) : burst_(burst), periodMs_(periodMs) {}

    /// Takes a token of `key`: none when it was there, else the milliseconds until the next one comes back.
    std::optional<std::int64_t> Take(std::string_view key, std::int64_t nowMs);
    /// Whether `key` has a token now, without taking it.
    [[nodiscard]] std::optional<std::int64_t> Peek(std::string_view key, std::int64_t nowMs) const;

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t atMs = 0;
    };
    [[nodiscard]] double TokensAt(const Bucket& bucket, std::int64_t nowMs) const;
    void Prune(std::int64_t nowMs);

    int burst_;
    std::int64_t periodMs_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::int64_t nextPruneMs_ = 0;
};

/// The most one match's report may give, once the live bonuses of the remote configuration are added to the
/// catalogue's most base rewards by the reward rules: the party bonus for a full party, the bonus window's
/// multiplier and the new player's medal target. Ranked points get no bonus.
struct MatchPay {
    std::int32_t experience = 0;
    std::int32_t medals = 0;
    std::int32_t rankedPoints = 0;
    std::int32_t rankedPointsLoss = 0;

    static MatchPay Most(const CatalogueMatch& base, const boost::json::object& remoteConfig, int partySize);
};

/// What each account gained in the last hour from match reports and awards, against the bound of
/// `Limits::matchesPerHour` matches that each pay the most.
class Earnings {
public:
    explicit Earnings(const Limits& limits) : limits_(limits) {}

    /// Refuses (429, with the seconds until it would fit) a gain that would take the account past the hour's
    /// bound; `match` counts one match report.
    void Admit(const std::string& userId, const MatchPay& most, std::int64_t experience, std::int64_t medals,
               bool match, std::int64_t nowMs);
    /// Counts a gain that was admitted and made.
    void Record(const std::string& userId, std::int64_t experience, std::int64_t medals, bool match,
                std::int64_t nowMs);

private:
    struct Entry {
        std::int64_t atMs;
        std::int64_t experience;
        std::int64_t medals;
        bool match;
    };

    const Limits& limits_;
    std::unordered_map<std::string, std::deque<Entry>> ledger_;
    std::int64_t nextSweepMs_ = 0;
};

} // namespace server
