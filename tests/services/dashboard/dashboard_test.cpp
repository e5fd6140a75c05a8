#include "tests/backend/server_process.h"
#include "tests/services/sdk/loopback_smtp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sdk::test::LoopbackSmtpServer;
using sdk::test::SmtpSession;
using sdk::test::TestCertificate;

/// The dashboard program in a folder of its own, watching the server at `port` and mailing through the
/// loopback relay at `smtpPort`, which it trusts through `caPem`. Its log is read line by line from a pipe.
class DashboardProcess {
public:
    DashboardProcess(const fs::path& folder, std::uint16_t port, const std::string& serverKey, std::uint16_t smtpPort,
                     const std::string& caPem)
        : folder_(folder) {
        fs::create_directories(folder / "profile");
        fs::create_directories(folder / "status");
        fs::create_directories(folder / "logs");
        std::ofstream(folder / "profile" / "backend.cfg") << "serverKey=" << serverKey << "\n";
        std::ofstream(folder / "ca.pem") << caPem;
        std::ofstream(folder / "dashboard.conf")
            << "# the test's dashboard\nTestsuiteLogDir=" << (folder / "logs").string()
            << "\nTestStatusDir=" << (folder / "status").string() << "\nReportingEmail=ops@example.com\n"
            << "SmtpHost=127.0.0.1\nSmtpPort=" << smtpPort
            << "\nSenderAddress=dashboard@example.com\nCaFile=" << (folder / "ca.pem").string() << "\n";
        std::ofstream(folder / "smtp.password") << "relay-secret\n";
        fs::permissions(folder / "smtp.password", fs::perms::owner_read | fs::perms::owner_write);
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        const std::string server = "127.0.0.1:" + std::to_string(port);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            execl(SKIRLANE_DASHBOARD_BINARY, SKIRLANE_DASHBOARD_BINARY, "--folder", folder.c_str(), "--server",
                  server.c_str(), "--retry", "0.2", "--test-time", "12", nullptr);
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
    }
    ~DashboardProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }

    /// Reads the log until a line holds every one of `parts`; a failure, with the end of the log and how the
    /// program ended, when it ends or stalls first.
    testing::AssertionResult WaitFor(const std::vector<std::string>& parts) {
        while (const auto line = ReadLine()) {
            lines_.push_back(*line);
            if (std::ranges::all_of(parts, [&](const std::string& part) { return line->find(part) != line->npos; }))
                return testing::AssertionSuccess();
        }
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << readStopped_ << "; the dashboard " << HowItEnded() << "; the end of its log:\n";
        for (std::size_t at = lines_.size() > 40 ? lines_.size() - 40 : 0; at < lines_.size(); ++at)
            failure << lines_[at] << "\n";
        return failure;
    }
    /// Waits for the end of the round in progress: the next round's first line.
    testing::AssertionResult WaitForRoundsCompleted(int rounds) {
        return WaitFor({"Starting a new round of testing, " + std::to_string(rounds) + " tests have completed"});
    }
    bool Logged(const std::string& text) const {
        return std::ranges::any_of(lines_, [&](const std::string& line) { return line.find(text) != line.npos; });
    }
    /// The names of the status files, once there are `files` of them. The dashboard replaces a test's file as the
    /// test ends, removing the old one first, so a look can fall in between; this one looks again for a while.
    std::vector<std::string> Statuses(std::size_t files) const {
        std::vector<std::string> names;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            names.clear();
            for (const auto& entry : fs::directory_iterator(folder_ / "status"))
                names.push_back(entry.path().filename());
            if (names.size() == files) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        std::ranges::sort(names);
        return names;
    }

private:
    /// Whether the program still runs, and if not, its exit status or the signal that ended it. Once it is reaped,
    /// the answer is kept: its id may belong to another process by then.
    std::string HowItEnded() {
        int status = 0;
        for (int look = 0; look < 20 && pid_ > 0; ++look) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                ended_ = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                           : "was ended by signal " + std::to_string(WTERMSIG(status));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ended_;
    }

    std::optional<std::string> ReadLine() {
        std::string line;
        char c = 0;
        while (true) {
            // A guard against a dashboard that hangs, not a measure of anything.
            pollfd ready{out_, POLLIN, 0};
            if (const int polled = poll(&ready, 1, 120000); polled <= 0) {
                readStopped_ = polled == 0 ? "nothing came for 120 s" : std::string("poll failed: ") + strerror(errno);
                return std::nullopt;
            }
            if (const ssize_t got = read(out_, &c, 1); got != 1) {
                readStopped_ = got == 0 ? "the log ended" : std::string("reading the log failed: ") + strerror(errno);
                return std::nullopt;
            }
            if (c == '\n') return line;
            line.push_back(c);
        }
    }

    fs::path folder_;
    pid_t pid_ = 0;
    int out_ = -1;
    std::vector<std::string> lines_;
    /// Why the last read of the log stopped.
    std::string readStopped_;
    std::string ended_ = "still runs";
};

