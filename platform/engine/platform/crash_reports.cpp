/*
 * Keeps the tail of the log in a fixed buffer, which a signal handler writes to a file when the
 * process dies, and reads such files back later. Install works out the report path, subscribes
 * Keep to the logger and then sets OnFatalSignal as the handler. List and Remove work on the
 * folder alone and need no Install.
 */
#include "platform/engine/platform/crash_reports.h"

#include "platform/engine/platform/logger.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t RecentLogSize = 4096;

// Filled outside the handler; the handler only reads them, with async-signal-safe calls.
char reportPath[4096];
char recentLog[RecentLogSize];
// Atomic because the handler reads it without taking recentMutex: the interrupted thread may hold
// that lock, and waiting for it would hang.
std::atomic<std::size_t> recentLength = 0;
std::mutex recentMutex;
std::atomic<bool> installed = false;

void Keep(const LogMessage& message) {
    std::scoped_lock lock(recentMutex);
    // A line is at most 1024 characters plus the line break, so it fits the buffer and drop below
    // cannot exceed length.
    std::string line = message.text.substr(0, RecentLogSize / 4) + "\n";
    std::size_t length = recentLength;
    if (length + line.size() > RecentLogSize) {
        // The oldest bytes make room, even in the middle of a line: with 4000 bytes kept and a new
        // line of 200, 104 are dropped and 3896 stay.
        const std::size_t drop = length + line.size() - RecentLogSize;
        std::memmove(recentLog, recentLog + drop, length - drop);
        length -= drop;
    }
    // The recent lines are kept with their length, never read as one terminated text.
    std::memcpy(recentLog + length, line.data(), line.size()); // NOLINT(bugprone-not-null-terminated-result)
    // Stored after the copy, so the length does not count bytes that are still to be written.
    recentLength = length + line.size();
}

void WriteText(int descriptor, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(descriptor, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void OnFatalSignal(int signal) {
    const int descriptor = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        const char* name = strsignal(signal);
        WriteText(descriptor, "Fatal signal: ", 14);
        WriteText(descriptor, name, std::strlen(name));
        WriteText(descriptor, "\nLast log lines:\n", 17);
        WriteText(descriptor, recentLog, std::min<std::size_t>(recentLength, RecentLogSize));
        close(descriptor);
    }
    ::signal(signal, SIG_DFL);
    // With the default action restored above, the signal now ends the process, and its parent sees
    // the real cause.
    raise(signal);
}

} // namespace

CrashReports::CrashReports(std::filesystem::path folder) : folder_(std::move(folder)) {
    // A folder that already exists keeps its permissions.
    if (!std::filesystem::exists(folder_)) {
        std::filesystem::create_directories(folder_);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
}

void CrashReports::Install() {
    // The exchange sets the flag and gives its old value in one step, so just the first call in
    // the process goes on, whichever object makes it.
    if (installed.exchange(true)) return;
    const auto stamp =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string path =
        (folder_ / ("crash-" + std::to_string(stamp) + "-" + std::to_string(getpid()) + ".txt")).string();
    // The array starts zeroed and its last byte is not written, so the path stays terminated even
    // when it is cut.
    std::strncpy(reportPath, path.c_str(), sizeof reportPath - 1);
    static kit::Subscription keeping = Logger::MessageLogged().Subscribe(Keep);
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) ::signal(signal, OnFatalSignal);
}

std::vector<CrashReports::Report> CrashReports::List() const {
    std::vector<Report> reports;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        std::stringstream text;
        text << stream.rdbuf();
        reports.push_back(Report{entry.path(), text.str()});
    }
    std::sort(reports.begin(), reports.end(), [](const Report& a, const Report& b) {
        std::error_code ignored;
        return std::filesystem::last_write_time(a.file, ignored) < std::filesystem::last_write_time(b.file, ignored);
    });
    return reports;
}

void CrashReports::Remove(const Report& report) {
    std::error_code error;
    std::filesystem::remove(report.file, error);
}

} // namespace engine
