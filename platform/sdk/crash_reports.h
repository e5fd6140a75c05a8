#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace sdk {

/// A crash report left by an earlier run.
struct CrashReport {
    std::string fileName; ///< For example "crash-000001709629622-4242-11.txt".
    std::string text;
};

/// Installs the process's crash handler for SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL. On such a signal it
/// writes the signal and a backtrace to a new file in "crash-reports" in the profile folder, using only calls
/// that are safe inside a signal handler, then hands the signal on to the handler that was there before (the
/// system's by default, which ends the process). Call once per process, early; a second call throws
/// std::logic_error. Throws std::system_error when the folder cannot be made.
void InstallCrashHandler(const std::filesystem::path& profileFolder);

/// Hands each crash report in the profile folder to `consumer`, oldest first, and deletes it once the
/// consumer has returned; a consumer that throws leaves that report and the later ones for the next call.
/// Returns how many reports were handed over. A file that cannot be a report (a link, or larger than 1 MiB)
/// is deleted with a warning.
std::size_t CollectCrashReports(const std::filesystem::path& profileFolder,
                                const std::function<void(const CrashReport&)>& consumer);

} // namespace sdk
