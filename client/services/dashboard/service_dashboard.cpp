/*
 * Runs the listed tests in rounds, one at a time, and turns each round into log lines, status
 * files and, when the outcome calls for it, a mail. Start launches TestLoop, which loads the idle
 * scene and then alternates RunTasks with a pause. Within a round the first failure settles the
 * outcome, and the tests after it are only logged as dependency failures. `log` collects the text
 * of the current round for the mail and the log file, while `lastTestsuiteSuccess` and
 * `lastFailure` carry the outcome over to the next round and decide whether it is reported.
 */
#include "client/services/dashboard/service_dashboard.h"

#include "client/foundation/config_file.h"
#include "client/services/dashboard/pacific_time.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace client {

namespace {

std::string SecondsText(double seconds) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", seconds);
    return text.data();
}

bool IsStatusFileOf(const std::filesystem::path& file, const std::string& testName) {
    // Only this test's own status files: "<status> - <timestamp> <test name>.txt".
    const std::string name = file.filename().string();
    // The space before the name keeps a test named Room from claiming the file of JoinRoom.
    const std::string tail = " " + testName + ".txt";
    return name.size() > tail.size() && name.ends_with(tail) &&
           (name.starts_with("OK - ") || name.starts_with(" ^^^FAILING^^^ - "));
}

} // namespace

const char* ServiceDashboard::ResultSuffix(ServiceTest::TestResult result) {
    using Result = ServiceTest::TestResult;
    switch (result) {
    case Result::Success:
        return ": OK";
    case Result::Failure:
        return ": FAILURE";
    case Result::FailureTimeout:
        return ": FAILURE BY TIMEOUT";
    case Result::FailureDependency:
        return ": DEPENDENCY FAILURE";
    case Result::FailureInvalid:
        return ": INVALID";
    case Result::TestNotComplete:
        throw std::invalid_argument("Unknown result: TestNotComplete");
    }
    // Reached only by a value that no case above names.
    throw std::invalid_argument("Unknown result: " + std::to_string(static_cast<int>(result)));
}

// A key that is absent from the file leaves its field as it was, so values set beforehand act as
// defaults.
void ServiceDashboard::LoadConfig(const std::filesystem::path& folder) {
    ConfigFile config(folder / "dashboard.conf");
    config.LoadValues();
    if (auto dir = config.GetValue("TestsuiteLogDir")) testsuiteLogDirectory = *dir;
    if (auto dir = config.GetValue("TestStatusDir")) testStatusDirectory = *dir;
    if (auto mail = config.GetValue("ReportingEmail")) reportingEmail = *mail;
}

void ServiceDashboard::Start() {
    if (GetWorld().IsPhone()) {
        engine::Logger::Info("ServiceDashboard: You cannot start this dashboard on mobile.");
        GetWorld().Destroy(GetObject());
        return;
    }
    // Must come before the loop starts: its first act is to load the idle scene, which would
    // otherwise take this object along with the old one.
    GetWorld().KeepAcrossScenes(GetObject());
    Log("Service Dashboard Starting...");
    testsCompleted = 0;
    lastTestsuiteSuccess = true;
    // Held in a member because Start returns while the loop is still running.
    loop_ = TestLoop();
}

PacificTime ServiceDashboard::GetPSTNow() const {
    return PacificTime::FromUtc(now());
}

// Each line goes both to the engine's log and to `log`, so whatever should appear in the mail must
// be written through here and not through the engine's logger.
void ServiceDashboard::Log(const std::string& message) {
    const std::string line = "[" + GetPSTNow().Text() + "] " + message;
    log += line + "\n";
    engine::Logger::Info(line);
}

void ServiceDashboard::LogTestString(const std::string& testName, ServiceTest::TestResult result) {
    Log(testName + ResultSuffix(result));
}

void ServiceDashboard::UpdateTestStatus(const std::string& testName, const std::string& status) {
    if (!testStatusDirectory || testStatusDirectory->empty()) return;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(*testStatusDirectory))
            if (entry.is_regular_file() && IsStatusFileOf(entry.path(), testName))
                std::filesystem::remove(entry.path());
        // The name carries all the information and the file stays empty. A failure at 9:07 on 5
        // March 2024 gives " ^^^FAILING^^^ - 2024-3-5 9-7 Lobby.txt" for a test named Lobby.
        const std::string name = status + " - " + GetPSTNow().FileTimestamp() + " " + testName + ".txt";
        std::ofstream file(*testStatusDirectory / name);
        if (!file) throw std::runtime_error("cannot create " + name);
    } catch (const std::exception& error) {
        // Goes to the engine's log alone, so a trouble with the status folder does not show up in
        // the mailed text.
        engine::Logger::Error("ServiceDashboard: the status of " + testName + " could not be written: " + error.what());
    }
}

void ServiceDashboard::LogToFile(const std::string& fileName, const std::string& text) {
    if (!testsuiteLogDirectory) return;
    std::ofstream(*testsuiteLogDirectory / fileName, std::ios::trunc) << text;
}

