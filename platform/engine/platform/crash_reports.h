#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Crash reports kept from earlier runs, one file each in a folder of the profile. Once installed, a fatal
/// signal writes a report (the signal and the last log lines) before the process ends; the next run lists
/// the reports and removes each once it has been forwarded.
class CrashReports {
public:
    struct Report {
        std::filesystem::path file;
        std::string text;
    };

    /// Uses `folder`, making it (owner-only) when missing.
    explicit CrashReports(std::filesystem::path folder);

    /// Writes a report on SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS from now on. One installation per process.
    void Install();
    /// The reports in the folder, oldest first.
    std::vector<Report> List() const;
    void Remove(const Report& report);

private:
    std::filesystem::path folder_;
};

} // namespace engine
