#pragma once

#include "client/foundation/dashboard_check.h"
#include "client/foundation/singleton.h"
#include "client/services/dashboard/pacific_time.h"
#include "platform/engine/tasks/task.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace client {

/// The desktop watchdog of the online services: runs its tests in endless rounds, keeps one status file per test
/// in a watched folder, and mails the round's log when the suite starts failing, keeps failing 30 minutes after
/// the last failing round, or passes again. Times are US Pacific. Survives scene loads.
class ServiceDashboard : public Singleton<ServiceDashboard> {
public:
    using Clock = std::chrono::system_clock;
    /// Sends one mail; throws on failure.
    using MailFunction =
        std::function<void(const std::string& to, const std::string& subject, const std::string& body)>;

    std::string dashboardIdleScene;
    /// The tests of a round, as objects to copy, in the order they run; null entries are skipped.
    std::vector<engine::Object*> testList;
    float retryTime = 5;
    static constexpr int resendMinutes = 30;

    std::optional<std::filesystem::path> testsuiteLogDirectory;
    std::optional<std::filesystem::path> testStatusDirectory;
    std::optional<std::string> reportingEmail;
    int testsCompleted = 0;
    Clock::time_point lastFailure;
    bool lastTestsuiteSuccess = true;
    MailFunction mailSender;
    std::function<Clock::time_point()> now = [] { return Clock::now(); };
    std::string log;

    /// Reads "dashboard.conf" from `folder`: TestsuiteLogDir, TestStatusDir and ReportingEmail.
    void LoadConfig(const std::filesystem::path& folder);

    engine::Task<> TestLoop();
    /// One round of every test.
    engine::Task<> RunTasks();
    void SendTestResult(const std::string& subject);
    void LogTestString(const std::string& testName, ServiceTest::TestResult result);
    /// Replaces the test's status file by one named for `status`; errors are logged and the rounds go on.
    void UpdateTestStatus(const std::string& testName, const std::string& status);
    void LogToFile(const std::string& fileName, const std::string& text);
    void Log(const std::string& message);
    /// The wall-clock time now in US Pacific time, which every time the dashboard shows or stores is in.
    PacificTime GetPSTNow() const;

    /// The suffix logged after a test's name; throws std::invalid_argument for `TestNotComplete`.
    static const char* ResultSuffix(ServiceTest::TestResult result);

protected:
    void Start() override;

private:
    std::vector<engine::Object*> testInstances_;
    engine::Task<> loop_;
};

} // namespace client
