/*
 * Checks the path of a crash report from the signal handler that writes it to the collector that
 * hands it over in a later run. The death tests crash a child process and then read its report
 * from the shared folder in the parent. The plain tests write report files by hand to check order,
 * deletion and a consumer that fails.
 */
#include "platform/sdk/crash_reports.h"
#include "sdk_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

using namespace sdk;
using sdk::test::TempFolder;
using sdk::test::WriteText;

namespace {

// The volatile write has to be carried out, and without inlining the compiler cannot see here that
// the pointer is null and drop the undefined access.
[[gnu::noinline]] void WriteThrough(volatile int* pointer) {
    *pointer = 1;
}

/// Whether the process ended through the handler that was there before: the system's, which dies of the
/// signal, or a sanitizer's, which reports the fault and exits with a failure.
auto EndedByPreviousHandler(int signal) {
    return [signal](int status) {
        return (WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
    };
}

// Collecting uses the reports up: those handed over are deleted, so a second call returns only
// newer ones. The loop over the signals relies on this to find exactly one each time.
std::vector<CrashReport> Collect(const std::filesystem::path& folder) {
    std::vector<CrashReport> reports;
    CollectCrashReports(folder, [&](const CrashReport& report) { reports.push_back(report); });
    return reports;
}

} // namespace

TEST(CrashReportsDeathTest, EachCrashSignalLeavesAReportAndStillEndsTheProcess) {
    const TempFolder folder;
    const std::pair<int, const char*> signals[] = {
        {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
    for (const auto& [signal, name] : signals) {
        // The statement runs in a child process, so the handler is never installed in the test
        // process itself.
        EXPECT_EXIT(
            {
                InstallCrashHandler(folder.Path());
                std::raise(signal);
            },
            EndedByPreviousHandler(signal), "")
            << name;
        const auto reports = Collect(folder.Path());
        ASSERT_EQ(reports.size(), 1u) << name;
        EXPECT_TRUE(reports[0].fileName.starts_with("crash-")) << reports[0].fileName;
        EXPECT_NE(reports[0].text.find("signal: " + std::to_string(signal) + " " + name), std::string::npos)
            << reports[0].text;
        EXPECT_NE(reports[0].text.find("backtrace:\n"), std::string::npos);
        // The heading is 11 characters long, so a size more than 20 past its start means at least
        // 10 characters follow it.
        EXPECT_GT(reports[0].text.size(), reports[0].text.find("backtrace:\n") + 20) << "frames follow";
    }
}

TEST(CrashReportsDeathTest, ARealFaultIsReported) {
    const TempFolder folder;
    EXPECT_EXIT(
        {
            InstallCrashHandler(folder.Path());
            volatile int* volatile nowhere = nullptr;
            WriteThrough(nowhere);
        },
        EndedByPreviousHandler(SIGSEGV), "");
    const auto reports = Collect(folder.Path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].text.find("SIGSEGV"), std::string::npos);
}

// The exit code 42 can come only from the handler set before InstallCrashHandler, and the
// collected report shows that the crash handler did its work first.
TEST(CrashReportsDeathTest, TheHandlerThatWasThereBeforeRunsAfterTheReport) {
    const TempFolder folder;
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, [](int) { ::_exit(42); });
            InstallCrashHandler(folder.Path());
            std::abort();
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(Collect(folder.Path()).size(), 1u);
}

TEST(CrashReports, AreHandedOverOldestFirstAndDeletedOnceTaken) {
    const TempFolder folder;
    const auto reports = folder.Path() / "crash-reports";
    std::filesystem::create_directories(reports);
    // Written newest first, so the expected order must come from the number in the name and not
    // from the order of creation.
    WriteText(reports / "crash-000000000000002-1-6.txt", "second");
    WriteText(reports / "crash-000000000000001-1-11.txt", "first");
    WriteText(reports / "notes.txt", "not a report");
    WriteText(folder.Path() / "outside.txt", "kept");
    // The link has a report's name but must not be followed: its target's text is not handed over.
    std::filesystem::create_symlink(folder.Path() / "outside.txt", reports / "crash-000000000000003-1-6.txt");
    const auto collected = Collect(folder.Path());
    ASSERT_EQ(collected.size(), 2u);
    EXPECT_EQ(collected[0].text, "first");
    EXPECT_EQ(collected[1].text, "second");
    EXPECT_TRUE(Collect(folder.Path()).empty());
    EXPECT_TRUE(std::filesystem::exists(reports / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "outside.txt")) << "a link is removed, not its target";
    EXPECT_EQ(CollectCrashReports(folder.Path() / "no-profile", [](const CrashReport&) {}), 0u);
}

// The consumer throws on the first report, which then counts as not taken. Both files must remain,
// so that a failed delivery loses nothing.
TEST(CrashReports, AConsumerThatFailsLeavesTheRestForTheNextRun) {
    const TempFolder folder;
    const auto reports = folder.Path() / "crash-reports";
    std::filesystem::create_directories(reports);
    WriteText(reports / "crash-1.txt", "one");
    WriteText(reports / "crash-2.txt", "two");
    EXPECT_THROW(CollectCrashReports(folder.Path(), [](const CrashReport&) { throw std::runtime_error("offline"); }),
                 std::runtime_error);
    EXPECT_EQ(Collect(folder.Path()).size(), 2u);
}
