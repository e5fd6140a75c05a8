/*
 * Writes a text report from inside a signal handler when the process crashes, and passes such
 * reports to a consumer when asked to collect them. InstallCrashHandler fills the file-level
 * folder path, alternate stack and table of earlier actions, which are the handler's only inputs
 * besides the signal number. HandleCrash then writes one file, puts the earlier action back and
 * raises the signal again. CollectCrashReports finds the files by name, so the names built in
 * WriteReport must keep matching the prefix and suffix constants.
 */
#include "platform/sdk/crash_reports.h"

#include "platform/kit/atomic_file.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace sdk {
namespace {

constexpr int HandledSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t SignalCount = std::size(HandledSignals);
constexpr std::string_view ReportPrefix = "crash-";
constexpr std::string_view ReportSuffix = ".txt";

// Everything the handler touches is set up before it is installed: no allocation happens inside it.
char reportFolder[PATH_MAX];
struct sigaction previousActions[SignalCount];
// Gives the handler room to run when the installing thread has used up its normal stack.
alignas(16) char alternateStack[64 * 1024];
std::atomic<bool> installed{false};
// Never set back to 0: once a report has been started, later signals go straight to the earlier
// action.
volatile std::sig_atomic_t handling = 0;

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

/// A fixed buffer that the handler fills without allocating.
class SignalSafeText {
public:
    // Keeps one byte for the terminator and silently cuts off text that does not fit.
    void Add(const char* text) {
        while (*text != '\0' && length_ + 1 < sizeof text_) text_[length_++] = *text++;
        text_[length_] = '\0';
    }
    // Digits are produced lowest first, padded with zeros and then copied in reverse: 42 with
    // width 5 is held as "24000" and appended as "00042". The do loop makes 0 come out as one
    // digit.
    void AddNumber(unsigned long long value, int width = 0) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 24);
        while (count < width && count < 24) digits[count++] = '0';
        while (count > 0 && length_ + 1 < sizeof text_) text_[length_++] = digits[--count];
        text_[length_] = '\0';
    }
    [[nodiscard]] const char* Get() const { return text_; }
    [[nodiscard]] std::size_t Length() const { return length_; }

private:
    char text_[PATH_MAX + 128] = {};
    std::size_t length_ = 0;
};

// A single write may take only part of the data, so the rest is tried again. An error ends the
// loop and leaves a shorter report, since the handler has nobody to tell.
void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void WriteReport(int signal) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto pid = static_cast<unsigned long long>(::getpid());
    SignalSafeText path;
    path.Add(reportFolder);
    path.Add("/crash-");
    // Padding to 15 digits makes the order of the names the order of the times, which
    // CollectCrashReports relies on when it sorts them as text.
    path.AddNumber(static_cast<unsigned long long>(now.tv_sec), 15);
    path.Add("-");
    path.AddNumber(pid);
    path.Add("-");
    path.AddNumber(static_cast<unsigned long long>(signal));
    path.Add(".txt");
    // O_EXCL makes the call fail when the name exists already, so an earlier report is never
    // overwritten. Mode 0600 gives access to the owner alone.
    const int fd = ::open(path.Get(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    SignalSafeText header;
    header.Add("Skirlane crash report\nsignal: ");
    header.AddNumber(static_cast<unsigned long long>(signal));
    header.Add(" ");
    header.Add(SignalName(signal));
    header.Add("\npid: ");
    header.AddNumber(pid);
    header.Add("\ntime: ");
    header.AddNumber(static_cast<unsigned long long>(now.tv_sec));
    header.Add("\nbacktrace:\n");
    WriteAll(fd, header.Get(), header.Length());
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::fsync(fd);
    ::close(fd);
}

void HandleCrash(int signal) {
    // A second crash while the first is written (in the handler or on another thread) only hands on.
    if (handling == 0) {
        handling = 1;
        WriteReport(signal);
    }
    for (std::size_t i = 0; i < SignalCount; ++i) {
        if (HandledSignals[i] != signal) continue;
        struct sigaction previous = previousActions[i];
        // An ignored signal would simply be dropped when raised again, so the default action,
        // which ends the process, takes its place.
        if (previous.sa_handler == SIG_IGN) previous.sa_handler = SIG_DFL;
        ::sigaction(signal, &previous, nullptr);
    }
    // The signal stays blocked until this handler returns, and is then delivered to the previous handler.
    ::raise(signal);
}

// The size must exceed both parts together, so "crash-.txt", with nothing in between, does not
// count.
bool IsReportName(const std::string& name) {
    return name.size() > ReportPrefix.size() + ReportSuffix.size() && name.starts_with(ReportPrefix) &&
           name.ends_with(ReportSuffix);
}

} // namespace

void InstallCrashHandler(const std::filesystem::path& profileFolder) {
    // The exchange tests and claims the flag in one step, so two threads cannot both go on to
    // install.
    if (installed.exchange(true)) throw std::logic_error("the crash handler is installed already");
    // The handler opens its file by this path at some later time, so it must not depend on the
    // working directory.
    const std::filesystem::path folder = std::filesystem::absolute(profileFolder / "crash-reports");
    try {
        kit::EnsureFolder(folder);
        if (folder.native().size() >= sizeof reportFolder)
            throw std::length_error("the crash folder's path is too long");
    } catch (...) {
        // Gives the claim back, so that a caller can try again after a failure.
        installed = false;
        throw;
    }
    // The length check above leaves room for the terminator, which is already there because the
    // static array starts zeroed.
    std::strncpy(reportFolder, folder.c_str(), sizeof reportFolder - 1);
    // The first backtrace loads the unwinder, which allocates; do it now rather than inside the handler.
    void* frames[4];
    static_cast<void>(::backtrace(frames, 4));
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = HandleCrash;
    action.sa_flags = SA_ONSTACK;
    // The mask adds no other signals, so a different crash signal can interrupt the handler; the
    // handling flag then keeps it from starting a second report.
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < SignalCount; ++i) ::sigaction(HandledSignals[i], &action, &previousActions[i]);
}

std::size_t CollectCrashReports(const std::filesystem::path& profileFolder,
                                const std::function<void(const CrashReport&)>& consumer) {
    const std::filesystem::path folder = profileFolder / "crash-reports";
    std::error_code error;
    // Names are gathered first, so that no file is deleted while the folder is still being listed.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (IsReportName(name)) names.push_back(name);
    }
    // A missing folder only means that there are no reports, so it is not worth a warning.
    if (error && error != std::errc::no_such_file_or_directory)
        spdlog::warn("Crash reports cannot be listed: {}", error.message());
    std::sort(names.begin(), names.end());
    std::size_t handed = 0;
    for (const std::string& name : names) {
        const std::filesystem::path path = folder / name;
        std::optional<std::string> text;
        try {
            text = kit::ReadSmallFile(path);
        } catch (const std::exception& failure) {
            spdlog::warn("Deleting {}, which is no crash report: {}", name, failure.what());
        }
        if (text) {
            consumer(CrashReport{name, std::move(*text)});
            ++handed;
        }
        // Reached for files that were handed over and for those that could not be read, but not
        // when the consumer throws. A failed removal is ignored, and the file comes up again in
        // the next call.
        std::filesystem::remove(path, error);
    }
    return handed;
}

} // namespace sdk
