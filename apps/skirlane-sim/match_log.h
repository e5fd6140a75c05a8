#pragma once

#include "platform/kit/log.h"

#include <cstdint>
#include <string>

namespace skirlane_sim {

/// Counts the log's errors and warnings while it lives, and keeps the first of each for the report. Lines still
/// reach standard error when `echo` is set. Counting can be paused, so that a second run of the same ticks (to
/// verify them) does not count its lines twice.
class MatchLog {
public:
    explicit MatchLog(bool echo);

    void Pause(bool paused) { paused_ = paused; }
    [[nodiscard]] std::int64_t Errors() const { return errors_; }
    [[nodiscard]] std::int64_t Warnings() const { return warnings_; }
    /// Warnings that a table of entities was full ("Create... returned null").
    [[nodiscard]] std::int64_t FullTableWarnings() const { return fullTables_; }
    /// The first error line, then the first warning line, or empty.
    [[nodiscard]] const std::string& FirstError() const { return firstError_; }
    [[nodiscard]] const std::string& FirstWarning() const { return firstWarning_; }

private:
    bool echo_;
    bool paused_ = false;
    std::int64_t errors_ = 0;
    std::int64_t warnings_ = 0;
    std::int64_t fullTables_ = 0;
    std::string firstError_;
    std::string firstWarning_;
    kit::ScopedLogSink sink_;
};

} // namespace skirlane_sim