void ServiceDashboard::SendTestResult(const std::string& subject) {
    // This return also passes over LogToFile below, so without an address no log file is written
    // either.
    if (!reportingEmail) {
        engine::Logger::Error(
            "ServiceDashboard: Failed to report test result, reporting email not set. (ReportingEmail)");
        return;
    }
    try {
        // Thrown into the handler below, so a missing sender is reported like a failed mail and
        // the log file is still written.
        if (!mailSender) throw std::runtime_error("no mail sender");
        mailSender(*reportingEmail, subject, "Log:\n\n" + log);
    } catch (const std::exception& error) {
        engine::Logger::Error(std::string("Send mail failed: ") + error.what());
    }
    LogToFile(GetPSTNow().FileTimestamp() + " " + subject + ".txt", log);
}

engine::Task<> ServiceDashboard::TestLoop() {
    if (dashboardIdleScene.empty()) {
        engine::Logger::Error("ServiceDashboard: Idle scene is invalid.");
        co_return;
    }
    GetWorld().LoadScene(dashboardIdleScene);
    co_await engine::NextFrame();
    while (true) {
        co_await RunTasks();
        // The pause counts from the end of a round, not from its start. The seconds are cut to
        // whole milliseconds: 5 gives 5000 and so 5.0, while 0.0125 gives 12 and so 0.012.
        co_await engine::Delay(static_cast<double>(static_cast<long long>(retryTime * 1000.0f)) / 1000.0);
    }
}

engine::Task<> ServiceDashboard::RunTasks() {
    log.clear();
    bool success = true;
    Log("Starting a new round of testing, " + std::to_string(testsCompleted) + " tests have completed");
    std::optional<std::string> failedTest;
    // Each test's time runs from the end of the one before it, so making the copy counts towards
    // it.
    auto previous = now();
    for (engine::Object* entry : testList) {
        if (GetWorld().QuitRequested()) co_return;
        if (!entry) continue;
        const ServiceTest* templateTest = entry->GetComponent<ServiceTest>();
        const std::string templateName = templateTest ? templateTest->GetTestName() : entry->Name();
        // After a failure the remaining tests are not run, and their status files stay as an
        // earlier round left them.
        if (!success) {
            LogTestString(templateName, ServiceTest::TestResult::FailureDependency);
            continue;
        }
        // Stays in place when the entry cannot be copied or its copy holds no ServiceTest, since
        // `test` is then null and the block that runs it is skipped.
        ServiceTest::TestResult result = ServiceTest::TestResult::FailureInvalid;
        std::string instanceName = templateName;
        ServiceTest* test = nullptr;
        try {
            engine::Object& instance = engine::Instantiate(*entry);
            // A test may load scenes (a match loads its map): it lives until the round is over.
            if (!instance.IsDestroyed()) GetWorld().KeepAcrossScenes(instance);
            testInstances_.push_back(&instance);
            test = instance.IsDestroyed() ? nullptr : instance.GetComponent<ServiceTest>();
        } catch (const std::exception& error) {
            // A template that cannot be copied fails its round instead of ending the loop.
            Log(templateName + " could not be made: " + error.what());
        }
        if (test) {
            instanceName = test->GetTestName();
            engine::Task<ServiceTest::TestResult> task = test->ServiceTestAsync();
            const double started = GetWorld().Clock().unscaledTime;
            const double limit = test->GetTimeout();
            // Ends on the first check that finds the task done or more than `limit` seconds gone.
            // The lambda refers to locals of this coroutine, which stay alive while it is
            // suspended here.
            co_await engine::WaitUntil(
                [&] { return task.Done() || GetWorld().Clock().unscaledTime - started > limit; });
            result = ServiceTest::TestResult::FailureTimeout;
            // Asked again because the wait ends for two reasons. A task that finished just as the
            // limit passed is still judged by its own result.
            if (task.Done()) {
                try {
                    result = task.Result();
                } catch (const std::exception& error) {
                    Log(instanceName + " failed with exception: " + error.what());
                }
            } else {
                // A test given up on is cancelled with its object, so nothing of it outlives the round.
                GetWorld().Destroy(test->GetObject());
            }
        }
        const double seconds = std::chrono::duration<double>(now() - previous).count();
        LogTestString(instanceName + "(" + SecondsText(seconds) + ")", result);
        previous = now();
        if (result == ServiceTest::TestResult::Success) {
            UpdateTestStatus(templateName, "OK");
        } else {
            success = false;
            UpdateTestStatus(templateName, " ^^^FAILING^^^");
            failedTest = instanceName;
        }
    }
    // The copies go in reverse order of their making. Those given up on were destroyed above and
    // are passed over.
    for (auto it = testInstances_.rbegin(); it != testInstances_.rend(); ++it)
        if (!(*it)->IsDestroyed()) GetWorld().Destroy(**it);
    testInstances_.clear();
    if (!success) {
        // `lastTestsuiteSuccess` still holds the previous round's outcome here. Rounds that fail
        // at 9:00 and 9:01 after a good one send a single mail, at 9:00, because the second finds
        // only one minute gone since `lastFailure`.
        if (lastTestsuiteSuccess || now() - lastFailure >= std::chrono::minutes(resendMinutes))
            SendTestResult("Service Dashboard Failure - " + failedTest.value_or(""));
        // Must follow the check above, which would otherwise measure the time since this very
        // round.
        lastFailure = now();
    } else if (!lastTestsuiteSuccess) {
        SendTestResult("Service Dashboard Fixed");
    }
    // Updated last, since both mail decisions compare with the round before. A failure, another
    // soon after and then a pass give a failure mail, no mail and the "Fixed" mail.
    lastTestsuiteSuccess = success;
    ++testsCompleted;
}

} // namespace client