/// How many of the status files `names` begin with `prefix`.
std::size_t CountStatus(const std::vector<std::string>& names, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::ranges::count_if(names, [&](const std::string& name) { return name.starts_with(prefix); }));
}

/// Whether each of the five tests' status files reads OK at some look within `limit`: the dashboard goes on testing,
/// and a round that a loaded machine made fail is followed by one that passes.
bool AllOkWithin(const DashboardProcess& dashboard, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        if (CountStatus(dashboard.Statuses(5), "OK - ") == 5) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

std::vector<std::string> MailSubjects(const std::vector<SmtpSession>& sessions) {
    std::vector<std::string> subjects;
    for (const SmtpSession& session : sessions) {
        if (session.data.empty()) continue;
        const auto at = session.data.find("Subject: ");
        subjects.push_back(session.data.substr(at + 9, session.data.find('\r', at) - at - 9));
    }
    return subjects;
}

TEST(DashboardAgainstTheServer, MailsOnceWhenTheServerStopsAndOnceWhenItIsBack) {
    backendtest::TempDir data;
    backendtest::TempDir folder;
    auto server = std::make_unique<backendtest::ServerProcess>(data.Path());
    const std::uint16_t port = server->Port();
    const TestCertificate certificate = TestCertificate::Make("relay", "IP:127.0.0.1");
    LoopbackSmtpServer relay(certificate);
    DashboardProcess dashboard(folder.Path(), port, server->ServerKey(), relay.Port(), certificate.certificatePem);

    ASSERT_TRUE(dashboard.WaitForRoundsCompleted(1));
    for (const char* test : {"BackendServiceTest(", "RemoteConfigServiceTest(", "RealtimeLobbyServiceTest(",
                             "RealtimeJoinRoomTest(", "RealtimeJoinGameTest("})
        EXPECT_TRUE(dashboard.Logged(std::string(test))) << test;
    EXPECT_TRUE(AllOkWithin(dashboard, std::chrono::seconds(20)));
    EXPECT_TRUE(relay.Sessions().empty());

    server->Stop(SIGTERM);
    ASSERT_TRUE(dashboard.WaitForRoundsCompleted(3)) << "two failing rounds";
    const auto failing = dashboard.Statuses(5);
    EXPECT_EQ(failing.size(), 5u) << "one file per test";
    // Each failing round fails on its first test that finds the server gone, so one or two tests are failing.
    EXPECT_GE(CountStatus(failing, " ^^^FAILING^^^ - "), 1u);
    EXPECT_LT(CountStatus(failing, "OK - "), 5u);
    EXPECT_TRUE(dashboard.Logged(": DEPENDENCY FAILURE"));
    ASSERT_EQ(MailSubjects(relay.Sessions()).size(), 1u) << "one mail while the failures go on";
    EXPECT_TRUE(MailSubjects(relay.Sessions()).front().starts_with("Service Dashboard Failure - "));

    server = std::make_unique<backendtest::ServerProcess>(data.Path(), port);
    ASSERT_TRUE(dashboard.WaitFor({"RealtimeJoinGameTest(", ": OK"}));
    ASSERT_TRUE(dashboard.WaitFor({"Starting a new round of testing"}));
    EXPECT_TRUE(AllOkWithin(dashboard, std::chrono::seconds(20)));
    const auto sessions = relay.Stop();
    EXPECT_EQ(MailSubjects(sessions),
              (std::vector<std::string>{MailSubjects(sessions).front(), "Service Dashboard Fixed"}));
    for (const SmtpSession& session : sessions) {
        EXPECT_TRUE(session.tls);
        EXPECT_EQ(session.user, "dashboard@example.com");
        EXPECT_EQ(session.password, "relay-secret");
        EXPECT_NE(session.data.find("Log:"), std::string::npos);
    }
}

TEST(DashboardAgainstTheServer, ARelayWithTheWrongCertificateGetsNothing) {
    backendtest::TempDir data;
    backendtest::TempDir folder;
    backendtest::ServerProcess server(data.Path());
    const std::uint16_t port = server.Port();
    const std::string key = server.ServerKey();
    server.Stop(SIGTERM);
    const TestCertificate served = TestCertificate::Make("relay", "IP:127.0.0.1");
    const TestCertificate trusted = TestCertificate::Make("relay", "IP:127.0.0.1");
    LoopbackSmtpServer relay(served);
    DashboardProcess dashboard(folder.Path(), port, key, relay.Port(), trusted.certificatePem);

    ASSERT_TRUE(dashboard.WaitForRoundsCompleted(1));
    EXPECT_TRUE(dashboard.Logged("Send mail failed: "));
    EXPECT_EQ(CountStatus(dashboard.Statuses(1), " ^^^FAILING^^^ - "), 1u);
    for (const SmtpSession& session : relay.Stop()) {
        EXPECT_TRUE(session.user.empty());
        EXPECT_TRUE(session.password.empty());
        EXPECT_TRUE(session.data.empty());
    }
}

} // namespace
