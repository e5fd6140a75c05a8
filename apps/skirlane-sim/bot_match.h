#pragma once

#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/match_tally.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skirlane_sim {

/// Ticks in fifteen minutes of match time: no match may last longer.
inline constexpr std::int32_t MatchTickLimit = 15 * 60 * 60;

/// How a bot match went.
struct MatchReport {
    Tally tally;
    std::int32_t ticks = 0;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    std::int64_t fullTableWarnings = 0;
    std::string firstError;
    std::string firstWarning;
    /// The CRC-64 of the last verified frame's snapshot, the same on every compiler and processor.
    std::uint64_t checksum = 0;
    /// Why the session stopped early, when the simulation threw.
    std::string failure;
    /// Verification: the first tick and part of the state in which a check run differed, when one did.
    std::optional<std::string> verifyFailure;
    /// A replay: the ticks whose checksums differ from the recording's.
    std::int64_t divergences = 0;
};

struct BotMatchOptions {
    std::optional<std::string> recordPath;
    bool verify = false;
    std::int32_t tickLimit = MatchTickLimit;
    bool echoLog = false;
};

/// Plays the match with bots until the mode ends it or the tick limit passes. With `verify`, plays it again in
/// a session that mispredicts and rolls back in every tick, and from a snapshot of the middle tick in a fresh
/// session, comparing every verified frame with the first run.
[[nodiscard]] MatchReport PlayBotMatch(const sim::BakedContent& content, const MatchSetup& setup,
                                       const BotMatchOptions& options);

/// Plays a recording and checks each of its checksums. Throws kit::ReplayError for a damaged file and
/// std::invalid_argument for a recording of other content.
[[nodiscard]] MatchReport PlayRecording(const sim::BakedContent& content, const std::string& path, bool echoLog);

/// The report as one JSON line.
[[nodiscard]] std::string ReportLine(const MatchReport& report);

} // namespace skirlane_sim
